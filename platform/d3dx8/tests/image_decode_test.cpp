/*
 * Checks DecodeImage with files built in memory, looking at the result code, size, natural format
 * and pixels. One table of lossless cases drives both the exact-pixel test and the truncation
 * test, so a case added there is also cut at every shorter length. Bad headers are made by
 * patching single fields of valid files, which ties the offsets used here to the layout the
 * encoders write. Refused files are also expected to leave the pixels empty.
 */
#include "image_decode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>

#include "byte_reader.h"
#include "image_fixtures.h"

namespace {

using d3dx::DecodeImage;
using d3dx::DecodeResult;
using d3dx::Image;
using d3dx::PixelFormat;

// The wanted pixels are 0xAARRGGBB, top row first, whatever row order the file uses.
struct LosslessCase {
  std::string name;
  std::vector<uint8_t> file;
  std::vector<uint32_t> want;
  PixelFormat natural;
};

// Grey is taken from the green channel because the fixture encoders store green as the grey value.
// For example, 0xFF2040C0 with alpha 0xFF becomes 0xFF404040.
uint32_t Grey(uint32_t p, uint32_t alpha) {
  uint32_t g = (p >> 8) & 0xFF;
  return alpha << 24 | g << 16 | g << 8 | g;
}

// The parameter is a plain function pointer, so a lambda passed here must not capture anything.
std::vector<uint32_t> Map(const std::vector<uint32_t>& pixels, uint32_t (*f)(uint32_t)) {
  std::vector<uint32_t> out;
  for (uint32_t p : pixels) out.push_back(f(p));
  return out;
}

// Odd sides exercise row padding: 13 pixels of 24 bits are 39 bytes, which a BMP pads to 40.
constexpr uint32_t kW = 13, kH = 7;

std::vector<LosslessCase> LosslessCases() {
  using namespace fixtures;
  std::vector<uint32_t> rgba = TestPicture(kW, kH, true), rgb = TestPicture(kW, kH, false);
  // A picture of few colours with runs, for palettes and RLE.
  std::vector<uint32_t> few(kW * kH);
  // The colour changes every 5 pixels and every third run is half-transparent red. The green runs
  // gain 0x10 of blue per 9 pixels, at most 0xA0 here, so blue never carries into green.
  for (uint32_t i = 0; i < few.size(); ++i)
    few[i] = (i / 5) % 3 == 0 ? 0x80FF0000u : 0xFF00FF00u + (i / 9) * 0x10;
  // Files that carry no usable alpha must decode as opaque, so the expected pixels get alpha 0xFF.
  // The 32-bit BMP is among them: its fourth byte is ignored.
  auto opaque = [](uint32_t p) { return p | 0xFF000000u; };
  auto grey = [](uint32_t p) { return Grey(p, 0xFF); };
  auto grey_alpha = [](uint32_t p) { return Grey(p, p >> 24); };
  std::vector<LosslessCase> cases = {
      {"png rgba", EncodePng(kW, kH, rgba, PNG_COLOR_TYPE_RGBA), rgba, PixelFormat::kA8R8G8B8},
      {"png rgba interlaced", EncodePng(kW, kH, rgba, PNG_COLOR_TYPE_RGBA, true), rgba,
       PixelFormat::kA8R8G8B8},
      {"png rgb", EncodePng(kW, kH, rgb, PNG_COLOR_TYPE_RGB), rgb, PixelFormat::kX8R8G8B8},
      {"png grey", EncodePng(kW, kH, rgb, PNG_COLOR_TYPE_GRAY), Map(rgb, grey), PixelFormat::kX8R8G8B8},
      {"png grey alpha", EncodePng(kW, kH, rgba, PNG_COLOR_TYPE_GRAY_ALPHA), Map(rgba, grey_alpha),
       PixelFormat::kA8R8G8B8},
      {"png palette with transparency", EncodePng(kW, kH, few, PNG_COLOR_TYPE_PALETTE), few,
       PixelFormat::kA8R8G8B8},
      {"tga 32 raw bottom-up", EncodeTga(kW, kH, rgba, 32, false, false), rgba, PixelFormat::kA8R8G8B8},
      {"tga 32 rle top-down", EncodeTga(kW, kH, few, 32, true, true), few, PixelFormat::kA8R8G8B8},
      {"tga 24 raw top-down", EncodeTga(kW, kH, rgb, 24, false, true), rgb, PixelFormat::kX8R8G8B8},
      {"tga 24 rle bottom-up", EncodeTga(kW, kH, few, 24, true, false), Map(few, opaque),
       PixelFormat::kX8R8G8B8},
      {"tga 8 grey rle", EncodeTga(kW, kH, few, 8, true, false), Map(few, grey), PixelFormat::kX8R8G8B8},
      {"bmp 24 bottom-up", EncodeBmp(kW, kH, rgb, 24, false), rgb, PixelFormat::kX8R8G8B8},
      {"bmp 32 top-down", EncodeBmp(kW, kH, rgba, 32, true), Map(rgba, opaque), PixelFormat::kX8R8G8B8},
      {"bmp 8 palette", EncodeBmp(kW, kH, few, 8, false), Map(few, opaque), PixelFormat::kX8R8G8B8},
  };
  return cases;
}

TEST(ImageDecode, LosslessFormatsGiveTheExactPixels) {
  for (const LosslessCase& c : LosslessCases()) {
    Image image;
    // A failed decode ends the test here, as the comparisons below would then mean nothing.
    ASSERT_EQ(DecodeImage(c.file.data(), c.file.size(), &image), DecodeResult::kOk) << c.name;
    EXPECT_EQ(image.width, kW) << c.name;
    EXPECT_EQ(image.height, kH) << c.name;
    EXPECT_EQ(image.natural, c.natural) << c.name;
    EXPECT_EQ(image.pixels, c.want) << c.name;
  }
}

// JPEG is lossy, so the mean error per channel is limited instead of asking for equality. The
// gradients are smooth and stay below 256 (39 * 6 = 234, 23 * 10 = 230), so no channel spills into
// the next.
TEST(ImageDecode, JpegDecodesCloseToTheSourceInBothModes) {
  const uint32_t w = 40, h = 24;
  std::vector<uint32_t> picture(w * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) picture[y * w + x] = 0xFF000000u | (x * 6) << 16 | (y * 10) << 8 | 128;
  for (bool progressive : {false, true}) {
    std::vector<uint8_t> file = fixtures::EncodeJpeg(w, h, picture, 95, progressive);
    Image image;
    ASSERT_EQ(DecodeImage(file.data(), file.size(), &image), DecodeResult::kOk);
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    EXPECT_EQ(image.natural, PixelFormat::kX8R8G8B8);
    long total = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
      EXPECT_EQ(image.pixels[i] >> 24, 0xFFu);
      // Shifts 0, 8 and 16 visit blue, green and red; alpha is checked apart and must be exactly
      // 0xFF.
      for (int c = 0; c < 24; c += 8)
        total += std::abs(int((image.pixels[i] >> c) & 0xFF) - int((picture[i] >> c) & 0xFF));
    }
    EXPECT_LT(total / double(picture.size() * 3), 3.0) << "progressive " << progressive;
  }
}

