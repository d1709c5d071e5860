// Reads any bytes as a map file and as its text form; what either reader accepts must hold only
// finite numbers and survive the text form, and a map the binary reader accepts must write back to
// the bytes it was read from.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "map_file.h"

namespace {

void CheckValues(const MapFile& map) {
  for (const InstanceRecord& r : map.instances) {
    for (float v : {r.x, r.y, r.z, r.size, r.fogStart, r.fogEnd, r.maxDistance, r.animationTime,
                    r.animationSpeed, r.offsetX, r.offsetY, r.offsetZ})
      if (!std::isfinite(v)) std::abort();
    for (int i = 0; i < 16; ++i)
      if (!std::isfinite(r.orientation.m[i / 4][i % 4])) std::abort();
  }
}

void CheckText(const MapFile& map) {
  if (!HasTextForm(map)) return;
  const std::string text = WriteMapText(map);
  MapFile again;
  if (ReadMapText(text, &again) != kMapFileOk) std::abort();
  if (WriteMapText(again) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  MapFile map;
  if (ReadMap(data, size, &map) == kMapFileOk) {
    CheckValues(map);
    const std::vector<uint8_t> written = WriteMap(map);
    if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) std::abort();
    CheckText(map);
  }
  if (ReadMapText(std::string(reinterpret_cast<const char*>(data), size), &map) == kMapFileOk) {
    CheckValues(map);
    CheckText(map);
  }
  return 0;
}
