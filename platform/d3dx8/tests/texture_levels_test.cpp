/*
 * Checks how textures are shaped, filtered, keyed and converted to pixel formats. Small pictures
 * from MakeImage go through PlanTextureShape, Resample, ApplyColorKey, ConvertLevel or
 * BuildTextureLevels, and the results are compared with values worked out by hand. Compressed
 * levels cannot be compared byte for byte, since several encodings may be right, so DecodeDxt
 * unpacks them with an independent decoder and the tests bound the error. Pixels are 0xAARRGGBB
 * throughout, rows following one another without padding.
 */
#include "texture_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "byte_reader.h"
#include "image_fixtures.h"

namespace {

using namespace d3dx;

// pixels must hold w * h entries; nothing here checks it.
Image MakeImage(uint32_t w, uint32_t h, std::vector<uint32_t> pixels) {
  Image image;
  image.width = w;
  image.height = h;
  image.pixels = std::move(pixels);
  image.natural = PixelFormat::kA8R8G8B8;
  return image;
}

// Channel 0 is blue, 1 green, 2 red and 3 alpha: channel 3 of 0x7F804020 is 0x7F.
int ChannelOf(uint32_t p, int c) {
  return static_cast<int>((p >> (8 * c)) & 0xFF);
}

// ---- a DXT decoder, to check what the encoder wrote ----------------------------------------------

void Colour565(uint32_t c, int rgb[3]) {
  // Scales so that the largest field value gives exactly 255, rounding down: a red field of 16
  // gives 16 * 255 / 31 = 131.
  rgb[0] = ((c >> 11) & 31) * 255 / 31;
  rgb[1] = ((c >> 5) & 63) * 255 / 63;
  rgb[2] = (c & 31) * 255 / 31;
}

// Decodes the colour half of a block into 0xAARRGGBB texels with alpha 255 (or 0 for the
// transparent index of a three-colour DXT1 block).
void DecodeColourBlock(const uint8_t* b, bool dxt1, uint32_t out[16]) {
  uint32_t c0 = LoadLe16(b), c1 = LoadLe16(b + 2);
  int p[4][4];
  Colour565(c0, p[0]);
  Colour565(c1, p[1]);
  // A DXT1 block picks its mode by the order of its end colours: only c0 > c1 gives four colours.
  // The other formats keep alpha separately and use four colours whatever the order.
  bool four = !dxt1 || c0 > c1;
  for (int c = 0; c < 3; ++c) {
    // With ends 255 and 0 the four-colour mode gives 170 and 85; the three-colour mode gives 127
    // and keeps the last entry black.
    p[2][c] = four ? (2 * p[0][c] + p[1][c]) / 3 : (p[0][c] + p[1][c]) / 2;
    p[3][c] = four ? (p[0][c] + 2 * p[1][c]) / 3 : 0;
  }
  for (int k = 0; k < 4; ++k) p[k][3] = (!four && k == 3) ? 0 : 255;
  uint32_t indices = LoadLe32(b + 4);
  for (int i = 0; i < 16; ++i) {
    // Each texel has a two-bit index, texel 0 in the lowest bits, running along the rows of the
    // 4x4 block.
    const int* q = p[(indices >> (2 * i)) & 3];
    out[i] = static_cast<uint32_t>(q[3]) << 24 | q[0] << 16 | q[1] << 8 | q[2];
  }
}

void DecodeAlphaBlock(const uint8_t* b, PixelFormat format, uint32_t texels[16]) {
  // Only the top byte of each texel is replaced, so the colours have to be decoded first.
  for (int i = 0; i < 16; ++i) {
    int a;
    if (format == PixelFormat::kDXT2 || format == PixelFormat::kDXT3) {
      // Two texels share a byte, the even one in the low half. Multiplying by 17 spreads 0..15
      // over 0..255: 8 becomes 136.
      a = ((b[i / 2] >> (4 * (i % 2))) & 15) * 17;
    } else {
      int a0 = b[0], a1 = b[1];
      uint64_t bits = 0;
      // The sixteen three-bit indices cross byte borders, texel 2 using bits 6 to 8, so all 48
      // bits are gathered before any is taken out.
      for (int k = 0; k < 6; ++k) bits |= static_cast<uint64_t>(b[2 + k]) << (8 * k);
      int index = (bits >> (3 * i)) & 7;
      int values[8] = {a0, a1};
      // With a0 > a1 six values lie between the ends: for 255 and 0 they run from 218 down to 36.
      // Otherwise only four lie between, and the last two entries are fixed at 0 and 255.
      for (int k = 2; k < 8; ++k)
        values[k] = a0 > a1 ? ((8 - k) * a0 + (k - 1) * a1) / 7
                            : (k < 6 ? ((6 - k) * a0 + (k - 1) * a1) / 5 : (k == 6 ? 0 : 255));
      a = values[index];
    }
    texels[i] = (texels[i] & 0xFFFFFF) | static_cast<uint32_t>(a) << 24;
  }
}

Image DecodeDxt(const LevelData& level, PixelFormat format) {
  Image out = MakeImage(level.width, level.height, std::vector<uint32_t>(level.width * level.height));
  uint32_t block_bytes = format == PixelFormat::kDXT1 ? 8 : 16;
  // rows and row_bytes count rows of blocks, not of texels: a 16x12 level has 3 rows.
  for (uint32_t by = 0; by < level.rows; ++by)
    for (uint32_t bx = 0; bx < level.row_bytes / block_bytes; ++bx) {
      const uint8_t* b = &level.bytes[by * level.row_bytes + bx * block_bytes];
      uint32_t texels[16];
      // In the 16-byte formats the alpha half comes first and the colours start at byte 8. The
      // colour pass sets alpha to 255, so the alpha pass has to follow it.
      DecodeColourBlock(format == PixelFormat::kDXT1 ? b : b + 8, format == PixelFormat::kDXT1, texels);
      if (format != PixelFormat::kDXT1) DecodeAlphaBlock(b, format, texels);
      for (int i = 0; i < 16; ++i) {
        uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        // Blocks at the right and bottom edge reach past a level whose size is no multiple of
        // four; those texels are dropped.
        if (x < level.width && y < level.height) out.pixels[y * level.width + x] = texels[i];
      }
    }
  return out;
}

// ---- tests ---------------------------------------------------------------------------------------

TEST(TextureLevels, ShapeRoundsUpToPowersOfTwoAndDownToTheDeviceMaximum) {
  struct Case {
    uint32_t w, h, levels, pw, ph, max_w, max_h;
    bool square;
    TextureShape want;
  };
  // 0 and kDefault both take the size from the picture: 300x200 rounds up to 512x256, and 512 down
  // to 1 makes 10 levels. Asking for 20 levels of 16x4 gives the 5 that exist. A maximum of 0 sets
  // no limit. A square texture takes the larger side, so 100x20 becomes 128x128, and the maximum
  // still holds: 4096x64 ends at 1024x1024.
  const Case cases[] = {
      {0, 0, 0, 300, 200, 2048, 2048, false, {512, 256, 10}},
      {kDefault, kDefault, kDefault, 256, 256, 2048, 2048, false, {256, 256, 9}},
      {128, 128, 1, 300, 200, 2048, 2048, false, {128, 128, 1}},
      {0, 0, 3, 1024, 1024, 256, 256, false, {256, 256, 3}},
      {0, 0, 20, 16, 4, 0, 0, false, {16, 4, 5}},
      {0, 0, 0, 100, 20, 2048, 2048, true, {128, 128, 8}},
      {0, 0, 0, 4096, 64, 1024, 1024, true, {1024, 1024, 11}},
      {0, 0, 0, 1, 1, 0, 0, false, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    TextureShape s = PlanTextureShape(c.w, c.h, c.levels, c.pw, c.ph, c.max_w, c.max_h, c.square);
    EXPECT_EQ(s.width, c.want.width) << c.pw << "x" << c.ph;
    EXPECT_EQ(s.height, c.want.height) << c.pw << "x" << c.ph;
    EXPECT_EQ(s.levels, c.want.levels) << c.pw << "x" << c.ph;
  }
}

TEST(TextureLevels, ColorKeyMakesMatchingTexelsTransparentBlack) {
  // The key is compared with all 32 bits, so the third texel, the same colour with alpha 0, stays.
  Image image = MakeImage(3, 1, {0xFFFF00FFu, 0xFF00FF00u, 0x00FF00FFu});
  ApplyColorKey(&image, 0xFFFF00FFu);
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0, 0xFF00FF00u, 0x00FF00FFu}));
  ApplyColorKey(&image, 0);
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0, 0xFF00FF00u, 0x00FF00FFu}));
}

