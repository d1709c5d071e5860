// MeadowGrassMap, EncodeGrassMap, GridCellPosition: the grass map of the clock meadow, laid out on
// the terrain's 60 x 60 grid around the clock.
#pragma once

#include <cstdint>
#include <vector>

#include "grass_cells.h"

constexpr int kMeadowGridSize = 60;

struct CellPosition {
  float x, z;
};
// Where the terrain puts the vertex of cell (c, r): x from -200 to 200, z from 200 (row 0) to -200.
CellPosition GridCellPosition(int column, int row);

// Grass on the outermost ring; bare ground inside it; in rows 3 to 11 a bare panel framed by blue
// blossoms with a placeholder date in the date blossoms; in rows 14 to 55, round the bare dial and
// its gravel, a lawn with a few blossoms, a bed of one colour at each hour beyond it and a meadow
// with drifts of wild flowers beyond the beds.
GrassCells MeadowGrassMap();

// Little-endian int32 per cell, row after row: the file "Data/grass.egr".
std::vector<uint8_t> EncodeGrassMap(const GrassCells& cells);
