/*
 * Tests the GDI wrappers by drawing into memory bitmaps and reading pixels back, and by asking the
 * system about handles after their owners have gone. The drawing tests share a fixture with a
 * white bitmap selected into a memory DC, so a pixel that is no longer white was drawn by the
 * test. Selections are undone before the bitmaps are destroyed, because GDI does not delete a
 * bitmap that is still selected into a DC.
 */
#include "gdi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CGdiObjectTest, OwnedObjectIsDeletedDetachedOneIsNot) {
  HGDIOBJ deleted;
  {
    CFont font;
    LOGFONTA logFont = {};
    logFont.lfHeight = -11;
    std::strcpy(logFont.lfFaceName, "Verdana");
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    // The raw handle is copied so that it can be queried after the wrapper is gone; GetObjectType
    // gives 0 for a handle that no longer names an object.
    deleted = font.m_hObject;
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(deleted));
  }
  EXPECT_EQ(0u, GetObjectType(deleted));

  HGDIOBJ kept;
  {
    CGdiObject brush;
    brush.Attach(CreateSolidBrush(RGB(1, 2, 3)));
    // Detach hands ownership to the test, which therefore deletes the brush itself further down.
    kept = brush.Detach();
  }
  EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(kept));
  DeleteObject(kept);
}

TEST(CFontTest, LogFontComesBack) {
  LOGFONTA logFont = {};
  // A negative height asks for the character height without internal leading; the sign must
  // survive the round trip.
  logFont.lfHeight = -12;
  logFont.lfWeight = 700;
  logFont.lfUnderline = TRUE;
  std::strcpy(logFont.lfFaceName, "Verdana");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&logFont));
  LOGFONTA back = {};
  EXPECT_EQ(static_cast<int>(sizeof back), font.GetLogFont(&back));
  EXPECT_EQ(-12, back.lfHeight);
  EXPECT_EQ(700, back.lfWeight);
  EXPECT_TRUE(back.lfUnderline);
  EXPECT_STREQ("Verdana", back.lfFaceName);
}

TEST(CDCTest, BitBltBetweenMemoryDCsCopiesPixelsAndSelectionRestores) {
  CDC screen;
  ASSERT_TRUE(screen.Attach(GetDC(nullptr)));
  CBitmap source, target;
  // Made compatible with the screen, not with a memory DC: a new memory DC holds a monochrome
  // bitmap, and a bitmap matched to it would lose the red tested below.
  source.Attach(CreateCompatibleBitmap(screen, 8, 8));
  target.Attach(CreateCompatibleBitmap(screen, 8, 8));
  BITMAP info = {};
  EXPECT_NE(0, source.GetBitmap(&info));
  EXPECT_EQ(8, info.bmWidth);

  CDC sourceDC, targetDC;
  ASSERT_TRUE(sourceDC.CreateCompatibleDC(&screen));
  ASSERT_TRUE(targetDC.CreateCompatibleDC(&screen));
  HGDIOBJ oldSource = sourceDC.SelectObject(source);
  HGDIOBJ oldTarget = targetDC.SelectObject(target);
  RECT all = {0, 0, 8, 8};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(sourceDC, &all, red);
  DeleteObject(red);
  EXPECT_TRUE(targetDC.BitBlt(0, 0, 8, 8, &sourceDC, 0, 0, SRCCOPY));
  EXPECT_EQ(RGB(255, 0, 0), targetDC.GetPixel(4, 4));
  // SelectObject returns what it replaces, so this both restores the old bitmap and confirms which
  // one was selected.
  EXPECT_EQ(source.m_hObject, sourceDC.SelectObject(oldSource));
  EXPECT_EQ(target.m_hObject, targetDC.SelectObject(oldTarget));
  // A DC from GetDC has to go back through ReleaseDC, so the wrapper gives it up first.
  ReleaseDC(nullptr, screen.Detach());
}

// A memory DC with a white 64 x 16 bitmap selected, for reading back what was drawn.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CDC screen;
    screen.Attach(GetDC(nullptr));
    bitmap_.Attach(CreateCompatibleBitmap(screen, 64, 16));
    dc_.CreateCompatibleDC(&screen);
    ReleaseDC(nullptr, screen.Detach());
    old_ = dc_.SelectObject(bitmap_);
    dc_.FillSolidRect({0, 0, 64, 16}, RGB(255, 255, 255));
  }
  // Runs before the members are destroyed, so the bitmap is free to be deleted.
  void TearDown() override { dc_.SelectObject(old_); }
  CBitmap bitmap_;
  CDC dc_;
  HGDIOBJ old_ = nullptr;
};

