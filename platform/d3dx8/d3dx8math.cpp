/*
 * Does the arithmetic for moving, turning and projecting points, for inverting matrices and for
 * blending rotations. A few functions carry the rest: the matrix product operator goes through
 * D3DXMatrixMultiply, the point transforms through D3DXVec4Transform, and quaternion lengths
 * through D3DXQuaternionDot. Results are worked out in locals or temporaries before `out` is
 * written, so `out` may be the same object as an input of its type. No state is kept between
 * calls.
 */
#include "d3dx8math.h"

#include <cmath>

// Arguments come row by row: f23 is row 2, column 3, which is also m[1][2].
D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34, float f41, float f42, float f43,
                       float f44) {
  _11 = f11;
  _12 = f12;
  _13 = f13;
  _14 = f14;
  _21 = f21;
  _22 = f22;
  _23 = f23;
  _24 = f24;
  _31 = f31;
  _32 = f32;
  _33 = f33;
  _34 = f34;
  _41 = f41;
  _42 = f42;
  _43 = f43;
  _44 = f44;
}

// The product is this x b, so b's transform takes effect after the one already held.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& b) {
  D3DXMatrixMultiply(this, this, &b);
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] += b.m[i][j];
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] -= b.m[i][j];
  return *this;
}

// Scales all sixteen elements, _44 included, so this is not the same as applying
// D3DXMatrixScaling.
D3DXMATRIX& D3DXMATRIX::operator*=(float s) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] *= s;
  return *this;
}

// Compares exactly, with no tolerance. 0 equals -0, and a matrix holding a NaN is not equal even
// to itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& b) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != b.m[i][j]) return false;
  return true;
}

float D3DXVec3LengthSq(const D3DXVECTOR3* v) {
  return v->x * v->x + v->y * v->y + v->z * v->z;
}

float D3DXVec3Length(const D3DXVECTOR3* v) {
  return std::sqrt(D3DXVec3LengthSq(v));
}

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

// The order of a and b sets the sign: (1, 0, 0) x (0, 1, 0) is (0, 0, 1), and swapping them gives
// (0, 0, -1).
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  return out;
}

// (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A NaN length fails the test too and gives the
// zero vector.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  float len = D3DXVec3Length(v);
  *out = len > 0.0f ? *v / len : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  float in[4] = {v->x, v->y, v->z, v->w};
  float r[4];
  for (int j = 0; j < 4; ++j)
    r[j] = in[0] * m->m[0][j] + in[1] * m->m[1][j] + in[2] * m->m[2][j] + in[3] * m->m[3][j];
  *out = D3DXVECTOR4(r);
  return out;
}

// The w of 1 adds the fourth row once, which is what applies the translation.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 point(v->x, v->y, v->z, 1.0f);
  return D3DXVec4Transform(out, &point, m);
}

// The division finishes a perspective projection: (2, 4, 6, 2) becomes (1, 2, 3). A point that
// lands on w = 0 comes out as infinities or NaN.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 h;
  D3DXVec3Transform(&h, v, m);
  *out = D3DXVECTOR3(h.x / h.w, h.y / h.w, h.z / h.w);
  return out;
}

// The result is not normalised, so a scaling matrix changes the length of the direction.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  float x = v->x, y = v->y, z = v->z;
  *out = D3DXVECTOR3(x * m->_11 + y * m->_21 + z * m->_31, x * m->_12 + y * m->_22 + z * m->_32,
                     x * m->_13 + y * m->_23 + z * m->_33);
  return out;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// With row vectors, v x (a x b) equals (v x a) x b, so a acts first. The separate `r` keeps a and
// b whole while they are still being read.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                  a->m[i][3] * b->m[3][j];
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

