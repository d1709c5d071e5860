// Feeds arbitrary bytes to the grass map reader over grids of every width it may be asked for, the
// widths it refuses included, and reads every cell back.
#include <cstdint>
#include <cstdlib>

#include "grass_cells.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t length) {
  if (length < 1 || length > 65536) return 0;
  // The first byte picks the terrain's width; the rest is the map.
  const int width = bytes[0];
  GrassCells cells;
  const bool sized = cells.SizeTo(width);
  cells.Read(bytes + 1, length - 1);
  if (cells.size != (sized ? width : 0) || cells.size > kGrassGridMaxSide) std::abort();
  volatile uint32_t sum = 0;
  for (int r = -1; r <= cells.size; ++r)
    for (int c = -1; c <= cells.size; ++c) sum = sum + static_cast<uint32_t>(cells.At(c, r));
  return 0;
}
