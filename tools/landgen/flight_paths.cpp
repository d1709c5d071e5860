#include "flight_paths.h"

#include <algorithm>
#include <cmath>

#include "geometry.h"
#include "land_design.h"
#include "noise.h"

using namespace layout;

const FixedView kFixedViews[3] = {{17, 269.96f, -20.12f}, {18, 269.57f, -0.97f}, {19, 268.95f, -14.87f}};

namespace {

constexpr int kSamplesPerSegment = 64;
constexpr float kPi = 3.14159265f;

D3DXVECTOR3 SegmentPoint(const std::vector<TrackPoint>& points, int segment, float u) {
  const D3DXVECTOR3 controls[4] = {PositionOf(points[3 * segment]), PositionOf(points[3 * segment + 1]),
                                   PositionOf(points[3 * segment + 2]), PositionOf(points[3 * segment + 3])};
  D3DXVECTOR3 out;
  BezierPoint(&out, 1 - u, controls);
  return out;
}

// The same sum of chords the track set measures a segment with.
float SegmentLength(const std::vector<TrackPoint>& points, int segment) {
  float length = 0;
  D3DXVECTOR3 previous = SegmentPoint(points, segment, 0);
  for (int i = 1; i <= 150; ++i) {
    const D3DXVECTOR3 p = SegmentPoint(points, segment, static_cast<float>(i) / 150);
    const D3DXVECTOR3 d = p - previous;
    length += D3DXVec3Length(&d);
    previous = p;
  }
  return length;
}

// Anchors on an ellipse round (cx, cz) from angle a0 to a1 (degrees; 0 towards +z, 90 towards
// +x), heights from `height` (a function of the fraction along the arc).
template <typename Height>
std::vector<PathAnchor> Arc(float cx, float cz, float rx, float rz, float a0, float a1, int n, Height height,
                            bool aboveGround) {
  std::vector<PathAnchor> anchors;
  for (int i = 0; i < n; ++i) {
    const float f = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
    const float a = (a0 + f * (a1 - a0)) * kPi / 180;
    PathAnchor anchor{cx + rx * std::sin(a), height(f), cz + rz * std::cos(a)};
    anchor.aboveGround = aboveGround;
    anchors.push_back(anchor);
  }
  return anchors;
}

// A wandering closed loop of n anchors round (cx, cz) for a butterfly path.
std::vector<PathAnchor> Loop(float cx, float cz, float rx, float rz, int n, uint32_t seed) {
  std::vector<PathAnchor> anchors;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / n;
    const float wobble = 1 + 0.22f * (Hash01(seed, i) - 0.5f) * 2;
    PathAnchor anchor{cx + rx * wobble * std::sin(a), 6.5f + 2 * Hash01(seed, i, 1),
                      cz + rz * wobble * std::cos(a)};
    anchors.push_back(anchor);
  }
  return anchors;
}

void LookAt(std::vector<PathAnchor>& anchors, float tx, float ty, float tz, size_t first = 0,
            size_t last = static_cast<size_t>(-1)) {
  for (size_t i = first; i < anchors.size() && i <= last; ++i) {
    anchors[i].hasTarget = true;
    anchors[i].tx = tx;
    anchors[i].ty = ty;
    anchors[i].tz = tz;
  }
}

PathAnchor Absolute(float x, float y, float z) {
  PathAnchor a{x, y, z};
  a.aboveGround = false;
  return a;
}

PathAnchor Over(float x, float clearance, float z) {
  return PathAnchor{x, clearance, z};
}

}  // namespace