// Cofactor expansion by 2 x 2 minors of the upper and lower row pairs.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  // s0 to s5 are the minors of rows 0 and 1, c0 to c5 those of rows 2 and 3. The same digit means
  // the same column pair: 0 is columns 0 and 1, then 0 and 2, 0 and 3, 1 and 2, 1 and 3, and 5 is
  // 2 and 3.
  const float(*a)[4] = m->m;
  float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  // Each product joins minors of complementary columns. For a diagonal of 2, 2, 2, 1, s0 is 4, c5
  // is 2 and the rest vanish, so det is 8.
  float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Stored before the test below, so the caller gets the value even when null is returned.
  if (determinant) *determinant = det;
  // Only an exact zero, an infinity or a NaN is refused; a nearly singular matrix is still
  // inverted.
  if (det == 0.0f || !std::isfinite(det)) return nullptr;
  float k = 1.0f / det;
  D3DXMATRIX r;
  // Each element is the cofactor of the transposed position divided by det. In the diagonal
  // example, r.m[0][0] is 2 * 2 / 8 = 0.5.
  r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
  r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
  r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
  r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
  r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
  r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
  r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
  r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
  r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
  r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
  r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
  r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
  r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
  r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
  r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
  r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
  *out = r;
  return out;
}

// Starts from the identity, so only the fourth row needs setting: with (10, 0, 0) the point (1, 2,
// 3) moves to (11, 2, 3).
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  D3DXMatrixIdentity(out);
  out->_41 = x;
  out->_42 = y;
  out->_43 = z;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return out;
}

// Each row is the image of one axis: at a quarter turn the second row is (0, 0, 1), so +y lands on
// +z.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return out;
}

// The minus sign sits in the first row, unlike in the X and Z rotations, because the turn runs
// from +z to +x.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// Does not normalise q; another length distorts the matrix. Each term is a product of two
// components, so q and -q give the same result. (0, 0, 1, 0) gives the diagonal -1, -1, 1, a half
// turn about z.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  float x = q->x, y = q->y, z = q->z, w = q->w;
  *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0, 2 * (x * y - z * w),
                    1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0, 2 * (x * z + y * w), 2 * (y * z - x * w),
                    1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
  return out;
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0, 0, 0, 1);
  return out;
}

// For unit quaternions this is the cosine of half the angle between the two rotations, up to sign.
float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  float len = std::sqrt(D3DXQuaternionDot(q, q));
  *out = len > 0.0f ? *q * (1.0f / len) : D3DXQUATERNION(0, 0, 0, 0);
  return out;
}

// Shepperd's method: start from the largest of w, x, y, z so the square root never sees a value
// near zero.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  // For a rotation the trace is 4w² - 1, so a positive one means that |w| is above one half.
  float trace = m->_11 + m->_22 + m->_33;
  D3DXQUATERNION q;
  if (trace > 0.0f) {
    // s is 4w. The identity has trace 3, so s is 4 and w is 1.
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, 0.25f * s);
  } else if (m->_11 >= m->_22 && m->_11 >= m->_33) {
    // s is 4x here; dividing the sums by it gives y and z, and the difference gives w. A half turn
    // about x has the diagonal 1, -1, -1, so s is 4 and x is 1.
    float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
    q = D3DXQUATERNION(0.25f * s, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
  } else if (m->_22 >= m->_33) {
    float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
    q = D3DXQUATERNION((m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
  } else {
    // Reached when _33 is the largest diagonal element; s is 4z.
    float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
    q = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, 0.25f * s, (m->_12 - m->_21) / s);
  }
  *out = q;
  return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t) {
  // Taken as a cosine, which holds only if a and b are unit quaternions.
  float cosine = D3DXQuaternionDot(a, b);
  float sign = 1.0f;
  // The flip is remembered in `sign` and applied to b's weight at the end.
  if (cosine < 0.0f) {
    cosine = -cosine;
    sign = -1.0f;
  }
  float ka = 1.0f - t, kb = t;
  // The limit also keeps acos below 1, which rounding could exceed, and keeps the sine away from
  // zero. Above it the plain weights 1 - t and t stay, and the result is not normalised again.
  if (cosine < 0.9999f) {
    float theta = std::acos(cosine);
    float inv = 1.0f / std::sin(theta);
    // With cosine 0 and t = 0.5, both weights are sin 45° / sin 90°, about 0.707, which keeps the
    // result at unit length.
    ka = std::sin(ka * theta) * inv;
    kb = std::sin(kb * theta) * inv;
  }
  *out = *a * ka + *b * (kb * sign);
  return out;
}
