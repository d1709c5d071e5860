#include "grass_map.h"

#include <cmath>

#include "byte_fields.h"
#include "date_glyphs.h"
#include "land_design.h"
#include "noise.h"

namespace {

constexpr int kFrameBlossom = 4;
constexpr int kPanelTop = 3, kPanelBottom = 11, kPanelLeft = 2, kPanelRight = 56;
constexpr int kBedTop = 14, kBedBottom = 55;
constexpr int kLilac = 1, kYellow = 2, kRed = 3, kBlue = 4, kPink = 5;
constexpr uint32_t kSeed = 2718;

// Radii in the dial's tilted plane, from its centre: the paving and most of the gravel stay bare,
// a lawn rings the gravel, the beds lie beyond it and the meadow beyond them.
constexpr float kLawnFrom = 129, kBedsFrom = 152, kBedsTo = 196;
// Half the angle of one hour that a bed fills; the rest is a grass path between two beds.
constexpr float kBedHalfDegrees = 10.5f;
// One colour a bed, mirrored about the line from 12 to 6 so the dial looks balanced.
constexpr int kBedColours[12] = {kRed, kYellow, kPink,  kBlue, kLilac, kYellow,
                                 kRed, kYellow, kLilac, kBlue, kPink,  kYellow};

// Grass with holes where a slow noise dips below `gapLevel`, so that the clumps gather in tufts and drifts
// rather than in the rows of the grid; here and there a few blossoms of the meadow.
int MeadowCell(float x, float z, int c, int r, float wildflowers, float gapLevel) {
  const float gaps = Fbm(x / 38.0f, z / 38.0f, kSeed, 3) + 0.5f * (Hash01(c, r, kSeed) - 0.5f);
  if (gaps < gapLevel) return kCellBare;
  if (Hash01(c, r, kSeed + 1) >= wildflowers) return kCellGrass;
  // The flowers of one drift share their colour, as they would have seeded from one another.
  const float drift = 0.5f + 0.5f * Fbm(x / 55.0f, z / 55.0f, kSeed + 2, 2);
  static const int kDrifts[] = {kYellow, kPink, kLilac, kYellow, kBlue, kPink};
  const int n = sizeof kDrifts / sizeof kDrifts[0];
  const int pick = static_cast<int>(drift * n);
  return kDrifts[pick < 0 ? 0 : pick >= n ? n - 1 : pick];
}

int BedCell(float x, float z, int c, int r) {
  const float rho = DialRadiusAt(x, z);
  // Ragged edges: the ring's radii wander a little, never along a straight row.
  const float wobble = 5.0f * Fbm(x / 20.0f, z / 20.0f, kSeed + 3, 2);
  if (rho + wobble < kLawnFrom) return kCellBare;
  if (rho + wobble < kBedsFrom) return MeadowCell(x, z, c, r, 0.1f, -0.32f);
  if (rho - wobble > kBedsTo) return MeadowCell(x, z, c, r, 0.08f, -0.12f);
  // Hours run clockwise from 12 at -z over 3 at -x, as the numerals stand.
  const float v = (z - layout::kDialZ) / std::cos(layout::kTiltDegrees * 0.017453292f);
  const float hours = std::atan2(-x, -v) / (2 * 3.14159265f) * 12 + 12;
  const int hour = static_cast<int>(std::lround(hours)) % 12;
  const float offDegrees = std::fabs(hours - std::round(hours)) * 30;
  if (offDegrees + 2.0f * wobble / 5.0f > kBedHalfDegrees) return MeadowCell(x, z, c, r, 0.04f, -0.32f);
  return kBedColours[hour];
}

}  // namespace

CellPosition GridCellPosition(int column, int row) {
  return CellPosition{-layout::kSize / 2 + column * layout::kCell, layout::kSize / 2 - row * layout::kCell};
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
        type = BedCell(p.x, p.z, c, r);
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
