/*
 * Checks the glyph placements, the loading screen rectangles and the glyph file table by plain
 * computation, with no device. Most clock cases go through Describe, which turns one row of
 * placements into a short string. The time sits at y = 5 and the frame rate at y = 1, so the row
 * alone tells the two apart. With an advance of 1, each x reads as a character position.
 */
#include "overlay_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Simple numbers: advance 1 per glyph, time at x = 10, frame rate at x = 0.
OverlayLayout Layout() {
  OverlayLayout layout;
  layout.glyphWidth = 1.0f;
  layout.glyphHeight = 2.0f;
  layout.spacing = 1.0f;
  layout.clockX = 10.0f;
  layout.clockY = 5.0f;
  layout.fpsX = 0.0f;
  layout.fpsY = 1.0f;
  return layout;
}

// "glyph@x" for every placement, glyphs as characters 0-9 : . A M P.
std::string Describe(const OverlayGlyphs& glyphs, float y) {
  // The order follows the glyph indices 0 to 14, so a glyph number picks its character directly.
  static const char kNames[] = "0123456789:.AMP";
  std::string out;
  for (int i = 0; i < glyphs.count; ++i) {
    const GlyphPlacement& g = glyphs.items[i];
    // Exact comparison works because y is taken unchanged from the layout, and 5 and 1 are exact
    // as floats.
    if (g.y != y) continue;
    if (!out.empty()) out += ' ';
    out += kNames[g.glyph];
    out += '@' + std::to_string(static_cast<int>(g.x));
  }
  return out;
}

// The text comes from FormatClockText, so the cases built on this cover the formatter and the
// layout together.
OverlayGlyphs Time(int h, int m, int s, bool clock24) {
  OverlayInput input;
  FormatClockText(h, m, s, input.time);
  input.clock24 = clock24;
  return LayoutClockOverlay(Layout(), input);
}

TEST(OverlayLayout, TwentyFourHourClockDrawsAllEightCharacters) {
  EXPECT_EQ("0@10 9@11 :@12 0@13 5@14 :@15 0@16 7@17", Describe(Time(9, 5, 7, true), 5.0f));
  EXPECT_EQ("2@10 3@11 :@12 5@13 9@14 :@15 5@16 9@17", Describe(Time(23, 59, 59, true), 5.0f));
}

