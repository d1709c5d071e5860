/*
 * Checks the scroll arithmetic and Box with numbers worked out by hand, without a window. The
 * range 0..506 with a page of 300 ends at position 207, a multiple of neither the line nor the
 * page, so clamping shows in the results.
 */
#include <gtest/gtest.h>

#include "pane_geometry.h"

namespace {

TEST(PaneScrollTest, RangeEndsSevenPixelsBelowTheLowestChild) {
  // The maximum is inclusive, so 500 + 7 pixels end at 506. Likewise 293 + 7 = 300 just fills the
  // page, and one pixel more does not fit.
  const ScrollInfo info = PaneScrollRange(500, 300, 40);
  EXPECT_EQ(506, info.maximum);
  EXPECT_EQ(300, info.page);
  EXPECT_EQ(40, info.position);
  EXPECT_FALSE(ContentFits(info));
  EXPECT_TRUE(ContentFits(PaneScrollRange(293, 300, 0)));
  EXPECT_FALSE(ContentFits(PaneScrollRange(294, 300, 0)));
}

TEST(PaneScrollTest, RequestsStepAndStopAtBothEnds) {
  // Range 0..506 with a page of 300: the last position is 207.
  const ScrollInfo at0{506, 300, 0};
  const ScrollInfo at100{506, 300, 100};
  const ScrollInfo at200{506, 300, 200};
  // 200 + 12 and 0 + 300 overshoot and stop at 207, and 200 - 300 stops at 0; with maximum 200 the
  // limit 200 - 300 + 1 = -99 becomes 0.
  const struct {
    ScrollCode code;
    ScrollInfo info;
    int thumb;
    int expected;
  } cases[] = {
      {ScrollCode::LineDown, at0, 0, 12},
      {ScrollCode::LineUp, at100, 0, 88},
      {ScrollCode::LineUp, at0, 0, 0},
      {ScrollCode::LineDown, at200, 0, 207},
      {ScrollCode::PageDown, at0, 0, 207},
      {ScrollCode::PageUp, at200, 0, 0},
      {ScrollCode::ThumbTrack, at0, 150, 150},
      {ScrollCode::ThumbTrack, at0, 900, 207},
      {ScrollCode::Top, at200, 0, 0},
      {ScrollCode::Bottom, at0, 0, 207},
      {ScrollCode::Other, at100, 0, 100},
      // Content shorter than the page: nothing moves.
      {ScrollCode::LineDown, {200, 300, 0}, 0, 0},
      {ScrollCode::PageDown, {200, 300, 0}, 0, 0},
      {ScrollCode::Bottom, {200, 300, 0}, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, NextScrollPosition(c.code, c.info, c.thumb))
        << static_cast<int>(c.code) << " from " << c.info.position;
}

TEST(PaneScrollTest, WheelNotchesScrollTwoLinesEach) {
  EXPECT_EQ(ScrollCode::LineUp, WheelScrollCode(120));
  EXPECT_EQ(ScrollCode::LineDown, WheelScrollCode(-120));
  EXPECT_EQ(ScrollCode::LineDown, WheelScrollCode(0));
  // Two notches down: four lines.
  ScrollInfo info{1000, 300, 0};
  for (int notch = 0; notch < 2; ++notch)
    for (int line = 0; line < kWheelLinesPerNotch; ++line)
      info.position = NextScrollPosition(WheelScrollCode(-120), info, 0);
  // 2 notches x 2 lines x 12 pixels; the last position is 701, so no clamping interferes.
  EXPECT_EQ(48, info.position);
}

TEST(PaneScrollTest, TheBandAroundTheViewReachesHalfAPageBeyondIt) {
  // The band is not clamped to the content, so at the top of the pane it starts below zero; half
  // of an odd page rounds down, 401 / 2 = 200.
  EXPECT_EQ(-200, BandAroundView(0, 400).top);
  EXPECT_EQ(600, BandAroundView(0, 400).bottom);
  EXPECT_EQ(800, BandAroundView(1000, 401).top);
  EXPECT_EQ(1601, BandAroundView(1000, 401).bottom);
}

TEST(BoxTest, ContainsIsHalfOpen) {
  const Box box{10, 20, 30, 40};
  EXPECT_TRUE(box.Contains(10, 20));
  EXPECT_TRUE(box.Contains(29, 39));
  EXPECT_FALSE(box.Contains(30, 25));
  EXPECT_FALSE(box.Contains(15, 40));
  EXPECT_FALSE(box.Contains(9, 25));
  EXPECT_EQ((Box{11, 21, 29, 39}), box.Deflate(1));
  EXPECT_EQ((Box{12, 17, 32, 37}), box.Offset(2, -3));
}

}  // namespace
