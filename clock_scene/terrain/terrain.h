// TerrainTexture, TerrainBatch, SelectedVertex, TerrainPassStates, Terrain:
// the ground of the clock landscape, a height field painted with up to 49 textures that cross-fade
// over one cell.
//
// Where the corners of a triangle carry different textures, it is drawn as an opaque black base and
// additive layers of its corners' textures, each weighted by vertex alpha. The scene loads the
// terrain once (LoadLand, then LoadTerrainTextures), stands the numerals on it with TerrainHeightAt
// and draws it every frame with DrawTerrain; the grass and the date glyphs read its grid (nX, cellX,
// cellZ, vertices) directly. The triangle lists live in managed vertex buffers, so a device reset
// keeps them. The editing operations (painting, brushes, vertex picking) and SaveLand are for a
// terrain editor; the running screensaver calls none of them.
#pragma once

#include <cstdint>
#include <vector>

#include "brush_file.h"
#include "device_ptr.h"
#include "emd_model.h"
#include "render_device.h"
#include "scene_piece.h"
#include "terrain_grid.h"
#include "texture_manager.h"

struct MediaArchive;

constexpr char kTerrainTextureFolder[] = "Texture/Terra/";
constexpr char kBlackTextureName[] = "Black.bmp";

struct TerrainTexture {
  char name[kTextureNameSize] = {};
  TextureRef texture;
};

// The two triangle lists of one texture: LitVertex records, three per triangle.
struct TerrainBatch {
  int32_t opaqueCount = 0;
  DevicePtr<IDirect3DVertexBuffer8> opaque;
  int32_t blendCount = 0;
  DevicePtr<IDirect3DVertexBuffer8> blend;
};

struct SelectedVertex {
  int32_t column = 0, row = 0;
  int32_t paint = 0;  // 1: PaintSelectedVertices paints it
  float weight = 0;
};

// The terrain's states: lit by light 0 and the scene's ambient colour, no fog, depth-tested, stage
// 0's alpha the vertex colour's, no alpha test, blending off (the blend layers turn it on) with
// source alpha over one.
void TerrainPassStates(RenderDevice& device);

class Terrain : public TerrainGrid, public ScenePiece {
 public:
  Terrain();
  ~Terrain();
  Terrain(const Terrain&) = delete;
  Terrain& operator=(const Terrain&) = delete;

  // Reads the file (image, malloc'd, taken over and freed; or the file at fileName when image is
  // null), builds the grid, the two vertex buffers of every texture and the triangle lists.
  // 0, or kErrFail with the terrain as it was when the file does not open or is refused.
  int32_t LoadLand(RenderDevice& device, const char* fileName, uint8_t* image, uint32_t imageSize);
  // Each entry's picture "Texture/Terra/<name>" from the archive; a missing one draws untextured.
  void LoadTerrainTextures(SceneContext& context, const MediaArchive& media);
  // All opaque lists, then all blend lists added on top. Expects the terrain's states and identity
  // world, view, projection and light 0 set; leaves blending off, source alpha over one.
  void DrawTerrain(SceneContext& context);
  // The terrain's pass: its states, then DrawTerrain.
  void Render(SceneContext& context) override;
  // The lists, at the scene's end.
  void ReleaseDeviceObjects(SceneContext&) override { ReleaseTerrainBuffers(); }
  // Refills every list from the grid.
  void BuildTerrainMesh();

  // The terrain editor. Operations that move or paint vertices leave the lists to BuildTerrainMesh.
  // 0, or kErrFail when the file cannot be written.
  int32_t SaveLand(const char* fileName) const;
  // The brush file (brush_file.h). A file that does not open or is refused leaves the brushes as
  // they were.
  int32_t LoadTerrainBrushes(const char* fileName);
  void RecreateTerrainBuffers(RenderDevice& device);
  void ReleaseTerrainBuffers();
  // ReleaseTerrainBuffers, and the marker model's device objects deleted.
  void DeleteTerrainBuffers();
  void MoveSelectedVertices(float dx, float dy, float dz);
  // Viewport pixels, y growing downwards.
  void SelectVerticesInRect(RenderDevice& device, int startCount, float x1, float y1, float x2, float y2);
  // x and y are fractions of the viewport.
  void PickTerrainVertex(RenderDevice& device, float x, float y);
  void ApplyTerrainBrush();
  void PaintSelectedVertices();
  void NextPaintTexture();
  void PreviousPaintTexture();
  void DeleteTerrainTexture();
  // Raises both ends of the segment by the most the ground rises above it between them.
  void LiftSegmentAboveTerrain(float x1, float* y1, float z1, float x2, float* y2, float z2) const;

  int32_t paintTexture = 1;
  TerrainTexture textures[kMaxTerrainTextures];
  TerrainBatch batches[kMaxTerrainTextures];
  uint8_t markerFlag = 0;  // the editor's selection markers
  EmdModel markerModel;
  int32_t selectionCount = 0;
  std::vector<SelectedVertex> selection;  // room for 4 x nX x nZ from the first selection on
  int32_t brushCount = 0;
  std::vector<TerrainBrush> brushes;
  int32_t currentBrush = 0;

 private:
  void CreateBuffers(RenderDevice& device);
  void Select(int column, int row, int paint, float weight);
  bool Selected(int column, int row) const;
  void DrawMarkers(SceneContext& context);

  RenderDevice* device_ = nullptr;  // the device the buffers were made on
};
