// ExtractFrustumPlanes, FillScreenQuad, FillRotatedScreenQuad: the geometry helpers that read the
// device's transforms or write a vertex buffer of four ScreenVertex.
#pragma once

#include <cstdint>

#include "geometry.h"

struct IDirect3DDevice8;
struct IDirect3DVertexBuffer8;
typedef struct _D3DVIEWPORT8 D3DVIEWPORT8;

// From the device's current view and projection transforms.
void ExtractFrustumPlanes(IDirect3DDevice8* device, Plane planes[kFrustumPlaneCount]);
// Lock the whole buffer, write the quad of WriteScreenQuad, unlock: 0, or E_FAIL when the lock fails.
long FillScreenQuad(D3DVIEWPORT8 viewport, IDirect3DVertexBuffer8* buffer, float left, float top, float width,
                    float height, uint32_t colour, float uLeft, float vTop, float uRight, float vBottom);
long FillRotatedScreenQuad(D3DVIEWPORT8 viewport, IDirect3DVertexBuffer8* buffer, float angle, float centreX,
                           float centreY, float width, float height, uint32_t colour, float uLeft, float vTop,
                           float uRight, float vBottom);
