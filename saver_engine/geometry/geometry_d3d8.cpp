/*
 * Connects the plain geometry functions to a Direct3D 8 device and its vertex buffers. The frustum
 * helper reads two transforms and passes them on. Both fill functions hand a lambda to
 * WriteLockedQuad, which runs it on the locked vertices before it unlocks.
 */
#include "geometry_d3d8.h"

#include <d3d8.h>
#include <windows.h>

#include "d3dx8.h"

// Stops the build if the constants stop matching the Windows codes.
static_assert(kGeometryInvalidArg == E_INVALIDARG, "look-at failure must be E_INVALIDARG");
static_assert(kGeometryFail == E_FAIL, "lock failure must be E_FAIL");

namespace {

// The depth range is dropped, since the quad writers leave z alone.
ViewportRect RectOf(const D3DVIEWPORT8& viewport) {
  return ViewportRect{static_cast<float>(viewport.X), static_cast<float>(viewport.Y),
                      static_cast<float>(viewport.Width), static_cast<float>(viewport.Height)};
}

// Locks the whole buffer (offset 0, size 0, flags 0), lets write fill its four vertices, unlocks.
template <typename Write>
long WriteLockedQuad(IDirect3DVertexBuffer8* buffer, Write write) {
  BYTE* bytes = nullptr;
  // The range is four vertices, 4 x 28 = 112 bytes. Flags 0 keep the old contents, which matters
  // because z and rhw are not written again.
  if (FAILED(buffer->Lock(0, 4 * sizeof(ScreenVertex), &bytes, 0)) || !bytes) return E_FAIL;
  write(reinterpret_cast<ScreenVertex*>(bytes));
  buffer->Unlock();
  return S_OK;
}

}  // namespace

void ExtractFrustumPlanes(IDirect3DDevice8* device, Plane planes[kFrustumPlaneCount]) {
  D3DXMATRIX view;
  D3DXMATRIX projection;
  d3dx::GetTransform(device, D3DTS_VIEW, &view);
  d3dx::GetTransform(device, D3DTS_PROJECTION, &projection);
  FrustumPlanesFromMatrices(view, projection, planes);
}

long FillScreenQuad(D3DVIEWPORT8 viewport, IDirect3DVertexBuffer8* buffer, float left, float top, float width,
                    float height, uint32_t colour, float uLeft, float vTop, float uRight, float vBottom) {
  // Capturing by reference works because the lambda runs before this call returns.
  return WriteLockedQuad(buffer, [&](ScreenVertex* quad) {
    WriteScreenQuad(quad, RectOf(viewport), left, top, width, height, colour, uLeft, vTop, uRight, vBottom);
  });
}

long FillRotatedScreenQuad(D3DVIEWPORT8 viewport, IDirect3DVertexBuffer8* buffer, float angle, float centreX,
                           float centreY, float width, float height, uint32_t colour, float uLeft, float vTop,
                           float uRight, float vBottom) {
  return WriteLockedQuad(buffer, [&](ScreenVertex* quad) {
    WriteRotatedScreenQuad(quad, RectOf(viewport), angle, centreX, centreY, width, height, colour, uLeft,
                           vTop, uRight, vBottom);
  });
}
