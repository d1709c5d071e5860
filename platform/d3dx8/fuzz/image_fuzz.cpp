// Fuzzes the picture readers and everything a texture load does with what they return; the levels
// a file is decoded straight into must be those of the whole-picture path.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image_decode.h"
#include "texture_fill.h"
#include "texture_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  d3dx::Image image;
  d3dx::DecodeResult decoded = d3dx::DecodeImage(data, size, &image);
  d3dx::ImageInfo info;
  d3dx::DecodeResult header = d3dx::ReadImageInfo(data, size, &info);
  // The header alone refuses a file exactly as the whole decode does.
  if (header != d3dx::DecodeResult::kOk && decoded != header) __builtin_trap();
  if (decoded != d3dx::DecodeResult::kOk) return 0;
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) __builtin_trap();
  if (info.width != image.width || info.height != image.height || info.natural != image.natural)
    __builtin_trap();
  // A small texture keeps each run quick while scaling, keying and both kinds of format run.
  const uint32_t key = 0xFF000000u;
  d3dx::ApplyColorKey(&image, key);
  d3dx::TextureShape shape = d3dx::PlanTextureShape(0, 0, 0, image.width, image.height, 32, 32, false);
  for (d3dx::PixelFormat format :
       {d3dx::PixelFormat::kDXT1, d3dx::PixelFormat::kA1R5G5B5, d3dx::PixelFormat::kX8R8G8B8}) {
    std::vector<d3dx::LevelData> want =
        d3dx::BuildTextureLevels(image, shape, format, d3dx::kDefault, d3dx::kDefault);
    std::vector<std::vector<uint8_t>> got;
    std::vector<d3dx::LevelTarget> targets;
    for (const d3dx::LevelData& level : want) {
      got.emplace_back(level.bytes.size());
      targets.push_back({got.back().data(), level.row_bytes});
    }
    if (d3dx::FillTextureLevels(data, size, info, shape, format, d3dx::kDefault, d3dx::kDefault, key,
                                targets.data()) != d3dx::DecodeResult::kOk)
      __builtin_trap();
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i] != want[i].bytes) __builtin_trap();
  }
  return 0;
}
