/*
 * Checks the drawn pictures and both encoders by measuring pixels instead of comparing with stored
 * images. Ink counts bright pixels in a rectangle, which lets the glyph tests assert where strokes
 * are and are not. The JPEG test makes a round trip through a temporary file, and the TGA test
 * compares bytes. The loading-screen tests check sizes and rough proportions of opacity and
 * brightness, so colours and shapes can be tuned within those limits.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "glyphs.h"
#include "image_files.h"
#include "pictures.h"

namespace {

const char kOverlayGlyphs[] = "0123456789:.AMP";

// The rectangle is half open, x1 and y1 excluded; red alone stands for brightness, which suffices
// for white on black.
int Ink(const Canvas& c, int x0, int y0, int x1, int y1) {
  int ink = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ink += const_cast<Canvas&>(c).At(x, y)[0] > 128;
  return ink;
}

TEST(GlyphPictures, WhiteOnBlackWithAClearMarginAndAllDifferent) {
  std::set<std::vector<uint8_t>> seen;
  for (const char* c = kOverlayGlyphs; *c; ++c) {
    Canvas picture = GlyphPicture(*c);
    ASSERT_EQ(kGlyphPictureSize, picture.width) << *c;
    ASSERT_EQ(kGlyphPictureSize, picture.height) << *c;
    const int size = kGlyphPictureSize, margin = size / 16;
    EXPECT_GT(Ink(picture, 0, 0, size, size), size) << *c;
    // Nothing touches the edges, so neighbouring glyphs never run together.
    EXPECT_EQ(0, Ink(picture, 0, 0, size, margin)) << *c;
    EXPECT_EQ(0, Ink(picture, 0, size - margin, size, size)) << *c;
    EXPECT_EQ(0, Ink(picture, 0, 0, margin, size)) << *c;
    EXPECT_EQ(0, Ink(picture, size - margin, 0, size, size)) << *c;
    EXPECT_EQ(255, picture.At(0, 0)[3]) << *c;
    // insert reports false for pixels already in the set, so two characters that draw the same
    // picture fail here.
    EXPECT_TRUE(seen.insert(picture.pixels).second) << *c;
  }
}

TEST(GlyphPictures, StrokesAreAntiAliased) {
  Canvas picture = GlyphPicture('0');
  std::set<uint8_t> levels;
  // The middle row crosses both sides of the ring; more than two levels means some grey lies
  // between 0 and 255.
  for (int x = 0; x < picture.width; ++x) levels.insert(picture.At(x, picture.height / 2)[0]);
  EXPECT_GT(levels.size(), 2u);
  EXPECT_TRUE(levels.count(0));
  EXPECT_TRUE(levels.count(255));
}

TEST(GlyphPictures, ColonHasTwoDotsAndAnEmptyMiddle) {
  Canvas picture = GlyphPicture(':');
  const int s = kGlyphPictureSize;
  EXPECT_GT(Ink(picture, 0, 0, s, s / 2), 0);
  EXPECT_GT(Ink(picture, 0, s / 2 + s / 16, s, s), 0);
  // Rows 57 to 69 of 128 must be empty: the upper dot ends at 0.34 + 0.0975, row 56, and the lower
  // starts at 0.68 - 0.0975, about row 74.
  EXPECT_EQ(0, Ink(picture, 0, s * 45 / 100, s, s * 55 / 100));
}

TEST(ImageFiles, JpegDecodesToWhatWasDrawn) {
  Canvas picture = GlyphPicture('8');
  const std::vector<uint8_t> rgb = picture.Rgb();
  const std::string path = (std::filesystem::temp_directory_path() / "mediagen_test_8.jpg").string();
  ASSERT_TRUE(WriteJpeg(path, rgb, picture.width, picture.height, 95));

  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, file);
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  // The buffer below is sized from the drawn picture, so width and channel count must match before
  // rows are decoded into it.
  ASSERT_EQ(static_cast<JDIMENSION>(picture.width), info.output_width);
  ASSERT_EQ(3, info.output_components);
  std::vector<uint8_t> decoded(rgb.size());
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &decoded[static_cast<size_t>(info.output_scanline) * picture.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  std::filesystem::remove(path);
  double total = 0;
  for (size_t i = 0; i < rgb.size(); ++i) total += std::abs(int(rgb[i]) - int(decoded[i]));
  // JPEG is lossy, so the mean difference per channel byte only has to stay under 3 levels of 255.
  EXPECT_LT(total / rgb.size(), 3.0);
}

TEST(ImageFiles, TgaIsBottomUpBgraWithEightAlphaBits) {
  // Two rows: red opaque on top, half-transparent blue below.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  const std::vector<uint8_t> tga = EncodeTga32(rgba, 1, 2);
  ASSERT_EQ(18u + 8u, tga.size());
  EXPECT_EQ(2, tga[2]);
  EXPECT_EQ(1, tga[12]);
  EXPECT_EQ(2, tga[14]);
  EXPECT_EQ(32, tga[16]);
  EXPECT_EQ(8, tga[17]);
  // The bottom pixel comes first: RGBA 0, 0, 255, 128 is stored as 255, 0, 0, 128.
  EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 128, 0, 0, 255, 255}),
            std::vector<uint8_t>(tga.begin() + 18, tga.end()));
}

TEST(LoadingPictures, LogoHasSolidLettersOnATransparentGround) {
  Canvas logo = LoadingLogo();
  ASSERT_EQ(256, logo.width);
  ASSERT_EQ(128, logo.height);
  int opaque = 0, clear = 0;
  for (int y = 0; y < logo.height; ++y)
    for (int x = 0; x < logo.width; ++x) {
      opaque += logo.At(x, y)[3] == 255;
      clear += logo.At(x, y)[3] == 0;
    }
  EXPECT_GT(opaque, 1000);
  EXPECT_GT(clear, 256 * 128 / 3);
  EXPECT_EQ(0, logo.At(0, 0)[3]);
}

TEST(LoadingPictures, BackgroundDarkSkyAboveDarkHillsWithAGlowBetween) {
  Canvas back = LoadingBackground(256, 128);
  auto brightness = [&](int x, int y) {
    const uint8_t* p = back.At(x, y);
    return p[0] + p[1] + p[2];
  };
  int horizon = 0;
  // The brightest row of column 5 stands for the horizon, wherever it lies; the top and bottom
  // rows must each be under half as bright.
  for (int y = 0; y < back.height; ++y) horizon = std::max(horizon, brightness(5, y));
  EXPECT_LT(brightness(5, 0) * 2, horizon);
  EXPECT_LT(brightness(5, back.height - 1) * 2, horizon);
}

}  // namespace
