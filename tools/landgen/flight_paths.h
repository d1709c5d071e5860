// PathAnchor, ShapeTrack, MakeTracks, DrawnGroundHeight, kTrackSeconds: the 22 Bezier tracks of
// the clock landscape: five looped butterfly paths and seventeen camera flights round the dial.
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
// The least height of a camera track and of a butterfly path above the ground.
constexpr float kCameraClearance = 4.0f;
constexpr float kPathClearance = 1.0f;
// The highest a camera flies; the hills beyond the terrain rise well above it.
constexpr float kHighestCamera = 195.0f;

// One anchor of a path: a place, its height (above the ground when `aboveGround`), and the point
// the camera looks at while it flies the segment that starts here, when there is one.
struct PathAnchor {
  float x, y, z;
  bool aboveGround = true;
  bool hasTarget = false;
  float tx = 0, ty = 0, tz = 0;
};

// Points through the anchors with handles that keep the curve smooth through each, lifted
// wherever it would pass closer than `clearance` to the drawn ground; one even speed that flies
// it in `seconds`.
TrackRecord ShapeTrack(const TerrainGrid& ground, const std::vector<PathAnchor>& anchors, bool looped,
                       float clearance, float seconds);
// The height of the ground as drawn: the mesh's own triangle under (x, z), whichever diagonal
// its cell is split along.
float DrawnGroundHeight(const TerrainGrid& ground, float x, float z);
std::vector<TrackRecord> MakeTracks(const TerrainGrid& ground);
