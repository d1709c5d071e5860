// NowMs, CountingDevice, BenchStage, OpenBench: what the scene's benchmarks share: a clock, a device
// that counts what each frame draws, and that device made ready for the scene.
#pragma once

#include <windows.h>

#include <cstdio>

#include "buffer_pool.h"
#include "clock_scene_core.h"
#include "d3d_test_device.h"
#include "render_device_d3d8.h"
#include "texture_manager.h"

inline double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

class CountingDevice : public D3d8RenderDevice {
 public:
  using D3d8RenderDevice::D3d8RenderDevice;
  void DrawPrimitive(PrimitiveType type, int start, int count) override {
    ++draws;
    triangles += type == PrimitiveType::TriangleList || type == PrimitiveType::TriangleStrip ? count : 0;
    D3d8RenderDevice::DrawPrimitive(type, start, count);
  }
  void DrawIndexedPrimitive(PrimitiveType type, int minIndex, int vertices, int start, int count) override {
    ++draws;
    triangles += count;
    D3d8RenderDevice::DrawIndexedPrimitive(type, minIndex, vertices, start, count);
  }
  long draws = 0, triangles = 0;
};

// The counting device with a texture table and a buffer pool of the bench's own on it, and the
// context the scene takes them in. Large: keep it off the stack.
struct BenchStage {
  CountingDevice device;
  TextureManager textures;
  BufferPool buffers;
  SceneContext context{device, textures, buffers};
};

// An 800 x 600 window with its device, the texture table and the buffer pool on it, in the scene's
// device state; false, after saying so, when there is no device.
inline bool OpenBench(d3dtest::TestDevice& test, BenchStage& stage, const wchar_t* title) {
  if (FAILED(test.Open(title, 800, 600, true))) {
    std::printf("no device\n");
    return false;
  }
  stage.device.Attach(test.d3d(), test.device());
  stage.textures.Init(&stage.device, test.format());
  stage.textures.quiet = 1;
  stage.buffers.Init(&stage.device);
  SetupClockDeviceState(stage.device);
  return true;
}
