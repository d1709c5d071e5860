// PathAnchor, ShapeTrack, MakeTracks, DrawnGroundHeight, HighestGroundNear, CameraFloor,
// ButterflyFloor: the 22 Bezier tracks of the clock landscape: five looped butterfly paths and
// seventeen camera flights round the dial, all clear of the grass and blossoms.
#pragma once

#include <vector>

#include "terrain_grid.h"
#include "track_file.h"

constexpr int kButterflyPaths = 5;
constexpr int kTrackCount = 22;
// The fixed view directions the scene gives the camera on these tracks (yaw, pitch).
struct FixedView {
  int track;
  float yaw, pitch;
};
extern const FixedView kFixedViews[3];
// The least height of a butterfly path above the ground; the butterflies fly at least
// kButterflyLift above their paths, and so over the tallest blossoms.
constexpr float kPathClearance = 1.0f;
constexpr float kButterflyLift = 4.0f;
// The scene's grass and blossom clumps: two crossed quads on a foot anywhere in a cell, at most
// 2.25 x 8 x 2.25 / 4 high and 2.25 x 8 / 4 to either side of the foot, swaying by under a unit.
// The grass map may plant any cell, so a camera keeps clear of the tallest clump that could
// stand within reach of it, by a margin that keeps the blossoms at the bottom of the frame.
constexpr float kTallestClump = 10.5f;
constexpr float kClumpReach = 5.5f;
constexpr float kOverBlossoms = 5.0f;
// The highest a camera flies; the hills beyond the terrain rise well above it.
constexpr float kHighestCamera = 195.0f;

// One anchor of a path: a place, its height (above the ground when `aboveGround`, and never below
// the path's floor), and the point the camera looks at while it flies the segment that starts
// here, when there is one.
struct PathAnchor {
  float x, y, z;
  bool aboveGround = true;
  bool hasTarget = false;
  float tx = 0, ty = 0, tz = 0;
};

// The least height a path may pass over (x, z) at.
using PathFloor = float (*)(const TerrainGrid& ground, float x, float z);

// Points through the anchors with handles that keep the curve smooth through each, lifted
// wherever it would pass below `floor`; one even speed that flies it in `seconds`.
TrackRecord ShapeTrack(const TerrainGrid& ground, const std::vector<PathAnchor>& anchors, bool looped,
                       PathFloor floor, float seconds);
// The height of the ground as drawn: the mesh's own triangle under (x, z), whichever diagonal
// its cell is split along.
float DrawnGroundHeight(const TerrainGrid& ground, float x, float z);
// The highest ground within kClumpReach of (x, z) along either axis, drawn or as the scene's
// height look-up (one diagonal per cell) finds it.
float HighestGroundNear(const TerrainGrid& ground, float x, float z);
// The least height of a camera over (x, z): above the tallest clump that can reach there.
float CameraFloor(const TerrainGrid& ground, float x, float z);
// The least height of a butterfly path over (x, z).
float ButterflyFloor(const TerrainGrid& ground, float x, float z);
std::vector<TrackRecord> MakeTracks(const TerrainGrid& ground);
