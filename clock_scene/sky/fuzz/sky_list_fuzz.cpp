// The sky list reader on any bytes: it refuses or reads whole, and every name it keeps is terminated.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sky_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SkyBox sky;
  if (sky.ReadSkyList(data, size) == 0) {
    size_t total = 0;
    for (int s = 0; s < sky.setCount; ++s)
      for (const TextureRef& ref : sky.sets[s].references) total += std::strlen(ref.name);
    if (total > kSkySetCount * kSkyFaceCount * (kTextureNameSize - 1)) __builtin_trap();
  }
  return 0;
}
