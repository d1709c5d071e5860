/*
 * Does the engine's geometry in single precision on plain records, with no device involved. The
 * small vector functions and MatrixMultiply carry the larger ones, which build view and
 * orientation matrices, evaluate curves, bound boxes and test rays. FrustumPlanesFromMatrices and
 * BoxInFrustum form a pair: the first makes planes whose positive side is the visible one, and the
 * second relies on that sign. Both quad writers work out four corners in pixels and finish in
 * PlaceQuad, so they share one vertex order.
 */
#include "geometry.h"

#include <cmath>

namespace {

// Below this a vector counts as no direction at all.
constexpr float kTinyLength = 1e-6f;
// Compared with a determinant that is not normalised. It grows with the direction and both edges,
// so the limit depends on scale: legs of 0.005 at a right angle, met head-on by a unit direction,
// give 0.000025 and count as no hit.
constexpr float kParallelDeterminant = 0.0001f;

// With row vectors, the dot product of a point and one column gives one output coordinate. The
// fourth row is left out, so the caller adds the translation.
D3DXVECTOR3 Column(const D3DXMATRIX& m, int column) {
  return D3DXVECTOR3(m.m[0][column], m.m[1][column], m.m[2][column]);
}

// The column as (a, b, c, d), added to or taken from the fourth column.
Plane FourthColumnWith(const D3DXMATRIX& m, int column, float sign) {
  return Plane{m.m[0][3] + sign * m.m[0][column], m.m[1][3] + sign * m.m[1][column],
               m.m[2][3] + sign * m.m[2][column], m.m[3][3] + sign * m.m[3][column]};
}

// Only the sign matters, so the plane need not be normalised. Zero counts as inside.
bool Inside(const Plane& plane, const D3DXVECTOR3& p) {
  return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d >= 0.0f;
}

// v - (v . z) z: the part of v across the unit vector z.
D3DXVECTOR3 Across(const D3DXVECTOR3& v, const D3DXVECTOR3& z) {
  return v - DotProduct(v, z) * z;
}

// Vertices go left-bottom, left-top, right-bottom, right-top; z and rhw are the creator's.
void PlaceQuad(ScreenVertex quad[4], const float xs[4], const float ys[4], uint32_t colour, float uLeft,
               float vTop, float uRight, float vBottom) {
  // These follow the same corner order as xs and ys from both callers: vertex 0 pairs uLeft with
  // vBottom, vertex 3 pairs uRight with vTop.
  const float us[4] = {uLeft, uLeft, uRight, uRight};
  const float vs[4] = {vBottom, vTop, vBottom, vTop};
  for (int i = 0; i < 4; ++i) {
    quad[i].x = xs[i];
    quad[i].y = ys[i];
    quad[i].diffuse = colour;
    quad[i].u = us[i];
    quad[i].v = vs[i];
  }
}

}  // namespace

void MakeVector(D3DXVECTOR3* out, float x, float y, float z) {
  *out = D3DXVECTOR3(x, y, z);
}

void VectorAdd(D3DXVECTOR3* out, D3DXVECTOR3 a, D3DXVECTOR3 b) {
  *out = D3DXVECTOR3(a.x + b.x, a.y + b.y, a.z + b.z);
}

void VectorScale(D3DXVECTOR3* out, float s, D3DXVECTOR3 v) {
  *out = D3DXVECTOR3(s * v.x, s * v.y, s * v.z);
}

float VectorLengthSquared(const D3DXVECTOR3& v) {
  return v.x * v.x + v.y * v.y + v.z * v.z;
}

float VectorLength(const D3DXVECTOR3& v) {
  return std::sqrt(VectorLengthSquared(v));
}

