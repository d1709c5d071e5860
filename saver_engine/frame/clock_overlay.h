// ClockOverlay: the time and the frame rate in the 15 glyph textures, drawn over the finished
// picture; the engine's own piece.
#pragma once

#include <cstdint>

#include "buffer_pool.h"
#include "overlay_layout.h"
#include "scene_piece.h"
#include "texture_manager.h"

struct MemoryArchive;

class ClockOverlay : public ScenePiece {
 public:
  // The glyph pictures "Digits\digit_0.JPG" ... of the digits archive, into the context's texture
  // table; a glyph missing from the archive keeps slot -1.
  void Load(SceneContext& context, MemoryArchive* digits);
  // The screen quad that the overlay and the loading screen draw with. It is a managed buffer, so
  // a device reset keeps it.
  void CreateDeviceObjects(SceneContext& context) override;
  // Each placed glyph as a shadow quad that darkens the picture under it, then the glyph added in
  // the overlay's colour. With nothing to show it only sets and restores its states.
  void Render(SceneContext& context) override;

  OverlayLayout layout;
  OverlayInput input;  // what the next Render shows
  uint8_t colour[3] = {255, 255, 255};
  TextureRef glyphs[kGlyphCount];
  ItemHandle quad = -1;
};