TEST(ImageDecode, EveryTruncationOfALosslessFileIsRefused) {
  for (const LosslessCase& c : LosslessCases()) {
    // PNG needs everything up to the last image data; the closing chunk is not read.
    size_t needed = c.file.size() - (c.name.rfind("png", 0) == 0 ? 12 : 0);
    // The full needed length is left out of the loop, since it must decode. The 12 bytes spared
    // for PNG are its closing chunk: length, type and checksum of 4 bytes each, with no data.
    for (size_t n = 0; n < needed; ++n) {
      Image image;
      EXPECT_EQ(DecodeImage(c.file.data(), n, &image), DecodeResult::kInvalidData)
          << c.name << " cut at " << n;
      EXPECT_TRUE(image.pixels.empty());
    }
  }
}

// A cut JPEG may be decoded in part or refused, and both are accepted. What must hold is that
// pixels are present exactly when the result is kOk.
TEST(ImageDecode, TruncatedOrCorruptJpegNeverCrashes) {
  std::vector<uint8_t> file = fixtures::EncodeJpeg(32, 32, fixtures::TestPicture(32, 32, false), 80, true);
  for (size_t n = 0; n < file.size(); n += 7) {
    Image image;
    DecodeResult r = DecodeImage(file.data(), n, &image);
    EXPECT_EQ(r == DecodeResult::kOk, !image.pixels.empty());
  }
  std::vector<uint8_t> corrupt = file;
  // The first 20 bytes stay intact so that the data still starts as a JPEG and the damage falls on
  // what follows. The result is ignored; the call just has to return.
  for (size_t i = 20; i < corrupt.size(); i += 3) corrupt[i] ^= 0x5A;
  Image image;
  DecodeImage(corrupt.data(), corrupt.size(), &image);
}

// Values are stored low byte first, as TGA and BMP headers need. The offset isn't checked, so it
// must lie inside the file.
void Patch16(std::vector<uint8_t>* file, size_t at, uint16_t v) { StoreLe16(&(*file)[at], v); }

void Patch32(std::vector<uint8_t>* file, size_t at, uint32_t v) { StoreLe32(&(*file)[at], v); }

