/*
 * Connects the plain geometry functions to the RenderDevice interface. Transforms are read through
 * the device, and the quads are written by a lambda that WriteLockedQuad runs between Lock and
 * Unlock.
 */
#include "geometry_device.h"

namespace {

// Whole pixel numbers become floats here because the quad corners are computed as fractions of
// them.
ViewportRect RectOf(const ViewportRecord& viewport) {
  return ViewportRect{static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                      static_cast<float>(viewport.width), static_cast<float>(viewport.height)};
}

// Locks the whole buffer, lets write fill its four vertices, unlocks.
template <typename Write>
int32_t WriteLockedQuad(RenderDevice& device, IDirect3DVertexBuffer8* buffer, Write write) {
  // A null buffer never reaches the device: it takes the same path as a failed lock and gives
  // kErrFail, with nothing written and no Unlock.
  void* bytes = buffer ? device.Lock(buffer) : nullptr;
  if (!bytes) return kErrFail;
  write(static_cast<ScreenVertex*>(bytes));
  device.Unlock(buffer);
  return kD3dOk;
}

}  // namespace

void ExtractFrustumPlanes(RenderDevice& device, Plane planes[kFrustumPlaneCount]) {
  // Reads the transforms set at the moment of the call, so the planes must be extracted again
  // after the view or projection changes.
  FrustumPlanesFromMatrices(device.GetTransform(TransformType::View),
                            device.GetTransform(TransformType::Projection), planes);
}

int32_t FillScreenQuad(RenderDevice& device, const ViewportRecord& viewport, IDirect3DVertexBuffer8* buffer,
                       float left, float top, float width, float height, uint32_t colour, float uLeft,
                       float vTop, float uRight, float vBottom) {
  return WriteLockedQuad(device, buffer, [&](ScreenVertex* quad) {
    WriteScreenQuad(quad, RectOf(viewport), left, top, width, height, colour, uLeft, vTop, uRight, vBottom);
  });
}

int32_t FillRotatedScreenQuad(RenderDevice& device, const ViewportRecord& viewport,
                              IDirect3DVertexBuffer8* buffer, float angle, float centreX, float centreY,
                              float width, float height, uint32_t colour, float uLeft, float vTop,
                              float uRight, float vBottom) {
  // The lambda writes straight into the locked memory, so it must finish before Unlock.
  return WriteLockedQuad(device, buffer, [&](ScreenVertex* quad) {
    WriteRotatedScreenQuad(quad, RectOf(viewport), angle, centreX, centreY, width, height, colour, uLeft,
                           vTop, uRight, vBottom);
  });
}
