// The grass shader's text against our assembler, and its computation on the CPU: the constants of a
// draw, where a buffer vertex lands and how the waves move it.
#include "grass_shader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "d3d_codes.h"
#include "shader_asm.h"

namespace {

const D3DXMATRIX kIdentity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

std::string ShaderText() {
  std::ifstream file(GRASS_SHADER_PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(GrassShader, TextAssemblesAsAVersion11Shader) {
  const std::string text = ShaderText();
  ASSERT_FALSE(text.empty());
  std::vector<uint32_t> tokens;
  std::string errors;
  ASSERT_TRUE(d3dx::AssembleVertexShader(text.data(), text.size(), &tokens, &errors)) << errors;
  EXPECT_EQ(d3dx::kVertexShaderVersion11, tokens.front());
  EXPECT_EQ(d3dx::kShaderEndToken, tokens.back());
}

TEST(GrassShader, DeclarationReadsPositionAndTextureCoordinates) {
  const uint32_t* d = GrassShaderDeclaration();
  EXPECT_EQ(VsdStream(0), d[0]);
  EXPECT_EQ(VsdRegister(0, kVsdtFloat3), d[1]);
  EXPECT_EQ(VsdRegister(7, kVsdtFloat2), d[2]);
  EXPECT_EQ(kVsdEnd, d[3]);
}

TEST(GrassShader, ConstantsOfADraw) {
  D3DXMATRIX view, projection;
  D3DXMatrixTranslation(&view, 1, 2, 3);
  D3DXMatrixScaling(&projection, 2, 3, 1);
  const GrassShaderConstants k = GrassShaderConstantsFor(4.5f, view, projection);
  EXPECT_EQ(D3DXVECTOR4(0, 0.5f, 1, 2), k.c[0]);
  EXPECT_EQ(D3DXVECTOR4(4.5f, 0, 0, 0), k.c[1]);
  // Rows of c4 ... c7 are the columns of 0.25 scaling x view x projection.
  EXPECT_EQ(D3DXVECTOR4(0.5f, 0, 0, 2), k.c[4]);
  EXPECT_EQ(D3DXVECTOR4(0, 0.75f, 0, 6), k.c[5]);
  EXPECT_EQ(D3DXVECTOR4(0, 0, 0.25f, 3), k.c[6]);
  EXPECT_EQ(D3DXVECTOR4(0, 0, 0, 1), k.c[7]);
  EXPECT_FLOAT_EQ(-0.16161616f, k.c[8].x);
  EXPECT_FLOAT_EQ(0.0000027557f, k.c[8].w);
  EXPECT_FLOAT_EQ(1.07f, k.c[10].x);
  EXPECT_EQ(D3DXVECTOR4(1.4f, 1.4f, 0, 0.25f), k.c[11]);
  EXPECT_EQ(D3DXVECTOR4(-0.2f, -0.133f, -0.233f, -0.1f), k.c[12]);
  EXPECT_EQ(D3DXVECTOR4(0.1f, 0.2f, 0.3f, 0.3f), k.c[13]);
  EXPECT_EQ(D3DXVECTOR4(-0.006f, -0.012f, 0.024f, 0.048f), k.c[14]);
  EXPECT_EQ(D3DXVECTOR4(-0.003f, -0.006f, -0.012f, -0.048f), k.c[15]);
  EXPECT_EQ(D3DXVECTOR4(0.225f, 0.45f, 0.525f, 1.05f), k.c[16]);
  EXPECT_FLOAT_EQ(6.2831853f, k.c[17].w);
  EXPECT_EQ(D3DXVECTOR4(0, 0, 0, 0), k.c[18]);
  EXPECT_EQ(D3DXVECTOR4(0.6f, 0.7f, 0.2f, 0), k.c[19]);
}

// A clump at world (10, 2, -5) lies in the buffer at (40, 8, -20): its foot comes back at the world
// position, whatever the wind.
TEST(GrassShader, BufferPositionsScaleBackToTheWorld) {
  for (float time : {0.0f, 3.7f, 1234.5f}) {
    const GrassShaderConstants k = GrassShaderConstantsFor(time, kIdentity, kIdentity);
    const GrassVertexShading foot = ShadeGrassVertex(k, D3DXVECTOR3(40, 8, -20), 1.0f);
    EXPECT_EQ(0, foot.weight);
    EXPECT_EQ(D3DXVECTOR4(10, 2, -5, 1), foot.position) << time;
  }
}

// The computation step by step, against the same steps in double precision.
TEST(GrassShader, PhaseSeriesAndSwayFollowTheWaves) {
  const GrassShaderConstants k = GrassShaderConstantsFor(2.25f, kIdentity, kIdentity);
  const D3DXVECTOR3 p(-37, 52, 11);
  const GrassVertexShading top = ShadeGrassVertex(k, p, 0.01f);
  const double fx[4] = {-0.006, -0.012, 0.024, 0.048}, fy[4] = {-0.003, -0.006, -0.012, -0.048};
  const double speed[4] = {0.225, 0.45, 0.525, 1.05};
  const double weights[3][4] = {{1.4, 1.4, 0, 0.25}, {-0.2, -0.133, -0.233, -0.1}, {0.1, 0.2, 0.3, 0.3}};
  double displacement[3] = {};
  for (int i = 0; i < 4; ++i) {
    const double raw = p.x * fx[i] + p.y * fy[i] + 2.25 * speed[i];
    const double phase = raw - std::floor(raw);
    const double a = (phase * 1.07 - 0.5) * 2 * 3.14159265358979;
    const double wave = a - 0.16161616 * std::pow(a, 3) + 0.0083333 * std::pow(a, 5) -
                        0.00019841 * std::pow(a, 7) + 0.0000027557 * std::pow(a, 9);
    EXPECT_NEAR(phase, top.phase[i], 1e-5) << i;
    EXPECT_NEAR(a, top.angle[i], 1e-4) << i;
    EXPECT_NEAR(wave, top.wave[i], 1e-4) << i;
    for (int axis = 0; axis < 3; ++axis) displacement[axis] += wave * weights[axis][i];
  }
  EXPECT_NEAR(0.99 * 0.99, top.weight, 1e-6);
  EXPECT_NEAR(p.x + displacement[0] * 0.9801, top.position.x * 4, 1e-3);
  EXPECT_NEAR(p.y + displacement[1] * 0.9801, top.position.y * 4, 1e-3);
  EXPECT_NEAR(p.z + displacement[2] * 0.9801, top.position.z * 4, 1e-3);
  // With no brightness weights every vertex is a 0.7 grey at alpha 0.7.
  EXPECT_EQ(D3DXVECTOR4(0.7f, 0.7f, 0.7f, 0.7f), top.colour);
}

// The top edge sways by at most the sum of the weights of each axis, and the wind does move it.
TEST(GrassShader, TopSwaysWithinTheWaveWeights) {
  const D3DXVECTOR3 p(120, 36, -64);
  float widest = 0;
  for (int step = 0; step < 400; ++step) {
    const GrassShaderConstants k = GrassShaderConstantsFor(step * 0.1f, kIdentity, kIdentity);
    const GrassVertexShading top = ShadeGrassVertex(k, p, 0.01f);
    const float dx = top.position.x * 4 - p.x;
    EXPECT_LE(std::fabs(dx), (1.4f + 1.4f + 0.25f) * 0.9801f * 1.2f) << step;
    EXPECT_LE(std::fabs(top.position.y * 4 - p.y), (0.2f + 0.133f + 0.233f + 0.1f) * 1.2f) << step;
    widest = std::max(widest, std::fabs(dx));
  }
  EXPECT_GT(widest, 1.5f);
}

}  // namespace
