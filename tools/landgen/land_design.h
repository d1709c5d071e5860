// ClockLayout constants, NumeralPlace, kNumeralPlaces, GroundTexture, DialPlaneHeight, DialRadiusAt,
// GroundHeight, MakeLand, TerrainOf: the ground of the clock landscape as our media tool shapes it.
//
// The scene stands fifteen numerals on the ground at fixed places, the hands at y 70 to 73 over
// z = 15 - 5 cellZ and the rod tilted 27.5 degrees about x; so the ground is a plane tilted by
// that angle, rising towards -z, under a dial centred near (0, 61, -25), framed by a rolling
// meadow that flattens at the front, levels off at the back and rises a little at the edges.
#pragma once

#include <cstdint>

#include "land_file.h"
#include "terrain_grid.h"

namespace layout {

constexpr int kGrid = 60;
constexpr float kSize = 400.0f;
constexpr float kCell = kSize / (kGrid - 1);
constexpr float kTiltDegrees = 27.5f;
constexpr float kDialZ = -25.0f;  // the dial's centre
// Where the rod (0, 68, 12.5 - 5 cellZ), 14.5 long and turned 27.4 degrees about x, meets the dial.
constexpr float kRodFootY = 61.56f;
constexpr float kRodFootZ = -24.74f;
// The dial's face lies this far above the ground plane, along the plane's normal.
constexpr float kPlateHalfThickness = 0.6f;
constexpr float kPlateRadius = 120.0f;
// In the tilted plane: the ground is exactly the plane within kFlatRadius of the dial's centre
// and turns into meadow by kMeadowRadius.
constexpr float kFlatRadius = 133.0f;
constexpr float kMeadowRadius = 175.0f;
// Under the plate the ground wears the plate's ivory; the gravel ring round it starts at the
// vertices under the rim.
constexpr float kStoneRadius = 118.0f;
// Under the plate, away from the numerals' cells, the ground lies this much lower, so that no depth
// buffer mixes it up with the plate's face; under its outer band less, so that where a cell runs
// out from under the rim the ground dips gently next to it.
constexpr float kSunkRadius = 108.0f;
// The ground keeps the plane this far round each numeral's place, along either axis.
constexpr float kNumeralFooting = 3.0f;
constexpr float kSunkDepth = 3.0f;
constexpr float kRimSunkDepth = 1.5f;
constexpr float kGravelRadius = 136.0f;  // the gravel ring round it
constexpr float kLowestGround = -30.0f;
constexpr float kHighestGround = 139.4f;
// The date glyphs stand in the grass cells of rows 5 on, columns 4 to about 55: a lawn there.
constexpr int kLawnFirstRow = 3, kLawnLastRow = 14, kLawnFirstColumn = 2, kLawnLastColumn = 57;
// The hands' height and place (the scene's).
constexpr float kHandsZ = 15.0f - 5 * kCell;
constexpr float kLowestHandY = 70.0f;

}  // namespace layout

struct NumeralPlace {
  float x, z;
};
// The scene's numeral table, entries 1 .. 15.
extern const NumeralPlace kNumeralPlaces[15];

// Texture indices of the ground, in the order the file names them.
enum GroundTexture : int32_t {
  kMeadow = 1,
  kMeadowDark = 2,  // hollows, the edges and the hills beyond (the same picture)
  kMeadowLight = 3,
  kLawn = 4,
  kGravel = 5,
  kDialStone = 6,
};
extern const char* const kGroundTextureNames[6];

// The tilted plane of the dial at z.
float DialPlaneHeight(float z);
// Distance from the dial's centre measured in the tilted plane.
float DialRadiusAt(float x, float z);
// The designed ground height at (x, z), before it is sampled on the grid.
float GroundHeight(float x, float z);
// The 60 x 60 terrain file, painted.
LandFile MakeLand();
// The grid of a land file as the scene builds it (cell sizes from the nominal extent).
TerrainGrid TerrainOf(LandFile land);
