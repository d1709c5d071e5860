/*
 * Turns a 32-bit picture into the levels of a texture in a chosen pixel format. PlanTextureShape
 * settles the sizes, then ForEachTextureLevel scales the picture to the top level and each further
 * level from the one before, handing each to a sink. BuildTextureLevels encodes them there through
 * ConvertLevel and WriteLevel, which go down to WriteRow for plain formats and WriteBlockRow for
 * DXT. HalveRow, WriteRow and WriteBlockRow need only a few rows at a time, so a caller can also
 * run them without holding whole levels.
 */
#include "texture_levels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

#include "byte_reader.h"

namespace d3dx {
namespace {

// A shift of 24 gives alpha, 16 red, 8 green and 0 blue.
uint32_t Channel(uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFF;
}

// ---- scaling -------------------------------------------------------------------------------------

struct Tap {
  // Already clamped to the source, so one texel can appear in two taps of the same destination at
  // an edge.
  uint32_t index;
  float weight;
};

enum class Kernel { kPoint, kLinear, kArea };

// Decides per axis, as a picture may shrink one way and grow the other. Box and triangle both
// average areas when shrinking; when growing, box repeats texels and triangle interpolates. Only
// the low byte selects the filter.
Kernel KernelFor(uint32_t filter, uint32_t from, uint32_t to) {
  switch (filter & 0xFF) {
    case kFilterPoint:
      return Kernel::kPoint;
    case kFilterLinear:
      return Kernel::kLinear;
    case kFilterBox:
      return to < from ? Kernel::kArea : Kernel::kPoint;
    default:
      return to < from ? Kernel::kArea : Kernel::kLinear;
  }
}

// For each of the `to` destination texels along one axis, the source texels it draws from.
std::vector<std::vector<Tap>> AxisTaps(uint32_t from, uint32_t to, Kernel kernel) {
  std::vector<std::vector<Tap>> taps(to);
  // Source texels per destination texel. In each branch below, the weights of one destination
  // texel add up to 1, so flat colours keep their value.
  double scale = static_cast<double>(from) / to;
  auto clamp = [from](int64_t i) {
    return static_cast<uint32_t>(std::min<int64_t>(std::max<int64_t>(i, 0), from - 1));
  };
  for (uint32_t i = 0; i < to; ++i) {
    if (from == to) {
      taps[i].push_back({i, 1.0f});
    } else if (kernel == Kernel::kPoint) {
      // Samples at the destination texel's centre: from 4 to 2, texel 0 gives 0.5 * 2 = 1 and
      // texel 1 gives 3.
      taps[i].push_back({clamp(static_cast<int64_t>((i + 0.5) * scale)), 1.0f});
    } else if (kernel == Kernel::kLinear) {
      // Texel centres lie at half positions, hence the two 0.5 terms. From 2 to 4, texel 1 has
      // centre 0.25 and takes 0.75 of source 0 and 0.25 of source 1. Texel 0 has centre -0.25, so
      // base is -1 and both taps clamp to source 0.
      double centre = (i + 0.5) * scale - 0.5;
      double base = std::floor(centre);
      float f = static_cast<float>(centre - base);
      taps[i].push_back({clamp(static_cast<int64_t>(base)), 1.0f - f});
      taps[i].push_back({clamp(static_cast<int64_t>(base) + 1), f});
    } else {
      // Weighs each source texel by the share of the destination's span it covers. From 3 to 2,
      // texel 0 spans 0 to 1.5 and takes 2/3 of source 0 and 1/3 of source 1.
      double start = i * scale, end = (i + 1) * scale;
      for (auto j = static_cast<int64_t>(std::floor(start)); j < end; ++j) {
        double overlap = std::min<double>(end, j + 1) - std::max<double>(start, j);
        if (overlap > 0) taps[i].push_back({clamp(j), static_cast<float>(overlap / scale)});
      }
    }
  }
  return taps;
}

// A zeroed picture of the given size in the source's natural format.
Image BlankLike(const Image& source, uint32_t width, uint32_t height) {
  Image out;
  out.width = width;
  out.height = height;
  out.natural = source.natural;
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  return out;
}

// Keeps the top left corner without scaling. Where the new size is larger, the extra texels stay
// zero, which is transparent black.
Image Crop(const Image& source, uint32_t width, uint32_t height) {
  Image out = BlankLike(source, width, height);
  for (uint32_t y = 0; y < std::min(height, source.height); ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * width],
                &source.pixels[static_cast<size_t>(y) * source.width],
                std::min(width, source.width) * sizeof(uint32_t));
  return out;
}

// Each side must be either equal to the source's or exactly half of it. With a kept height fy is
// 1, so above and below are the same row and the average leaves it unchanged vertically.
Image Halve(const Image& source, uint32_t width, uint32_t height) {
  uint32_t fy = source.height / height;
  Image out = BlankLike(source, width, height);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t* above = &source.pixels[static_cast<size_t>(y * fy) * source.width];
    HalveRow(above, above + (fy - 1) * static_cast<size_t>(source.width), source.width,
             &out.pixels[static_cast<size_t>(y) * width], width);
  }
  return out;
}

