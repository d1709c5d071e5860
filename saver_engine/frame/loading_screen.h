// kLoadingPictureIds, ImageBytes, LoadingPictureBytes, DrawLoadingScreenFrames: the loading screen that
// stands while the scene loads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buffer_pool.h"
#include "render_device.h"
#include "scene_piece.h"

class LogFile;

// Resource ids of the loading screen's pictures, of type "CustomData": the background, then the
// four corners.
constexpr int kLoadingPictureIds[5] = {489, 492, 493, 494, 495};

// An image file in memory; null data for a missing one.
struct ImageBytes {
  const void* data = nullptr;
  size_t size = 0;
};

// The five pictures from the running program's resources (through ResourceBytes).
void LoadingPictureBytes(ImageBytes pictures[5]);

// Draws the loading screen into both buffers of the swap chain: pictures[0] over the whole view,
// pictures[1 ... 4] at the bottom-right, bottom-left, top-left and top-right corners, with the
// screen quad `quad`; each present flips *frameParity. The pictures' textures are made here and
// released before it returns; one that cannot be made is drawn untextured. The blend states it
// changes are put back. Its steps go to `log` (may be null).
void DrawLoadingScreenFrames(SceneContext& context, const ImageBytes pictures[5], ItemHandle quad,
                             int* frameParity, LogFile* log);
