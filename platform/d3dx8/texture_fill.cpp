#include "texture_fill.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace d3dx {
namespace {

// The mip filters whose steps HalveRow makes.
bool AreaAverage(uint32_t mip_filter) {
  uint32_t kind = mip_filter & 0xFF;
  return mip_filter == kDefault || kind == kFilterBox || kind == kFilterTriangle;
}

// Builds every level from the rows of the top level, given in order from the top. A level in a
// 32-bit format keeps its rows in its target, where the next level reads them back; a level in
// another format keeps its last rows in a window: four for a row of DXT blocks, else two to halve.
class LevelCascade final : public RowSink {
 public:
  // `opaque`: every texel given has alpha 0xFF.
  LevelCascade(const TextureShape& shape, PixelFormat format, uint32_t color_key, bool opaque,
               const LevelTarget* targets)
      : format_(format),
        color_key_(color_key),
        make_opaque_(format == PixelFormat::kX8R8G8B8 && !(opaque && color_key == 0)) {
    bool in_target = format == PixelFormat::kA8R8G8B8 || format == PixelFormat::kX8R8G8B8;
    uint32_t width = shape.width, height = shape.height;
    for (uint32_t i = 0; i < shape.levels; ++i) {
      levels_.push_back({width, height, targets[i], {}});
      if (!in_target)
        levels_.back().window.resize(static_cast<size_t>(width) * (IsCompressed(format) ? 4 : 2));
      width = std::max(1u, width / 2);
      height = std::max(1u, height / 2);
    }
  }

  uint32_t* Row(uint32_t y) override { return RowOf(levels_[0], y); }
  void Done(uint32_t y) override { Take(0, y); }

 private:
  struct Level {
    uint32_t width;
    uint32_t height;
    LevelTarget target;
    std::vector<uint32_t> window;
  };

  static uint32_t* RowOf(Level& level, uint32_t y) {
    if (level.window.empty()) return reinterpret_cast<uint32_t*>(level.target.bits + y * level.target.pitch);
    size_t rows = level.window.size() / level.width;
    return &level.window[y % rows * level.width];
  }

  // Row y of level i is complete: write it out, then fold it into the next level.
  void Take(size_t i, uint32_t y) {
    Level& level = levels_[i];
    uint32_t* row = RowOf(level, y);
    if (i == 0 && color_key_ != 0) std::replace(row, row + level.width, color_key_, 0u);
    if (IsCompressed(format_)) {
      if (y % 4 == 3 || y + 1 == level.height) {
        const uint32_t* rows[4];
        for (uint32_t r = 0; r < 4; ++r) rows[r] = RowOf(level, std::min(y / 4 * 4 + r, level.height - 1));
        WriteBlockRow(rows, level.width, format_, level.target.bits + y / 4 * level.target.pitch);
      }
    } else if (!level.window.empty()) {
      WriteRow(row, level.width, format_, level.target.bits + y * level.target.pitch);
    } else if (make_opaque_) {
      // The row is its own target. Channels are averaged apart, so halving opaque rows gives the
      // colours halving the picture's own alpha would, and opaque alpha.
      for (uint32_t x = 0; x < level.width; ++x) row[x] |= 0xFF000000u;
    }
    if (i + 1 == levels_.size()) return;
    Level& next = levels_[i + 1];
    bool kept = next.height == level.height;
    if (!kept && y % 2 == 0) return;
    uint32_t next_y = kept ? y : y / 2;
    HalveRow(kept ? row : RowOf(level, y - 1), row, level.width, RowOf(next, next_y), next.width);
    Take(i + 1, next_y);
  }

  std::vector<Level> levels_;
  PixelFormat format_;
  uint32_t color_key_;
  bool make_opaque_;
};

}  // namespace

DecodeResult FillTextureLevels(const uint8_t* bytes, size_t size, const ImageInfo& picture,
                               const TextureShape& shape, PixelFormat format, uint32_t filter,
                               uint32_t mip_filter, uint32_t color_key, const LevelTarget* levels) {
  if (AreaAverage(mip_filter) && picture.width == shape.width && picture.height == shape.height) {
    LevelCascade cascade(shape, format, color_key, picture.natural == PixelFormat::kX8R8G8B8, levels);
    return DecodeImageRows(bytes, size, &cascade);
  }
  Image image;
  DecodeResult decoded = DecodeImage(bytes, size, &image);
  if (decoded != DecodeResult::kOk) return decoded;
  ApplyColorKey(&image, color_key);
  if (!AreaAverage(mip_filter)) {
    ForEachTextureLevel(image, shape, filter, mip_filter, [&](uint32_t i, const Image& level) {
      WriteLevel(level, format, levels[i].bits, levels[i].pitch);
      return true;
    });
    return DecodeResult::kOk;
  }
  Image top = Resample(image, shape.width, shape.height, filter);
  LevelCascade cascade(shape, format, 0, false, levels);
  for (uint32_t y = 0; y < top.height; ++y) {
    std::memcpy(cascade.Row(y), &top.pixels[static_cast<size_t>(y) * top.width],
                top.width * sizeof(uint32_t));
    cascade.Done(y);
  }
  return DecodeResult::kOk;
}

}  // namespace d3dx
