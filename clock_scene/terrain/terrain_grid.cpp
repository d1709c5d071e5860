#include "terrain_grid.h"

#include <cmath>
#include <utility>

#include "geometry.h"

namespace {

constexpr float kLiftStep = 0.075f;
// The plane's determinant this close to zero: the plane runs through, or next to, the origin.
constexpr float kFlatDeterminant = 0.0001f;
constexpr float kFallbackLiftStep = 0.085f;

// Corner (i, j) offsets of the four patterns; corner k of pattern p is kCorners[p - 1][k].
const int kCorners[4][3][2] = {
    {{0, 0}, {1, 0}, {1, 1}},
    {{0, 1}, {0, 0}, {1, 1}},
    {{0, 1}, {0, 0}, {1, 0}},
    {{0, 1}, {1, 0}, {1, 1}},
};
// The reference corner of each pattern: its texture decides where the triangle goes.
const int kReferenceCorner[4] = {0, 1, 1, 2};

// Truncated toward zero and kept within 0 .. last, whatever the value (NaN included).
int CellIndex(float f, int last) {
  if (!(f > 0)) return 0;
  if (f >= static_cast<float>(last)) return last;
  return static_cast<int>(f);
}

D3DXVECTOR3 At(const TerrainVertex& v) {
  return D3DXVECTOR3(v.x, v.y, v.z);
}

// Corner k of the pattern's triangle in cell (c, r).
void WriteCorner(const TerrainGrid& grid, LitVertex* out, int c, int r, int pattern, int k, float u, float v,
                 uint8_t alpha) {
  const int col = c + kCorners[pattern - 1][k][0], row = r + kCorners[pattern - 1][k][1];
  const TerrainVertex& corner = grid.Vertex(col, row);
  float nx, ny, nz;
  grid.TerrainNormal(col, row, &nx, &ny, &nz);
  const uint32_t shade = corner.shade;
  *out = LitVertex(corner.x, corner.y, corner.z, nx, ny, nz, u, v,
                   static_cast<uint32_t>(alpha) << 24 | shade << 16 | shade << 8 | shade);
}

}  // namespace

void TerrainGrid::TakeGrid(LandFile&& land) {
  textureCount = static_cast<int32_t>(land.names.size()) + 1;
  sizeX = land.sizeX;
  sizeZ = land.sizeZ;
  nX = land.nX;
  nZ = land.nZ;
  cellX = sizeX / static_cast<float>(nX - 1);
  cellZ = sizeZ / static_cast<float>(nZ - 1);
  vertices = std::move(land.vertices);
}

void TerrainGrid::TerrainHeightAt(float x, float* y, float z, int liftSteps) const {
  const float lift = static_cast<float>(liftSteps + 1);
  if (!HasGrid() || !(cellX > 0) || !(cellZ > 0)) {
    *y = lift * kLiftStep;
    return;
  }
  const int c = CellIndex((sizeX * 0.5f + x) / cellX, nX - 2);
  const int r = CellIndex((sizeZ * 0.5f - z) / cellZ, nZ - 2);
  const float dx = x - (-sizeX * 0.5f + static_cast<float>(c) * cellX);
  const float dz = sizeZ * 0.5f - static_cast<float>(r) * cellZ - z;
  // One diagonal for every cell, also where the mesh splits the cell the other way.
  const TerrainVertex& p1 = Vertex(c, r);
  const TerrainVertex& p2 = dz > dx ? Vertex(c, r + 1) : Vertex(c + 1, r);
  const TerrainVertex& p3 = Vertex(c + 1, r + 1);
  // The plane A x + B y + C z = 1 through the three points, by Cramer's rule.
  const float d = Determinant3x3(D3DXVECTOR4(p1.x, p1.y, p1.z, 0), D3DXVECTOR4(p2.x, p2.y, p2.z, 0),
                                 D3DXVECTOR4(p3.x, p3.y, p3.z, 0));
  const float fallback = p1.y + lift * kFallbackLiftStep;
  if (d >= -kFlatDeterminant && d <= kFlatDeterminant) {
    *y = fallback;
    return;
  }
  const float da = Determinant3x3(D3DXVECTOR4(1, p1.y, p1.z, 0), D3DXVECTOR4(1, p2.y, p2.z, 0),
                                  D3DXVECTOR4(1, p3.y, p3.z, 0));
  const float db = Determinant3x3(D3DXVECTOR4(p1.x, 1, p1.z, 0), D3DXVECTOR4(p2.x, 1, p2.z, 0),
                                  D3DXVECTOR4(p3.x, 1, p3.z, 0));
  const float dc = Determinant3x3(D3DXVECTOR4(p1.x, p1.y, 1, 0), D3DXVECTOR4(p2.x, p2.y, 1, 0),
                                  D3DXVECTOR4(p3.x, p3.y, 1, 0));
  // An upright triangle (db of 0) has no height over its own foot, and the plane of a steep one
  // runs out of range far beyond the grid.
  const float height = (1 - (da / d) * x - (dc / d) * z) / (db / d) + lift * kLiftStep;
  *y = std::isfinite(height) ? height : fallback;
}

