// ViewportRect (and Plane, from plane.h); vector helpers (MakeVector, VectorAdd, VectorScale, VectorLength(Squared),
// DotProduct, CrossProduct, Sign), MatrixMultiply, BuildLookAtMatrix, BuildOrientationMatrix,
// Determinant3x3, BezierPoint, TransformBox, FrustumPlanesFromMatrices, BoxInFrustum,
// IntersectRayTriangle, WriteScreenQuad, WriteRotatedScreenQuad.
//
// Free functions without state over the D3DX8 vector and matrix records: row vectors multiplied on
// the left, translation in the fourth row, left-handed rotations. The Direct3D device and vertex
// buffer forms of the frustum and quad helpers are in geometry_d3d8.h.
#pragma once

#include <cstdint>

#include "d3d_codes.h"
#include "d3dx8math.h"
#include "plane.h"
#include "vertex_records.h"

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kBoxCornerCount = 8;

// The numbers of a viewport that screen quads are placed in, in pixels.
struct ViewportRect {
  float x, y, width, height;
};

void MakeVector(D3DXVECTOR3* out, float x, float y, float z);
void VectorAdd(D3DXVECTOR3* out, D3DXVECTOR3 a, D3DXVECTOR3 b);
void VectorScale(D3DXVECTOR3* out, float s, D3DXVECTOR3 v);
float VectorLengthSquared(const D3DXVECTOR3& v);
float VectorLength(const D3DXVECTOR3& v);
float DotProduct(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
void CrossProduct(D3DXVECTOR3* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b);
// 1 above zero, -1 below, 0 for zero.
float Sign(float x);

// out = a x b; out may be a or b.
void MatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX& a, const D3DXMATRIX& b);
// A left-handed view matrix. When up runs along the view it falls back to +y, then to +z.
// kErrInvalidArg, with out the identity, when eye and target meet or no up can be found.
long BuildLookAtMatrix(D3DXMATRIX* out, const D3DXVECTOR3& eye, const D3DXVECTOR3& target,
                       const D3DXVECTOR3& up);
// out = Scale(sx, sy, 0) x RotationX(-b) x RotationY(90 - a), angles in degrees.
void BuildOrientationMatrix(D3DXMATRIX* out, float a, float b, float sx, float sy);
// r0 . (r1 x r2), from the first three components of each row.
float Determinant3x3(D3DXVECTOR4 r0, D3DXVECTOR4 r1, D3DXVECTOR4 r2);

// t = 1 gives points[0] and t = 0 gives points[3].
void BezierPoint(D3DXVECTOR3* out, float t, const D3DXVECTOR3 points[4]);
// box and out: x1, x2, y1, y2, z1, z2 in; max x, min x, max y, min y, max z, min z out over the
// eight corners transformed by the upper three columns and the fourth row of matrix.
void TransformBox(float out[6], const float box[6], D3DXMATRIX matrix);

// Planes right, left, bottom, top, far, near of view x projection. The near plane is clip space's
// z = -w, nearer the eye than the projection's own, so culling against it is conservative.
void FrustumPlanesFromMatrices(const D3DXMATRIX& view, const D3DXMATRIX& projection,
                               Plane planes[kFrustumPlaneCount]);
// False only when all eight corners lie outside one plane; a corner on a plane is inside.
bool BoxInFrustum(const D3DXVECTOR3 corners[kBoxCornerCount], const Plane planes[kFrustumPlaneCount]);
// Two-sided. On a hit *t is the distance along direction, negative for a triangle behind origin.
bool IntersectRayTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, const D3DXVECTOR3& p,
                          const D3DXVECTOR3& q, const D3DXVECTOR3& r, float* t);

// Writes x, y, colour and texture coordinates of four vertices in the order left-bottom, left-top,
// right-bottom, right-top; the rectangle is in fractions of the viewport. z and rhw stay as the
// buffer's creator wrote them.
void WriteScreenQuad(ScreenVertex quad[4], const ViewportRect& viewport, float left, float top, float width,
                     float height, uint32_t colour, float uLeft, float vTop, float uRight, float vBottom);
// The same quad of width x height turned by angle degrees about (centreX, centreY); vertical offsets
// are stretched by 800 / 600 so that the turned quad keeps its shape on a 4:3 screen.
void WriteRotatedScreenQuad(ScreenVertex quad[4], const ViewportRect& viewport, float angle, float centreX,
                            float centreY, float width, float height, uint32_t colour, float uLeft,
                            float vTop, float uRight, float vBottom);
