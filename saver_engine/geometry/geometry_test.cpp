/*
 * Checks the device-free geometry with values small enough to work out by hand: vector and matrix
 * helpers, look-at and orientation matrices, frustum planes, box and ray tests, and the two
 * screen-quad writers. The frustum and box cases share one simple projection, so a plane can be
 * read straight off its columns. Box and ray cases are tables fed to one parameterised test each.
 * The quad tests preset a quad, let the writer fill it and then compare every corner, including
 * the fields the writer must leave alone.
 */
#include "geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math_expect.h"

namespace {

void ExpectPlane(const Plane& actual, float a, float b, float c, float d) {
  EXPECT_FLOAT_EQ(actual.a, a);
  EXPECT_FLOAT_EQ(actual.b, b);
  EXPECT_FLOAT_EQ(actual.c, c);
  EXPECT_FLOAT_EQ(actual.d, d);
}

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

TEST(Sign, IsOneMinusOneOrZero) {
  EXPECT_EQ(Sign(2.5f), 1.0f);
  // There is no tolerance around zero: even 1e-30 counts as positive, while both zeros give 0.
  EXPECT_EQ(Sign(1e-30f), 1.0f);
  EXPECT_EQ(Sign(-0.1f), -1.0f);
  EXPECT_EQ(Sign(0.0f), 0.0f);
  EXPECT_EQ(Sign(-0.0f), 0.0f);
}

TEST(VectorHelpers, HandComputedValues) {
  D3DXVECTOR3 a;
  D3DXVECTOR3 out;
  MakeVector(&a, 1.0f, 2.0f, 3.0f);
  const D3DXVECTOR3 b(4.0f, 5.0f, 6.0f);
  VectorAdd(&out, a, b);
  ExpectVector(out, 5.0f, 7.0f, 9.0f);
  VectorScale(&out, -2.0f, a);
  ExpectVector(out, -2.0f, -4.0f, -6.0f);
  EXPECT_FLOAT_EQ(DotProduct(a, b), 32.0f);
  CrossProduct(&out, a, b);
  // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4).
  ExpectVector(out, -3.0f, 6.0f, -3.0f);
  CrossProduct(&out, D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0));
  ExpectVector(out, 0.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(VectorLengthSquared(D3DXVECTOR3(3, 4, 12)), 169.0f);
  EXPECT_FLOAT_EQ(VectorLength(D3DXVECTOR3(3, 4, 12)), 13.0f);
}

TEST(MatrixMultiply, GivesTheProductEvenInPlace) {
  const D3DXMATRIX a(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1);
  const D3DXMATRIX b(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 1, 1);
  // Row 0 is row 0 of b plus twice row 1, giving (2, 6, 0, 0); row 3 is three times row 0 plus row
  // 3, giving (6, 0, 1, 1).
  const D3DXMATRIX expected(2, 6, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 6, 0, 1, 1);
  D3DXMATRIX out;
  MatrixMultiply(&out, a, b);
  ExpectMatrix(out, expected);
  D3DXMATRIX intoA = a;
  // The output may be either operand, so the product has to be complete before an input element is
  // overwritten. Both sides are tried because an early write would spoil different terms in each.
  MatrixMultiply(&intoA, intoA, b);
  ExpectMatrix(intoA, expected);
  D3DXMATRIX intoB = b;
  MatrixMultiply(&intoB, a, intoB);
  ExpectMatrix(intoB, expected);
}

TEST(BuildLookAtMatrix, DefaultViewLooksDownZ) {
  D3DXMATRIX view;
  EXPECT_EQ(BuildLookAtMatrix(&view, D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0)),
            kD3dOk);
  ExpectMatrix(view, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1));
}

TEST(BuildLookAtMatrix, PutsEyeAtOriginAndTargetOnPositiveZ) {
  const D3DXVECTOR3 eye(1, 2, 3);
  const D3DXVECTOR3 target(4, 6, 3);
  D3DXMATRIX view;
  ASSERT_EQ(BuildLookAtMatrix(&view, eye, target, D3DXVECTOR3(0, 1, 0)), kD3dOk);
  D3DXVECTOR3 moved;
  D3DXVec3TransformCoord(&moved, &eye, &view);
  ExpectVector(moved, 0, 0, 0);
  D3DXVec3TransformCoord(&moved, &target, &view);
  // The target lies (3, 4, 0) from the eye, a distance of 5, and the view keeps distances.
  ExpectVector(moved, 0, 0, 5);
}