// The row starts at 10 - 2 = 8 and ends at 17, the same last position as the 24-hour clock. Hours
// of one digit start at 9 and leave 8 empty.
TEST(OverlayLayout, TwelveHourClockWithSuffix) {
  struct Case {
    int h, m, s;
    const char* want;
  } cases[] = {
      {9, 5, 7, "9@9 :@10 0@11 5@12 :@13 0@14 7@15 A@16 M@17"},
      {0, 30, 0, "1@8 2@9 :@10 3@11 0@12 :@13 0@14 0@15 A@16 M@17"},
      {11, 59, 59, "1@8 1@9 :@10 5@11 9@12 :@13 5@14 9@15 A@16 M@17"},
      // Noon and the hour after it are afternoon.
      {12, 0, 0, "1@8 2@9 :@10 0@11 0@12 :@13 0@14 0@15 P@16 M@17"},
      {12, 30, 0, "1@8 2@9 :@10 3@11 0@12 :@13 0@14 0@15 P@16 M@17"},
      {13, 0, 0, "1@9 :@10 0@11 0@12 :@13 0@14 0@15 P@16 M@17"},
      {23, 1, 2, "1@8 1@9 :@10 0@11 1@12 :@13 0@14 2@15 P@16 M@17"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, Describe(Time(c.h, c.m, c.s, false), 5.0f)) << c.h;
}

// The sign of a negative rate appears as the dot glyph, and the largest int shows that ten digits
// fit.
TEST(OverlayLayout, FrameRateDigitsFromItsCorner) {
  struct Case {
    int fps;
    const char* want;
  } cases[] = {{0, "0@0"},
               {120, "1@0 2@1 0@2"},
               {-5, ".@0 5@1"},
               {2147483647, "2@0 1@1 4@2 7@3 4@4 8@5 3@6 6@7 4@8 7@9"}};
  for (const Case& c : cases) {
    OverlayInput input;
    input.showTime = false;
    input.showFps = true;
    input.framesPerSecond = c.fps;
    EXPECT_EQ(c.want, Describe(LayoutClockOverlay(Layout(), input), 1.0f)) << c.fps;
  }
}

TEST(OverlayLayout, TimeThenFrameRateAndNothingWhenBothAreOff) {
  OverlayInput input;
  FormatClockText(13, 0, 0, input.time);
  input.clock24 = false;
  input.showFps = true;
  // The smallest int is written as a subtraction because 2147483648 by itself does not fit an int.
  // Its text has 11 characters, the longest possible.
  input.framesPerSecond = -2147483647 - 1;
  OverlayGlyphs glyphs = LayoutClockOverlay(Layout(), input);
  // 13:00:00 becomes one hour digit, the six characters ":00:00", then P and M, which makes 9.
  EXPECT_EQ(9 + 11, glyphs.count);
  // The first item lies in the time row and the last in the frame rate row, which shows the
  // drawing order.
  EXPECT_EQ(5.0f, glyphs.items[0].y);
  EXPECT_EQ(1.0f, glyphs.items[glyphs.count - 1].y);
  input.showTime = false;
  input.showFps = false;
  EXPECT_EQ(0, LayoutClockOverlay(Layout(), input).count);
}

// The advance is 0.5 x 2 = 1, so the eighth glyph lands at 17; with the width alone it would be at
// 13.5.
TEST(OverlayLayout, SpacingScalesTheAdvance) {
  OverlayLayout layout = Layout();
  layout.glyphWidth = 0.5f;
  layout.spacing = 2.0f;
  OverlayInput input;
  FormatClockText(1, 2, 3, input.time);
  OverlayGlyphs glyphs = LayoutClockOverlay(layout, input);
  ASSERT_EQ(8, glyphs.count);
  EXPECT_FLOAT_EQ(10.0f + 7.0f, glyphs.items[7].x);
}

// The last glyph starts at 0.7 + 7 x 0.037 = 0.959 and, being 0.037 wide, ends at 0.996, just
// inside the view.
TEST(OverlayLayout, ShippedLayoutPutsTheTimeAtTheBottomRight) {
  OverlayInput input;
  FormatClockText(12, 34, 56, input.time);
  OverlayGlyphs glyphs = LayoutClockOverlay(OverlayLayout(), input);
  ASSERT_EQ(8, glyphs.count);
  EXPECT_FLOAT_EQ(0.7f, glyphs.items[0].x);
  EXPECT_FLOAT_EQ(0.92f, glyphs.items[0].y);
  EXPECT_FLOAT_EQ(0.7f + 7 * 0.037f, glyphs.items[7].x);
}

TEST(LoadingScreen, FourCornerImagesOf256By128Pixels) {
  QuadRect rects[5];
  LoadingScreenRects(1024.0f, 768.0f, rects);
  // 256 of 1024 pixels is a quarter, so the right-hand pictures start at x = 0.75; 128 of 768 is a
  // sixth, so the bottom ones start at y = 5/6.
  const float sx = 0.25f, sy = 128.0f / 768.0f;
  const QuadRect want[5] = {
      {0, 0, 1, 1}, {1 - sx, 1 - sy, sx, sy}, {0, 1 - sy, sx, sy}, {0, 0, sx, sy}, {1 - sx, 0, sx, sy}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(want[i].x, rects[i].x) << i;
    EXPECT_FLOAT_EQ(want[i].y, rects[i].y) << i;
    EXPECT_FLOAT_EQ(want[i].w, rects[i].w) << i;
    EXPECT_FLOAT_EQ(want[i].h, rects[i].h) << i;
  }
}

// Ties the index constants to the file names: M comes before P in the table, and swapping two
// entries would show the wrong picture without any error.
TEST(GlyphTable, FileNamesByIndex) {
  EXPECT_STREQ("digit_0.JPG", kGlyphFileNames[0]);
  EXPECT_STREQ("digit_9.JPG", kGlyphFileNames[9]);
  EXPECT_STREQ("digit_ddot.JPG", kGlyphFileNames[kGlyphColon]);
  EXPECT_STREQ("digit_dot.JPG", kGlyphFileNames[kGlyphDot]);
  EXPECT_STREQ("digit_A.JPG", kGlyphFileNames[kGlyphA]);
  EXPECT_STREQ("digit_M.JPG", kGlyphFileNames[kGlyphM]);
  EXPECT_STREQ("digit_P.JPG", kGlyphFileNames[kGlyphP]);
}

}  // namespace