TEST(TextureLevels, BoxHalvingAveragesEachTwoByTwoSquare) {
  // In the left square blue and green are each 255 in one texel of four: 63.75 rounds to 0x40. In
  // the right one alpha averages 127.5, which rounds up to 0x80.
  Image image = MakeImage(4, 2,
                          {0xFF000000u, 0xFF0000FFu, 0x00FFFFFFu, 0xFFFFFFFFu, 0xFF00FF00u, 0xFF000000u,
                           0x00FFFFFFu, 0xFFFFFFFFu});
  for (uint32_t filter : {kFilterBox, kFilterTriangle, kDefault}) {
    Image half = Resample(image, 2, 1, filter);
    EXPECT_EQ(half.pixels, (std::vector<uint32_t>{0xFF004040u, 0x80FFFFFFu})) << filter;
  }
  // A third in each direction goes through the general area average.
  std::vector<uint32_t> nine(9, 0xFF000000u);
  // Alpha is 8 * 255 / 9, rounded to 227 (0xE3), and blue 2 * 255 / 9, rounded to 57 (0x39). The
  // texel with alpha 0 gives its full blue, so colours are not weighted by alpha.
  nine[4] = 0xFF0000FFu;
  nine[8] = 0x000000FFu;
  EXPECT_EQ(Resample(MakeImage(3, 3, nine), 1, 1, kFilterBox).pixels, (std::vector<uint32_t>{0xE3000039u}));
}