// ---- 16-bit formats ------------------------------------------------------------------------------

uint32_t Bits(uint32_t value8, uint32_t bits) {
  // Rounds to the nearest step, with 0 and 255 mapping to the ends of the range: 128 in 5 bits is
  // (128 * 31 + 127) / 255 = 16.
  return (value8 * ((1u << bits) - 1) + 127) / 255;
}

// The default case packs four bits per channel, so a format not named above it comes out as
// A4R4G4B4. One-bit alpha is set from 128 up, the same cut-off as for DXT1.
uint16_t To16(uint32_t p, PixelFormat format) {
  uint32_t a = Channel(p, 24), r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
  switch (format) {
    case PixelFormat::kR5G6B5:
      return static_cast<uint16_t>(Bits(r, 5) << 11 | Bits(g, 6) << 5 | Bits(b, 5));
    case PixelFormat::kX1R5G5B5:
      return static_cast<uint16_t>(0x8000 | Bits(r, 5) << 10 | Bits(g, 5) << 5 | Bits(b, 5));
    case PixelFormat::kA1R5G5B5:
      return static_cast<uint16_t>((a >= 128 ? 0x8000 : 0) | Bits(r, 5) << 10 | Bits(g, 5) << 5 | Bits(b, 5));
    default:
      return static_cast<uint16_t>(Bits(a, 4) << 12 | Bits(r, 4) << 8 | Bits(g, 4) << 4 | Bits(b, 4));
  }
}

// ---- DXT blocks ----------------------------------------------------------------------------------

uint32_t Pack565(uint32_t r, uint32_t g, uint32_t b) {
  return Bits(r, 5) << 11 | Bits(g, 6) << 5 | Bits(b, 5);
}

// Expands the endpoints to 0..255 so that they can be compared with the block's own texels.
void Unpack565(uint32_t c, int rgb[3]) {
  rgb[0] = ((c >> 11) & 31) * 255 / 31;
  rgb[1] = ((c >> 5) & 63) * 255 / 63;
  rgb[2] = (c & 31) * 255 / 31;
}

bool Wide(PixelFormat format) {
  return format == PixelFormat::kA8R8G8B8 || format == PixelFormat::kX8R8G8B8;
}

// A DXT1 block with transparent texels uses the three-colour mode (first endpoint not above the
// second), where index 3 means transparent black; stb_dxt only writes four-colour blocks.
int Distance(const uint8_t* a, const int* b) {
  // Squared distance over red, green and blue; alpha is left out. The largest result is 3 * 255 *
  // 255 = 195075, well inside an int and below the starting value of the palette search.
  int d = 0;
  for (int c = 0; c < 3; ++c) d += (a[c] - b[c]) * (a[c] - b[c]);
  return d;
}