float DrawnGroundHeight(const TerrainGrid& ground, float x, float z) {
  const float fc = (ground.sizeX / 2 + x) / ground.cellX, fr = (ground.sizeZ / 2 - z) / ground.cellZ;
  const int c = std::clamp(static_cast<int>(std::floor(fc)), 0, ground.nX - 2);
  const int r = std::clamp(static_cast<int>(std::floor(fr)), 0, ground.nZ - 2);
  const float u = std::clamp(fc - c, 0.0f, 1.0f), v = std::clamp(fr - r, 0.0f, 1.0f);
  const float y00 = ground.Vertex(c, r).y, y10 = ground.Vertex(c + 1, r).y;
  const float y01 = ground.Vertex(c, r + 1).y, y11 = ground.Vertex(c + 1, r + 1).y;
  if ((c + r) % 2 == 0) {
    // Split along (c, r)-(c + 1, r + 1).
    return u >= v ? y00 + u * (y10 - y00) + v * (y11 - y10) : y00 + v * (y01 - y00) + u * (y11 - y01);
  }
  // Split along (c, r + 1)-(c + 1, r).
  return u + v <= 1 ? y00 + u * (y10 - y00) + v * (y01 - y00)
                    : y11 + (1 - u) * (y01 - y11) + (1 - v) * (y10 - y11);
}

float HighestGroundNear(const TerrainGrid& ground, float x, float z) {
  // The clumps stand on the height the scene looks up with one diagonal per cell, which lies above
  // the drawn ground where the mesh splits a cell the other way: the higher of the two counts.
  // Flat in each triangle, both are highest over the square at one of the grid's vertices inside
  // it or on its edge.
  auto higher = [&ground](float px, float pz) {
    float looked = 0;
    ground.TerrainHeightAt(px, &looked, pz, 0);
    return std::max(DrawnGroundHeight(ground, px, pz), looked);
  };
  constexpr int kEdgeSteps = 22;
  float highest = -1e9f;
  for (int i = 0; i <= kEdgeSteps; ++i) {
    const float t = kClumpReach * (2.0f * static_cast<float>(i) / kEdgeSteps - 1);
    highest = std::max({highest, higher(x + t, z - kClumpReach), higher(x + t, z + kClumpReach),
                        higher(x - kClumpReach, z + t), higher(x + kClumpReach, z + t)});
  }
  const int c0 =
      std::max(0, static_cast<int>(std::ceil((ground.sizeX / 2 + x - kClumpReach) / ground.cellX)));
  const int c1 = std::min(ground.nX - 1,
                          static_cast<int>(std::floor((ground.sizeX / 2 + x + kClumpReach) / ground.cellX)));
  const int r0 =
      std::max(0, static_cast<int>(std::ceil((ground.sizeZ / 2 - z - kClumpReach) / ground.cellZ)));
  const int r1 = std::min(ground.nZ - 1,
                          static_cast<int>(std::floor((ground.sizeZ / 2 - z + kClumpReach) / ground.cellZ)));
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      highest = std::max(highest, higher(ground.Vertex(c, r).x, ground.Vertex(c, r).z));
  return highest;
}

float CameraFloor(const TerrainGrid& ground, float x, float z) {
  return HighestGroundNear(ground, x, z) + kTallestClump + kOverBlossoms;
}

float ButterflyFloor(const TerrainGrid& ground, float x, float z) {
  return std::max(DrawnGroundHeight(ground, x, z) + kPathClearance,
                  HighestGroundNear(ground, x, z) + kTallestClump + 0.5f - kButterflyLift);
}