// An up vector parallel to the view gives no sideways axis, so +Y stands in for it. The result is
// then unrotated, with minus the eye position in the last row.
TEST(BuildLookAtMatrix, UpAlongTheViewFallsBackToPositiveY) {
  D3DXMATRIX view;
  ASSERT_EQ(BuildLookAtMatrix(&view, D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(1, 2, 5), D3DXVECTOR3(0, 0, 1)),
            kD3dOk);
  ExpectMatrix(view, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1));
}

// Here the given up and the first fallback +Y both lie along the view, so +Z has to serve. The
// view direction +Y ends up in the third column, and the sideways axis comes out as -X.
TEST(BuildLookAtMatrix, ViewAlongYFallsBackToPositiveZ) {
  D3DXMATRIX view;
  ASSERT_EQ(BuildLookAtMatrix(&view, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 5, 0), D3DXVECTOR3(0, 1, 0)),
            kD3dOk);
  ExpectMatrix(view, D3DXMATRIX(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1));
}

TEST(BuildLookAtMatrix, EyeOnTargetFailsAndLeavesTheIdentity) {
  // Filled with nines so that the identity found afterwards must have been written by the failing
  // call.
  D3DXMATRIX view(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
  EXPECT_EQ(BuildLookAtMatrix(&view, D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(0, 1, 0)),
            kErrInvalidArg);
  ExpectMatrix(view, Identity());
}

TEST(Determinant3x3, UsesTheFirstThreeComponents) {
  EXPECT_FLOAT_EQ(
      Determinant3x3(D3DXVECTOR4(1, 2, 3, 99), D3DXVECTOR4(4, 5, 6, 99), D3DXVECTOR4(7, 8, 10, 99)), -3.0f);
  EXPECT_FLOAT_EQ(Determinant3x3(D3DXVECTOR4(1, 0, 0, 0), D3DXVECTOR4(0, 1, 0, 0), D3DXVECTOR4(0, 0, 1, 0)),
                  1.0f);
  EXPECT_FLOAT_EQ(Determinant3x3(D3DXVECTOR4(0, 1, 0, 0), D3DXVECTOR4(1, 0, 0, 0), D3DXVECTOR4(0, 0, 1, 0)),
                  -1.0f);
}

TEST(BezierPoint, RunsFromTheFourthPointToTheFirst) {
  const D3DXVECTOR3 points[4] = {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 2, 0), D3DXVECTOR3(3, 2, 0),
                                 D3DXVECTOR3(4, 0, 8)};
  D3DXVECTOR3 out;
  BezierPoint(&out, 0.0f, points);
  ExpectVector(out, 4, 0, 8);
  BezierPoint(&out, 1.0f, points);
  ExpectVector(out, 0, 0, 0);
  BezierPoint(&out, 0.5f, points);
  ExpectVector(out, 2.0f, 1.5f, 1.0f);
}

TEST(TransformBox, GivesMaxAndMinPerAxisWithoutProjection) {
  // The fives in the fourth column would change the result if the function divided by w; they must
  // be ignored.
  D3DXMATRIX m(2, 0, 0, 5, 0, -1, 0, 5, 0, 0, 1, 5, 10, 20, 30, 5);
  const float box[6] = {-1, 1, -2, 2, -3, 3};
  float out[6];
  TransformBox(out, box, m);
  // The input holds min then max per axis, the output max then min. The y axis is mirrored, so its
  // max comes from the box's minimum: -(-2) + 20 = 22.
  const float expected[6] = {12, 8, 22, 18, 33, 27};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  float inPlace[6] = {-1, 1, -2, 2, -3, 3};
  // Output over input must work too, so each value has to be read before its slot is replaced.
  TransformBox(inPlace, inPlace, m);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(inPlace[i], expected[i]) << i;
}

