// LandscapeStage: the terrain, tracks and placed objects loaded from the scene's media archive, as
// this program carries it, onto a real device, lit as the scene lights them at noon, seen from a
// camera track: what the landscape's Wine test and benchmark draw.
#pragma once

#include "scene_objects.h"
#include "scene_piece.h"
#include "terrain.h"
#include "track_set.h"

struct MediaArchive;

class LandscapeStage {
 public:
  explicit LandscapeStage(SceneContext& context) : context(context) {}
  // What the terrain made goes back to the device.
  ~LandscapeStage();
  LandscapeStage(const LandscapeStage&) = delete;
  LandscapeStage& operator=(const LandscapeStage&) = delete;
  // The device's states as the scene sets them up, with light 0 at noon.
  void Prepare();
  // Tracks, terrain with its textures, and the map with its models, from the archive; the flying
  // instances started on their tracks. False when a file is missing or refused.
  bool Load(const MediaArchive& media);
  // The camera flown `seconds` along a track as the scene flies it (anchor targets on, the fixed
  // views of tracks 17 to 19), the butterflies the same time along theirs.
  void FlyTo(int track, float seconds);
  // The view of that camera and the frustum the models cull against.
  void SetView();
  // One frame: the sky's stand-in colour, then the objects' and the terrain's passes as the scene draws them.
  void Draw(bool objects, bool terrain);
  // Where a world point lands in the viewport, in pixels; false behind the camera.
  bool Project(const D3DXVECTOR3& point, float* x, float* y);

  SceneContext& context;
  RenderDevice& device = context.device;
  TrackSet tracks;
  Terrain terrain;
  SceneObjects objects;
  D3DXVECTOR3 eye{0, 0, 0};
  float yaw = 0, pitch = 0;
};

// The sky's colour where the test draws no sky.
constexpr uint32_t kStageSky = 0xFF6E9ED2;