TEST(TextureLevels, EnlargingFiltersCopyOrInterpolate) {
  Image image = MakeImage(2, 1, {0xFF000000u, 0xFF0000FFu});
  EXPECT_EQ(Resample(image, 4, 1, kFilterPoint).pixels,
            (std::vector<uint32_t>{0xFF000000u, 0xFF000000u, 0xFF0000FFu, 0xFF0000FFu}));
  EXPECT_EQ(Resample(image, 4, 1, kFilterBox).pixels, Resample(image, 4, 1, kFilterPoint).pixels);
  // Texel centres are matched: the four targets fall at -0.25, 0.25, 0.75 and 1.25 in the source.
  // The outer two clamp to the ends, and the inner two mix to 64 and 191.
  EXPECT_EQ(Resample(image, 4, 1, kFilterLinear).pixels,
            (std::vector<uint32_t>{0xFF000000u, 0xFF000040u, 0xFF0000BFu, 0xFF0000FFu}));
  // Without a filter the texels are copied to the top left corner and the rest becomes transparent
  // black.
  EXPECT_EQ(Resample(image, 4, 2, kFilterNone).pixels,
            (std::vector<uint32_t>{0xFF000000u, 0xFF0000FFu, 0, 0, 0, 0, 0, 0}));
}

TEST(TextureLevels, MipChainHalvesDownToOneTexel) {
  Image image = MakeImage(8, 2, std::vector<uint32_t>(16, 0xFF336699u));
  TextureShape shape = PlanTextureShape(0, 0, 0, 8, 2, 0, 0, false);
  std::vector<LevelData> levels =
      BuildTextureLevels(image, shape, PixelFormat::kA8R8G8B8, kDefault, kDefault);
  ASSERT_EQ(levels.size(), 4u);
  // Height stops at 1 while width goes on halving.
  const uint32_t sizes[4][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].width, sizes[i][0]);
    EXPECT_EQ(levels[i].height, sizes[i][1]);
    EXPECT_EQ(levels[i].row_bytes, sizes[i][0] * 4);
    // Blue is stored first and alpha last. A picture of one colour must keep it exactly through
    // the averaging.
    EXPECT_EQ(levels[i].bytes[0], 0x99);
    EXPECT_EQ(levels[i].bytes[3], 0xFF);
  }
}