// Each patched case starts from a freshly encoded file, so earlier patches don't add to the fault
// being tested.
TEST(ImageDecode, HostileHeadersAreRefused) {
  using namespace fixtures;
  std::vector<uint32_t> rgb = TestPicture(4, 4, false);
  struct Hostile {
    const char* name;
    std::vector<uint8_t> file;
    DecodeResult want;
  };
  std::vector<Hostile> cases;
  auto tga = EncodeTga(4, 4, rgb, 24, false, false);
  Patch16(&tga, 12, 65535);
  Patch16(&tga, 14, 65535);
  cases.push_back({"tga of 65535 x 65535", tga, DecodeResult::kTooLarge});
  tga = EncodeTga(4, 4, rgb, 24, false, false);
  tga[16] = 16;
  cases.push_back({"tga of 16 bits", tga, DecodeResult::kInvalidData});
  tga = EncodeTga(4, 4, rgb, 24, false, false);
  Patch16(&tga, 12, 0);
  cases.push_back({"tga of width 0", tga, DecodeResult::kInvalidData});
  tga = EncodeTga(4, 4, rgb, 24, false, false);
  // This declares a colour map of 60000 entries of 32 bits, 240000 bytes, in a file of well under
  // a hundred.
  tga[1] = 1;
  Patch16(&tga, 5, 60000);
  tga[7] = 32;
  cases.push_back({"tga colour map past the end", tga, DecodeResult::kInvalidData});
  auto bmp = EncodeBmp(4, 4, rgb, 24, false);
  Patch32(&bmp, 18, 0x7FFFFFFF);
  cases.push_back({"bmp of width 2^31-1", bmp, DecodeResult::kTooLarge});
  bmp = EncodeBmp(4, 4, rgb, 24, false);
  // Read as a signed number this height is negative, meaning top-down, and its magnitude doesn't
  // fit in 32 signed bits. A decoder can't simply negate it.
  Patch32(&bmp, 22, 0x80000000u);
  cases.push_back({"bmp of height -2^31", bmp, DecodeResult::kTooLarge});
  bmp = EncodeBmp(4, 4, rgb, 24, false);
  Patch32(&bmp, 10, 0xFFFFFFF0u);
  cases.push_back({"bmp data offset past the end", bmp, DecodeResult::kInvalidData});
  bmp = EncodeBmp(4, 4, rgb, 24, false);
  Patch32(&bmp, 30, 1);
  cases.push_back({"bmp run-length compressed", bmp, DecodeResult::kInvalidData});
  bmp = EncodeBmp(4, 4, rgb, 24, false);
  Patch32(&bmp, 14, 0xFFFFFFFFu);
  cases.push_back({"bmp header size past the end", bmp, DecodeResult::kInvalidData});
  std::vector<uint32_t> few(16, 0xFF112233u);
  bmp = EncodeBmp(4, 4, few, 8, false);
  Patch32(&bmp, 46, 1000);
  cases.push_back({"bmp palette of 1000 colours", bmp, DecodeResult::kInvalidData});
  auto png = EncodePng(4, 4, rgb, PNG_COLOR_TYPE_RGB);
  Patch32(&png, 16, 0x00A08601);  // width 100000, big-endian
  cases.push_back({"png of width 100000", png, DecodeResult::kInvalidData});
  cases.push_back({"random bytes",
                   {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                    0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14},
                   DecodeResult::kInvalidData});
  cases.push_back({"empty", {}, DecodeResult::kInvalidData});
  for (const Hostile& c : cases) {
    Image image;
    EXPECT_EQ(DecodeImage(c.file.data(), c.file.size(), &image), c.want) << c.name;
    EXPECT_TRUE(image.pixels.empty()) << c.name;
  }
  // A null pointer with a non-zero length has to be refused without being read.
  Image image;
  EXPECT_EQ(DecodeImage(nullptr, 100, &image), DecodeResult::kInvalidData);
}

TEST(ImageDecode, BmpIndexPastAShortPaletteShowsBlack) {
  // The palette follows first appearance, so blue is index 0 and red is index 1.
  std::vector<uint32_t> two(16, 0xFF0000FFu);
  two[5] = 0xFFFF0000u;
  std::vector<uint8_t> bmp = fixtures::EncodeBmp(4, 4, two, 8, true);
  // Two bytes of the data offset are enough: 54 header bytes plus two palette entries of 4 make
  // 62.
  size_t data = bmp[10] | bmp[11] << 8;
  // Rows are 4 bytes wide and stored top-down, so byte 6 is pixel 6. Index 200 is far past the two
  // entries; pixel 5 beside it must keep its red.
  bmp[data + 6] = 200;  // row 1, column 2
  Image image;
  ASSERT_EQ(DecodeImage(bmp.data(), bmp.size(), &image), DecodeResult::kOk);
  EXPECT_EQ(image.pixels[6], 0xFF000000u);
  EXPECT_EQ(image.pixels[5], 0xFFFF0000u);
}

}  // namespace
