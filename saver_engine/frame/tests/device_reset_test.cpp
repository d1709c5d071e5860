// A device reset on a real Direct3D 8 device, as the engine goes through it when the device is lost:
// the pieces' default-pool objects are released before the Reset (which refuses to run while any
// is alive), made again after it, and the next frame draws with them.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <windows.h>

#include <memory>

#include "clock_overlay.h"
#include "device_stage.h"

namespace {

using d3dtest::Rgb;

// A piece that owns what a cut overlay owns: a render target with its depth surface (through the
// texture table) and a buffer of its own in the default pool, which it gives back around a reset.
class TargetPiece : public ScenePiece {
 public:
  void CreateDeviceObjects(SceneContext& context) override {
    target = context.textures.CreateBlankTexture(64, 64, kTextureRenderTarget, false);
    depth = context.textures.CreateBlankTexture(64, 64, kTextureDepthSurface, false);
    RestoreDeviceObjects(context);
  }
  void InvalidateDeviceObjects(SceneContext& context) override {
    if (quad) context.device.Release(quad);
    quad = nullptr;
    ++invalidated;
  }
  void RestoreDeviceObjects(SceneContext& context) override {
    context.device.CreateVertexBuffer(4 * sizeof(ScreenVertex), kUsageWriteOnly, kFvfScreenVertex,
                                      kPoolDefault, &quad);
    ++restored;
  }
  // The whole view in the target's picture: first the target is cleared to `colour`, then it is
  // drawn over the back buffer.
  void Render(SceneContext& context) override {
    RenderDevice& device = context.device;
    IDirect3DTexture8* texture = context.textures.GetTexture(target.slot);
    IDirect3DSurface8 *level = nullptr, *keptTarget = nullptr, *keptDepth = nullptr;
    if (!texture || !quad || device.GetSurfaceLevel(texture, 0, &level) < 0) return;
    device.GetRenderTarget(&keptTarget);
    device.GetDepthStencilSurface(&keptDepth);
    device.SetRenderTarget(level, context.textures.Slot(depth.slot)->depthSurface.get());
    device.Clear(kClearTarget | kClearZBuffer, colour, 1.0f);
    device.SetRenderTarget(keptTarget, keptDepth);
    for (IDirect3DSurface8* surface : {level, keptTarget, keptDepth})
      if (surface) device.Release(surface);

    ScreenVertex* corners = static_cast<ScreenVertex*>(device.Lock(quad));
    if (!corners) return;
    const ViewportRecord view = device.GetViewport();
    const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
    const float xs[4] = {0, 0, w, w}, ys[4] = {h, 0, h, 0}, us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) corners[i] = ScreenVertex(xs[i], ys[i], 0.5f, 1.0f, us[i], vs[i], 0xFFFFFFFF);
    device.Unlock(quad);
    device.SetVertexShader(kFvfScreenVertex);
    device.SetStreamSource(0, quad, sizeof(ScreenVertex));
    device.SetTexture(0, texture);
    device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
    device.SetTexture(0, nullptr);
  }

  TextureRef target, depth;
  IDirect3DVertexBuffer8* quad = nullptr;
  uint32_t colour = 0xFF00C000;
  int invalidated = 0, restored = 0;
};

class DeviceReset : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(D3D_OK, test_.Open(L"Device reset test", 320, 240, true));
    stage_ = std::make_unique<d3dtest::DeviceStage>(test_);
    for (ScenePiece* piece : pieces_) piece->CreateDeviceObjects(stage_->context);
  }
  void TearDown() override {
    piece_.InvalidateDeviceObjects(stage_->context);
    stage_.reset();
    test_.Close();
  }

  // What the engine does around a Reset, in its order.
  void InvalidateAll() {
    for (ScenePiece* piece : pieces_) piece->InvalidateDeviceObjects(stage_->context);
    stage_->textures.ReleaseDefaultPoolTextures();
  }
  void RestoreAll() {
    stage_->textures.RecreateDefaultPoolTextures();
    for (ScenePiece* piece : pieces_) piece->RestoreDeviceObjects(stage_->context);
  }
  void DrawFrame() {
    stage_->device.SetRenderState(RenderState::Lighting, 0);
    stage_->device.SetRenderState(RenderState::ZEnable, 0);
    stage_->device.Clear(kClearTarget | kClearZBuffer, 0xFF0000FF, 1.0f);
    stage_->device.BeginScene();
    for (ScenePiece* piece : pieces_) piece->Render(stage_->context);
    stage_->device.EndScene();
    stage_->device.Present();
  }

  d3dtest::TestDevice test_;
  std::unique_ptr<d3dtest::DeviceStage> stage_;
  ClockOverlay overlay_;
  TargetPiece piece_;
  ScenePiece* pieces_[2] = {&overlay_, &piece_};
};

TEST_F(DeviceReset, DefaultPoolObjectsGoBeforeTheResetAndComeBackAfterIt) {
  DrawFrame();
  const Rgb before = test_.Pixel(160, 120);
  EXPECT_EQ(0, before.r);
  EXPECT_GT(before.g, 150);

  // The device refuses to reset while the default pool holds anything (Wine's d3d8 answers
  // D3DERR_DEVICELOST and keeps the device lost until a Reset works).
  EXPECT_TRUE(FAILED(test_.Reset(400, 300)));

  InvalidateAll();
  EXPECT_EQ(1, piece_.invalidated);
  EXPECT_EQ(nullptr, stage_->textures.GetTexture(piece_.target.slot));
  EXPECT_EQ(0, stage_->textures.Slot(piece_.depth.slot)->loaded);
  ASSERT_EQ(D3D_OK, test_.Reset(400, 300));
  RestoreAll();
  EXPECT_EQ(2, piece_.restored);  // once made, once made again
  EXPECT_NE(nullptr, stage_->textures.GetTexture(piece_.target.slot));

  // The same slots, the overlay's managed quad untouched, and the next frame draws at the new size.
  piece_.colour = 0xFFC00000;
  DrawFrame();
  EXPECT_EQ(400u, stage_->device.GetViewport().width);
  const Rgb after = test_.Pixel(390, 290);
  EXPECT_GT(after.r, 150);
  EXPECT_EQ(0, after.b);
  EXPECT_NE(nullptr, stage_->buffers.VertexRecord(overlay_.quad)->buffer.get());
}

}  // namespace
