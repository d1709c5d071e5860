// The cut overlay against the recording device: its target's size, the fade's bounds, the two
// draws of the cross-fade, the capture into the snapshot, and its surfaces across a device reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "piece_fixture.h"
#include "transition_overlay.h"

namespace {

// Drives TransitionOverlay through creation, fading, drawing, capture and device reset, and judges
// it by what the recording device saw: its call log, the state held at each draw, vertex contents
// and counts of live objects. The fixture supplies the shared device, buffers and context, while
// tests that need a special device build a stage of their own. Most tests call
// CreateTransitionTarget first, since without a target the overlay does nothing. Where a call log
// is compared, it is cleared after the setup so that only the step under test appears.
class Overlay : public PieceTest {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with an overlay for which
  // no target has been made.
  TransitionOverlay overlay;
};

TEST_F(Overlay, TheTargetIsAsLargeAsTheDeviceAllowsUpTo1024) {
  // The expected side is the smaller of the device's limit and 1024.
  const struct { int maxWidth, side; } cases[] = {{512, 512}, {1024, 1024}, {2048, 1024}, {4096, 1024}};
  for (const auto& c : cases) {
    // A new stage per case keeps the width limit and the objects of one case out of the next.
    const auto fresh = std::make_unique<RecordingStage<>>();
    fresh->device.maxTextureWidth = c.maxWidth;
    TransitionOverlay made;
    ASSERT_EQ(0, made.CreateTransitionTarget(fresh->context, kFormatX8R8G8B8, kFormatD24S8));
    EXPECT_EQ(1, made.enabled);
    EXPECT_EQ(c.side, made.target->width);
    // Direct3D 8 needs a depth surface at least as large as the render target it is used with.
    EXPECT_EQ(c.side, made.depth->width);
    EXPECT_EQ(kUsageRenderTarget, made.target->usage);
    // Direct3D 8 allows render targets only in the default pool, which is why the overlay has to
    // take part in device resets.
    EXPECT_EQ(kPoolDefault, made.target->pool);
    EXPECT_EQ(kFormatD24S8, made.depth->format);
    const std::vector<ScreenVertex> quad =
        fresh->device.Contents<ScreenVertex>(fresh->buffers.VertexRecord(made.quad)->buffer.get());
    // An assertion rather than an expectation, because the lines below index into the quad.
    ASSERT_EQ(4u, quad.size());
    EXPECT_EQ(0.99f, quad[0].z);
    EXPECT_EQ(0.5f, quad[0].rhw);
    EXPECT_EQ(1.0f, quad[2].u);
  }
}

TEST_F(Overlay, ATargetThatCannotBeMadeLeavesItDisabledAndInert) {
  // Makes the creation below fail, as the expected error code shows.
  device.failures = 1;
  EXPECT_EQ(kErrOutOfVideoMemory, overlay.CreateTransitionTarget(context, kFormatX8R8G8B8, kFormatD16));
  EXPECT_EQ(0, overlay.enabled);
  EXPECT_EQ(nullptr, overlay.target.get());
  // The failed creation must leave nothing behind, a quad included.
  EXPECT_EQ(0, device.LiveObjects());
  // A value between the two ends of the fade would show a step in either direction.
  overlay.alpha = 100;
  overlay.StepTransition(5);
  EXPECT_EQ(100.0f, overlay.alpha);
  device.log.clear();
  overlay.DrawTransition(context);
  // The callback itself fails the test, so merely being called is enough to detect a capture
  // without a target.
  overlay.CaptureTransition(device, [] { FAIL() << "nothing is drawn without a target"; });
  EXPECT_TRUE(device.log.empty());
}

// The texture already exists when the depth surface fails, so the count of live objects at the end
// shows whether it was released.
TEST_F(Overlay, ADepthSurfaceThatCannotBeMadeTakesTheTargetWithIt) {
  // CreateTexture succeeds, then the depth surface fails.
  struct DepthFails : RecordingRenderDevice {
    int32_t CreateDepthSurface(int, int, uint32_t, IDirect3DSurface8** out) override {
      *out = nullptr;
      log.push_back("CreateDepthSurface failed");
      return kErrOutOfVideoMemory;
    }
  };
  const auto fresh = std::make_unique<RecordingStage<DepthFails>>();
  TransitionOverlay made;
  EXPECT_EQ(kErrOutOfVideoMemory, made.CreateTransitionTarget(fresh->context, kFormatX8R8G8B8, kFormatD16));
  EXPECT_EQ(0, made.enabled);
  EXPECT_EQ(0, fresh->device.LiveObjects());
}

TEST_F(Overlay, ResetAndStepKeepTheAlphaWithinItsRange) {
  ASSERT_EQ(0, overlay.CreateTransitionTarget(context, kFormatX8R8G8B8, kFormatD16));
  // Speed is alpha per time unit: 255 - 30 * 1 = 225 when falling and 0 + 30 * 2 = 60 when rising.
  // The very long steps would pass the ends and must stop at 0 and 255.
  overlay.speed = 30;
  overlay.rising = 0;
  // A reset puts alpha at the end the fade starts from: 255 when falling, 0 when rising.
  overlay.ResetTransition();
  EXPECT_EQ(255.0f, overlay.alpha);
  overlay.StepTransition(1.0f);
  EXPECT_EQ(225.0f, overlay.alpha);
  overlay.StepTransition(100.0f);
  EXPECT_EQ(0.0f, overlay.alpha);
  overlay.rising = 1;
  overlay.ResetTransition();
  EXPECT_EQ(0.0f, overlay.alpha);
  overlay.StepTransition(2.0f);
  EXPECT_EQ(60.0f, overlay.alpha);
  overlay.StepTransition(1000.0f);
  EXPECT_EQ(255.0f, overlay.alpha);
}

TEST_F(Overlay, DrawDarkensTheFrameThenAddsTheTintedSnapshot) {
  ASSERT_EQ(0, overlay.CreateTransitionTarget(context, kFormatX8R8G8B8, kFormatD16));
  // The fraction tells truncation from rounding: the quad's alpha must come out as 127 (0x7F), not
  // 128.
  overlay.alpha = 127.9f;
  overlay.red = 0x10;
  overlay.green = 0x20;
  overlay.blue = 0x30;
  // Switched on beforehand so that the test can see it both turned off for the draws and restored
  // afterwards.
  device.SetRenderState(RenderState::ZEnable, 1);
  overlay.DrawTransition(context);
  // The frame darkened by the snapshot's weight, then the snapshot added with it, over everything.
  ASSERT_EQ(2u, device.draws.size());
  const RecordingRenderDevice::DrawState& darken = device.draws[0];
  const RecordingRenderDevice::DrawState& add = device.draws[1];
  EXPECT_EQ(nullptr, darken.textures[0]);
  // Zero and inverse source alpha leave frame * (1 - a); the second draw adds snapshot * a. At a =
  // 127 / 255 the frame keeps about 0.502 and the snapshot gives 0.498.
  EXPECT_EQ(kBlendZero, darken.RenderStateOf(RenderState::SrcBlend));
  EXPECT_EQ(kBlendInvSrcAlpha, darken.RenderStateOf(RenderState::DestBlend));
  EXPECT_EQ(overlay.target.get(), add.textures[0]);
  EXPECT_EQ(kBlendSrcAlpha, add.RenderStateOf(RenderState::SrcBlend));
  EXPECT_EQ(kBlendOne, add.RenderStateOf(RenderState::DestBlend));
  for (const RecordingRenderDevice::DrawState& draw : device.draws) {
    EXPECT_EQ("DrawPrimitive TriangleStrip 0 2", draw.call);
    EXPECT_EQ(0u, draw.RenderStateOf(RenderState::ZEnable));
    EXPECT_EQ(buffers.VertexRecord(overlay.quad)->buffer.get(), draw.streamSource);
    EXPECT_EQ(static_cast<uint32_t>(kFvfScreenVertex), draw.vertexShader);
  }
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::ZEnable));
  const std::vector<ScreenVertex> quad =
      device.Contents<ScreenVertex>(buffers.VertexRecord(overlay.quad)->buffer.get());
  // The diffuse colour packs alpha, red, green and blue from the high byte down.
  EXPECT_EQ(0x7F102030u, quad[0].diffuse);
  EXPECT_EQ(0.0f, quad[1].x);
  EXPECT_EQ(800.0f, quad[3].x);
}

