// NowMs, CountingDevice: what the scene's benchmarks share: a clock and a device that counts what
// each frame draws.
#pragma once

#include <windows.h>

#include "render_device_d3d8.h"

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