TEST(TextureLevels, SixteenBitFormatsPackTheChannels) {
  Image image = MakeImage(3, 1, {0xFFFFFFFFu, 0x7F804020u, 0x00000000u});
  struct Case {
    PixelFormat format;
    uint16_t want[3];
  };
  // 0x7F804020 has alpha just below half, so A1R5G5B5 clears its top bit (0x4104), while X1R5G5B5
  // sets the unused bit even for a zero texel (0x8000).
  const Case cases[] = {
      {PixelFormat::kR5G6B5, {0xFFFF, 0x8204, 0x0000}},
      {PixelFormat::kA1R5G5B5, {0xFFFF, 0x4104, 0x0000}},
      {PixelFormat::kX1R5G5B5, {0xFFFF, 0xC104, 0x8000}},
      {PixelFormat::kA4R4G4B4, {0xFFFF, 0x7842, 0x0000}},
  };
  for (const Case& c : cases) {
    LevelData level = ConvertLevel(image, c.format);
    ASSERT_EQ(level.row_bytes, 6u);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(level.bytes[2 * i] | level.bytes[2 * i + 1] << 8, c.want[i])
          << static_cast<uint32_t>(c.format) << " " << i;
  }
  LevelData x8 = ConvertLevel(image, PixelFormat::kX8R8G8B8);
  // Byte 11 is the unused byte of the third texel: it is written as 0xFF although the source alpha
  // is 0.
  EXPECT_EQ(x8.bytes[11], 0xFF);
  LevelData a8 = ConvertLevel(image, PixelFormat::kA8R8G8B8);
  EXPECT_EQ(a8.bytes[7], 0x7F);
}

