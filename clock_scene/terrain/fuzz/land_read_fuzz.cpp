// Reads any bytes as a terrain file; a grid it accepts must write back to the bytes it was read
// from, answer finite heights and normals everywhere, and build lists of finite vertices that never
// outgrow their room.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "land_file.h"
#include "terrain_grid.h"

namespace {

void CheckFinite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) std::abort();
}

float HeightAt(const TerrainGrid& grid, float x, float z, int liftSteps) {
  float y;
  grid.TerrainHeightAt(x, &y, z, liftSteps);
  CheckFinite({y});
  return y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  LandFile land;
  if (ReadLand(data, size, &land) != kLandFileOk) return 0;
  const std::vector<uint8_t> written = WriteLand(land);
  if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) std::abort();

  TerrainGrid grid;
  grid.TakeGrid(std::move(land));
  float sink = 0;
  for (const TerrainVertex& v : grid.vertices) {
    CheckFinite({v.x, v.y, v.z});
    sink += HeightAt(grid, v.x, v.z, 0);
    sink += HeightAt(grid, v.x * 3 + 1, -v.z * 2, 3);
  }
  // Both triangles of every cell, by its nominal place, and far beyond the grid.
  for (int r = 0; r + 1 < grid.nZ; ++r) {
    for (int c = 0; c + 1 < grid.nX; ++c) {
      const float x = -grid.sizeX * 0.5f + (c + 0.5f) * grid.cellX,
                  z = grid.sizeZ * 0.5f - (r + 0.5f) * grid.cellZ;
      sink += HeightAt(grid, x - 0.25f * grid.cellX, z - 0.25f * grid.cellZ, 0);
      sink += HeightAt(grid, x + 0.25f * grid.cellX, z + 0.25f * grid.cellZ, 0);
    }
  }
  const float far = std::numeric_limits<float>::max();
  for (float x : {-far, far, std::numeric_limits<float>::quiet_NaN()}) sink += HeightAt(grid, x, -x, 0);
  for (int r = 0; r < grid.nZ; ++r) {
    for (int c = 0; c < grid.nX; ++c) {
      float nx, ny, nz;
      grid.TerrainNormal(c, r, &nx, &ny, &nz);
      CheckFinite({nx, ny, nz});
      sink += nx + ny + nz;
    }
  }
  std::vector<int> opaque(grid.textureCount), blend(grid.textureCount);
  grid.ForEachTerrainTriangle([&](int texture, TerrainList list, const LitVertex(&triangle)[3]) {
    if (texture < 0 || texture >= grid.textureCount) std::abort();
    int& count = list == TerrainList::kOpaque ? opaque[texture] : blend[texture];
    if (++count > (list == TerrainList::kOpaque ? grid.OpaqueRoom() : grid.BlendRoom())) std::abort();
    for (const LitVertex& v : triangle) CheckFinite({v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v});
    sink += triangle[0].u + triangle[2].v;
  });
  return sink == 12345.678f ? 1 : 0;
}
