// RiverPath, RiverSet: rivers as ribbons of rippling water along chains of cubic
// Bezier segments, with their file (river_file.h), their drawing and their editing.
//
// The clock scene constructs and destroys one RiverSet and never loads, builds or draws it; the
// media carry no rivers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "buffer_pool.h"
#include "device_ptr.h"
#include "emd_model.h"
#include "render_device.h"
#include "river_file.h"
#include "scene_piece.h"
#include "texture_manager.h"

struct MediaArchive;

constexpr int kRiverStepsPerSegment = 55;

// Points 3k and 3k + 3 are the through points of segment k, points 3k + 1 and 3k + 2 its handles.
struct RiverPath {
  int selectedPoint = -1;
  uint8_t closed = 0;
  uint16_t pointCount = 0;
  RiverPoint points[kRiverPointCapacity];
  RiverPoint working[kRiverPointCapacity];  // as the last build used them; read by the editor
  int crossSections = 0;
  ItemHandle ribbon = -1;   // LitVertex triangle strip of the water
  ItemHandle display = -1;  // LitVertex line strip of the editor display
  int textureLength = 0;
  int segmentCount = 0;
  TextureRef texture;
};

class RiverSet {
 public:
  RiverSet() = default;
  ~RiverSet();
  RiverSet(const RiverSet&) = delete;
  RiverSet& operator=(const RiverSet&) = delete;

  // The river file of the set's paths; SaveRivers writes it to a file, 0 or kErrFail.
  std::vector<uint8_t> RiverFileBytes() const;
  int32_t SaveRivers(const char* fileName) const;
  // From bytes, or from the whole file of that name when bytes is null. Each path's texture is
  // loaded from "Texture\" in the archive when the archive holds it. 0, or kErrFail with the set as
  // it was for a file that does not open or that ReadRiverFile refuses.
  int32_t LoadRivers(SceneContext& context, const char* fileName, const uint8_t* bytes, size_t byteCount,
                     const MediaArchive& media);
  // Empties the set and makes the shader from "shaders\River.vsh" of the archive, in place of the one
  // it had; without the file, or when it does not assemble, there is no shader and nothing is drawn.
  void CreateRiverShader(RenderDevice& device, const MediaArchive& media);
  // Builds every path's buffers while the rebuild countdown runs (two calls after a change).
  void RebuildRivers(SceneContext& context);
  // The water at shader time `time`, and with the edit flag the selected path's curve and markers.
  void DrawRivers(SceneContext& context, float time);
  // Mouse deltas move the selected point along the switched-on axes, the wheel changes its width;
  // with pick, the point of the selected path under the cursor (viewport pixels) becomes selected.
  void RiverEditInput(RenderDevice& device, float mouseDx, float mouseDy, float wheel, bool pick, float x,
                      float y);

  // The ribbon and the editor display of one path from its points, in the context's buffer pool.
  void BuildRiverPath(SceneContext& context, int index);
  void DrawRiverSurfaces(SceneContext& context, float time);
  // A through point takes its handles along; a moved handle turns its twin across the through point
  // so that the river stays smooth there.
  void MoveRiverPoint(float dx, float dy, float dz);
  // Through points only; the width stays at least 0.1.
  void ChangeRiverWidth(float delta);

  uint8_t editing = 0;
  int rebuildCountdown = 2;
  int stepsPerSegment = kRiverStepsPerSegment;
  int pathCount = 0;
  int selectedPath = -1;
  RiverPath paths[kRiverPathCapacity];
  EmdModel marker;
  int markerHighlight = 0;
  uint8_t moveX = 0, moveY = 0, moveZ = 0, changeWidth = 0;  // the axis switches of the editor
  // The water's shader, deleted with the set: empty until CreateRiverShader made it.
  VertexShader shader;
};
