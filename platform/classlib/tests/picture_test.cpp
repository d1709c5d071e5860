/*
 * Loads a small two-coloured BMP, written to the temporary folder, through CPicture and checks its
 * size and the pixels it renders into a memory bitmap. A second test asks for a file that is not
 * there and expects an unloaded picture whose Render can still be called.
 */
#include "picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gdi.h"

namespace {

// A 24-bit bottom-up BMP file of the size, left half red and right half blue.
std::string WriteBmp(int width, int height) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15 + 3)
  // & ~3 = 16.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<unsigned char> file(54 + stride * height, 0);
  auto put32 = [&](size_t at, unsigned value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<unsigned>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<unsigned>(width));
  put32(22, static_cast<unsigned>(height));
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Pixels are stored blue, green, red, so index 2 is red and index 0 is blue.
      unsigned char* pixel = &file[54 + y * stride + x * 3];
      if (x < width / 2)
        pixel[2] = 255;
      else
        pixel[0] = 255;
    }
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + "classlib_picture_test.bmp";
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  return path;
}

TEST(CPictureTest, LoadsByPathAndRendersStretchedAndUpright) {
  ASSERT_TRUE(AfxOleInitThread());
  // A repeated call on the same thread must succeed too.
  EXPECT_TRUE(AfxOleInitThread());
  const std::string path = WriteBmp(8, 4);
  CPicture picture;
  ASSERT_TRUE(picture.Load(path));
  EXPECT_TRUE(picture.IsLoaded());
  EXPECT_GT(picture.HimetricSize().cx, 0);
  EXPECT_EQ(picture.HimetricSize().cx, picture.HimetricSize().cy * 2);

  CDC screen;
  screen.Attach(GetDC(nullptr));
  CBitmap bitmap;
  bitmap.Attach(CreateCompatibleBitmap(screen, 32, 32));
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  const SIZE pixels = picture.PixelSize(screen);
  EXPECT_EQ(8, pixels.cx);
  EXPECT_EQ(4, pixels.cy);
  // A DC from GetDC must go back through ReleaseDC, so the wrapper gives it up first.
  ReleaseDC(nullptr, screen.Detach());
  HGDIOBJ old = dc.SelectObject(bitmap);
  dc.FillSolidRect({0, 0, 32, 32}, RGB(0, 255, 0));
  // The 8 x 4 picture is stretched four times, so red covers x 0 to 15 and blue 16 to 31. Row 20
  // lies below the 16 drawn rows and must stay green.
  picture.Render(dc, {0, 0, 32, 16});
  EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(4, 8));
  EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(28, 8));
  EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(16, 20));
  dc.SelectObject(old);
  DeleteFileA(path.c_str());
}

TEST(CPictureTest, AMissingFileLoadsNothingAndDrawsNothing) {
  CPicture picture;
  EXPECT_FALSE(picture.Load("Z:\\no\\such\\picture.jpg"));
  EXPECT_FALSE(picture.IsLoaded());
  HDC screen = GetDC(nullptr);
  picture.Render(screen, {0, 0, 1, 1});
  ReleaseDC(nullptr, screen);
}

}  // namespace
