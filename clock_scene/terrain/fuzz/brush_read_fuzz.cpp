// Reads any text as a brush file; the brushes it accepts must each hold size x size entries of
// finite weights and a half size of half their size.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "brush_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::vector<TerrainBrush> brushes;
  if (!ReadTerrainBrushes(std::string(reinterpret_cast<const char*>(data), size), &brushes)) return 0;
  for (const TerrainBrush& brush : brushes) {
    if (brush.size < 0 || brush.size > kMaxBrushSize || brush.halfSize != brush.size / 2) std::abort();
    if (brush.entries.size() != static_cast<size_t>(brush.size) * static_cast<size_t>(brush.size))
      std::abort();
    for (const BrushEntry& entry : brush.entries)
      if (!std::isfinite(entry.weight)) std::abort();
  }
  return 0;
}
