// SceneContext, ScenePiece: what every part of a picture reaches, and the shape it takes, the
// engine's clock overlay as much as each part of the clock scene.
//
// A piece loads its data once, from the media archive, in a Load of its own (its arguments differ
// from piece to piece); what it makes from its files (textures, models, lists read from a file)
// it makes there. Its owner then calls:
//   CreateDeviceObjects  once, after loading: what no file holds (quads, boxes, render targets);
//   Render(context)      every frame, between BeginScene and EndScene: the piece's pass, which sets
//                        the states it draws with and leaves what its owner's README says;
//   InvalidateDeviceObjects before a device Reset: releases what lives in the default pool (render
//                        targets, depth surfaces), which a Reset refuses to keep;
//   RestoreDeviceObjects after a Reset that worked: makes those objects again;
//   ReleaseDeviceObjects at the end, before the device goes: every device object it holds.
// Managed-pool objects survive a Reset and are made only once. A piece that moves with time has a
// step of its own, which its owner calls in the order its frame needs. The pure part of a piece
// draws only through the context and is tested natively against the recording device; a
// *_d3d8.cpp or *_win32.cpp beside it, when there is one, only adapts.
#pragma once

#include "plane.h"
#include "render_device.h"

class TextureManager;
class BufferPool;

// The device a piece draws on, the engine's texture table and buffer pool on that device, and the
// view frustum the models cull against. The program hands every piece the one context it has; a
// test hands its own.
struct SceneContext {
  RenderDevice& device;
  TextureManager& textures;
  BufferPool& buffers;
  // The planes of the view in force, written by whoever sets the view (the scene's frame step)
  // before drawing; as made, all zero, which culls nothing.
  Plane frustum[kFrustumPlaneCount] = {};
};

class ScenePiece {
 public:
  virtual ~ScenePiece() = default;
  virtual void CreateDeviceObjects(SceneContext&) {}
  virtual void InvalidateDeviceObjects(SceneContext&) {}
  virtual void RestoreDeviceObjects(SceneContext&) {}
  virtual void ReleaseDeviceObjects(SceneContext&) {}
  virtual void Render(SceneContext&) {}
};
