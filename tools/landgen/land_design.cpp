#include "land_design.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "noise.h"

using namespace layout;

const NumeralPlace kNumeralPlaces[15] = {
    {-52.0f, -105.0f}, {-90.0f, -70.2f}, {-107.1f, -26.2f}, {-92.5f, 19.3f},  {-52.2f, 51.7f},
    {0.0f, 65.13f},    {52.2f, 51.7f},   {90.5f, 19.3f},    {107.1f, -26.2f}, {92.5f, -70.2f},
    {74.5f, -70.2f},   {56.0f, -105.0f}, {38.0f, -105.0f},  {9.0f, -115.0f},  {-9.0f, -115.0f},
};

const char* const kGroundTextureNames[6] = {"meadow.jpg", "meadowdark.jpg", "meadowlight.jpg",
                                            "lawn.jpg",   "gravel.jpg",     "dialstone.jpg"};

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr uint32_t kSeed = 1427;

float Tan() {
  return std::tan(kTiltDegrees * kRadiansPerDegree);
}

// A smooth maximum and minimum: the ground eases onto its floor and its top instead of a kink.
float SoftFloor(float v, float floor, float k) {
  return floor + k * std::log1p(std::exp((v - floor) / k));
}

float SoftCeiling(float v, float ceiling, float k) {
  return ceiling - k * std::log1p(std::exp((ceiling - v) / k));
}

}  // namespace

float DialPlaneHeight(float z) {
  // The plate's top, half its thickness above the plane along the normal, meets the rod's foot.
  const float rise = kPlateHalfThickness / std::cos(kTiltDegrees * kRadiansPerDegree);
  return kRodFootY - rise + (kRodFootZ - z) * Tan();
}

float DialRadiusAt(float x, float z) {
  const float v = (z - kDialZ) / std::cos(kTiltDegrees * kRadiansPerDegree);
  return std::sqrt(x * x + v * v);
}

float GroundHeight(float x, float z) {
  const float plane = DialPlaneHeight(z);
  // The meadow follows the slope, levels onto a floor at the front and a top at the back.
  float meadow = SoftCeiling(SoftFloor(plane, -22.0f, 9.0f), 124.0f, 7.0f);
  // Low hills at the sides and a gentle rise at the front edge frame the picture.
  const float side = Smoothstep(125.0f, 200.0f, std::fabs(x));
  meadow += 26.0f * side * side;
  meadow += 14.0f * Smoothstep(150.0f, 200.0f, z);
  // Rolling ground; quieter on the lawn where the date is written.
  const float lawn = Smoothstep(95.0f, 125.0f, z) * (1 - Smoothstep(175.0f, 190.0f, std::fabs(x)));
  const float roll =
      9.0f * Fbm(x / 110.0f, z / 110.0f, kSeed, 3) + 2.5f * Fbm(x / 35.0f, z / 35.0f, kSeed + 7, 2);
  meadow += roll * (1 - 0.7f * lawn);
  const float w = Smoothstep(kFlatRadius, kMeadowRadius, DialRadiusAt(x, z));
  const float ground = plane + w * (meadow - plane);
  return std::clamp(ground, kLowestGround, kHighestGround);
}

namespace {

GroundTexture Paint(int c, int r, float x, float z, float y) {
  const float rho = DialRadiusAt(x, z);
  if (rho < kStoneRadius) return kDialStone;
  if (rho < kGravelRadius) return kGravel;
  if (r <= 1 || c <= 1 || r >= kGrid - 2 || c >= kGrid - 2) return kMeadowDark;
  if (r >= kLawnFirstRow && r <= kLawnLastRow && c >= kLawnFirstColumn && c <= kLawnLastColumn) return kLawn;
  // Patches: darker in hollows, lighter on the rises, never a lone vertex.
  const float n = Fbm(x / 70.0f, z / 70.0f, kSeed + 31, 2) + 0.012f * (y - GroundHeight(x + 25, z + 25));
  if (n > 0.28f) return kMeadowLight;
  if (n < -0.3f) return kMeadowDark;
  return kMeadow;
}

}  // namespace

LandFile MakeLand() {
  LandFile land;
  for (const char* name : kGroundTextureNames) land.names.emplace_back(name);
  land.sizeX = land.sizeZ = kSize;
  land.nX = land.nZ = kGrid;
  for (int r = 0; r < kGrid; ++r) {
    for (int c = 0; c < kGrid; ++c) {
      TerrainVertex v;
      v.x = -kSize / 2 + static_cast<float>(c) * kCell;
      v.z = kSize / 2 - static_cast<float>(r) * kCell;
      v.y = GroundHeight(v.x, v.z);
      land.vertices.push_back(v);
    }
  }
  for (int r = 0; r < kGrid; ++r) {
    for (int c = 0; c < kGrid; ++c) {
      TerrainVertex& v = land.vertices[r * kGrid + c];
      v.texture = Paint(c, r, v.x, v.z, v.y);
    }
  }
  // The cells round each numeral's foot keep the dial's plane; the rest under the plate sinks. No
  // more than these: wherever the ground keeps the plane, a far view may show it for the plate.
  std::vector<bool> keep(land.vertices.size(), false);
  for (const NumeralPlace& place : kNumeralPlaces) {
    const int c0 = static_cast<int>((kSize / 2 + place.x - kNumeralFooting) / kCell),
              c1 = static_cast<int>((kSize / 2 + place.x + kNumeralFooting) / kCell) + 1;
    const int r0 = static_cast<int>((kSize / 2 - place.z - kNumeralFooting) / kCell),
              r1 = static_cast<int>((kSize / 2 - place.z + kNumeralFooting) / kCell) + 1;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) keep[r * kGrid + c] = true;
  }
  for (size_t i = 0; i < land.vertices.size(); ++i) {
    TerrainVertex& v = land.vertices[i];
    const float rho = DialRadiusAt(v.x, v.z);
    if (!keep[i] && rho < kPlateRadius) v.y -= rho < kSunkRadius ? kSunkDepth : kRimSunkDepth;
  }
  // A vertex unlike all eight neighbours would show as a star: it takes their texture.
  std::vector<TerrainVertex> painted = land.vertices;
  for (int r = 1; r < kGrid - 1; ++r) {
    for (int c = 1; c < kGrid - 1; ++c) {
      const int32_t mine = land.vertices[r * kGrid + c].texture;
      const int32_t first = land.vertices[(r - 1) * kGrid + c - 1].texture;
      bool alone = first != mine;
      for (int dr = -1; dr <= 1 && alone; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
          if ((dr || dc) && land.vertices[(r + dr) * kGrid + c + dc].texture != first) alone = false;
      if (alone && mine != kDialStone && mine != kGravel) painted[r * kGrid + c].texture = first;
    }
  }
  land.vertices = painted;
  return land;
}

TerrainGrid TerrainOf(LandFile land) {
  TerrainGrid grid;
  grid.TakeGrid(std::move(land));
  return grid;
}
