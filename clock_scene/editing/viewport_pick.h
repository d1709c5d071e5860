// ViewportBox, WorldViewProjection, ScreenBoxOf, EyeRay: how the editors of the terrain, the tracks
// and the placed objects find what lies under a point of the viewport.
#pragma once

#include "d3dx8math.h"
#include "render_device.h"

// A square around a projected point, in viewport pixels with y growing downwards; depth is the
// point's clip-space w, its distance ahead of the camera.
struct ViewportBox {
  float left, top, right, bottom;
  float depth;
  bool Contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The device's world x view x projection.
D3DXMATRIX WorldViewProjection(RenderDevice& device);
// The box of +-halfSize clip-space units around p's projection; false when p lies behind the camera.
bool ScreenBoxOf(const D3DXMATRIX& worldViewProjection, const ViewportRecord& viewport, const D3DXVECTOR3& p,
                 float halfSize, ViewportBox* out);
// The ray from the eye through the viewport point (fx, fy), fractions of its width and height;
// false when the view cannot be inverted.
bool EyeRay(RenderDevice& device, float fx, float fy, D3DXVECTOR3* origin, D3DXVECTOR3* direction);