void TerrainGrid::TerrainNormal(int c, int r, float* nx, float* ny, float* nz) const {
  const D3DXVECTOR3 p = At(Vertex(c, r));
  const bool left = c > 0, up = r > 0, right = c + 1 < nX, down = r + 1 < nZ;
  D3DXVECTOR3 l, u, rt, d;
  if (left) l = At(Vertex(c - 1, r)) - p;
  if (up) u = At(Vertex(c, r - 1)) - p;
  if (right) rt = At(Vertex(c + 1, r)) - p;
  if (down) d = At(Vertex(c, r + 1)) - p;
  D3DXVECTOR3 sum(0, 0, 0), product;
  // Not normalised before summing: larger neighbour triangles weigh more.
  if (left && up) sum += *D3DXVec3Cross(&product, &l, &u);
  if (up && right) sum += *D3DXVec3Cross(&product, &u, &rt);
  if (right && down) sum += *D3DXVec3Cross(&product, &rt, &d);
  if (down && left) sum += *D3DXVec3Cross(&product, &d, &l);
  const float length = D3DXVec3Length(&sum);
  if (!(length > 0) || !std::isfinite(length)) {
    *nx = 0;
    *ny = 1;
    *nz = 0;
    return;
  }
  *nx = sum.x / length;
  *ny = sum.y / length;
  *nz = sum.z / length;
}

void TerrainGrid::WriteTerrainTriangle(LitVertex out[3], int c, int r, int pattern, uint8_t alpha0,
                                       uint8_t alpha1, uint8_t alpha2) const {
  const int t = tiling > 0 ? tiling : 1;
  const uint8_t alphas[3] = {alpha0, alpha1, alpha2};
  for (int k = 0; k < 3; ++k) {
    // From the cell's own (c, r): a tile's last cell runs on to 1.0 instead of wrapping to 0.
    const float u = 1.0f - static_cast<float>(r % t + kCorners[pattern - 1][k][1]) / static_cast<float>(t);
    const float v = static_cast<float>(c % t + kCorners[pattern - 1][k][0]) / static_cast<float>(t);
    WriteCorner(*this, &out[k], c, r, pattern, k, u, v, alphas[k]);
  }
}

void TerrainGrid::WriteTerrainTriangleUV(LitVertex out[3], int c, int r, int pattern,
                                         const float uv[6]) const {
  for (int k = 0; k < 3; ++k) WriteCorner(*this, &out[k], c, r, pattern, k, uv[2 * k], uv[2 * k + 1], 255);
}

void TerrainGrid::ForEachTerrainTriangle(
    const std::function<void(int texture, TerrainList list, const LitVertex (&triangle)[3])>& append) const {
  if (!HasGrid()) return;
  LitVertex triangle[3];
  if (textureCount <= 1) {
    // A file that names no texture: only the cells of the first half of the rows and columns.
    for (int r = 0; r < nZ - 1; ++r) {
      for (int c = 0; c < nX - 1; ++c) {
        if (!(static_cast<float>(r) < nZ * 0.5f - 1) || !(static_cast<float>(c) < nX * 0.5f - 1)) continue;
        const bool odd = (c + r) % 2 == 1 || editorFlag;
        for (int pattern : {odd ? 3 : 1, odd ? 4 : 2}) {
          WriteTerrainTriangle(triangle, c, r, pattern, 255, 255, 255);
          append(0, TerrainList::kOpaque, triangle);
        }
      }
    }
    return;
  }
  for (int r = 0; r < nZ - 1; ++r) {
    for (int c = 0; c < nX - 1; ++c) {
      // The diagonals alternate like a checkerboard.
      const bool odd = (c + r) % 2 == 1 || editorFlag;
      for (int pattern : {odd ? 3 : 1, odd ? 4 : 2}) {
        int textures[3];
        for (int k = 0; k < 3; ++k)
          textures[k] = Vertex(c + kCorners[pattern - 1][k][0], r + kCorners[pattern - 1][k][1]).texture;
        const int reference = textures[kReferenceCorner[pattern - 1]];
        uint8_t alphas[3];
        for (int k = 0; k < 3; ++k) alphas[k] = textures[k] == reference ? 255 : 0;
        if (alphas[0] && alphas[1] && alphas[2]) {
          WriteTerrainTriangle(triangle, c, r, pattern, 255, 255, 255);
          append(reference, TerrainList::kOpaque, triangle);
          continue;
        }
        // Mixed corners: a black base, and each corner's texture added, weighted by its alpha.
        WriteTerrainTriangle(triangle, c, r, pattern, alphas[0], alphas[1], alphas[2]);
        append(reference, TerrainList::kBlend, triangle);
        WriteTerrainTriangle(triangle, c, r, pattern, 255, 255, 255);
        append(0, TerrainList::kOpaque, triangle);
        for (int k = 0; k < 3; ++k) {
          if (alphas[k]) continue;
          WriteTerrainTriangle(triangle, c, r, pattern, k == 0 ? 255 : 0, k == 1 ? 255 : 0, k == 2 ? 255 : 0);
          append(textures[k], TerrainList::kBlend, triangle);
        }
      }
    }
  }
}
