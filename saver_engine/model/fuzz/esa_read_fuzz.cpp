// Reads any bytes as an ESA animation for a model of (first byte mod 8) bones; an animation it
// accepts must hold only finite keys and write back to the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "emd_reader.h"
#include "model_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const int boneCount = data[0] % 8;
  EsaAnimation animation;
  if (ReadEsa(data + 1, size - 1, boneCount, &animation) != kModelOk) return 0;
  if (animation.bones.size() != static_cast<size_t>(boneCount)) std::abort();
  for (const BoneKeys& bone : animation.bones) {
    for (const PositionKey& key : bone.positions)
      for (float v : {key.x, key.y, key.z})
        if (!std::isfinite(v)) std::abort();
    for (const RotationKey& key : bone.rotations)
      for (float v : {key.rotation.x, key.rotation.y, key.rotation.z, key.rotation.w})
        if (!std::isfinite(v)) std::abort();
  }
  const std::vector<uint8_t> written = WriteEsa(animation);
  if (written.size() > size - 1 || std::memcmp(written.data(), data + 1, written.size()) != 0) std::abort();
  return 0;
}