// A DXT1 block with transparent texels uses the three-colour mode (first endpoint not above the
// second), where index 3 means transparent black; stb_dxt only writes four-colour blocks. The
// endpoints are the two opaque texels farthest apart.
void EncodeDxt1Transparent(const uint8_t rgba[64], uint8_t out[8]) {
  int first = -1, second = -1, widest = -1;
  for (int i = 0; i < 16; ++i) {
    if (rgba[i * 4 + 3] < 128) continue;
    // Starting at i pairs a texel with itself, so a block with a single opaque texel still gets
    // endpoints: distance 0 beats the initial -1.
    for (int j = i; j < 16; ++j) {
      if (rgba[j * 4 + 3] < 128) continue;
      int ci[3] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]};
      int d = Distance(rgba + j * 4, ci);
      if (d > widest) {
        widest = d;
        first = i;
        second = j;
      }
    }
  }
  // With no opaque texel both endpoints stay 0 and every index below becomes 3.
  uint32_t e0 = 0, e1 = 0;
  if (first >= 0) {
    e0 = Pack565(rgba[first * 4], rgba[first * 4 + 1], rgba[first * 4 + 2]);
    e1 = Pack565(rgba[second * 4], rgba[second * 4 + 1], rgba[second * 4 + 2]);
  }
  // The order of the endpoints is what selects the mode, so the smaller packed value must be
  // stored first. Equal endpoints select the three-colour mode too.
  uint32_t c0 = std::min(e0, e1), c1 = std::max(e0, e1);
  int palette[3][3];
  Unpack565(c0, palette[0]);
  Unpack565(c1, palette[1]);
  // In this mode index 2 is the colour halfway between the endpoints.
  for (int c = 0; c < 3; ++c) palette[2][c] = (palette[0][c] + palette[1][c]) / 2;
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    // Texels below the alpha cut-off keep index 3; the others choose among the three real colours.
    uint32_t best = 3;
    if (rgba[i * 4 + 3] >= 128) {
      int best_distance = 1 << 30;
      for (uint32_t k = 0; k < 3; ++k) {
        int d = Distance(rgba + i * 4, palette[k]);
        if (d < best_distance) {
          best_distance = d;
          best = k;
        }
      }
    }
    // Two bits per texel, with texel 0 in the lowest bits.
    indices |= best << (2 * i);
  }
  StoreLe16(out, static_cast<uint16_t>(c0));
  StoreLe16(out + 2, static_cast<uint16_t>(c1));
  StoreLe32(out + 4, indices);
}

// Changes rgba in place for DXT2 and DXT4, whose colours are stored multiplied by alpha: colour
// 200 with alpha 128 becomes 100. The caller must therefore refill the array for each block.
// Writes 8 bytes for DXT1 and 16 for the others.
void EncodeBlock(uint8_t rgba[64], PixelFormat format, uint8_t* out) {
  bool premultiply = format == PixelFormat::kDXT2 || format == PixelFormat::kDXT4;
  if (premultiply)
    for (int i = 0; i < 16; ++i)
      for (int c = 0; c < 3; ++c)
        rgba[i * 4 + c] = static_cast<uint8_t>((rgba[i * 4 + c] * rgba[i * 4 + 3] + 127) / 255);
  switch (format) {
    case PixelFormat::kDXT1: {
      bool transparent = false;
      // One texel with alpha below 128 is enough to move the whole block to the three-colour mode.
      for (int i = 0; i < 16; ++i) transparent |= rgba[i * 4 + 3] < 128;
      if (transparent)
        EncodeDxt1Transparent(rgba, out);
      else
        stb_compress_dxt_block(out, rgba, 0, STB_DXT_HIGHQUAL);
      break;
    }
    case PixelFormat::kDXT2:
    case PixelFormat::kDXT3:
      // Explicit alpha takes the first 8 bytes, four bits per texel, with the earlier texel of
      // each pair in the low half. The colour block follows at out + 8.
      for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(Bits(rgba[i * 8 + 3], 4) | Bits(rgba[i * 8 + 7], 4) << 4);
      stb_compress_dxt_block(out + 8, rgba, 0, STB_DXT_HIGHQUAL);
      break;
    // DXT4 and DXT5: passing 1 for alpha makes stb_dxt write its interpolated alpha block ahead of
    // the colour block.
    default:
      stb_compress_dxt_block(out, rgba, 1, STB_DXT_HIGHQUAL);
      break;
  }
}

}  // namespace