float DotProduct(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The whole result is built before it is assigned, so out may be a or b. The x axis crossed with
// the y axis gives +z.
void CrossProduct(D3DXVECTOR3* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  *out = D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A NaN fails both comparisons and gives 0.
float Sign(float x) {
  if (x > 0.0f) return 1.0f;
  if (x < 0.0f) return -1.0f;
  return 0.0f;
}

void MatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX& a, const D3DXMATRIX& b) {
  // Collected apart from out, because writing into a or b during the loops would spoil elements
  // still to be read.
  D3DXMATRIX product;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      product.m[i][j] =
          a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  *out = product;
}

long BuildLookAtMatrix(D3DXMATRIX* out, const D3DXVECTOR3& eye, const D3DXVECTOR3& target,
                       const D3DXVECTOR3& up) {
  // Set first so that each failing return leaves a usable matrix in out.
  D3DXMatrixIdentity(out);
  D3DXVECTOR3 z = target - eye;
  const float zLength = VectorLength(z);
  if (zLength < kTinyLength) return kErrInvalidArg;
  z /= zLength;

  // Only the part of up that is square to the view direction is kept. Looking straight down with
  // up at +y leaves nothing, and +y fails again as the first fallback, so +z becomes the up
  // direction.
  D3DXVECTOR3 y = Across(up, z);
  if (VectorLength(y) < kTinyLength) {
    y = Across(D3DXVECTOR3(0.0f, 1.0f, 0.0f), z);
    if (VectorLength(y) < kTinyLength) {
      y = Across(D3DXVECTOR3(0.0f, 0.0f, 1.0f), z);
      if (VectorLength(y) < kTinyLength) return kErrInvalidArg;
    }
  }
  y /= VectorLength(y);

  D3DXVECTOR3 x;
  // y and z are unit vectors at right angles here, so x needs no scaling. The axes become the
  // columns, and the negative dot products in the fourth row move the eye to the origin.
  CrossProduct(&x, y, z);
  *out = D3DXMATRIX(x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f, -DotProduct(eye, x),
                    -DotProduct(eye, y), -DotProduct(eye, z), 1.0f);
  return kD3dOk;
}

void BuildOrientationMatrix(D3DXMATRIX* out, float a, float b, float sx, float sy) {
  D3DXMATRIX scale;
  D3DXMATRIX pitch;
  D3DXMATRIX heading;
  // The zero z scale flattens the model into its own xy plane before it is turned, so the result
  // has no inverse. With a = 90, b = 0, sx = 2 and sy = 3 the point (1, 1, 5) becomes (2, 3, 0).
  D3DXMatrixScaling(&scale, sx, sy, 0.0f);
  D3DXMatrixRotationX(&pitch, -b * kRadiansPerDegree);
  D3DXMatrixRotationY(&heading, (90.0f - a) * kRadiansPerDegree);
  MatrixMultiply(out, scale, pitch);
  MatrixMultiply(out, *out, heading);
}

// Swapping two rows changes the sign, and rows that lie in one plane give 0. The w components are
// ignored.
float Determinant3x3(D3DXVECTOR4 r0, D3DXVECTOR4 r1, D3DXVECTOR4 r2) {
  return r0.x * r1.y * r2.z + r0.y * r1.z * r2.x + r0.z * r1.x * r2.y - r0.z * r1.y * r2.x -
         r0.x * r1.z * r2.y - r0.y * r1.x * r2.z;
}

void BezierPoint(D3DXVECTOR3* out, float t, const D3DXVECTOR3 points[4]) {
  // The track lengths are sums of chords between these points in single precision; the terms are
  // added in pairs, in this order, wherever a curve is evaluated.
  const float s = 1.0f - t;
  D3DXVECTOR3 term0, term1, term2, term3, first, last;
  // The four weights add up to 1. At t = 0.25 they are 0.015625, 0.140625, 0.421875 and 0.421875,
  // so the point lies towards the points[3] end.
  VectorScale(&term0, t * t * t, points[0]);
  VectorScale(&term1, 3.0f * t * t * s, points[1]);
  VectorScale(&term2, 3.0f * t * s * s, points[2]);
  VectorScale(&term3, s * s * s, points[3]);
  VectorAdd(&first, term0, term1);
  VectorAdd(&last, term2, term3);
  VectorAdd(out, first, last);
}

void TransformBox(float out[6], const float box[6], D3DXMATRIX matrix) {
  float bounds[6] = {};
  for (int corner = 0; corner < kBoxCornerCount; ++corner) {
    // The bits of corner choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
    // binary 101 and takes box[1], box[2] and box[5].
    const D3DXVECTOR3 p(box[corner & 1], box[2 + ((corner >> 1) & 1)], box[4 + ((corner >> 2) & 1)]);
    const float moved[3] = {DotProduct(p, Column(matrix, 0)) + matrix.m[3][0],
                            DotProduct(p, Column(matrix, 1)) + matrix.m[3][1],
                            DotProduct(p, Column(matrix, 2)) + matrix.m[3][2]};
    for (int axis = 0; axis < 3; ++axis) {
      float& high = bounds[2 * axis];
      float& low = bounds[2 * axis + 1];
      // The first corner seeds both bounds. Without that, the starting zeros would stay as the
      // maximum of a box lying wholly at negative coordinates.
      if (corner == 0 || moved[axis] > high) high = moved[axis];
      if (corner == 0 || moved[axis] < low) low = moved[axis];
    }
  }
  // Copied only at the end, so out may be the same array as box.
  for (int i = 0; i < 6; ++i) out[i] = bounds[i];
}

void FrustumPlanesFromMatrices(const D3DXMATRIX& view, const D3DXMATRIX& projection,
                               Plane planes[kFrustumPlaneCount]) {
  D3DXMATRIX m;
  MatrixMultiply(&m, view, projection);
  // A point is within the right side when its clip x is at most w, that is when w - x >= 0, hence
  // the fourth column minus the first. With identity matrices this plane is (-1, 0, 0, 1), and the
  // point (2, 0, 0) gives -1, outside. The planes are not normalised, so their values are not
  // distances.
  planes[0] = FourthColumnWith(m, 0, -1.0f);
  planes[1] = FourthColumnWith(m, 0, 1.0f);
  planes[2] = FourthColumnWith(m, 1, 1.0f);
  planes[3] = FourthColumnWith(m, 1, -1.0f);
  planes[4] = FourthColumnWith(m, 2, -1.0f);
  planes[5] = FourthColumnWith(m, 2, 1.0f);
}

// One corner inside is enough to pass a plane, and different corners may pass different planes. A
// box beyond an edge where two planes meet can therefore still return true, which means that it
// may be visible.
bool BoxInFrustum(const D3DXVECTOR3 corners[kBoxCornerCount], const Plane planes[kFrustumPlaneCount]) {
  for (int plane = 0; plane < kFrustumPlaneCount; ++plane) {
    bool anyInside = false;
    for (int corner = 0; corner < kBoxCornerCount && !anyInside; ++corner)
      anyInside = Inside(planes[plane], corners[corner]);
    if (!anyInside) return false;
  }
  return true;
}

bool IntersectRayTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, const D3DXVECTOR3& p,
                          const D3DXVECTOR3& q, const D3DXVECTOR3& r, float* t) {
  const D3DXVECTOR3 e1 = q - p;
  const D3DXVECTOR3 e2 = r - p;
  D3DXVECTOR3 h;
  CrossProduct(&h, direction, e2);
  float det = DotProduct(e1, h);
  D3DXVECTOR3 s;
  // Turning s and det round together lets both faces of the triangle use the same range checks.
  // For the triangle (0,0,0), (1,0,0), (0,1,0) and a ray from (0.25, 0.25, -2) along +z, det is -1
  // and becomes 1, u and v are 0.25, and *t is 2.
  if (det > 0.0f) {
    s = origin - p;
  } else {
    s = p - origin;
    det = -det;
  }
  if (det < kParallelDeterminant) return false;
  const float u = DotProduct(s, h);
  // u and v are still multiplied by det, so their upper limit is det and not 1. The division waits
  // until a hit is certain, and a miss leaves *t unwritten.
  if (u < 0.0f || u > det) return false;
  D3DXVECTOR3 k;
  CrossProduct(&k, s, e1);
  const float v = DotProduct(direction, k);
  if (v < 0.0f || u + v > det) return false;
  *t = DotProduct(e2, k) * (1.0f / det);
  return true;
}

