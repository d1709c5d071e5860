// ScenePiece: the shape that every part of a picture takes, the engine's clock overlay as much as
// each part of the clock scene.
//
// A piece loads its data once, from the media archive, in a Load of its own (its arguments differ
// from piece to piece). Its owner then calls, in this order:
//   CreateDeviceObjects  once the device exists: buffers, textures, shaders, render targets;
//   FrameMove(dt)        every frame, dt in the scene's unit (1.0 per 100 ms): state only, no drawing;
//   Render(device)       every frame, between BeginScene and EndScene; it leaves the render states
//                        as it found them unless the owner says otherwise;
//   InvalidateDeviceObjects before a device Reset: releases what lives in the default pool (render
//                        targets, depth surfaces, dynamic buffers), which a Reset refuses to keep;
//   RestoreDeviceObjects after a Reset that worked: makes those objects again.
// Managed-pool objects survive a Reset and are made only in CreateDeviceObjects. The pure part of a
// piece draws only through RenderDevice and is tested natively against the recording device; a
// *_d3d8.cpp or *_win32.cpp beside it, when there is one, only adapts.
#pragma once

#include "render_device.h"

class ScenePiece {
 public:
  virtual ~ScenePiece() = default;
  virtual void CreateDeviceObjects(RenderDevice&) {}
  virtual void InvalidateDeviceObjects(RenderDevice&) {}
  virtual void RestoreDeviceObjects(RenderDevice&) {}
  virtual void FrameMove(float /*dt*/) {}
  virtual void Render(RenderDevice&) {}
};
