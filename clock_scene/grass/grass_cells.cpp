#include "grass_cells.h"

bool GrassCells::SizeTo(int n) {
  size = n > 0 && n <= kGrassGridMaxSide ? n : 0;
  for (int& cell : cells) cell = kCellGrass;
  return size > 0;
}

void GrassCells::Read(const uint8_t* bytes, size_t byteCount) {
  const size_t count = static_cast<size_t>(size) * size;
  for (size_t i = 0; i < count && (i + 1) * 4 <= byteCount; ++i) {
    const uint8_t* p = bytes + i * 4;
    cells[i] = static_cast<int>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
  }
}
