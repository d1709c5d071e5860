// ExpectVector, ExpectMatrix: near-equality checks of D3DX vectors and matrices for the tests of
// the math and of the modules built on it.
#pragma once

#include <gtest/gtest.h>

#include "d3dx8math.h"

// Float results of a few chained operations land within this of the exact value.
constexpr float kMathTolerance = 1e-5f;

inline void ExpectVector(const D3DXVECTOR3& actual, float x, float y, float z) {
  EXPECT_NEAR(actual.x, x, kMathTolerance);
  EXPECT_NEAR(actual.y, y, kMathTolerance);
  EXPECT_NEAR(actual.z, z, kMathTolerance);
}

inline void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(actual.m[i][j], expected.m[i][j], kMathTolerance) << "row " << i << " column " << j;
}
