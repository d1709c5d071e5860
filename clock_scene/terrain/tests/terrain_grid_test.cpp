// The terrain grid on hand-built grids: heights under a point (the one diagonal, the plane beyond
// the border, the fallback, no grid), normals, and the triangles of each texture's lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "d3dx8math.h"
#include "terrain_grid.h"

namespace {

// nX x nZ vertices at their nominal places over size x size, heights from f(x, z), textures from t.
template <typename Height, typename Texture>
TerrainGrid Grid(int nX, int nZ, float size, Height f, Texture t, int textureCount = 3) {
  TerrainGrid grid;
  grid.nX = nX;
  grid.nZ = nZ;
  grid.sizeX = grid.sizeZ = size;
  grid.cellX = size / (nX - 1);
  grid.cellZ = size / (nZ - 1);
  grid.textureCount = textureCount;
  for (int r = 0; r < nZ; ++r) {
    for (int c = 0; c < nX; ++c) {
      TerrainVertex v;
      v.x = -size / 2 + c * grid.cellX;
      v.z = size / 2 - r * grid.cellZ;
      v.y = f(v.x, v.z);
      v.texture = t(c, r);
      grid.vertices.push_back(v);
    }
  }
  return grid;
}

float Height(const TerrainGrid& grid, float x, float z) {
  float y;
  grid.TerrainHeightAt(x, &y, z, 0);
  return y;
}

auto Plane = [](float x, float z) { return 0.5f * x - 0.25f * z + 5; };
auto One = [](int, int) { return 1; };

struct Listed {
  int texture;
  TerrainList list;
  LitVertex v[3];
};

std::vector<Listed> Lists(const TerrainGrid& grid) {
  std::vector<Listed> out;
  grid.ForEachTerrainTriangle([&out](int texture, TerrainList list, const LitVertex(&t)[3]) {
    out.push_back(Listed{texture, list, {t[0], t[1], t[2]}});
  });
  return out;
}

TEST(TerrainGrid, HeightOfAPlaneIsThePlaneEverywhereAndBeyond) {
  const TerrainGrid grid = Grid(5, 4, 60, Plane, One);
  for (const auto& p : std::vector<std::pair<float, float>>{
           {0, 0}, {-29, 29}, {29, -29}, {3.3f, -7.1f}, {-15, 10}, {100, -300}, {-500, 400}}) {
    EXPECT_NEAR(Plane(p.first, p.second) + 0.075f, Height(grid, p.first, p.second), 1e-2f)
        << p.first << ", " << p.second;  // float Cramer's rule: close, not exact
  }
  float y;
  grid.TerrainHeightAt(1, &y, 2, 3);
  EXPECT_NEAR(Plane(1, 2) + 4 * 0.075f, y, 2e-3f);
}

TEST(TerrainGrid, HeightUsesOneDiagonalForEveryCell) {
  // One cell from (-5, 5) to (5, -5), raised to 11 at its corner (c, r + 1) = (-5, -5).
  TerrainGrid grid = Grid(
      2, 2, 10, [](float x, float z) { return x < 0 && z < 0 ? 11.0f : 1.0f; }, One);
  // dz > dx: the triangle (c, r), (c, r + 1), (c + 1, r + 1), the plane y = 1 - x - z.
  EXPECT_NEAR(1 + 4 + 3 + 0.075f, Height(grid, -4, -3), 1e-3f);
  // dz < dx and on the diagonal itself: (c, r), (c + 1, r), (c + 1, r + 1), all at 1.
  EXPECT_NEAR(1.075f, Height(grid, 4, 3), 1e-4f);
  EXPECT_NEAR(1.075f, Height(grid, 0, 0), 1e-4f);
  // The same split in a cell the mesh splits the other way: cell (1, 0) of a wider grid.
  grid = Grid(
      3, 2, 10, [](float x, float z) { return x == 0 && z < 0 ? 11.0f : 1.0f; }, One);
  // Cell (1, 0) runs x 0 .. 5; its corner (c, r + 1) is (0, -5).
  EXPECT_GT(Height(grid, 1, -4), 5.0f);
  EXPECT_NEAR(1.075f, Height(grid, 4, 4), 1e-4f);
}

TEST(TerrainGrid, APlaneThroughTheOriginFallsBackToTheCornerHeight) {
  const TerrainGrid grid = Grid(
      3, 3, 20, [](float, float) { return 0.0f; }, One);
  EXPECT_NEAR(0.085f, Height(grid, 3, 4), 1e-6f);
  float y;
  grid.TerrainHeightAt(3, &y, 4, 1);
  EXPECT_NEAR(0.17f, y, 1e-6f);
}

TEST(TerrainGrid, AnUprightTriangleFallsBackToTheCornerHeight) {
  // Corner (1, 1) pulled up onto the row before: the triangle (0, 0), (1, 0), (1, 1) stands in the
  // plane z = 5, upright over its own edge.
  TerrainGrid grid = Grid(
      2, 2, 10, [](float, float) { return 1.0f; }, One);
  grid.vertices[3].z = 5;
  grid.vertices[3].y = 9;
  EXPECT_NEAR(1.085f, Height(grid, 4, 3), 1e-6f);
}

TEST(TerrainGrid, EveryPointHasAFiniteHeight) {
  const float big = std::numeric_limits<float>::max(), inf = std::numeric_limits<float>::infinity(),
              nan = std::numeric_limits<float>::quiet_NaN();
  const TerrainGrid steep = Grid(
      3, 3, 20, [](float x, float z) { return 1e6f * x - 3e5f * z + 7; }, One);
  for (float x : {0.0f, 1e20f, -big, big, inf, nan}) {
    for (float z : {0.0f, -1e25f, big, -inf, nan}) {
      EXPECT_TRUE(std::isfinite(Height(steep, x, z))) << x << ", " << z;
    }
  }
}

TEST(TerrainGrid, WithoutAGridTheGroundLiesAtZero) {
  const TerrainGrid empty;
  EXPECT_EQ(0.075f, Height(empty, 52, -105));
  float y;
  empty.TerrainHeightAt(0, &y, 0, 1);
  EXPECT_EQ(0.15f, y);
}

TEST(TerrainGrid, NormalsPointUpAndAreUnitLength) {
  const TerrainGrid grid = Grid(5, 4, 60, Plane, One);
  D3DXVECTOR3 expected(-0.5f, 1, 0.25f);
  D3DXVec3Normalize(&expected, &expected);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      float nx, ny, nz;
      grid.TerrainNormal(c, r, &nx, &ny, &nz);
      EXPECT_NEAR(expected.x, nx, 1e-5f);
      EXPECT_NEAR(expected.y, ny, 1e-5f);
      EXPECT_NEAR(expected.z, nz, 1e-5f);
    }
  }
  // All vertices at one point: no area, the normal is up.
  TerrainGrid point = Grid(2, 2, 10, Plane, One);
  for (TerrainVertex& v : point.vertices) v.x = v.y = v.z = 3;
  float nx, ny, nz;
  point.TerrainNormal(0, 0, &nx, &ny, &nz);
  EXPECT_EQ(1.0f, ny);
}