// Bits above the low byte are ignored here, just as KernelFor ignores them; kDefault is compared
// whole.
bool ValidFilter(uint32_t filter) {
  return filter == kDefault || ((filter & 0xFF) >= kFilterNone && (filter & 0xFF) <= kFilterBox);
}

bool IsCompressed(PixelFormat format) {
  return format == PixelFormat::kDXT1 || format == PixelFormat::kDXT2 || format == PixelFormat::kDXT3 ||
         format == PixelFormat::kDXT4 || format == PixelFormat::kDXT5;
}

// Ask this before encoding: the writers do not reject a format but fall into their default cases.
bool IsWritableFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat::kA8R8G8B8:
    case PixelFormat::kX8R8G8B8:
    case PixelFormat::kR5G6B5:
    case PixelFormat::kX1R5G5B5:
    case PixelFormat::kA1R5G5B5:
    case PixelFormat::kA4R4G4B4:
      return true;
    default:
      return IsCompressed(format);
  }
}

// A size of 0 or kDefault takes the picture's own, and sizes are rounded up to powers of two: a
// 300 x 200 picture gives 512 x 256. A limit of 0 means no limit; otherwise a side is halved until
// it fits, so it remains a power of two.
TextureShape PlanTextureShape(uint32_t width, uint32_t height, uint32_t levels, uint32_t picture_width,
                              uint32_t picture_height, uint32_t max_width, uint32_t max_height,
                              bool square_only) {
  auto pick = [](uint32_t asked, uint32_t own) { return asked == 0 || asked == kDefault ? own : asked; };
  auto power_of_two = [](uint32_t v) {
    // Stops at the top bit, since one more shift would give 0 and the loop would never end.
    uint32_t p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
  };
  uint32_t w = power_of_two(std::max(1u, pick(width, picture_width)));
  uint32_t h = power_of_two(std::max(1u, pick(height, picture_height)));
  if (square_only) w = h = std::max(w, h);
  while (max_width && w > max_width) w >>= 1;
  while (max_height && h > max_height) h >>= 1;
  // The two limits can differ, so the sides may have parted: 512 x 512 with a height limit of 256
  // becomes 256 x 256.
  if (square_only) w = h = std::min(w, h);
  w = std::max(w, 1u);
  h = std::max(h, 1u);
  // Counts levels down to 1 x 1 by the longer side: 512 x 256 has 10. Asking for more than that
  // gives the full chain.
  uint32_t full = 1;
  for (uint32_t s = std::max(w, h); s > 1; s >>= 1) ++full;
  uint32_t count = levels == 0 || levels == kDefault ? full : std::min(levels, full);
  return {w, h, count};
}

// Matches all four channels exactly, alpha included, and a key of 0 turns it off. It has to run
// before scaling, which would blend the key colour into neighbouring texels.
void ApplyColorKey(Image* image, uint32_t key) {
  if (key == 0) return;
  for (uint32_t& p : image->pixels)
    if (p == key) p = 0;
}

