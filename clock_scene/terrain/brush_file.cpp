/*
 * Parses the words into a local list and hands it over only once the last brush is complete, so
 * the early returns need no clean-up.
 */
#include "brush_file.h"

#include <cmath>
#include <utility>

#include "text_words.h"

bool ReadTerrainBrushes(std::string text, std::vector<TerrainBrush>* out) {
  TextWords in(std::move(text));
  long count;
  if (!in.Int(&count) || count < 0) return false;
  std::vector<TerrainBrush> brushes;
  for (long b = 0; b < count; ++b) {
    TerrainBrush brush;
    long n;
    if (!in.Int(&n) || n < 0 || n > kMaxBrushSize) return false;
    brush.size = static_cast<int32_t>(n);
    brush.halfSize = static_cast<int32_t>(n * 0.5);
    // The size limit keeps this product in a 32-bit long: 46340 x 46340 is 2147395600, just under
    // 2147483647.
    for (long k = 0; k < n * n; ++k) {
      BrushEntry entry;
      long flag;
      if (!in.Float(&entry.weight) || !std::isfinite(entry.weight) || !in.Int(&flag)) return false;
      entry.paint = static_cast<int32_t>(flag);
      brush.entries.push_back(entry);
    }
    brushes.push_back(std::move(brush));
  }
  *out = std::move(brushes);
  return true;
}
