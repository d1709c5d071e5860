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
    deleted = font.m_hObject;
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(deleted));
  }
  EXPECT_EQ(0u, GetObjectType(deleted));

  HGDIOBJ kept;
  {
    CGdiObject brush;
    brush.Attach(CreateSolidBrush(RGB(1, 2, 3)));
    kept = brush.Detach();
  }
  EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(kept));
  DeleteObject(kept);
}

TEST(CFontTest, LogFontComesBack) {
  LOGFONTA logFont = {};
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
  EXPECT_EQ(source.m_hObject, sourceDC.SelectObject(oldSource));
  EXPECT_EQ(target.m_hObject, targetDC.SelectObject(oldTarget));
  ReleaseDC(nullptr, screen.Detach());
}

}  // namespace