TrackRecord ShapeTrack(const TerrainGrid& ground, const std::vector<PathAnchor>& anchors, bool looped,
                       PathFloor floor, float seconds) {
  const int n = static_cast<int>(anchors.size());
  std::vector<D3DXVECTOR3> places;
  for (const PathAnchor& a : anchors)
    places.emplace_back(
        a.x,
        a.aboveGround ? std::max(DrawnGroundHeight(ground, a.x, a.z) + a.y, floor(ground, a.x, a.z)) : a.y,
        a.z);
  if (looped) places.push_back(places[0]);
  const int anchorCount = static_cast<int>(places.size());
  TrackRecord track;
  track.looped = looped;
  track.points.resize(3 * (anchorCount - 1) + 1);
  // Handles a sixth of the way to the neighbours on either side (a Catmull-Rom curve).
  for (int k = 0; k < anchorCount; ++k) {
    const int before = k > 0 ? k - 1 : looped ? anchorCount - 2 : 0;
    const int after = k < anchorCount - 1 ? k + 1 : looped ? 1 : anchorCount - 1;
    const D3DXVECTOR3 tangent = (places[after] - places[before]) * (1.0f / 6);
    SetPosition(track.points[3 * k], places[k]);
    if (k > 0) SetPosition(track.points[3 * k - 1], places[k] - tangent);
    if (k < anchorCount - 1) SetPosition(track.points[3 * k + 1], places[k] + tangent);
    const PathAnchor& a = anchors[k % n];
    TrackPoint& p = track.points[3 * k];
    p.hasTarget = a.hasTarget;
    p.tx = a.tx;
    p.ty = a.ty;
    p.tz = a.tz;
  }
  // Lift anchors with their handles until no segment comes too near the ground; a loop's first
  // and closing anchors are one and lift together.
  const int segments = anchorCount - 1;
  const std::vector<TrackPoint> designed = track.points;
  std::vector<float> lift(anchorCount, 0);
  for (int round = 0; round < 60; ++round) {
    bool lifted = false;
    for (int s = 0; s < segments; ++s) {
      float deficit = 0;
      for (int i = 0; i <= kSamplesPerSegment; ++i) {
        const D3DXVECTOR3 p = SegmentPoint(track.points, s, static_cast<float>(i) / kSamplesPerSegment);
        deficit = std::max(deficit, floor(ground, p.x, p.z) - p.y);
      }
      if (deficit <= 0) continue;
      lifted = true;
      lift[s] += deficit + 0.25f;
      lift[s + 1] += deficit + 0.25f;
    }
    if (!lifted) break;
    if (looped) lift[0] = lift[segments] = std::max(lift[0], lift[segments]);
    for (size_t j = 0; j < track.points.size(); ++j) track.points[j].y = designed[j].y + lift[(j + 1) / 3];
  }
  float length = 0;
  for (int s = 0; s < segments; ++s) length += SegmentLength(track.points, s);
  const float speed = length / (seconds * 10);
  for (TrackPoint& p : track.points) p.speed = speed;
  if (looped) track.points.back().hasTarget = track.points[0].hasTarget;
  return track;
}

