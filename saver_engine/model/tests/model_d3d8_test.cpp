// A model with textures from this program's own "MediaData" archive, drawn on a real Direct3D 8
// device: the opaque and the blended group both show, and a model outside the frustum draws nothing.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <windows.h>

#include "device_stage.h"
#include "emd_model.h"
#include "geometry_device.h"
#include "media_archive.h"
#include "media_data.h"
#include "render_device_d3d8.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
// The test program's archive (model_test_media.rc); it is not encrypted.
constexpr int kModelTestArchiveId = 460;
constexpr D3DCOLOR kClear = 0xFF0000FF;

using d3dtest::Rgb;

class ModelDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(D3D_OK, test_.Open(L"Model draw test", kWidth, kHeight, true));
    device_ = test_.device();
    stage_ = new d3dtest::DeviceStage(test_);
  }

  static void TearDownTestSuite() {
    delete stage_;
    test_.Close();
  }

  void SetUp() override {
    ASSERT_NE(nullptr, device_);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ZENABLE, TRUE);
    // The camera at the origin looks along +z with a 90-degree lens, near 1, far 100.
    D3DXMATRIX view, projection;
    D3DXMatrixIdentity(&view);
    const float q = 100.0f / 99.0f;
    projection = D3DXMATRIX(0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, q, 1, 0, 0, -q, 0);
    stage_->device.SetTransform(TransformType::View, view);
    stage_->device.SetTransform(TransformType::Projection, projection);
    ExtractFrustumPlanes(stage_->device, stage_->context.frustum);

    MediaArchive media;
    LoadMediaData(&media.archive, kModelTestArchiveId);
    MediaFile image = media.Read("Data\\quads.emd");
    ASSERT_TRUE(image);
    const uint32_t size = image.size();
    ASSERT_EQ(0, model_.LoadEmd(stage_->context, nullptr, image.Release(), size));
    model_.LoadModelTextures(stage_->context, media);
    ASSERT_LE(0, model_.materials[0].texture.slot);
    ASSERT_LE(0, model_.materials[1].texture.slot);
    // The quads span x -3 .. 3 and y -1 .. 1 about their box centre; placed 5 ahead.
    model_.SetModelPosition(0, 0, 5);
  }

  void Draw() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    device_->BeginScene();
    model_.RenderModel(stage_->context);
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
  }

  // The back-buffer pixel under the point (x, y, 5) of the world.
  static Rgb PixelAt(float x, float y) {
    const int px = static_cast<int>((0.75f * x / 5 + 1) * 0.5f * kWidth);
    const int py = static_cast<int>((1 - y / 5) * 0.5f * kHeight);
    return test_.Pixel(px, py);
  }

  static d3dtest::TestDevice test_;
  static d3dtest::DeviceStage* stage_;
  static IDirect3DDevice8* device_;
  EmdModel model_;
};

d3dtest::TestDevice ModelDeviceTest::test_;
d3dtest::DeviceStage* ModelDeviceTest::stage_ = nullptr;
IDirect3DDevice8* ModelDeviceTest::device_ = nullptr;

TEST_F(ModelDeviceTest, OpaqueAndBlendedGroupsBothShow) {
  Draw();
  EXPECT_EQ(4, model_.drawnTriangles);
  const Rgb opaque = PixelAt(-1.75f, 0);
  EXPECT_LT(200, opaque.g);
  EXPECT_GT(60, opaque.r);
  EXPECT_GT(60, opaque.b);
  // Red at half alpha over the blue clear colour.
  const Rgb blended = PixelAt(1.75f, 0);
  EXPECT_NEAR(128, blended.r, 30);
  EXPECT_GT(40, blended.g);
  EXPECT_NEAR(128, blended.b, 30);
  const Rgb between = PixelAt(0, 0);
  EXPECT_EQ(0, between.r);
  EXPECT_EQ(255, between.b);
  const Rgb above = PixelAt(-1.75f, 2);
  EXPECT_EQ(0, above.g);
  EXPECT_EQ(255, above.b);
}

TEST_F(ModelDeviceTest, ModelOutsideTheFrustumIsNotDrawn) {
  // The frustum of a camera that looks the other way; the device still looks at the model.
  D3DXMATRIX back, identity;
  D3DXMatrixRotationY(&back, 3.14159265f);
  stage_->device.SetTransform(TransformType::View, back);
  ExtractFrustumPlanes(stage_->device, stage_->context.frustum);
  stage_->device.SetTransform(TransformType::View, *D3DXMatrixIdentity(&identity));
  Draw();
  EXPECT_EQ(0, model_.drawnTriangles);
  for (float x : {-1.75f, 1.75f}) {
    const Rgb clear = PixelAt(x, 0);
    EXPECT_EQ(0, clear.r) << x;
    EXPECT_EQ(0, clear.g) << x;
    EXPECT_EQ(255, clear.b) << x;
  }
}

}  // namespace
