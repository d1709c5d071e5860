/*
 * Sizes the grass grid and fills it from a map; SizeTo must come first, since Read takes its cell
 * count from size.
 */
#include "grass_cells.h"

#include "byte_reader.h"

bool GrassCells::SizeTo(int n) {
  size = n > 0 && n <= kGrassGridMaxSide ? n : 0;
  for (int& cell : cells) cell = kCellGrass;
  return size > 0;
}

void GrassCells::Read(const uint8_t* bytes, size_t byteCount) {
  const size_t count = static_cast<size_t>(size) * size;
  ByteReader in(bytes, byteCount);
  for (size_t i = 0; i < count; ++i)
    if (!in.I32(&cells[i])) return;
}
