// TransitionOverlay: the snapshot of the last view at a camera cut, faded out over the new one.
#pragma once

#include <cstdint>
#include <functional>

#include "buffer_pool.h"
#include "device_ptr.h"
#include "scene_piece.h"

constexpr int kTransitionSide = 1024;

// The snapshot is a render-target texture with a depth surface of its own, both in the default
// pool: they go before a device Reset and come back after it (empty: a fade in progress ends).
class TransitionOverlay : public ScenePiece {
 public:
  // A square target of 1024, or of the device's largest texture when that is smaller, with its
  // depth surface and the screen quad; enabled only when both surfaces exist. 0, or the error
  // of the creation that failed.
  int32_t CreateTransitionTarget(SceneContext& context, uint32_t targetFormat, uint32_t depthFormat);
  void ReleaseTransitionTarget();
  // The target in the formats the owner set (targetFormat, depthFormat).
  void CreateDeviceObjects(SceneContext& context) override;
  void InvalidateDeviceObjects(SceneContext& context) override;
  void RestoreDeviceObjects(SceneContext& context) override;
  void ReleaseDeviceObjects(SceneContext&) override { ReleaseTransitionTarget(); }

  // Fully opaque when fading out, fully clear when fading in.
  void ResetTransition();
  // dt in the scene's unit; the alpha stays within 0 ... 255.
  void StepTransition(float dt);
  // The caller has blending on. Darkens the frame by the alpha and adds the tinted snapshot
  // weighted by it; leaves SRCBLEND SRCALPHA and DESTBLEND ONE.
  void DrawTransition(SceneContext& context);
  // Runs `draw` inside a scene of its own with the snapshot as render target, then puts the
  // device's own target back. Nothing happens while disabled.
  void CaptureTransition(RenderDevice& device, const std::function<void()>& draw);
  // The fade's pass, over the finished picture: while the alpha is above 0, blending on and
  // DrawTransition. Never into its own snapshot: it draws nothing while capturing.
  void Render(SceneContext& context) override;

  uint8_t enabled = 0;
  float alpha = 0;
  float speed = 20;
  uint8_t rising = 1;
  ItemHandle quad = -1;
  DevicePtr<IDirect3DTexture8> target;
  DevicePtr<IDirect3DSurface8> depth;
  uint8_t red = 255, green = 255, blue = 255;
  // The snapshot's formats: the back buffer's and the depth buffer's. CreateTransitionTarget keeps
  // what it was asked for here, so that a reset can make the same again.
  uint32_t targetFormat = 0, depthFormat = 0;

 private:
  bool wanted_ = false;
  bool capturing_ = false;
};
