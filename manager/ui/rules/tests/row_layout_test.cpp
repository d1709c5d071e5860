/*
 * Checks the arithmetic and the state tables behind the list rows: the boxes inside one row, where
 * rows and section headers stand in the scrolled pane, which rows reach into a band, and what a
 * row shows in each state. All of it runs on plain numbers and structs without a window, so
 * expected pixels can be worked out by hand. Row positions and header positions share the same
 * spacing, and the tests compare one with the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "row_layout.h"

namespace {

TEST(RowRectsTest, PictureIsFourToThreeInsideItsFrame) {
  // A row of 373 x 54 dialog units at the usual 8-point font is about 560 x 88 pixels.
  const RowRects rects = RowRectsFor(560, 88);
  // The picture is the row height less 3 pixels of frame on both sides: 88 - 6 = 82, and 4 * 82 /
  // 3 = 109 in whole numbers. The frame is then 115 wide, and the link bar starts at 105, 10
  // pixels inside the frame's right edge.
  const int d = 4 * (88 - 6) / 3;
  EXPECT_EQ((Box{0, 0, d + 6, 88}), rects.frame);
  EXPECT_EQ((Box{3, 3, d + 3, 85}), rects.picture);
  EXPECT_EQ((Box{d - 4, 68, 560, 88}), rects.linkBar);
  EXPECT_EQ(109, rects.picture.Width());  // 82 pixels high at 4:3
  Box strips[4];
  // The strips come in the order left, bottom, right, top, and overlap at the corners.
  FrameStrips(rects.frame, strips);
  EXPECT_EQ((Box{0, 0, 3, 88}), strips[0]);
  EXPECT_EQ((Box{0, 85, d + 6, 88}), strips[1]);
  EXPECT_EQ((Box{d + 3, 0, d + 6, 88}), strips[2]);
  EXPECT_EQ((Box{0, 0, d + 6, 3}), strips[3]);
}

TEST(RowPlaceTest, RowsStackUnderTheirHeadersAndNotes) {
  // Each header takes its height plus 10, so 40, and each row its height plus 15, so 103. The
  // third case has two headers, two rows above it and a note of 19: 80 + 206 + 19 = 305. The
  // scroll position is subtracted last.
  const struct {
    RowPlace place;
    int top;
  } cases[] = {
      // header height 30, rows 88 high: first active row 40, the next 103 lower.
      {{0, 88, 30, 1, 0, 0}, 40},
      {{1, 88, 30, 1, 0, 0}, 143},
      // Under "Currently Disabled": two headers and the note's height above it.
      {{2, 88, 30, 2, 19, 0}, 80 + 206 + 19},
      // Scrolled by 50.
      {{1, 88, 30, 1, 0, 50}, 93},
  };
  for (const auto& c : cases) EXPECT_EQ(c.top, RowTop(c.place)) << c.place.index;
  EXPECT_EQ(RowOffset(0, 88, 30), 40);
  EXPECT_EQ(RowOffset(3, 88, 30), 40 + 3 * 103);
}

TEST(RowPlaceTest, DisabledHeaderStandsBelowTheLastActiveRow) {
  // No active row: right under "Currently Showing".
  EXPECT_EQ(40, DisabledHeaderTop(0, 88, 30, 0));
  EXPECT_EQ(40 - 25, DisabledHeaderTop(0, 88, 30, 25));
  // Below two active rows: where a third would stand.
  RowPlace third{2, 88, 30, 1, 0, 0};
  EXPECT_EQ(RowTop(third), DisabledHeaderTop(2, 88, 30, 0));
}

TEST(RowPlaceTest, ARowIsInABandWhenAnyOfItReachesIntoIt) {
  // The end of the band is exclusive: a row at 13 ends at 101 and reaches in, one at 12 ends at
  // 100 and only touches, and one at 500 starts too late.
  const Band band{100, 500};
  EXPECT_TRUE(RowInBand(100, 88, band));
  EXPECT_TRUE(RowInBand(13, 88, band));
  EXPECT_TRUE(RowInBand(499, 88, band));
  EXPECT_FALSE(RowInBand(12, 88, band));
  EXPECT_FALSE(RowInBand(500, 88, band));
}

TEST(RowLookTest, EachStateShowsItsControls) {
  const RowLook active = RowLookFor(RowState::Active, false);
  EXPECT_TRUE(active.titleEnabled && active.previewAndConfigure && active.button && active.frameHover);
  EXPECT_FALSE(active.download || active.update);
  EXPECT_STREQ("Disable", active.buttonText);
  EXPECT_EQ(168, active.buttonIcon);
  EXPECT_STREQ("Add this screensaver to the 'Currently Disabled' list", active.buttonTooltip);
  EXPECT_STREQ("fast", active.buttonDelay);
  EXPECT_STREQ("Start the rotation cycle from this screensaver", active.frameTooltip);
  EXPECT_STREQ("normal", active.frameTooltipDelay);

  const RowLook inactive = RowLookFor(RowState::Inactive, true);
  EXPECT_FALSE(inactive.titleEnabled || inactive.download || inactive.frameHover);
  EXPECT_TRUE(inactive.previewAndConfigure && inactive.button && inactive.update);
  EXPECT_STREQ("Enable", inactive.buttonText);
  EXPECT_EQ(167, inactive.buttonIcon);
  EXPECT_STREQ("Add this screensaver to the 'Currently Showing' list", inactive.buttonTooltip);
  EXPECT_STREQ("normal", inactive.buttonDelay);
  EXPECT_STREQ("", inactive.frameTooltip);
  EXPECT_STREQ("fast", inactive.frameTooltipDelay);

  // The second argument offers an update, but a row in this state ignores it; the inactive row
  // above shows it.
  const RowLook more = RowLookFor(RowState::More, true);
  EXPECT_TRUE(more.titleEnabled && more.download && more.frameHover);
  EXPECT_FALSE(more.previewAndConfigure || more.button || more.update);
  EXPECT_STREQ("Download and install this screensaver", more.frameTooltip);

  EXPECT_EQ(RowState::Active, MyRowState(true));
  EXPECT_EQ(RowState::Inactive, MyRowState(false));
}

TEST(RowLookTest, DownloadLinkShowsMegabytesWithOneDecimal) {
  // A megabyte is 1048576 bytes, so 1572864 gives 1.5. 104857 is just under a tenth and must round
  // to 0.1, not be cut to 0.0. A known size of zero is still shown, while an unknown one drops the
  // brackets.
  const struct {
    std::optional<std::int64_t> bytes;
    const char* text;
  } cases[] = {{1572864, "Download (1.5 MB)"},     {0, "Download (0.0 MB)"},
               {7340032, "Download (7.0 MB)"},     {104857, "Download (0.1 MB)"},
               {268435456, "Download (256.0 MB)"}, {std::nullopt, "Download"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, DownloadLinkText(c.bytes));
}

}  // namespace
