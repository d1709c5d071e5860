// ExtractFrustumPlanes, FillScreenQuad, FillRotatedScreenQuad: the geometry helpers that read the
// device's transforms or write a vertex buffer of four ScreenVertex through a RenderDevice.
#pragma once

#include <cstdint>

#include "geometry.h"
#include "render_device.h"

// From the device's current view and projection transforms.
void ExtractFrustumPlanes(RenderDevice& device, Plane planes[kFrustumPlaneCount]);
// Lock the whole buffer, write the quad of WriteScreenQuad, unlock: 0, or kErrFail when the lock
// fails.
int32_t FillScreenQuad(RenderDevice& device, const ViewportRecord& viewport, IDirect3DVertexBuffer8* buffer,
                       float left, float top, float width, float height, uint32_t colour, float uLeft,
                       float vTop, float uRight, float vBottom);
int32_t FillRotatedScreenQuad(RenderDevice& device, const ViewportRecord& viewport,
                              IDirect3DVertexBuffer8* buffer, float angle, float centreX, float centreY,
                              float width, float height, uint32_t colour, float uLeft, float vTop,
                              float uRight, float vBottom);