Image Resample(const Image& source, uint32_t width, uint32_t height, uint32_t filter) {
  // Must come before the filter is masked to its low byte, where kDefault could no longer be told
  // apart.
  if (filter == kDefault) filter = kFilterTriangle;
  if ((filter & 0xFF) == kFilterNone || (width == source.width && height == source.height))
    return Crop(source, width, height);
  // Asking about a shrink from 2 to 1 tests whether the filter averages areas. Exact halving then
  // uses the integer arithmetic of HalveRow, which LevelCascade also uses, so both routes round
  // alike.
  if (KernelFor(filter, 2, 1) == Kernel::kArea && (source.width == width || source.width == 2 * width) &&
      (source.height == height || source.height == 2 * height))
    return Halve(source, width, height);
  // The two axes are filtered separately, each with its own kernel. The intermediate picture has
  // the new width but still the source's height.
  std::vector<std::vector<Tap>> across =
      AxisTaps(source.width, width, KernelFor(filter, source.width, width));
  std::vector<std::vector<Tap>> down =
      AxisTaps(source.height, height, KernelFor(filter, source.height, height));
  // Horizontal pass into floats, then the vertical pass rounds back to bytes.
  std::vector<float> mid(static_cast<size_t>(width) * source.height * 4);
  for (uint32_t y = 0; y < source.height; ++y) {
    const uint32_t* row = &source.pixels[static_cast<size_t>(y) * source.width];
    float* out = &mid[static_cast<size_t>(y) * width * 4];
    for (uint32_t x = 0; x < width; ++x, out += 4)
      for (const Tap& t : across[x])
        for (int c = 0; c < 4; ++c) out[c] += t.weight * Channel(row[t.index], 8 * c);
  }
  Image result = BlankLike(source, width, height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (const Tap& t : down[y]) {
        const float* in = &mid[(static_cast<size_t>(t.index) * width + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += t.weight * in[c];
      }
      // Adding 0.5 before the cast truncates gives rounding to nearest, and the clamp keeps a sum
      // from spilling into the next channel.
      uint32_t p = 0;
      for (int c = 0; c < 4; ++c)
        p |= static_cast<uint32_t>(std::min(255.0f, std::max(0.0f, sum[c] + 0.5f))) << (8 * c);
      result.pixels[static_cast<size_t>(y) * width + x] = p;
    }
  }
  return result;
}

// For DXT this is the size of one row of blocks, with a partial block counted whole: width 10 in
// DXT5 takes 3 blocks, or 48 bytes.
uint32_t LevelRowBytes(uint32_t width, PixelFormat format) {
  if (IsCompressed(format)) return (width + 3) / 4 * (format == PixelFormat::kDXT1 ? 8 : 16);
  return width * (Wide(format) ? 4 : 2);
}

// Counts rows of blocks for DXT, so a level of height 1 or 2 still has one.
uint32_t LevelRows(uint32_t height, PixelFormat format) {
  return IsCompressed(format) ? (height + 3) / 4 : height;
}

// The width must be out_width or twice it, which makes last 0 or 1. Passing the same row as above
// and below keeps the height.
void HalveRow(const uint32_t* above, const uint32_t* below, uint32_t width, uint32_t* out,
              uint32_t out_width) {
  // A kept side reads its texel twice, so the four reads always weigh the texels equally. The
  // channels are summed two at a time in 16-bit lanes, where four bytes and the rounding fit.
  const uint32_t last = width / out_width - 1;
  // A lane holds at most 4 * 255 + 2 = 1022, so nothing carries into its neighbour. The 2 rounds
  // the division by 4: 10, 11, 12 and 14 sum to 47, and 49 / 4 gives 12.
  constexpr uint32_t kLanes = 0x00FF00FFu, kHalf = 0x00020002u;
  for (uint32_t x = 0; x < out_width; ++x) {
    const uint32_t* a = above + x * (last + 1);
    const uint32_t* b = below + x * (last + 1);
    uint32_t rb = (a[0] & kLanes) + (a[last] & kLanes) + (b[0] & kLanes) + (b[last] & kLanes) + kHalf;
    uint32_t ag = (a[0] >> 8 & kLanes) + (a[last] >> 8 & kLanes) + (b[0] >> 8 & kLanes) +
                  (b[last] >> 8 & kLanes) + kHalf;
    // Alpha and green were moved down by 8 for the sum, so dividing by 4 and moving back is a
    // single left shift by 6. The masks drop the remainders that slide into the other lanes.
    out[x] = (rb >> 2 & kLanes) | (ag << 6 & ~kLanes);
  }
}

// The unused byte of X8R8G8B8 is written as 0xFF whatever alpha the texels carry.
void WriteRow(const uint32_t* texels, uint32_t width, PixelFormat format, uint8_t* out) {
  if (Wide(format)) {
    std::memcpy(out, texels, width * sizeof(uint32_t));
    if (format == PixelFormat::kX8R8G8B8)
      for (uint32_t x = 0; x < width; ++x) out[x * 4 + 3] = 0xFF;
  } else {
    for (uint32_t x = 0; x < width; ++x) StoreLe16(out + x * 2, To16(texels[x], format));
  }
}

// All four row pointers must be readable; for a level whose height is not a multiple of four, the
// callers repeat the last row.
void WriteBlockRow(const uint32_t* const rows[4], uint32_t width, PixelFormat format, uint8_t* out) {
  uint32_t block_bytes = format == PixelFormat::kDXT1 ? 8 : 16;
  uint8_t rgba[64];
  for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
    // Blocks that run past a small level repeat its edge texels.
    for (uint32_t i = 0; i < 16; ++i) {
      // With width 2 the columns read are 0, 1, 1, 1. The channels are then reordered to the R, G,
      // B, A bytes that stb_dxt expects.
      uint32_t p = rows[i / 4][std::min(bx * 4 + i % 4, width - 1)];
      rgba[i * 4 + 0] = static_cast<uint8_t>(Channel(p, 16));
      rgba[i * 4 + 1] = static_cast<uint8_t>(Channel(p, 8));
      rgba[i * 4 + 2] = static_cast<uint8_t>(Channel(p, 0));
      rgba[i * 4 + 3] = static_cast<uint8_t>(Channel(p, 24));
    }
    EncodeBlock(rgba, format, out + bx * block_bytes);
  }
}