TEST_F(Overlay, CaptureDrawsIntoTheSnapshotAndPutsTheDevicesTargetBack) {
  ASSERT_EQ(0, overlay.CreateTransitionTarget(context, kFormatX8R8G8B8, kFormatD16));
  device.log.clear();
  IDirect3DSurface8* drawnInto = nullptr;
  IDirect3DSurface8* depthIn = nullptr;
  // The surfaces are noted inside the callback because the capture puts the device's own back
  // before it returns.
  overlay.CaptureTransition(device, [&] {
    drawnInto = device.renderTarget;
    depthIn = device.depthSurface;
    device.Clear(kClearTarget, 0, 1);
  });
  // Must hold before the next line reads through the pointer.
  ASSERT_NE(nullptr, drawnInto);
  EXPECT_EQ(overlay.target.get(), drawnInto->texture);
  EXPECT_EQ(overlay.depth.get(), depthIn);
  // Inside a scene of its own, and the device's own surfaces back afterwards.
  EXPECT_EQ("BeginScene", device.log.front());
  // Exactly two switches, in this order: to the snapshot, then back. The outer parentheses keep
  // the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<std::string>{"SetRenderTarget s2 s1", "SetRenderTarget back depth"}),
            device.Calls("SetRenderTarget"));
  EXPECT_EQ(1, device.scenesBegun);
  EXPECT_EQ(1, device.scenesEnded);
  EXPECT_EQ("back", RecordingRenderDevice::ObjectName(device.renderTarget));
  EXPECT_EQ("depth", RecordingRenderDevice::ObjectName(device.depthSurface));
  // Every reference it took is given back: the target, its depth surface and the quad are all
  // that live.
  EXPECT_EQ(3, device.LiveObjects());
}

