// d3dtest::DeviceStage: a TestDevice as the engine's pieces see it, the Windows twin of the native
// tests' RecordingStage.
#pragma once

#include "buffer_pool.h"
#include "d3d_test_device.h"
#include "render_device_d3d8.h"
#include "scene_piece.h"
#include "texture_manager.h"

namespace d3dtest {

// The device every piece draws through, a texture table (quiet) and a buffer pool of the test's
// own on it, and the SceneContext that hands out all three. What the tables hold goes back to the
// device when the stage goes, so it goes before the TestDevice closes. Large: keep it off the stack.
class DeviceStage {
 public:
  explicit DeviceStage(const TestDevice& test) : device(test.d3d(), test.device()) {
    textures.Init(&device, test.format());
    textures.quiet = 1;
    buffers.Init(&device);
  }
  DeviceStage(const DeviceStage&) = delete;
  DeviceStage& operator=(const DeviceStage&) = delete;

  D3d8RenderDevice device;
  TextureManager textures;
  BufferPool buffers;
  SceneContext context{device, textures, buffers};
};

}  // namespace d3dtest