// The pitch separates rows of texels, or rows of blocks for DXT. It may exceed LevelRowBytes, and
// the padding is left untouched.
void WriteLevel(const Image& level, PixelFormat format, uint8_t* out, size_t pitch) {
  auto row = [&level](uint32_t y) { return &level.pixels[static_cast<size_t>(y) * level.width]; };
  if (IsCompressed(format)) {
    for (uint32_t by = 0; by < LevelRows(level.height, format); ++by) {
      const uint32_t* rows[4];
      for (uint32_t r = 0; r < 4; ++r) rows[r] = row(std::min(by * 4 + r, level.height - 1));
      WriteBlockRow(rows, level.width, format, out + by * pitch);
    }
    return;
  }
  for (uint32_t y = 0; y < level.height; ++y) WriteRow(row(y), level.width, format, out + y * pitch);
}

// Uses the row size itself as the pitch, so the bytes are packed without padding.
LevelData ConvertLevel(const Image& level, PixelFormat format) {
  LevelData out;
  out.width = level.width;
  out.height = level.height;
  out.row_bytes = LevelRowBytes(level.width, format);
  out.rows = LevelRows(level.height, format);
  out.bytes.resize(static_cast<size_t>(out.row_bytes) * out.rows);
  WriteLevel(level, format, out.bytes.data(), out.row_bytes);
  return out;
}

// Calls the sink from the largest level down and stops early when it returns false. The image
// passed may be replaced once the sink returns, so a sink must copy what it wants to keep.
void ForEachTextureLevel(const Image& picture, const TextureShape& shape, uint32_t filter,
                         uint32_t mip_filter, const std::function<bool(uint32_t, const Image&)>& sink) {
  if (mip_filter == kDefault) mip_filter = kFilterBox;
  // Copying megabytes costs as much as the rest of the load, so a picture of the right size is
  // used as it is.
  Image scaled;
  const Image* level = &picture;
  if (picture.width != shape.width || picture.height != shape.height) {
    scaled = Resample(picture, shape.width, shape.height, filter);
    level = &scaled;
  }
  for (uint32_t i = 0; i < shape.levels; ++i) {
    if (i > 0) {
      // The source may be scaled itself; Resample builds a separate image, and only then does the
      // assignment replace it. With kFilterNone each level is the top left part of the one before,
      // not a smaller copy.
      scaled = Resample(*level, std::max(1u, level->width / 2), std::max(1u, level->height / 2), mip_filter);
      level = &scaled;
    }
    if (!sink(i, *level)) return;
  }
}

// Holds every encoded level in memory at once, with the top level first.
std::vector<LevelData> BuildTextureLevels(const Image& picture, const TextureShape& shape, PixelFormat format,
                                          uint32_t filter, uint32_t mip_filter) {
  std::vector<LevelData> levels;
  ForEachTextureLevel(picture, shape, filter, mip_filter, [&](uint32_t, const Image& level) {
    levels.push_back(ConvertLevel(level, format));
    return true;
  });
  return levels;
}

}  // namespace d3dx
