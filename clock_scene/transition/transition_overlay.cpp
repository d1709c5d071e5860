/*
 * Holds a picture of the last view in a render-target texture and fades between it and the new
 * frames. CaptureTransition fills the texture, ResetTransition sets the starting weight,
 * StepTransition moves it, and Render blends the picture in while the weight is above 0.
 * Capturing, stepping and drawing do nothing unless enabled is set, which happens once both
 * surfaces exist. The formats and wanted_ survive a device reset, so RestoreDeviceObjects can
 * build the target again.
 */
#include "transition_overlay.h"

#include <algorithm>

#include "vertex_records.h"

int32_t TransitionOverlay::CreateTransitionTarget(SceneContext& context, uint32_t snapshotFormat,
                                                  uint32_t snapshotDepthFormat) {
  RenderDevice& device = context.device;
  // Set before anything can fail, so RestoreDeviceObjects tries again after a failed creation.
  wanted_ = true;
  targetFormat = snapshotFormat;
  depthFormat = snapshotDepthFormat;
  enabled = 0;
  const int side = std::min(kTransitionSide, device.MaxTextureWidth());
  int32_t error =
      device.CreateTexture(side, side, kUsageRenderTarget, targetFormat, kPoolDefault, target.Put(device));
  if (error < 0 || !target) {
    target.Release();
    return error < 0 ? error : kErrFail;
  }
  error = device.CreateDepthSurface(side, side, depthFormat, depth.Put(device));
  if (error < 0 || !depth) {
    depth.Release();
    target.Release();
    return error < 0 ? error : kErrFail;
  }
  enabled = 1;
  if (context.buffers.CreatePooledVertexBuffer(&quad, kFvfScreenVertex, 4) == 0) {
    // Bottom left, top left, bottom right, top right: the order in which a strip of two triangles
    // covers the quad.
    const float us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 1, 0};
    ScreenVertex corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = ScreenVertex(0, 0, 0.99f, 0.5f, us[i], vs[i], 0xFFFFFFFF);
    context.buffers.FillPooledVertexBuffer(quad, corners, sizeof corners);
  }
  return 0;
}

void TransitionOverlay::CreateDeviceObjects(SceneContext& context) {
  CreateTransitionTarget(context, targetFormat, depthFormat);
}

void TransitionOverlay::ReleaseTransitionTarget() {
  target.Release();
  depth.Release();
  enabled = 0;
}

void TransitionOverlay::InvalidateDeviceObjects(SceneContext&) {
  ReleaseTransitionTarget();
  // The snapshot's pixels went with its surface.
  alpha = 0;
}

void TransitionOverlay::RestoreDeviceObjects(SceneContext& context) {
  if (wanted_ && !enabled) CreateTransitionTarget(context, targetFormat, depthFormat);
}

void TransitionOverlay::ResetTransition() {
  alpha = rising ? 0.0f : 255.0f;
}

void TransitionOverlay::StepTransition(float dt) {
  if (!enabled) return;
  // At the default speed of 20 a full fade takes 12.75 units of dt. Rising from 250 with dt 1
  // would give 270 and stops at 255.
  alpha = rising ? std::min(255.0f, alpha + dt * speed) : std::max(0.0f, alpha - dt * speed);
}

void TransitionOverlay::DrawTransition(SceneContext& context) {
  if (!enabled) return;
  RenderDevice& device = context.device;
  BufferPool& buffers = context.buffers;
  // alpha is a public field, and converting a negative float to unsigned is undefined, hence the
  // clamp.
  const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f));
  device.SetRenderState(RenderState::ZEnable, 0);
  buffers.BindPooledVertexBuffer(0, quad);
  // The new frame, darkened by the snapshot's weight...
  if (buffers.BuildScreenQuad(quad, 0, 0, 1, 1, (a << 24) + 0xFFFFFFu, 0, 0, 1, 1) == 0) {
    device.SetTexture(0, nullptr);
    // The quad adds no colour of its own; with a at 128 the frame keeps 1 - 128/255 of its colour,
    // about half.
    device.SetRenderState(RenderState::SrcBlend, kBlendZero);
    device.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
  }
  // ...and the snapshot added with that weight.
  const uint32_t tint = a << 24 | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
  // The tint scales the snapshot only. When it is white, the two passes give frame * (1 - a/255) +
  // snapshot * a/255.
  device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
  if (buffers.BuildScreenQuad(quad, 0, 0, 1, 1, tint, 0, 0, 1, 1) == 0) {
    device.SetTexture(0, target.get());
    device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
  }
  device.SetRenderState(RenderState::ZEnable, 1);
}

void TransitionOverlay::Render(SceneContext& context) {
  // The negated test also turns away a NaN alpha.
  if (!(alpha > 0) || capturing_) return;
  context.device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  DrawTransition(context);
}

void TransitionOverlay::CaptureTransition(RenderDevice& device, const std::function<void()>& draw) {
  if (!enabled) return;
  DevicePtr<IDirect3DSurface8> keptTarget, keptDepth, snapshot;
  // Direct3D scenes do not nest, so the caller must have none open. The current surfaces are
  // fetched before the switch, since the device reports only the ones in use.
  device.BeginScene();
  device.GetRenderTarget(keptTarget.Put(device));
  device.GetDepthStencilSurface(keptDepth.Put(device));
  if (device.GetSurfaceLevel(target.get(), 0, snapshot.Put(device)) >= 0 && snapshot &&
      device.SetRenderTarget(snapshot.get(), depth.get()) >= 0) {
    capturing_ = true;
    draw();
    capturing_ = false;
    device.SetRenderTarget(keptTarget.get(), keptDepth.get());
  }
  device.EndScene();
}