// A first angle of 90 leaves the quad unturned, while 0 sends its x axis to -z. The second angle
// tips the y axis, and the last two arguments scale x and y. The third row is zero in each case,
// so depth in the model is flattened.
TEST(BuildOrientationMatrix, ScalesThenPitchesThenTurns) {
  D3DXMATRIX out;
  BuildOrientationMatrix(&out, 90, 0, 2, 3);
  ExpectMatrix(out, D3DXMATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
  BuildOrientationMatrix(&out, 0, 0, 1, 1);
  ExpectMatrix(out, D3DXMATRIX(0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
  BuildOrientationMatrix(&out, 90, 90, 1, 1);
  ExpectMatrix(out, D3DXMATRIX(1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1));
}

// A projection whose clip w is the view z: x, y within +-z are in view, z from 0.5 on.
const D3DXMATRIX kProjection(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0);

TEST(FrustumPlanesFromMatrices, TakesColumnsOfViewTimesProjection) {
  // With this view the product's z column is (0, 0, 1, 4) and its w column (0, 0, 1, 5). Each
  // plane is the w column plus or minus another one: near is the sum (0, 0, 2, 9), far the
  // difference (0, 0, 0, 1), which every point satisfies.
  const D3DXMATRIX view(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1);
  Plane planes[kFrustumPlaneCount];
  FrustumPlanesFromMatrices(view, kProjection, planes);
  ExpectPlane(planes[0], -1, 0, 1, 5);  // right
  ExpectPlane(planes[1], 1, 0, 1, 5);   // left
  ExpectPlane(planes[2], 0, 1, 1, 5);   // bottom
  ExpectPlane(planes[3], 0, -1, 1, 5);  // top
  ExpectPlane(planes[4], 0, 0, 0, 1);   // far
  ExpectPlane(planes[5], 0, 0, 2, 9);   // near
}

struct BoxCase {
  const char* name;
  float x1, x2, z1, z2;
  bool inside;
};

class BoxInFrustumTest : public ::testing::TestWithParam<BoxCase> {};

// A box is rejected when one single plane has all eight corners behind it; a box that merely
// crosses a plane stays in.
TEST_P(BoxInFrustumTest, IsOutsideOnlyWhenAllCornersMissOnePlane) {
  Plane planes[kFrustumPlaneCount];
  FrustumPlanesFromMatrices(Identity(), kProjection, planes);
  const BoxCase& c = GetParam();
  D3DXVECTOR3 corners[kBoxCornerCount];
  // The bits of i choose the corner: bit 0 the x side, bit 1 the y side, bit 2 the z side. The y
  // extent is -1 to 1 in every case.
  for (int i = 0; i < kBoxCornerCount; ++i)
    corners[i] = D3DXVECTOR3(i & 1 ? c.x2 : c.x1, i & 2 ? 1.0f : -1.0f, i & 4 ? c.z2 : c.z1);
  EXPECT_EQ(BoxInFrustum(corners, planes), c.inside);
}

// The right plane is z - x >= 0. TouchesWithOneCorner reaches it at x 10, z 10, where the value is
// exactly 0, and that counts as inside. BeforeNearPlane ends at z 0.4, where 2z - 1 is still -0.2.
INSTANTIATE_TEST_SUITE_P(Boxes, BoxInFrustumTest,
                         ::testing::Values(BoxCase{"InFront", -1, 1, 9, 11, true},
                                           BoxCase{"RightOfView", 20, 22, 9, 11, false},
                                           BoxCase{"LeftOfView", -22, -20, 9, 11, false},
                                           BoxCase{"StraddlesRightPlane", 9, 12, 9, 11, true},
                                           BoxCase{"TouchesWithOneCorner", 10, 12, 8, 10, true},
                                           BoxCase{"BeforeNearPlane", -0.1f, 0.1f, 0.1f, 0.4f, false}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                           // Names become part of the test name, so they must be unique and hold
                           // just letters, digits or underscores.
                           return std::string(info.param.name);
                         });

struct RayCase {
  const char* name;
  D3DXVECTOR3 origin;
  D3DXVECTOR3 direction;
  bool hit;
  float t;
};

class IntersectRayTriangleTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(IntersectRayTriangleTest, HitsFromEitherSide) {
  const RayCase& c = GetParam();
  // A marker value no case produces: a miss must leave t as the caller set it.
  float t = 12345.0f;
  EXPECT_EQ(IntersectRayTriangle(c.origin, c.direction, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0),
                                 D3DXVECTOR3(0, 1, 0), &t),
            c.hit);
  EXPECT_FLOAT_EQ(t, c.hit ? c.t : 12345.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Rays, IntersectRayTriangleTest,
    ::testing::Values(RayCase{"FrontFace", {0.25f, 0.25f, -2}, {0, 0, 1}, true, 2},
                      RayCase{"BackFace", {0.25f, 0.25f, 2}, {0, 0, -1}, true, 2},
                      RayCase{"BehindTheOrigin", {0.25f, 0.25f, 2}, {0, 0, 1}, true, -2},
                      RayCase{"LongDirection", {0.25f, 0.25f, -2}, {0, 0, 4}, true, 0.5f},
                      RayCase{"PastTheHypotenuse", {0.8f, 0.8f, -2}, {0, 0, 1}, false, 0},
                      RayCase{"BesideTheTriangle", {-0.1f, 0.5f, -2}, {0, 0, 1}, false, 0},
                      RayCase{"Parallel", {0.25f, 0.25f, 0}, {1, 0, 0}, false, 0},
                      RayCase{"NearlyParallel", {0.25f, 0.25f, 0}, {1, 0, 0.00005f}, false, 0},
                      RayCase{"ThroughAnEdge", {0.5f, 0, -1}, {0, 0, 1}, true, 1},
                      RayCase{"ThroughTheHypotenuse", {0.5f, 0.5f, -1}, {0, 0, 1}, true, 1},
                      RayCase{"ThroughAVertex", {0, 0, -1}, {0, 0, 1}, true, 1}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

// The -1 values must be overwritten by the writer under test; z 0.99 and rhw 0.5 must survive it.
void PresetQuad(ScreenVertex quad[4]) {
  for (int i = 0; i < 4; ++i) quad[i] = ScreenVertex(-1, -1, 0.99f, 0.5f, -1, -1, 0);
}

// Positions get a small tolerance because they go through scaling and rotation; texture
// coordinates and colour are copied, so they must match exactly.
void ExpectCorner(const ScreenVertex& v, float x, float y, float u, float vv, uint32_t colour) {
  EXPECT_NEAR(v.x, x, 1e-3f);
  EXPECT_NEAR(v.y, y, 1e-3f);
  EXPECT_EQ(v.u, u);
  EXPECT_EQ(v.v, vv);
  EXPECT_EQ(v.diffuse, colour);
  EXPECT_EQ(v.z, 0.99f);
  EXPECT_EQ(v.rhw, 0.5f);
}

TEST(WriteScreenQuad, WholeViewportStartsAtTheBottomLeft) {
  ScreenVertex quad[4];
  PresetQuad(quad);
  // Corners go left-bottom, left-top, right-bottom, right-top; v is 1 at the bottom because screen
  // y grows downwards.
  WriteScreenQuad(quad, ViewportRect{10, 20, 800, 600}, 0, 0, 1, 1, 0xFF102030u, 0, 0, 1, 1);
  ExpectCorner(quad[0], 10, 620, 0, 1, 0xFF102030u);
  ExpectCorner(quad[1], 10, 20, 0, 0, 0xFF102030u);
  ExpectCorner(quad[2], 810, 620, 1, 1, 0xFF102030u);
  ExpectCorner(quad[3], 810, 20, 1, 0, 0xFF102030u);
}

TEST(WriteScreenQuad, PlacesARectangleByFractions) {
  ScreenVertex quad[4];
  PresetQuad(quad);
  WriteScreenQuad(quad, ViewportRect{10, 20, 800, 600}, 0.25f, 0.5f, 0.5f, 0.25f, 7, 0.1f, 0.2f, 0.3f, 0.4f);
  // Left is 10 + 0.25 * 800 = 210 and top 20 + 0.5 * 600 = 320; the bottom adds 0.25 * 600 = 150.
  ExpectCorner(quad[0], 210, 470, 0.1f, 0.4f, 7);
  ExpectCorner(quad[1], 210, 320, 0.1f, 0.2f, 7);
  ExpectCorner(quad[2], 610, 470, 0.3f, 0.4f, 7);
  ExpectCorner(quad[3], 610, 320, 0.3f, 0.2f, 7);
}

TEST(WriteRotatedScreenQuad, StretchesVerticalOffsetsForAFourByThreeScreen) {
  ScreenVertex quad[4];
  PresetQuad(quad);
  WriteRotatedScreenQuad(quad, ViewportRect{0, 0, 800, 600}, 0, 0.5f, 0.5f, 0.5f, 0.3f, 5, 0, 0, 1, 1);
  // Half the height, 0.15, times 4/3 is 0.2 of 600 pixels, so y is 300 plus or minus 120.
  ExpectCorner(quad[0], 200, 420, 0, 1, 5);
  ExpectCorner(quad[1], 200, 180, 0, 0, 5);
  ExpectCorner(quad[2], 600, 420, 1, 1, 5);
  ExpectCorner(quad[3], 600, 180, 1, 0, 5);
}

TEST(WriteRotatedScreenQuad, TurnsCornersAboutTheCentre) {
  ScreenVertex quad[4];
  PresetQuad(quad);
  WriteRotatedScreenQuad(quad, ViewportRect{0, 0, 800, 600}, 90, 0.5f, 0.5f, 0.5f, 0.3f, 5, 0, 0, 1, 1);
  // Left-bottom corner (-0.25, 0.15) turns to (-0.15, -0.25), its vertical offset stretched to -1/3.
  ExpectCorner(quad[0], 280, 100, 0, 1, 5);
  // Left-top (-0.25, -0.15) turns to (0.15, -0.25): x = 400 + 0.15 * 800 = 520 and y = 300 - 0.25
  // * 4/3 * 600 = 100.
  ExpectCorner(quad[1], 520, 100, 0, 0, 5);
  ExpectCorner(quad[2], 280, 500, 1, 1, 5);
  ExpectCorner(quad[3], 520, 500, 1, 0, 5);
}

}  // namespace
