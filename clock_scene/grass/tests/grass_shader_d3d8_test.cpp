// The grass shader from zentrel's media archive, assembled by our D3DX and run by a real device,
// against its computation on the CPU: a few buffer vertices are drawn as single points at two wind
// times, and each lands on the pixel that ShadeGrassVertex says.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "d3d_test_device.h"
#include "grass_field.h"
#include "grass_shader.h"
#include "render_device_d3d8.h"
#include "scene_media.h"
#include "shader_asm.h"

namespace {

// Orthographic: world x from -6 to 6 and y from -4 to 8 across 1024 pixels, 85 pixels a unit, so
// that the sway (up to three quarters of a unit) spans tens of pixels; every point at depth 0.5.
constexpr int kSize = 1024;
const D3DXMATRIX kView(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
const D3DXMATRIX kProjection(1 / 6.0f, 0, 0, 0, 0, 1 / 6.0f, 0, 0, 0, 0, 0, 0, 0, -2 / 6.0f, 0.5f, 1);

// Buffer vertices (four times the world's positions) of a clump at world (0, -3, 0): its foot,
// the tops of both quads, a point half way up and two more tops elsewhere.
const GrassVertex kVertices[] = {
    {-16, -12, 0, 1.0f, 1.0f}, {16, 24, 0, 0.01f, 0.01f}, {-16, 24, 0, 1.0f, 0.01f},
    {0, 24, 16, 1.0f, 0.01f},  {10, 5, -20, 0.5f, 0.5f},  {-20, 20, 8, 0.01f, 0.01f},
};
constexpr int kVertexCount = sizeof kVertices / sizeof kVertices[0];

struct Spot {
  float x = -1, y = -1;
  int lit = 0;
};

class GrassShaderOnDevice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(D3D_OK, test_.Open(L"Grass shader test", kSize, kSize, false));
    renderDevice_.Attach(test_.d3d(), test_.device());
    field_.CreateGrassShader(renderDevice_, LoadSceneMedia());
    ASSERT_NE(0u, field_.shader.get()) << "shaders\\grass.vsh missing from the scene's archive or not assembling";
    ASSERT_EQ(kD3dOk, renderDevice_.CreateVertexBuffer(sizeof kVertices, kUsageWriteOnly, kFvfGrassVertex,
                                                       kPoolManaged, &points_));
    void* bytes = renderDevice_.Lock(points_);
    ASSERT_NE(nullptr, bytes);
    memcpy(bytes, kVertices, sizeof kVertices);
    renderDevice_.Unlock(points_);
  }
  static void TearDownTestSuite() {
    if (points_) renderDevice_.Release(points_);
    field_.ReleaseGrass();
    test_.Close();
  }

  // Draws vertex i alone as a point at the wind time and finds the pixels it lit.
  static Spot DrawPoint(int i, float windTime) {
    IDirect3DDevice8* d = test_.device();
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetTexture(0, nullptr);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    const GrassShaderConstants k = GrassShaderConstantsFor(windTime, kView, kProjection);
    d->SetVertexShaderConstant(0, &k.c[0], kGrassConstantRegisters);
    d->SetVertexShader(field_.shader.get());
    d->SetStreamSource(0, points_, sizeof(GrassVertex));
    d->DrawPrimitive(D3DPT_POINTLIST, static_cast<UINT>(i), 1);
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
    const std::vector<d3dtest::Rgb> pixels = test_.Block(0, 0, kSize, kSize);
    Spot spot;
    float sx = 0, sy = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (pixels[static_cast<size_t>(y) * kSize + x].Sum() > 150) {
          sx += static_cast<float>(x);
          sy += static_cast<float>(y);
          ++spot.lit;
        }
    if (spot.lit) {
      spot.x = sx / static_cast<float>(spot.lit);
      spot.y = sy / static_cast<float>(spot.lit);
    }
    return spot;
  }

  // Where the CPU puts vertex i: the pixel whose centre is nearest the projected point.
  static Spot Expected(int i, float windTime) {
    const GrassShaderConstants k = GrassShaderConstantsFor(windTime, kView, kProjection);
    const GrassVertex& v = kVertices[i];
    const GrassVertexShading shaded = ShadeGrassVertex(k, D3DXVECTOR3(v.x, v.y, v.z), v.v);
    Spot spot;
    spot.x = (shaded.position.x / shaded.position.w + 1) * 0.5f * kSize - 0.5f;
    spot.y = (1 - shaded.position.y / shaded.position.w) * 0.5f * kSize - 0.5f;
    spot.lit = 1;
    return spot;
  }

  static d3dtest::TestDevice test_;
  static D3d8RenderDevice renderDevice_;
  static GrassField field_;
  static IDirect3DVertexBuffer8* points_;
};

d3dtest::TestDevice GrassShaderOnDevice::test_;
D3d8RenderDevice GrassShaderOnDevice::renderDevice_;
GrassField GrassShaderOnDevice::field_;
IDirect3DVertexBuffer8* GrassShaderOnDevice::points_ = nullptr;

TEST_F(GrassShaderOnDevice, VerticesLandWhereTheCpuReferencePutsThem) {
  const float times[2] = {0.0f, 6.4f};
  Spot seen[2][kVertexCount];
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < kVertexCount; ++i) {
      SCOPED_TRACE(testing::Message() << "vertex " << i << " at wind time " << times[t]);
      seen[t][i] = DrawPoint(i, times[t]);
      const Spot expected = Expected(i, times[t]);
      ASSERT_GT(seen[t][i].lit, 0);
      EXPECT_LE(seen[t][i].lit, 4);
      EXPECT_NEAR(expected.x, seen[t][i].x, 1.0f);
      EXPECT_NEAR(expected.y, seen[t][i].y, 1.0f);
    }
  // The foot stays put; the tops move with the wind, on the device as on the CPU.
  EXPECT_NEAR(seen[0][0].x, seen[1][0].x, 0.5f);
  EXPECT_NEAR(seen[0][0].y, seen[1][0].y, 0.5f);
  for (int i : {1, 2, 3, 5}) {
    const float moved = std::hypot(seen[1][i].x - seen[0][i].x, seen[1][i].y - seen[0][i].y);
    EXPECT_GT(moved, 10.0f) << "vertex " << i;
  }
}

}  // namespace