TEST_F(DrawingTest, ScopedSelectionPutsBackWhatItReplaced) {
  CBrush brush;
  ASSERT_TRUE(brush.CreateSolidBrush(RGB(10, 20, 30)));
  CPen pen;
  ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, RGB(10, 20, 30)));
  const HGDIOBJ before = GetCurrentObject(dc_, OBJ_BRUSH);
  {
    CSelectObject selectedBrush(dc_, brush.m_hObject);
    CSelectObject selectedPen(dc_, pen.m_hObject);
    EXPECT_EQ(brush.m_hObject, GetCurrentObject(dc_, OBJ_BRUSH));
    // The right and bottom edges are excluded: the shape covers 2 to 5 both ways, with the pen at
    // 2 and the brush at 4, and pixel 6,6 stays white.
    dc_.Rectangle({2, 2, 6, 6});
  }
  EXPECT_EQ(before, GetCurrentObject(dc_, OBJ_BRUSH));
  EXPECT_EQ(RGB(10, 20, 30), dc_.GetPixel(4, 4));
  EXPECT_EQ(RGB(10, 20, 30), dc_.GetPixel(2, 2));
  EXPECT_EQ(RGB(255, 255, 255), dc_.GetPixel(6, 6));
}

TEST_F(DrawingTest, ThreeDRectangleHasItsTwoColoursOnItsEdges) {
  const COLORREF light = RGB(250, 250, 250), dark = RGB(90, 90, 90);
  // The rectangle covers x 10 to 19 and y 2 to 11. The first colour goes to the top and left
  // edges, the second to the right and bottom, and the second also takes the top-right and
  // bottom-left corners.
  dc_.Draw3dRect({10, 2, 20, 12}, light, dark);
  EXPECT_EQ(light, dc_.GetPixel(10, 2));
  EXPECT_EQ(light, dc_.GetPixel(15, 2));
  EXPECT_EQ(light, dc_.GetPixel(10, 8));
  EXPECT_EQ(dark, dc_.GetPixel(19, 5));
  EXPECT_EQ(dark, dc_.GetPixel(14, 11));
  EXPECT_EQ(dark, dc_.GetPixel(19, 2));
  EXPECT_EQ(dark, dc_.GetPixel(10, 11));
  EXPECT_EQ(RGB(255, 255, 255), dc_.GetPixel(15, 6));
}

TEST_F(DrawingTest, HorizontalGradientRunsFromOneColourToTheOther) {
  ASSERT_TRUE(dc_.GradientFillH({0, 10, 64, 12}, RGB(0, 0, 200), RGB(255, 255, 255)));
  // Halfway along the 64 pixels, red has risen from 0 to about 255 * 32 / 64 = 128. The tolerances
  // allow for rounding and the display's colour depth.
  const COLORREF left = dc_.GetPixel(0, 11), middle = dc_.GetPixel(32, 11), right = dc_.GetPixel(63, 11);
  EXPECT_LE(GetRValue(left), 8);
  EXPECT_NEAR(200, GetBValue(left), 8);
  EXPECT_NEAR(128, GetRValue(middle), 12);
  EXPECT_GE(GetRValue(right), 245);
  EXPECT_EQ(RGB(255, 255, 255), dc_.GetPixel(32, 9));
}

TEST_F(DrawingTest, TextIsDrawnAndMeasuredInTheSelectedFont) {
  LOGFONTA logFont = {};
  logFont.lfHeight = -20;
  std::strcpy(logFont.lfFaceName, "Verdana");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&logFont));
  // Measured with the DC's default font, before the 20-unit one is selected, to show that the
  // selection changes the result.
  SIZE small = dc_.GetTextExtent("Wide");
  CSelectObject selected(dc_, font.m_hObject);
  const SIZE large = dc_.GetTextExtent("Wide");
  EXPECT_GT(large.cx, small.cx);
  RECT area = {0, 0, 64, 16};
  dc_.SetBkMode(TRANSPARENT);
  dc_.SetTextColor(RGB(0, 0, 0));
  // DT_CALCRECT sets the rectangle without drawing; as it starts at 0, its right edge equals the
  // measured width.
  EXPECT_GT(dc_.DrawText("Wide", &area, DT_CALCRECT | DT_SINGLELINE), 0);
  EXPECT_EQ(large.cx, area.right);
  EXPECT_TRUE(dc_.TextOut(0, 0, "W"));
  // Looks for one fully black pixel, since smoothed glyph edges can be grey and the exact shape
  // depends on the font.
  bool inked = false;
  for (int x = 0; x < 16 && !inked; ++x)
    for (int y = 0; y < 16 && !inked; ++y) inked = dc_.GetPixel(x, y) == RGB(0, 0, 0);
  EXPECT_TRUE(inked);
}

}  // namespace
