#include <gtest/gtest.h>

#include "button_groups.h"
#include "button_layout.h"

namespace {

TEST(ButtonGroupsTest, SelectingReleasesExactlyTheOthersOfItsGroup) {
  ButtonGroups<int> groups;
  for (int tab = 1; tab <= 4; ++tab) groups.Register(tab, 1);
  groups.Register(10, 2);
  groups.Register(11, 2);
  EXPECT_EQ((std::vector<int>{1, 2, 4}), groups.OthersInGroup(3));
  EXPECT_EQ((std::vector<int>{11}), groups.OthersInGroup(10));
  // A button in no group is in group -1, alone.
  EXPECT_EQ(-1, groups.GroupOf(99));
  EXPECT_TRUE(groups.OthersInGroup(99).empty());
  groups.MarkSelected(3);
  EXPECT_TRUE(groups.IsSelected(3));
  EXPECT_FALSE(groups.IsSelected(2));
  groups.Forget(3);
  EXPECT_EQ(0, groups.Selected());
  EXPECT_EQ((std::vector<int>{1, 2}), groups.OthersInGroup(4));
  groups.Clear();
  EXPECT_TRUE(groups.OthersInGroup(1).empty());
}

TEST(ButtonLayoutTest, IconsSitByTheirAlignment) {
  const Box item{0, 0, 105, 65};
  const struct {
    ImageAlign align;
    bool caption;
    bool pressed;
    Box image;
    Box captionBox;
  } cases[] = {
      // Above a caption: 3 below the top edge, centred across; the caption starts below the icon.
      {ImageAlign::Above, true, false, {36, 3, 68, 35}, {0, 32, 105, 65}},
      {ImageAlign::Above, true, true, {37, 4, 69, 36}, {0, 32, 105, 65}},
      {ImageAlign::Above, false, false, {36, 16, 68, 48}, item},
      // Left of a caption: 3 in from the left, centred down; the caption starts after it.
      {ImageAlign::Left, true, false, {3, 16, 35, 48}, {35, 0, 105, 65}},
      {ImageAlign::Left, false, false, {36, 16, 68, 48}, item},
      // Right of a caption.
      {ImageAlign::Right, true, false, {70, 16, 102, 48}, {3, 0, 70, 65}},
  };
  for (const auto& c : cases) {
    Box caption = item;
    const Box image = PlaceButtonImage(c.align, c.caption, item, caption, c.pressed, 32, 32);
    EXPECT_EQ(c.image, image) << static_cast<int>(c.align) << c.caption << c.pressed;
    EXPECT_EQ(c.captionBox, caption) << static_cast<int>(c.align) << c.caption << c.pressed;
  }
}

TEST(ButtonLayoutTest, CaptionsAreCentredWithHalvesTowardZero) {
  EXPECT_EQ((Box{20, 10, 80, 23}), CentreIn({0, 0, 60, 13}, {0, 0, 100, 33}));
  EXPECT_EQ((Box{21, 42, 81, 55}), CentreIn({5, 5, 65, 18}, {0, 32, 103, 65}));
  // Wider than the area: it overhangs both sides alike.
  EXPECT_EQ((Box{-10, 0, 110, 10}), CentreIn({0, 0, 120, 10}, {0, 0, 100, 10}));
}

}  // namespace
