// texture_levels.h: filters, TextureShape, PlanTextureShape, ApplyColorKey, Resample, HalveRow, LevelData,
// WriteRow, WriteBlockRow, WriteLevel, ConvertLevel, ForEachTextureLevel and BuildTextureLevels: what D3DX
// does to a decoded picture before it fills a texture (size and level count, colour key, scaling, the mip
// chain, the pixel format).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "image_decode.h"

namespace d3dx {

// D3DX8's filter numbers; the high bits (mirror and dither flags) are accepted and ignored.
constexpr uint32_t kFilterNone =
    1;  // no scaling: the picture sits at the top left, the rest is transparent black
constexpr uint32_t kFilterPoint = 2;        // nearest texel
constexpr uint32_t kFilterLinear = 3;       // bilinear sample of the four nearest texels
constexpr uint32_t kFilterTriangle = 4;     // area average when shrinking, bilinear when enlarging
constexpr uint32_t kFilterBox = 5;          // area average when shrinking, texel copies when enlarging
constexpr uint32_t kDefault = 0xFFFFFFFFu;  // D3DX_DEFAULT: file size, full chain, or the default filter

bool ValidFilter(uint32_t filter);

bool IsCompressed(PixelFormat format);
// The formats ConvertLevel writes.
bool IsWritableFormat(PixelFormat format);

struct TextureShape {
  uint32_t width;
  uint32_t height;
  uint32_t levels;
};

// Width and height: 0 or kDefault take the picture's own size. Both are rounded up to powers of
// two, then halved while over the device's maximum (and made equal for square-only devices).
// Levels: 0 or kDefault make the full chain down to 1 x 1; a larger count is cut to it.
TextureShape PlanTextureShape(uint32_t width, uint32_t height, uint32_t levels, uint32_t picture_width,
                              uint32_t picture_height, uint32_t max_width, uint32_t max_height,
                              bool square_only);

// Texels equal to the key (0xAARRGGBB) become transparent black; a key of 0 changes nothing.
void ApplyColorKey(Image* image, uint32_t key);

// A picture of the given size made from `source` with the filter (kDefault: triangle).
Image Resample(const Image& source, uint32_t width, uint32_t height, uint32_t filter);

// One row of a mip step by area average: `out_width` texels (`width` / 2, or `width` when it is 1)
// from rows `above` and `below` of `width` texels (the same row when the height is kept), each
// channel rounded as (a + b + c + d + 2) / 4, exactly as Resample's area average.
void HalveRow(const uint32_t* above, const uint32_t* below, uint32_t width, uint32_t* out,
              uint32_t out_width);

// One level in a texture format: `rows` rows of `row_bytes` bytes each (for DXT formats a row is
// one line of 4 x 4 blocks).
struct LevelData {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t row_bytes = 0;
  uint32_t rows = 0;
  std::vector<uint8_t> bytes;
};

// The layout of a level of `width` x `height` texels in `format` (which must be IsWritableFormat).
uint32_t LevelRowBytes(uint32_t width, PixelFormat format);
uint32_t LevelRows(uint32_t height, PixelFormat format);

// One row of texels in an uncompressed `format`, and one row of 4 x 4 blocks in a DXT format from
// the four texel rows it covers (a level's last row given again where the level ends within it).
void WriteRow(const uint32_t* texels, uint32_t width, PixelFormat format, uint8_t* out);
void WriteBlockRow(const uint32_t* const rows[4], uint32_t width, PixelFormat format, uint8_t* out);

// Writes `level` in `format` to `out`, its rows `pitch` bytes apart (a locked surface, say).
void WriteLevel(const Image& level, PixelFormat format, uint8_t* out, size_t pitch);
LevelData ConvertLevel(const Image& level, PixelFormat format);

// Level 0 is `picture` scaled to the shape with `filter`; each further level is the one before
// halved (never below 1) with `mip_filter` (kDefault: box). `sink` gets each level in turn and
// may stop the walk by returning false. A picture already of the shape's size is used in place.
void ForEachTextureLevel(const Image& picture, const TextureShape& shape, uint32_t filter,
                         uint32_t mip_filter, const std::function<bool(uint32_t, const Image&)>& sink);

// All levels converted to `format`.
std::vector<LevelData> BuildTextureLevels(const Image& picture, const TextureShape& shape, PixelFormat format,
                                          uint32_t filter, uint32_t mip_filter);

}  // namespace d3dx
