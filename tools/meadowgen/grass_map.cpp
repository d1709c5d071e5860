#include "grass_map.h"

#include <cmath>

#include "byte_fields.h"
#include "date_glyphs.h"

namespace {

constexpr int kFrameBlossom = 4;
constexpr int kPanelTop = 3, kPanelBottom = 11, kPanelLeft = 2, kPanelRight = 56;
constexpr int kBedTop = 14, kBedBottom = 55;
// The numerals stand on an ellipse around (0, -25), 107 across and 90 deep; the dial inside it
// and a margin for the numerals' own size stay bare.
constexpr float kDialX = 0, kDialZ = -25, kDialRadiusX = 107 + 16, kDialRadiusZ = 90 + 16;
constexpr float kBandWidth = 0.17f;  // of the dial's radius

// Bands outward from the dial: a white ring at its edge; yellow and lilac hours with a red mark at
// each hour; a blue ring; grass with white beyond, so that the beds fade into the meadow.
int BedType(float radius, float angle) {
  const int band = static_cast<int>((radius - 1) / kBandWidth);
  const float hour = angle / 30.0f;
  const float fromMark = std::fabs(hour - std::round(hour)) * 30.0f;
  switch (band) {
    case 0:
      return 5;
    case 1:
      return fromMark < 4 ? 3 : static_cast<int>(hour) % 2 == 0 ? 2 : 1;
    case 2:
      return 4;
    case 3:
      return static_cast<int>(hour * 2) % 2 == 0 ? 5 : kCellGrass;
    default:
      return kCellGrass;
  }
}

}  // namespace

CellPosition GridCellPosition(int column, int row) {
  return CellPosition{-205 + column * 408.0f / (kMeadowGridSize - 1),
                      195 - row * 376.0f / (kMeadowGridSize - 1)};
}

GrassCells MeadowGrassMap() {
  GrassCells cells;
  cells.SizeTo(kMeadowGridSize);
  const int last = kMeadowGridSize - 1;
  for (int r = 0; r < kMeadowGridSize; ++r)
    for (int c = 0; c < kMeadowGridSize; ++c) {
      int type = kCellBare;
      if (r == 0 || c == 0 || r == last || c == last) {
        type = kCellGrass;
      } else if (r >= kPanelTop && r <= kPanelBottom && c >= kPanelLeft && c <= kPanelRight) {
        const bool frame = r == kPanelTop || r == kPanelBottom || c == kPanelLeft || c == kPanelRight;
        type = frame ? kFrameBlossom : kCellBare;
      } else if (r >= kBedTop && r <= kBedBottom) {
        const CellPosition p = GridCellPosition(c, r);
        const float dx = (p.x - kDialX) / kDialRadiusX, dz = (p.z - kDialZ) / kDialRadiusZ;
        const float radius = std::sqrt(dx * dx + dz * dz);
        const float angle = std::atan2(dz, dx) * 57.29578f + 180;
        type = radius <= 1 ? kCellBare : BedType(radius, angle);
      }
      cells.Set(c, r, type);
    }
  // The scene writes today's date over it at loading.
  PlantChangedGlyphs(cells, DateGlyphs{}, DateGlyphsOf(LocalTime{2000, 1, 1, 0, 0, 0}));
  return cells;
}

std::vector<uint8_t> EncodeGrassMap(const GrassCells& cells) {
  ByteWriter out;
  for (int i = 0; i < cells.size * cells.size; ++i) out.I32(cells.cells[i]);
  return out.bytes;
}