std::vector<TrackRecord> MakeTracks(const TerrainGrid& ground) {
  const float dialY = DialPlaneHeight(kDialZ);
  std::vector<TrackRecord> tracks;
  // 0 .. 4: the butterflies' looped paths over the meadow, each of nine segments or more.
  const std::vector<PathAnchor> paths[kButterflyPaths] = {
      Arc(
          0, kDialZ, 152, 152 * std::cos(kTiltDegrees * kPi / 180), 0, 330, 12,
          [](float f) { return 7.0f + 1.5f * std::sin(f * 9); }, true),
      Loop(-98, 128, 40, 28, 10, 11),
      Loop(96, 122, 42, 30, 10, 12),
      Loop(-166, -28, 22, 70, 9, 13),
      Loop(162, 36, 24, 60, 11, 14),
  };
  const float pathSeconds[kButterflyPaths] = {150, 60, 62, 70, 66};
  for (int i = 0; i < kButterflyPaths; ++i) {
    TrackRecord path = ShapeTrack(ground, paths[i], true, ButterflyFloor, pathSeconds[i]);
    path.noCamera = 1;
    tracks.push_back(path);
  }

  auto dial = [dialY](std::vector<PathAnchor> anchors) {
    LookAt(anchors, 0, dialY, kDialZ);
    return anchors;
  };
  auto flight = [&](std::vector<PathAnchor> anchors, float seconds) {
    tracks.push_back(ShapeTrack(ground, anchors, false, CameraFloor, seconds));
  };
  // 5: a high arc round the front half of the dial.
  flight(dial(Arc(
             0, kDialZ, 168, 168, -100, 100, 6, [](float f) { return 175 + 15 * std::sin(f * kPi); }, false)),
         34);
  // 6: low over the meadow from the front-left corner, turning to the dial and rising over the six.
  {
    std::vector<PathAnchor> a = {Over(-172, 19, 182), Over(-120, 19, 150), Over(-60, 20, 120),
                                 Over(-10, 24, 95), Over(20, 34, 60)};
    LookAt(a, 0, dialY, kDialZ, 1);
    flight(a, 20);
  }
  // 7: gliding round the rim from nine through six to three, watching the centre.
  flight(dial(Arc(
             0, kDialZ, 160, 150, 100, -100, 7, [](float) { return 30.0f; }, true)),
         30);
  // 8: from the lawn where the date is written, up and round to the dial.
  {
    std::vector<PathAnchor> a = {Over(-70, 20, 188), Over(-20, 27, 182), Over(30, 45, 178),
                                 Over(60, 70, 168)};
    // The date in the lawn and the dial behind it.
    LookAt(a, 0, GroundHeight(0, 90) + 10, 90, 0, 1);
    LookAt(a, 0, dialY, kDialZ, 2);
    flight(a, 22);
  }
  // 9: along the side, the slope in profile.
  flight(dial({Over(176, 40, 130), Over(180, 45, 60), Over(176, 50, -20), Over(170, 45, -100),
               Over(160, 40, -150)}),
         26);
  // 10: behind the dial, looking down across it.
  flight(dial({Absolute(-80, 185, -185), Absolute(-25, 188, -190), Absolute(30, 186, -188),
               Absolute(85, 183, -182)}),
         22);
  // 11: close to the hands.
  {
    std::vector<PathAnchor> a = {Absolute(-30, 120, 110), Absolute(-10, 108, 55), Absolute(8, 98, 18),
                                 Absolute(28, 90, -2)};
    LookAt(a, 0, kLowestHandY, kHandsZ);
    flight(a, 18);
  }
  // 12: low through the butterflies' meadow on the right, turning to the dial at the end.
  {
    std::vector<PathAnchor> a = {Over(178, 20, 185), Over(140, 19, 150), Over(95, 20, 118), Over(60, 21, 150),
                                 Over(20, 24, 178)};
    LookAt(a, 0, dialY, kDialZ, 1);
    flight(a, 28);
  }
  // 13: a diagonal pass across the front.
  flight(dial({Absolute(172, 125, 175), Absolute(80, 110, 168), Absolute(-20, 100, 160),
               Absolute(-125, 95, 150)}),
         24);
  // 14: a crane rising in front of the dial.
  flight(dial({Over(-25, 20, 175), Over(-22, 60, 176), Over(-18, 115, 177), Over(-15, 170, 178)}), 18);
  // 15: low round the left rim, from the twelve's side to the five's.
  flight(dial({Over(-120, 24, -160), Over(-170, 28, -90), Over(-182, 30, -20), Over(-165, 28, 55),
               Over(-120, 24, 115)}),
         28);
  // 16: high and wide from the front-left corner, the dial to one side of the meadow.
  {
    std::vector<PathAnchor> a = {Absolute(-182, 172, 186), Absolute(-160, 176, 160),
                                 Absolute(-125, 178, 130)};
    LookAt(a, -55, 45, 0);
    flight(a, 16);
  }
  // 17 .. 19 have fixed view directions towards -z: a high and a low dolly and a push in; the low
  // one sees the whole dial with the sky over the hills behind it.
  flight({Absolute(-45, 112, 188), Absolute(-15, 113, 189), Absolute(15, 113, 189), Absolute(45, 112, 188)},
         24);
  flight({Absolute(40, 58, 196), Absolute(13, 61, 196), Absolute(-13, 64, 196), Absolute(-40, 66, 196)}, 22);
  flight({Absolute(0, 94, 198), Absolute(4, 90, 186), Absolute(8, 86, 174), Absolute(11, 82, 164)}, 20);
  // 20: down from high behind the twelve towards it.
  {
    std::vector<PathAnchor> a = {Absolute(60, 190, -192), Absolute(40, 170, -175), Absolute(20, 150, -158),
                                 Absolute(8, 138, -142)};
    LookAt(a, 0, DialPlaneHeight(-115), -115);
    flight(a, 18);
  }
  // 21: a long low flight through the front meadow, turning to the dial at its end.
  {
    std::vector<PathAnchor> a = {Over(182, 21, 60),  Over(160, 21, 140),  Over(90, 20, 182), Over(0, 20, 150),
                                 Over(-90, 20, 180), Over(-160, 21, 140), Over(-150, 30, 90)};
    LookAt(a, 0, dialY, kDialZ, 1);
    flight(a, 36);
  }
  return tracks;
}
