// GrassCells: the cell grid of the grass and blossom field, with the cell types it holds.
#pragma once

#include <cstddef>
#include <cstdint>

// Types 0 to 5 grow clumps with the texture of that number; every other value is bare ground.
enum GrassCellType : int {
  kCellGrass = 0,
  kCellDateBlossom = 3,  // a blossom of the other beds too; the date glyphs plant only this one
  kCellBare = 9,
};
constexpr int kDrawnCellTypes = 6;
constexpr int kGrassGridMaxSide = 60;
constexpr int kGrassCellCapacity = kGrassGridMaxSide * kGrassGridMaxSide;

// N x N cells over the terrain's grid (N its nX): cell (column c, row r) is element r x N + c, the
// same index as the terrain vertex under it. A grid wider than 60 does not fit and is refused, so
// that every index stays inside the cells; until it has a size, the grid holds no cell.
struct GrassCells {
  // True, with every cell grass, when n x n cells fit; otherwise the grid is left without cells.
  bool SizeTo(int n);
  bool Contains(int column, int row) const { return column >= 0 && row >= 0 && column < size && row < size; }
  // Cells outside the grid read as bare ground and ignore writes.
  int At(int column, int row) const { return Contains(column, row) ? cells[row * size + column] : kCellBare; }
  void Set(int column, int row, int type) {
    if (Contains(column, row)) cells[row * size + column] = type;
  }
  // Fills the cells from a grass map: little-endian int32 types, row after row; a short map fills
  // only the cells it covers.
  void Read(const uint8_t* bytes, size_t byteCount);

  int size = 0;
  int cells[kGrassCellCapacity] = {};
};
