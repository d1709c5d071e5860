/*
 * Checks the D3DX matrix, vector and quaternion functions against values worked out by hand or by
 * a second route. AxisAngle builds quaternions from sine and cosine, and ExpectSameRotation
 * compares two of them through D3DXMatrixRotationQuaternion, so the slerp and conversion tests
 * lean on that function. The quarter-turn test ties it to the plain axis rotations; when that test
 * fails, look there before the quaternion tests. Vectors are rows that multiply a matrix from the
 * left, with the translation in the fourth row.
 */
#include "d3dx8math.h"

// Pure code includes the math header in every tree; in the Windows trees it must not bring the
// platform's headers with it.
#if defined(_WINDOWS_) || defined(__WINE_D3D8TYPES_H)
#error "d3dx8math.h brings in <windows.h> or <d3d8types.h>"
#endif

#include <gtest/gtest.h>

#include <cmath>

#include "math_expect.h"

namespace {

const float kPi = 3.14159265358979f;

// Compares matrices, not components, because q and -q are the same rotation and a correct result
// may come back with either sign.
void ExpectSameRotation(const D3DXQUATERNION& a, const D3DXQUATERNION& b) {
  D3DXMATRIX ma, mb;
  ExpectMatrix(*D3DXMatrixRotationQuaternion(&ma, &a), *D3DXMatrixRotationQuaternion(&mb, &b));
}

// The axis must have unit length, as nothing here normalizes it. A quarter turn about z gives (0,
// 0, 0.7071, 0.7071), from the sine and cosine of 45 degrees.
D3DXQUATERNION AxisAngle(float x, float y, float z, float angle) {
  float s = std::sin(angle / 2);
  return D3DXQUATERNION(x * s, y * s, z * s, std::cos(angle / 2));
}

// Left-handed quarter turns, one row per axis: where +x, +y and +z go.
struct QuarterTurn {
  D3DXMATRIX* (*rotate)(D3DXMATRIX*, float);
  float ax, ay, az;
  D3DXVECTOR3 x_to, y_to, z_to;
};

TEST(D3dx8Math, QuarterTurnsAboutEachAxisAreLeftHanded) {
  const QuarterTurn turns[] = {
      {D3DXMatrixRotationX, 1, 0, 0, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {D3DXMatrixRotationY, 0, 1, 0, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {D3DXMatrixRotationZ, 0, 0, 1, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  for (const QuarterTurn& t : turns) {
    D3DXMATRIX m;
    t.rotate(&m, kPi / 2);
    const D3DXVECTOR3 in[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const D3DXVECTOR3 want[3] = {t.x_to, t.y_to, t.z_to};
    for (int i = 0; i < 3; ++i) {
      D3DXVECTOR3 out;
      D3DXVec3TransformCoord(&out, &in[i], &m);
      ExpectVector(out, want[i].x, want[i].y, want[i].z);
    }
    // The same turn as a quaternion gives the same matrix.
    D3DXQUATERNION q = AxisAngle(t.ax, t.ay, t.az, kPi / 2);
    D3DXMATRIX mq;
    ExpectMatrix(*D3DXMatrixRotationQuaternion(&mq, &q), m);
  }
}

TEST(D3dx8Math, RotationRowsMatchTheDocumentedLayout) {
  // At 0.3 radians sine and cosine differ in size and neither is zero, so a swapped element or a
  // wrong sign shows up.
  float a = 0.3f, c = std::cos(a), s = std::sin(a);
  D3DXMATRIX m;
  ExpectMatrix(*D3DXMatrixRotationX(&m, a), D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1));
  ExpectMatrix(*D3DXMatrixRotationY(&m, a), D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1));
  ExpectMatrix(*D3DXMatrixRotationZ(&m, a), D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

TEST(D3dx8Math, TransformCoordDividesByW) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  // The point enters with w = 1, so x becomes 1 + 4 = 5 and w becomes 2. TransformCoord returns
  // 5/2, 2/2, 3/2; Transform leaves 5, 2, 3, 2 undivided.
  m._44 = 2.0f;
  m._41 = 4.0f;
  D3DXVECTOR3 p(1, 2, 3), out;
  D3DXVec3TransformCoord(&out, &p, &m);
  ExpectVector(out, 2.5f, 1.0f, 1.5f);
  D3DXVECTOR4 h;
  D3DXVec3Transform(&h, &p, &m);
  EXPECT_FLOAT_EQ(h.x, 5.0f);
  EXPECT_FLOAT_EQ(h.y, 2.0f);
  EXPECT_FLOAT_EQ(h.z, 3.0f);
  EXPECT_FLOAT_EQ(h.w, 2.0f);
}

TEST(D3dx8Math, TransformNormalIgnoresTranslation) {
  D3DXMATRIX r, t, m;
  D3DXMatrixRotationZ(&r, kPi / 2);
  D3DXMatrixTranslation(&t, 10, 20, 30);
  // Rotation first, then translation: (1, 0, 0) turns to (0, 1, 0), and only the coordinate
  // transform then adds (10, 20, 30).
  D3DXMatrixMultiply(&m, &r, &t);
  D3DXVECTOR3 n(1, 0, 0), out;
  D3DXVec3TransformNormal(&out, &n, &m);
  ExpectVector(out, 0, 1, 0);
  D3DXVec3TransformCoord(&out, &n, &m);
  ExpectVector(out, 10, 21, 30);
}

TEST(D3dx8Math, MultiplyAppliesLeftMatrixFirstAndMayAliasItsInputs) {
  D3DXMATRIX s, t, m;
  D3DXMatrixScaling(&s, 2, 3, 4);
  D3DXMatrixTranslation(&t, 1, 1, 1);
  // Scaling first gives 1 * 2 + 1 = 3 in x; translating first would give (1 + 1) * 2 = 4.
  D3DXMatrixMultiply(&m, &s, &t);
  D3DXVECTOR3 p(1, 1, 1), out;
  ExpectVector(*D3DXVec3TransformCoord(&out, &p, &m), 3, 4, 5);
  D3DXMATRIX a = s;
  // The output is the left input here and the right input below, so the product must not overwrite
  // elements that it has yet to read.
  D3DXMatrixMultiply(&a, &a, &t);
  ExpectMatrix(a, m);
  D3DXMATRIX b = t;
  D3DXMatrixMultiply(&b, &s, &b);
  ExpectMatrix(b, m);
  ExpectMatrix(s * t, m);
}

TEST(D3dx8Math, InverseUndoesAnAffineTransformAndRefusesASingularOne) {
  D3DXMATRIX r, t, m, inv, product, identity;
  D3DXMatrixRotationY(&r, 0.7f);
  D3DXMatrixTranslation(&t, 3, -2, 5);
  D3DXMatrixMultiply(&m, &r, &t);
  // Stretching one element makes the upper part no longer a pure rotation, so a mere transpose
  // would not invert it. The determinant becomes 2cos² + sin², about 1.585.
  m._11 *= 2;
  float det = 0;
  ASSERT_EQ(D3DXMatrixInverse(&inv, &det, &m), &inv);
  EXPECT_NEAR(det, 2 * std::cos(0.7f) * std::cos(0.7f) + std::sin(0.7f) * std::sin(0.7f), kMathTolerance);
  ExpectMatrix(*D3DXMatrixMultiply(&product, &m, &inv), *D3DXMatrixIdentity(&identity));

  D3DXMATRIX flat, kept;
  D3DXMatrixScaling(&flat, 1, 0, 1);
  D3DXMatrixIdentity(&kept);
  D3DXMATRIX out = kept;
  // A singular matrix returns null and leaves the output as it was, yet the determinant is still
  // written: det held about 1.585 before this call.
  EXPECT_EQ(D3DXMatrixInverse(&out, &det, &flat), nullptr);
  EXPECT_EQ(det, 0.0f);
  EXPECT_EQ(out, kept);
}

TEST(D3dx8Math, TransposeSwapsRowsAndColumns) {
  D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), t;
  D3DXMatrixTranspose(&t, &m);
  EXPECT_EQ(t, D3DXMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
  EXPECT_EQ(t(0, 3), 13.0f);
}

TEST(D3dx8Math, SlerpHitsBothEndsAndTheMidpoint) {
  D3DXQUATERNION a, b = AxisAngle(0, 1, 0, kPi / 2), out;
  D3DXQuaternionIdentity(&a);
  D3DXQuaternionSlerp(&out, &a, &b, 0.0f);
  ExpectSameRotation(out, a);
  D3DXQuaternionSlerp(&out, &a, &b, 1.0f);
  ExpectSameRotation(out, b);
  D3DXQuaternionSlerp(&out, &a, &b, 0.5f);
  ExpectSameRotation(out, AxisAngle(0, 1, 0, kPi / 4));
  EXPECT_NEAR(D3DXQuaternionDot(&out, &out), 1.0f, kMathTolerance);
}

TEST(D3dx8Math, SlerpTakesTheShorterArc) {
  // 10 and 350 degrees about z lie 20 degrees apart the short way, through 0; the long way would
  // pass through 180. The quaternion of 350 degrees is in the other hemisphere; its negation is not.
  D3DXQUATERNION a = AxisAngle(0, 0, 1, 10 * kPi / 180);
  // Its dot product with a is cos(175 - 5 degrees), about -0.98, so slerp has to flip one end to
  // go the short way; with b_negated it is +0.98.
  D3DXQUATERNION b = AxisAngle(0, 0, 1, 350 * kPi / 180);
  D3DXQUATERNION b_negated = b * -1.0f;
  for (const D3DXQUATERNION& end : {b, b_negated}) {
    D3DXQUATERNION out;
    D3DXQuaternionSlerp(&out, &a, &end, 0.5f);
    ExpectSameRotation(out, AxisAngle(0, 0, 1, 0));
  }
}

TEST(D3dx8Math, SlerpOfNearlyEqualQuaternionsStaysFinite) {
  // The half angles differ by only 5e-6, so their cosine rounds to 1 in a float and a division by
  // the sine of the angle between them could give 0/0.
  D3DXQUATERNION a = AxisAngle(1, 0, 0, 0.3f), b = AxisAngle(1, 0, 0, 0.30001f), out;
  D3DXQuaternionSlerp(&out, &a, &b, 0.5f);
  EXPECT_TRUE(std::isfinite(out.w));
  ExpectSameRotation(out, a);
}

TEST(D3dx8Math, QuaternionFromMatrixRoundTripsEveryBranch) {
  // Angles chosen so each of the four branches (trace, x, y, z largest) is taken.
  const D3DXQUATERNION cases[] = {AxisAngle(0, 1, 0, 0.5f), AxisAngle(1, 0, 0, 3.0f),
                                  AxisAngle(0, 1, 0, 3.0f), AxisAngle(0, 0, 1, 3.0f),
                                  AxisAngle(0.6f, 0.0f, 0.8f, 2.0f)};
  // At 3.0 radians the trace of the 3x3 part is 1 + 2cos(3), about -0.98, which leaves w too close
  // to zero to divide by; at 0.5 radians it is about 2.76.
  for (const D3DXQUATERNION& q : cases) {
    D3DXMATRIX m;
    D3DXQUATERNION back;
    D3DXMatrixRotationQuaternion(&m, &q);
    D3DXQuaternionRotationMatrix(&back, &m);
    ExpectSameRotation(back, q);
  }
}

TEST(D3dx8Math, VectorHelpers) {
  D3DXVECTOR3 a(1, 0, 0), b(0, 1, 0), c;
  ExpectVector(*D3DXVec3Cross(&c, &a, &b), 0, 0, 1);
  EXPECT_EQ(D3DXVec3Dot(&a, &b), 0.0f);
  D3DXVECTOR3 v(3, 4, 0);
  EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5.0f);
  EXPECT_FLOAT_EQ(D3DXVec3LengthSq(&v), 25.0f);
  ExpectVector(*D3DXVec3Normalize(&c, &v), 0.6f, 0.8f, 0);
  // A zero vector normalizes to zero instead of dividing by its length.
  D3DXVECTOR3 zero(0, 0, 0);
  ExpectVector(*D3DXVec3Normalize(&c, &zero), 0, 0, 0);
  ExpectVector(2.0f * (v - a) + b / 2.0f, 4, 8.5f, 0);
  D3DXQUATERNION q(0, 0, 0, 2), n;
  D3DXQuaternionNormalize(&n, &q);
  EXPECT_EQ(n, D3DXQUATERNION(0, 0, 0, 1));
}

}  // namespace
