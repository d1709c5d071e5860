// The terrain editor: brushes, vertex selection and picking, painting, texture entries, and lifting a
// segment clear of the ground. The running screensaver calls none of it.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "geometry.h"
#include "terrain.h"
#include "viewport_pick.h"
#include "whole_file.h"

namespace {

constexpr float kSelectHalfSize = 2.0f;
constexpr float kEdgePickHalfSize = 4.0f;
constexpr float kColumnTolerance = 1e-4f;

D3DXVECTOR3 At(const TerrainVertex& v) {
  return D3DXVECTOR3(v.x, v.y, v.z);
}

}  // namespace

int32_t Terrain::LoadTerrainBrushes(const char* fileName) {
  std::vector<uint8_t> bytes;
  std::vector<TerrainBrush> loaded;
  if (!ReadWholeFile(fileName, &bytes) ||
      !ReadTerrainBrushes(std::string(bytes.begin(), bytes.end()), &loaded))
    return kErrFail;
  brushes = std::move(loaded);
  brushCount = static_cast<int32_t>(brushes.size());
  // An index into the former brushes may lie past the new ones. With no brushes loaded 0 is out of
  // range too, and ApplyTerrainBrush returns at once.
  currentBrush = 0;
  return 0;
}

bool Terrain::Selected(int column, int row) const {
  for (int s = 0; s < selectionCount; ++s)
    if (selection[s].column == column && selection[s].row == row) return true;
  return false;
}

// The first call sizes the table at four entries per vertex, 36 for a 3 x 3 grid; once it is full,
// further entries are dropped. Duplicates are not looked for here.
void Terrain::Select(int column, int row, int paint, float weight) {
  const size_t room = 4 * vertices.size();
  if (selection.size() < room) selection.resize(room);
  if (selectionCount >= static_cast<int>(selection.size())) return;
  selection[selectionCount++] = SelectedVertex{column, row, paint, weight};
}

void Terrain::MoveSelectedVertices(float dx, float dy, float dz) {
  for (int s = 0; s < selectionCount; ++s) {
    TerrainVertex& v = vertices[static_cast<size_t>(selection[s].row) * nX + selection[s].column];
    v.x += dx;
    v.y += dy;
    v.z += dz;
  }
}

void Terrain::SelectVerticesInRect(RenderDevice& device, int startCount, float x1, float y1, float x2,
                                   float y2) {
  if (!HasGrid()) return;
  // startCount is how many earlier entries to keep, 0 for a new selection. The clamp keeps it
  // inside the table, which is empty before the first selection.
  selectionCount = std::clamp(startCount, 0, static_cast<int>(selection.size()));
  const D3DXMATRIX m = WorldViewProjection(device);
  const ViewportRecord viewport = device.GetViewport();
  for (int r = 0; r < nZ; ++r) {
    for (int c = 0; c < nX; ++c) {
      ViewportBox box;
      if (!ScreenBoxOf(m, viewport, At(Vertex(c, r)), kSelectHalfSize, &box)) continue;
      // The whole box must lie strictly inside the rectangle, so the corners have to come in
      // ascending order; a reversed pair selects nothing.
      if (box.left > x1 && box.right < x2 && box.top > y1 && box.bottom < y2 && !Selected(c, r))
        Select(c, r, 1, 1.0f);
    }
  }
}

void Terrain::PickTerrainVertex(RenderDevice& device, float fx, float fy) {
  if (!HasGrid()) return;
  D3DXVECTOR3 origin, direction;
  if (!EyeRay(device, fx, fy, &origin, &direction)) return;
  int hitColumn = -1, hitRow = -1;
  float nearest = 0;
  for (int r = 0; r + 1 < nZ; ++r) {
    for (int c = 0; c + 1 < nX; ++c) {
      // Each cell is split along the diagonal from a to d into a-b-d and a-d-e; a hit on either
      // selects a, the cell's own column and row.
      const D3DXVECTOR3 a = At(Vertex(c, r)), b = At(Vertex(c, r + 1)), d = At(Vertex(c + 1, r + 1));
      const D3DXVECTOR3 e = At(Vertex(c + 1, r));
      float t;
      for (bool second : {false, true}) {
        const bool hit = second ? IntersectRayTriangle(origin, direction, a, d, e, &t)
                                : IntersectRayTriangle(origin, direction, a, b, d, &t);
        // Ties keep the earlier cell.
        if (hit && t >= 0 && (hitColumn < 0 || t < nearest)) {
          nearest = t;
          hitColumn = c;
          hitRow = r;
        }
      }
    }
  }
  if (hitColumn >= 0) {
    // The hit replaces the selection and becomes the centre the brush spreads from; without a
    // usable brush this one vertex stays selected.
    selectionCount = 0;
    Select(hitColumn, hitRow, 1, 1.0f);
    ApplyTerrainBrush();
    return;
  }
  // Off the surface: the vertices of the far edges whose box holds the point.
  const D3DXMATRIX m = WorldViewProjection(device);
  // A viewport of one by one gives boxes in fractions, the units of fx and fy.
  const ViewportRecord unit{0, 0, 1, 1, 0, 1};
  for (int r = 0; r < nZ; ++r) {
    for (int c = 0; c < nX; ++c) {
      // The last row and column begin no cell, so the search above can never yield them as its
      // hit.
      if (r != nZ - 1 && c != nX - 1) continue;
      ViewportBox box;
      if (ScreenBoxOf(m, unit, At(Vertex(c, r)), kEdgePickHalfSize, &box) && box.Contains(fx, fy))
        Select(c, r, 1, 1.0f);
    }
  }
}