TEST(TerrainGrid, CellsAreSplitLikeACheckerboard) {
  TerrainGrid grid = Grid(3, 2, 10, Plane, One);
  std::vector<Listed> t = Lists(grid);
  ASSERT_EQ(4u, t.size());
  // Cell (0, 0) along (0, 0)-(1, 1): pattern 1 starts at (c, r); cell (1, 0) along (1, 1)-(2, 0):
  // pattern 3 starts at (c, r + 1).
  EXPECT_EQ(-5.0f, t[0].v[0].x);
  EXPECT_EQ(5.0f, t[0].v[0].z);
  EXPECT_EQ(0.0f, t[0].v[1].x);
  EXPECT_EQ(-5.0f, t[0].v[2].z);
  EXPECT_EQ(-5.0f, t[1].v[0].z);  // pattern 2: (c, r + 1), (c, r), (c + 1, r + 1)
  EXPECT_EQ(0.0f, t[2].v[0].x);
  EXPECT_EQ(-5.0f, t[2].v[0].z);
  EXPECT_EQ(5.0f, t[2].v[2].x);  // pattern 3 ends at (c + 1, r)
  EXPECT_EQ(5.0f, t[2].v[2].z);
  grid.editorFlag = 1;
  t = Lists(grid);
  EXPECT_EQ(-5.0f, t[0].v[0].z);  // pattern 3 in cell (0, 0) as well
  EXPECT_EQ(0.0f, t[0].v[2].x);
}

TEST(TerrainGrid, ACellOfOneTextureAddsItsTwoTrianglesToThatOpaqueList) {
  const std::vector<Listed> t = Lists(Grid(2, 2, 10, Plane, [](int, int) { return 2; }));
  ASSERT_EQ(2u, t.size());
  for (const Listed& l : t) {
    EXPECT_EQ(2, l.texture);
    EXPECT_EQ(TerrainList::kOpaque, l.list);
    for (const LitVertex& v : l.v) EXPECT_EQ(0xFFFFFFFFu, v.diffuse);
  }
}

TEST(TerrainGrid, ATriangleOfThreeTexturesIsABlackBaseAndThreeLayers) {
  // Cell (0, 0), pattern 1: corners (0, 0) texture 1, (1, 0) texture 2, (1, 1) texture 3.
  TerrainGrid grid = Grid(
      2, 2, 10, Plane, [](int c, int r) { return r == 1 ? (c == 1 ? 3 : 1) : 1 + c; }, 4);
  const std::vector<Listed> t = Lists(grid);
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(1, t[0].texture);
  EXPECT_EQ(TerrainList::kBlend, t[0].list);
  EXPECT_EQ(0xFF000000u, t[0].v[0].diffuse & 0xFF000000u);
  EXPECT_EQ(0u, t[0].v[1].diffuse >> 24);
  EXPECT_EQ(0u, t[0].v[2].diffuse >> 24);
  EXPECT_EQ(0, t[1].texture);
  EXPECT_EQ(TerrainList::kOpaque, t[1].list);
  EXPECT_EQ(2, t[2].texture);
  EXPECT_EQ(TerrainList::kBlend, t[2].list);
  EXPECT_EQ(255u, t[2].v[1].diffuse >> 24);
  EXPECT_EQ(0u, t[2].v[0].diffuse >> 24);
  EXPECT_EQ(3, t[3].texture);
  EXPECT_EQ(255u, t[3].v[2].diffuse >> 24);
  EXPECT_EQ(0u, t[3].v[1].diffuse >> 24);
}

