// GrassClump, GrassVertex, GrassPassStates, GrassField: the clumps of grass and blossoms that stand on
// the terrain's cells, in one buffer grouped by type, drawn swaying with the grass shader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device_ptr.h"
#include "grass_cells.h"
#include "render_device.h"
#include "time_of_day.h"
#include "scene_piece.h"
#include "texture_manager.h"

struct MediaArchive;
struct TerrainGrid;

struct GrassClump {
  float x, y, z;
  int type;
};

// The buffer's vertex: position in buffer units (four times the world's) and texture coordinates.
struct GrassVertex {
  float x, y, z, u, v;
};
constexpr uint32_t kFvfGrassVertex = kFvfXyz | kFvfTex1;
constexpr int kGrassVerticesPerClump = 12;  // two crossed quads of two triangles

// The grass's states before it draws: unlit, depth-tested and depth-written. DrawGrass sets the
// rest itself.
void GrassPassStates(RenderDevice& device);

class GrassField : public ScenePiece {
 public:
  // Sizes the cell grid to the terrain's nX (every cell grass) and fills it from a grass map's
  // bytes, when there are any. A grid wider than the cells hold stays without cells.
  void LoadGrassMap(int gridSize, const uint8_t* bytes, size_t byteCount);
  // Assembles "shaders\grass.vsh" of the archive and makes the shader, once for the run; without
  // the file, or when it does not assemble, there is no shader and no grass is drawn.
  void CreateGrassShader(RenderDevice& device, const MediaArchive& media);
  // "Texture\grass00.tga" ... "grass05.tga" of the archive; a missing one draws untextured.
  void LoadGrassTextures(SceneContext& context, const MediaArchive& media);
  // New clumps at new spots and sizes, drawn from `random`, for every cell, standing on the terrain,
  // and the buffer made again from them. A grid that is not the terrain's (another width, or fewer
  // rows in the terrain than the grid has) is refused: no clumps, nothing drawn.
  void BuildGrass(RenderDevice& device, const TerrainGrid& terrain, const RandomDraw& random);
  // Every clump in at most six draws, one per type, swaying by the wind time; the render states it
  // changes are left as the scene's drawing expects them (culling counter-clockwise, alpha test
  // off, destination blend one).
  void DrawGrass(SceneContext& context, float windTime);
  // The grass's pass at its wind time.
  void Render(SceneContext& context) override;
  // The buffer and the shader, at the scene's release.
  void ReleaseGrass();
  void ReleaseDeviceObjects(SceneContext&) override { ReleaseGrass(); }

  GrassCells cells;
  std::vector<GrassClump> clumps;
  DevicePtr<IDirect3DVertexBuffer8> buffer;  // managed: a device reset keeps it
  VertexShader shader;
  TextureRef textures[kDrawnCellTypes];
  int counts[kDrawnCellTypes] = {};
  // The shader's clock, which the scene's frame step advances: 0.1 a step of 100 ms.
  float windTime = 0;
};
