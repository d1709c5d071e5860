// Reads any bytes as a terrain file; a grid it accepts must write back to the bytes it was read
// from, answer heights and normals everywhere, and build lists that never outgrow their room.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "land_file.h"
#include "terrain_grid.h"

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
    float y;
    grid.TerrainHeightAt(v.x, &y, v.z, 0);
    grid.TerrainHeightAt(v.x * 3 + 1, &y, -v.z * 2, 3);
    sink += y;
  }
  for (int r = 0; r < grid.nZ; ++r) {
    for (int c = 0; c < grid.nX; ++c) {
      float nx, ny, nz;
      grid.TerrainNormal(c, r, &nx, &ny, &nz);
      sink += nx + ny + nz;
    }
  }
  std::vector<int> opaque(grid.textureCount), blend(grid.textureCount);
  grid.ForEachTerrainTriangle([&](int texture, TerrainList list, const LitVertex(&triangle)[3]) {
    if (texture < 0 || texture >= grid.textureCount) std::abort();
    int& count = list == TerrainList::kOpaque ? opaque[texture] : blend[texture];
    if (++count > (list == TerrainList::kOpaque ? grid.OpaqueRoom() : grid.BlendRoom())) std::abort();
    sink += triangle[0].u + triangle[2].v;
  });
  return sink == 12345.678f ? 1 : 0;
}
