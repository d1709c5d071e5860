// texture_fill.h: LevelTarget and FillTextureLevels, which decode a picture file straight into the
// locked levels of a texture.
//
// Call: after ReadImageInfo, make the texture of the shape and format wanted, lock every level and
// call FillTextureLevels(bytes, size, picture, shape, format, filter, mip_filter, color_key, levels).
// The bytes written are exactly those of BuildTextureLevels on DecodeImage's picture after
// ApplyColorKey. With an area-average mip filter (box, triangle or the default) no level is ever
// held whole: a picture of the texture's size is decoded row by row into the top level, each row
// of a level is folded into the next level as soon as its partner row arrives, and a level keeps
// only the few rows its pixel format still needs (the last four for DXT blocks). Other filters take
// the level-by-level path of ForEachTextureLevel.
//
// Errors are DecodeImage's; rows written before a failure are left in the levels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image_decode.h"
#include "texture_levels.h"

namespace d3dx {

// One locked level: its rows start at `bits` and lie `pitch` bytes apart.
struct LevelTarget {
  uint8_t* bits;
  size_t pitch;
};

DecodeResult FillTextureLevels(const uint8_t* bytes, size_t size, const ImageInfo& picture,
                               const TextureShape& shape, PixelFormat format, uint32_t filter,
                               uint32_t mip_filter, uint32_t color_key, const LevelTarget* levels);

}  // namespace d3dx
