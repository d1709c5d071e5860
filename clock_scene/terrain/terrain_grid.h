// TerrainGrid, TerrainList: the terrain's vertex grid and what follows from it alone: the height
// under a point, vertex normals, and the triangles of each texture's opaque and blend lists.
//
// The grid of the shipped terrain is also the cell grid of the grass field and of the date glyphs:
// cell (column c, row r) is vertex r x nX + c. Columns run towards +x and rows towards -z.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "land_file.h"
#include "vertex_records.h"

constexpr int kDefaultTerrainTiling = 10;

enum class TerrainList { kOpaque, kBlend };

struct TerrainGrid {
  // The file's grid, its cell sizes from the nominal extent, and a texture entry a name plus the
  // black one; the vertices are moved out of the file.
  void TakeGrid(LandFile&& land);
  // Ground under (x, z), plus a lift of (liftSteps + 1) x 0.075; a finite height for any x and z.
  // Before a grid is loaded the ground lies at 0. Where the triangle's plane gives no height (it
  // runs through or next to the origin, or stands upright) the cell's corner answers, lifted by
  // (liftSteps + 1) x 0.085.
  void TerrainHeightAt(float x, float* y, float z, int liftSteps) const;
  // Unit normal of vertex (c, r) from its neighbours' edges; up for a vertex without area around it.
  void TerrainNormal(int c, int r, float* nx, float* ny, float* nz) const;
  // One triangle of cell (c, r) in corner pattern 1 .. 4 with the corners' alphas; the texture
  // coordinates repeat every `tiling` cells, taken from the cell's own (c, r).
  void WriteTerrainTriangle(LitVertex out[3], int c, int r, int pattern, uint8_t alpha0, uint8_t alpha1,
                            uint8_t alpha2) const;
  // The same with the caller's coordinates (u, v per corner) and alpha 255 at every corner.
  void WriteTerrainTriangleUV(LitVertex out[3], int c, int r, int pattern, const float uv[6]) const;
  // Every triangle of the lists in the order the mesh builder appends them: the texture whose list
  // it joins, which of its two lists, and the triangle.
  void ForEachTerrainTriangle(
      const std::function<void(int texture, TerrainList list, const LitVertex (&triangle)[3])>& append) const;

  bool HasGrid() const {
    return nX >= 2 && nZ >= 2 && vertices.size() >= static_cast<size_t>(nX) * static_cast<size_t>(nZ);
  }
  int CellCount() const { return HasGrid() ? (nX - 1) * (nZ - 1) : 0; }
  // Room of each list: a list never needs more (a texture painted as a checkerboard fills its
  // blend list with two layers of every triangle).
  int OpaqueRoom() const { return 2 * CellCount(); }
  int BlendRoom() const { return 4 * CellCount(); }
  const TerrainVertex& Vertex(int c, int r) const {
    return vertices[static_cast<size_t>(r) * static_cast<size_t>(nX) + static_cast<size_t>(c)];
  }

  uint8_t editorFlag = 0;  // every cell split along the same diagonal
  int32_t tiling = kDefaultTerrainTiling;
  int32_t textureCount = 0;  // texture entries in use, entry 0 included
  int32_t nX = 0, nZ = 0;
  std::vector<TerrainVertex> vertices;
  float sizeX = 0, cellX = 0;  // nominal extent along x and sizeX / (nX - 1)
  float sizeZ = 0, cellZ = 0;
};
