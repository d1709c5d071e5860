// BrushEntry, TerrainBrush, ReadTerrainBrushes: the terrain editor's brush file.
//
// How to call: the file's text in, the brushes out; opening the file belongs to the caller.
//     std::vector<TerrainBrush> brushes;
//     if (ReadTerrainBrushes(text, &brushes)) { use(brushes); }
// The text is whitespace-separated numbers: the brush count, then per brush its size n and n x n
// pairs of a weight and a paint flag, row by row.
//
// Limits and bad input: sizes from 0 to kMaxBrushSize and every weight a finite number. A text
// that breaks one of these, holds a word that is not wholly a number or ends inside a brush yields
// false with *out untouched; words after the last brush are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A brush's n x n entries stay countable in an int.
constexpr long kMaxBrushSize = 46340;

struct BrushEntry {
  int32_t paint = 0;
  float weight = 0;
};

struct TerrainBrush {
  int32_t size = 0;
  int32_t halfSize = 0;
  std::vector<BrushEntry> entries;  // size x size, row by row
};

bool ReadTerrainBrushes(std::string text, std::vector<TerrainBrush>* out);