TEST_F(Overlay, ADeviceResetReleasesTheSurfacesFirstAndMakesThemAgainAfter) {
  ASSERT_EQ(0, overlay.CreateTransitionTarget(context, kFormatA8R8G8B8, kFormatD24X8));
  // Kept to show that the quad's handle survives the reset unchanged.
  const ItemHandle quad = overlay.quad;
  // Not 0, so that the return to 0 on invalidation can be seen.
  overlay.alpha = 200;
  // The target and its depth surface; the quad is not among the default pool's objects.
  EXPECT_EQ(2, device.LiveDefaultPoolObjects());
  overlay.InvalidateDeviceObjects(context);
  // Nothing of the default pool is left for the Reset to refuse.
  EXPECT_EQ(0, device.LiveDefaultPoolObjects());
  EXPECT_EQ(0, overlay.enabled);
  EXPECT_EQ(0.0f, overlay.alpha);
  overlay.RestoreDeviceObjects(context);
  EXPECT_EQ(1, overlay.enabled);
  EXPECT_EQ(2, device.LiveDefaultPoolObjects());
  // Restoring is given no formats, so the overlay has to remember those it was created with.
  EXPECT_EQ(kFormatA8R8G8B8, overlay.target->format);
  EXPECT_EQ(kFormatD24X8, overlay.depth->format);
  EXPECT_EQ(quad, overlay.quad);
  // Restoring twice makes nothing more.
  overlay.RestoreDeviceObjects(context);
  EXPECT_EQ(2, device.LiveDefaultPoolObjects());
}

// The calls arrive for an overlay without any target, and restoring must not create one on its
// own.
TEST_F(Overlay, AnOverlayThatWasNeverMadeStaysUnmadeAcrossAReset) {
  overlay.InvalidateDeviceObjects(context);
  overlay.RestoreDeviceObjects(context);
  EXPECT_EQ(0, overlay.enabled);
  EXPECT_TRUE(device.textures.empty());
}

}  // namespace