void Terrain::ApplyTerrainBrush() {
  if (selectionCount <= 0 || currentBrush < 0 || currentBrush >= brushCount) return;
  // A copy, since the first Select below writes over selection[0].
  const SelectedVertex centre = selection[0];
  const TerrainBrush& brush = brushes[currentBrush];
  selectionCount = 0;
  for (int j = 0; j < brush.size; ++j) {
    for (int i = 0; i < brush.size; ++i) {
      // With the centre at column 10, size 5 and half size 2 cover columns 8 to 12; size 4 covers
      // 8 to 11. Places off the grid are left out.
      const int c = centre.column - brush.halfSize + i, r = centre.row - brush.halfSize + j;
      if (c < 0 || c >= nX || r < 0 || r >= nZ) continue;
      const BrushEntry& entry = brush.entries[static_cast<size_t>(j) * brush.size + i];
      Select(c, r, entry.paint, entry.weight);
    }
  }
}

void Terrain::PaintSelectedVertices() {
  if (textureCount <= 1) return;
  for (int s = 0; s < selectionCount; ++s)
    if (selection[s].paint == 1)
      vertices[static_cast<size_t>(selection[s].row) * nX + selection[s].column].texture = paintTexture;
}

void Terrain::NextPaintTexture() {
  if (textureCount <= 1) return;
  // Cycles through 1 to textureCount - 1, leaving out the black entry: with four entries 1, 2, 3,
  // then 1 again.
  paintTexture = paintTexture + 1 >= textureCount ? 1 : paintTexture + 1;
}

void Terrain::PreviousPaintTexture() {
  if (textureCount <= 1) return;
  paintTexture = paintTexture - 1 < 1 ? textureCount - 1 : paintTexture - 1;
}

void Terrain::DeleteTerrainTexture() {
  if (paintTexture < 1 || paintTexture >= textureCount) return;
  const int removed = paintTexture;
  // The batches' owners release the removed lists as the later batches move over them.
  std::move(textures + removed + 1, textures + textureCount, textures + removed);
  std::move(batches + removed + 1, batches + textureCount, batches + removed);
  --textureCount;
  textures[textureCount] = TerrainTexture();
  batches[textureCount] = TerrainBatch();
  for (TerrainVertex& v : vertices) {
    // Vertices of the removed texture step down with the later ones and so take the entry before
    // it: with 3 removed, 3 becomes 2, 5 becomes 4 and 1 stays.
    if (v.texture < removed) continue;
    --v.texture;
    // With only the black entry left, 0 is the one index there is.
    if (v.texture == 0 && textureCount > 1) v.texture = 1;
  }
  paintTexture = std::max(1, paintTexture - 1);
  // The lists name textures by their entries, which have moved.
  BuildTerrainMesh();
}

void Terrain::LiftSegmentAboveTerrain(float x1, float* y1, float z1, float x2, float* y2, float z2) const {
  if (!HasGrid() || !(cellX > 0) || !(cellZ > 0)) return;
  const float lowX = std::min(x1, x2), highX = std::max(x1, x2);
  // Column positions within a rounding of the ends still count as between them.
  const float from = std::ceil((sizeX * 0.5f + lowX) / cellX - kColumnTolerance);
  // For sizeX 100, cellX 10 and ends at -23 and 4, from is 3 and to is 5, so columns 3, 4 and 5
  // are sampled.
  const float to = std::floor((sizeX * 0.5f + highX) / cellX + kColumnTolerance);
  // Written as a negation so that NaN returns as well, before the casts to int, which are
  // undefined for it.
  if (!(from <= to) || to < 0 || from > static_cast<float>(nX - 1)) return;
  const int first = from > 0 ? static_cast<int>(from) : 0;
  const int last = to < static_cast<float>(nX - 1) ? static_cast<int>(to) : nX - 1;
  // Starts at 0, so a segment already above the ground is never lowered.
  float most = 0;
  for (int c = first; c <= last; ++c) {
    const float x = -sizeX * 0.5f + static_cast<float>(c) * cellX;
    const float t = x2 != x1 ? (x - x1) / (x2 - x1) : 0;
    const float segmentY = *y1 + t * (*y2 - *y1), z = z1 + t * (z2 - z1);
    // The ground along the column, between the two rows around z.
    const float rowF = (sizeZ * 0.5f - z) / cellZ;
    if (!(rowF >= 0) || rowF > static_cast<float>(nZ - 1)) continue;
    // The cap keeps row r + 1 on the grid: with nZ 5, rowF 4 gives r 3 and f 1, which is exactly
    // the last row.
    const int r = std::min(nZ - 2, static_cast<int>(rowF));
    const float f = rowF - static_cast<float>(r);
    const float ground = Vertex(c, r).y + f * (Vertex(c, r + 1).y - Vertex(c, r).y);
    most = std::max(most, ground - segmentY);
  }
  *y1 += most;
  *y2 += most;
}