TEST(TextureLevels, DxtRoundTripStaysWithinBounds) {
  const uint32_t w = 16, h = 12;
  // Colours along one line of colour space, as DXT blocks represent them; alpha apart from them.
  std::vector<uint32_t> smooth(w * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      // t reaches at most 15 * 12 + 11 * 3 = 213 and alpha 235, so no channel spills into its
      // neighbour.
      uint32_t t = x * 12 + y * 3;
      smooth[y * w + x] = (x * 8 + y * 5 + 60) << 24 | t << 16 | (255 - t) << 8 | (t / 2 + 40);
    }
  Image image = MakeImage(w, h, smooth);
  const PixelFormat formats[] = {PixelFormat::kDXT1, PixelFormat::kDXT2, PixelFormat::kDXT3,
                                 PixelFormat::kDXT4, PixelFormat::kDXT5};
  for (PixelFormat format : formats) {
    LevelData level = ConvertLevel(image, format);
    EXPECT_EQ(level.rows, 3u);
    EXPECT_EQ(level.row_bytes, format == PixelFormat::kDXT1 ? 32u : 64u);
    Image back = DecodeDxt(level, format);
    bool premultiplied = format == PixelFormat::kDXT2 || format == PixelFormat::kDXT4;
    int worst_colour = 0, worst_alpha = 0;
    double total_colour = 0;
    for (size_t i = 0; i < smooth.size(); ++i) {
      int a = ChannelOf(smooth[i], 3), got_a = ChannelOf(back.pixels[i], 3);
      if (format == PixelFormat::kDXT1) {
        // One-bit alpha: a transparent texel is black, an opaque one keeps its colour.
        EXPECT_EQ(got_a, a < 128 ? 0 : 255) << i;
        if (a < 128) {
          EXPECT_EQ(back.pixels[i], 0u) << i;
          continue;
        }
      } else {
        worst_alpha = std::max(worst_alpha, std::abs(got_a - a));
      }
      for (int c = 0; c < 3; ++c) {
        int want = ChannelOf(smooth[i], c);
        // DXT2 and DXT4 store colours already multiplied by alpha, so the source is multiplied too
        // before comparing.
        if (premultiplied) want = (want * a + 127) / 255;
        int error = std::abs(ChannelOf(back.pixels[i], c) - want);
        worst_colour = std::max(worst_colour, error);
        total_colour += error;
      }
    }
    EXPECT_LE(worst_colour, 24) << static_cast<uint32_t>(format);
    EXPECT_LE(total_colour / (smooth.size() * 3), 6.0) << static_cast<uint32_t>(format);
    // Four-bit explicit alpha is off by at most half a step (8.5); interpolated alpha by less.
    EXPECT_LE(worst_alpha, 8) << static_cast<uint32_t>(format);
  }
}

TEST(TextureLevels, Dxt1KeepsOneBitAlpha) {
  std::vector<uint32_t> pixels(16, 0xFF20A0E0u);
  // Clear and opaque texels in one block force the three-colour mode, which leaves the two opaque
  // colours to be held by the remaining entries.
  pixels[0] = pixels[5] = pixels[15] = 0x00000000u;
  pixels[3] = 0xFFE0A020u;
  LevelData level = ConvertLevel(MakeImage(4, 4, pixels), PixelFormat::kDXT1);
  Image back = DecodeDxt(level, PixelFormat::kDXT1);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(back.pixels[i] >> 24, pixels[i] >> 24 ? 0xFFu : 0u) << i;
    if (pixels[i] >> 24) {
      for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(ChannelOf(back.pixels[i], c) - ChannelOf(pixels[i], c)), 8) << i;
    }
  }
  // With no opaque texel there is no colour to fit, and the block must still decode to zero
  // throughout.
  std::vector<uint32_t> clear(16, 0);
  Image all_clear = DecodeDxt(ConvertLevel(MakeImage(4, 4, clear), PixelFormat::kDXT1), PixelFormat::kDXT1);
  EXPECT_EQ(all_clear.pixels, clear);
}

TEST(TextureLevels, DxtLevelsSmallerThanABlockRepeatTheirEdge) {
  // Two texels still take a whole 16-byte block. The other 14 places must not pull the block's
  // colours away from red and blue.
  Image image = MakeImage(2, 1, {0xFFFF0000u, 0xFF0000FFu});
  LevelData level = ConvertLevel(image, PixelFormat::kDXT5);
  EXPECT_EQ(level.rows, 1u);
  EXPECT_EQ(level.bytes.size(), 16u);
  Image back = DecodeDxt(level, PixelFormat::kDXT5);
  EXPECT_GT(ChannelOf(back.pixels[0], 2), 200);
  EXPECT_GT(ChannelOf(back.pixels[1], 0), 200);
}

TEST(TextureLevels, FilterValidation) {
  EXPECT_TRUE(ValidFilter(kDefault));
  // A further bit beside a known filter is accepted, but 0 is not a way to ask for the default;
  // that takes kDefault.
  EXPECT_TRUE(ValidFilter(kFilterBox | 0x80000));
  EXPECT_FALSE(ValidFilter(0));
  EXPECT_FALSE(ValidFilter(6));
}

}  // namespace