void WriteScreenQuad(ScreenVertex quad[4], const ViewportRect& viewport, float left, float top, float width,
                     float height, uint32_t colour, float uLeft, float vTop, float uRight, float vBottom) {
  // Fractions become pixels from the viewport's origin: left 0.25 and width 0.5 in a viewport at x
  // = 10, 800 wide, give 210 and 610. Screen y grows downwards, so the top edge has the smaller
  // value.
  const float xLeft = viewport.x + viewport.width * left;
  const float xRight = viewport.x + viewport.width * (left + width);
  const float yTop = viewport.y + viewport.height * top;
  const float yBottom = viewport.y + viewport.height * (top + height);
  const float xs[4] = {xLeft, xLeft, xRight, xRight};
  const float ys[4] = {yBottom, yTop, yBottom, yTop};
  PlaceQuad(quad, xs, ys, colour, uLeft, vTop, uRight, vBottom);
}

void WriteRotatedScreenQuad(ScreenVertex quad[4], const ViewportRect& viewport, float angle, float centreX,
                            float centreY, float width, float height, uint32_t colour, float uLeft,
                            float vTop, float uRight, float vBottom) {
  const float radians = angle * kRadiansPerDegree;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  const float halfW = width * 0.5f;
  const float halfH = height * 0.5f;
  const float cornerXs[4] = {-halfW, -halfW, halfW, halfW};
  const float cornerYs[4] = {halfH, -halfH, halfH, -halfH};
  float xs[4];
  float ys[4];
  for (int i = 0; i < 4; ++i) {
    const float dx = cornerXs[i] * cosine - cornerYs[i] * sine;
    // The offsets are fractions of width across and of height down, so on a 4:3 screen a vertical
    // one needs 4/3 as much to cover the same pixels. This holds at angle 0 too: height 0.3
    // reaches 0.2 above and below the centre. A positive angle turns clockwise on screen.
    const float dy = (cornerXs[i] * sine + cornerYs[i] * cosine) * (800.0f / 600.0f);
    xs[i] = viewport.x + viewport.width * (centreX + dx);
    ys[i] = viewport.y + viewport.height * (centreY + dy);
  }
  PlaceQuad(quad, xs, ys, colour, uLeft, vTop, uRight, vBottom);
}