TEST(TerrainGrid, TwoOtherCornersOfOneTextureGiveItTwoLayers) {
  // Pattern 1 with the reference corner (0, 0) alone in texture 1.
  TerrainGrid grid = Grid(2, 2, 10, Plane, [](int c, int r) { return c == 0 && r == 0 ? 1 : 2; });
  const std::vector<Listed> t = Lists(grid);
  ASSERT_EQ(8u, t.size());  // blend, base, two layers; pattern 2 has its reference in texture 1 too
  EXPECT_EQ(2, t[2].texture);
  EXPECT_EQ(2, t[3].texture);
  EXPECT_EQ(255u, t[2].v[1].diffuse >> 24);
  EXPECT_EQ(255u, t[3].v[2].diffuse >> 24);
}

TEST(TerrainGrid, ACheckerboardNeedsMoreBlendRoomThanTwoTrianglesACell) {
  const TerrainGrid grid = Grid(9, 9, 80, Plane, [](int c, int r) { return (c + r) % 2 ? 2 : 1; });
  std::map<std::pair<int, TerrainList>, int> counts;
  for (const Listed& l : Lists(grid)) ++counts[{l.texture, l.list}];
  const int cells = 64;
  EXPECT_EQ(3 * cells, (counts[{1, TerrainList::kBlend}]));
  EXPECT_GT((counts[{1, TerrainList::kBlend}]), 2 * cells);
  for (const auto& entry : counts)
    EXPECT_LE(entry.second,
              entry.first.second == TerrainList::kOpaque ? grid.OpaqueRoom() : grid.BlendRoom());
}

TEST(TerrainGrid, WithoutNamedTexturesOnlyTheFirstHalfOfTheCellsIsBuilt) {
  const TerrainGrid grid = Grid(
      60, 60, 400, Plane, [](int, int) { return 0; }, 1);
  const std::vector<Listed> t = Lists(grid);
  EXPECT_EQ(2u * 29 * 29, t.size());
  for (const Listed& l : t) {
    EXPECT_EQ(0, l.texture);
    EXPECT_EQ(TerrainList::kOpaque, l.list);
    EXPECT_EQ(255u, l.v[0].diffuse >> 24);
    for (const LitVertex& v : l.v) {
      EXPECT_LE(v.x, -200 + 29 * 400.0f / 59 + 1e-3f);
      EXPECT_GE(v.z, 200 - 29 * 400.0f / 59 - 1e-3f);
    }
  }
}

TEST(TerrainGrid, TextureCoordinatesRunOnToOneAtATilesLastCell) {
  const TerrainGrid grid = Grid(12, 12, 110, Plane, One);
  LitVertex t[3];
  grid.WriteTerrainTriangle(t, 9, 9, 1, 255, 255, 255);  // (9, 9), (10, 9), (10, 10)
  EXPECT_NEAR(0.1f, t[0].u, 1e-6f);
  EXPECT_NEAR(0.9f, t[0].v, 1e-6f);
  EXPECT_NEAR(1.0f, t[1].v, 1e-6f);
  EXPECT_NEAR(0.0f, t[2].u, 1e-6f);
  grid.WriteTerrainTriangle(t, 10, 10, 1, 255, 255, 255);
  EXPECT_NEAR(1.0f, t[0].u, 1e-6f);
  EXPECT_NEAR(0.0f, t[0].v, 1e-6f);
  const float uv[6] = {0.5f, 0.25f, 1, 2, 3, 4};
  grid.WriteTerrainTriangleUV(t, 0, 0, 4, uv);
  EXPECT_EQ(0.5f, t[0].u);
  EXPECT_EQ(4.0f, t[2].v);
  EXPECT_EQ(0xFFFFFFFFu, t[1].diffuse);
}

TEST(TerrainGrid, CornerColourCarriesTheShade) {
  TerrainGrid grid = Grid(2, 2, 10, Plane, One);
  grid.vertices[1].shade = 0x40;
  LitVertex t[3];
  grid.WriteTerrainTriangle(t, 0, 0, 1, 0x80, 255, 255);
  EXPECT_EQ(0x80FFFFFFu, t[0].diffuse);
  EXPECT_EQ(0xFF404040u, t[1].diffuse);
}

}  // namespace
