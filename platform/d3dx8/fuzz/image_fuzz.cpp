// Fuzzes the picture readers and everything a texture load does with what they return.
#include <cstddef>
#include <cstdint>

#include "image_decode.h"
#include "texture_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  d3dx::Image image;
  if (d3dx::DecodeImage(data, size, &image) != d3dx::DecodeResult::kOk) return 0;
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) __builtin_trap();
  // A small texture keeps each run quick while scaling, keying and both kinds of format run.
  d3dx::ApplyColorKey(&image, 0xFF000000u);
  d3dx::TextureShape shape = d3dx::PlanTextureShape(0, 0, 0, image.width, image.height, 32, 32, false);
  for (d3dx::PixelFormat format : {d3dx::PixelFormat::kDXT1, d3dx::PixelFormat::kA1R5G5B5}) {
    uint32_t sum = 0;
    for (const d3dx::LevelData& level :
         d3dx::BuildTextureLevels(image, shape, format, d3dx::kDefault, d3dx::kDefault))
      for (uint8_t b : level.bytes) sum += b;
    if (sum == 0xFFFFFFFFu) return 1;
  }
  return 0;
}
