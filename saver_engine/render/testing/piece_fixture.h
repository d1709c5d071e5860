// RecordingStage, PieceFixture, PieceTest: the one set-up of every native test that draws, loads or
// releases device objects: a recording device, a texture table and a buffer pool of the test's own
// on it, and the SceneContext that hands all three to the pieces.
//
// Everything is the test's: nothing outlives it, and each object goes back to the device before
// the device goes (it is made first). The table is quiet, so that a picture the test leaves out
// warns no one.
#pragma once

#include <gtest/gtest.h>

#include "buffer_pool.h"
#include "recording_render_device.h"
#include "scene_piece.h"
#include "texture_manager.h"

// Device may be a recording device of the test's own that keeps more of what it sees. The stage is
// large (the two tables): keep it off the stack.
template <typename Device = RecordingRenderDevice>
struct RecordingStage {
  RecordingStage() {
    textures.Init(&device, kFormatX8R8G8B8);
    textures.quiet = 1;
    buffers.Init(&device);
  }
  RecordingStage(const RecordingStage&) = delete;
  RecordingStage& operator=(const RecordingStage&) = delete;

  Device device;
  TextureManager textures;
  BufferPool buffers;
  SceneContext context{device, textures, buffers};
};

// The stage as the fixture of a test.
template <typename Device = RecordingRenderDevice>
class PieceFixture : public ::testing::Test, protected RecordingStage<Device> {};

using PieceTest = PieceFixture<>;
