// ClockSceneCore, SetupClockDeviceState, ClockOverlayLayout: the clock landscape itself, without Windows: it
// loads the scene from the media archive, moves it by the local time it is handed, and draws it through a
// RenderDevice. ClockScene (clock_scene.h) reads the clock, holds the engine's device and forwards
// the engine's hooks here.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "camera_playlist.h"
#include "clock_face.h"
#include "grass_field.h"
#include "log_file.h"
#include "overlay_layout.h"
#include "render_device.h"
#include "river_set.h"
#include "time_of_day.h"
#include "scene_objects.h"
#include "sky_box.h"
#include "sun_sprite.h"
#include "terrain.h"
#include "track_set.h"
#include "transition_overlay.h"

struct MediaArchive;

// The device as the scene wants it after every creation and reset: blending, the two texture
// stages, the alpha test, the material, light 0 and the fixed 54 x 44 degree projection.
void SetupClockDeviceState(RenderDevice& device);

// Where the scene puts the time and the frame rate over its picture, and how large.
OverlayLayout ClockOverlayLayout();

// The pieces are members (the engine's hooks name them) and stand in one list in the order they draw;
// the device-object hooks go to every piece of it in one loop each.
class ClockSceneCore {
 public:
  ClockSceneCore() = default;
  ClockSceneCore(const ClockSceneCore&) = delete;
  ClockSceneCore& operator=(const ClockSceneCore&) = delete;

  // Everything in the scene's media, in loading order; a file the archive lacks skips only its step.
  // The snapshot of the cut overlay is made in the back buffer's and the depth buffer's formats.
  void LoadScene(SceneContext& context, const MediaArchive& media, const LocalTime& now,
                 uint32_t backBufferFormat, uint32_t depthFormat);
  // One frame's state from the local time and the milliseconds since the frame before: 0, or the
  // device's error when it cannot draw (the frame then changes nothing).
  int32_t FrameMove(SceneContext& context, float elapsedMs, const LocalTime& now);
  // One picture with the device's current view: every piece's pass in the list's order, the last the
  // fading snapshot of the shot before; the caller has begun the scene.
  void DrawScene(SceneContext& context);
  // One frame to the screen: the picture, then `drawOverlay`, and Present; what Present returned.
  int32_t Render(SceneContext& context, const std::function<void()>& drawOverlay);
  // The picture of the view in force, into the cut overlay's snapshot.
  void CaptureTransition(SceneContext& context);
  // A new random order of every shot there is, from its first: the camera tracks and the instances
  // the camera follows, those that can be flown.
  void ShuffleCameraPlaylist();
  void InvalidateDeviceObjects(SceneContext& context);
  void RestoreDeviceObjects(SceneContext& context);
  // What the pieces made on the device for the run, outside the texture table and the buffer pool:
  // the sun's quad, the grass's buffer and shader, the terrain's lists, the snapshot's surfaces.
  void ReleaseScene(SceneContext& context);
  // Where the sound effect is heard from: the world's origin in the camera's view.
  D3DXVECTOR3 EffectPosition() const;

  SunPosition sun;
  SunSprite sunSprite;
  LensFlare lensFlare{sunSprite};
  SkyBox sky;
  TransitionOverlay cutOverlay;
  // Made with the scene and gone with it; the running saver never loads or draws rivers.
  RiverSet rivers;
  SceneObjects objects;
  TrackSet tracks;
  CameraView camera;
  D3DXVECTOR3 savedMoverPosition{0, 0, 0};
  CameraPlaylist playlist;
  float savedDistance = 0;
  int savedSegment = 0;
  ClockFace clock;
  Terrain terrain;
  // The clumps over the terrain's cells, the date planted among them.
  GrassField grass;
  EventClock events;

  // The time of day of the last frame.
  LocalTime current;
  TimeOfDay timeOfDay;
  // The date the glyphs in the grass show.
  DateGlyphs shownDate;

  RandomDraw random;
  LogFile* log = nullptr;
  // Cuts from one shot to the next since loading, and the milliseconds of the frames since the last
  // (or since loading): the snapshot's fade follows the same frames.
  int cuts = 0;
  float sinceCutMs = 0;

 private:
  // The pieces, in the order they draw: the sky behind everything, the sun or the moon, the placed
  // objects, the clock's numerals and hands, the terrain, the grass and blossoms, the lens flare,
  // and over the finished picture the snapshot of the shot before. A new piece is one more entry.
  const std::vector<ScenePiece*> pieces_{
      &sky, &sunSprite, &objects, &clock, &terrain, &grass, &lensFlare, &cutOverlay,
  };

  // The pieces draw the time of day of the last frame: the sky's sets and fade, the sun's hour.
  void ShowTimeOfDay();
  void Log(const char* text);
  void CameraStep(SceneContext& context, float dt);
  // The camera where an object shot puts it: at the target of the instance's segment, turned after it.
  void FollowInstance(const ObjectInstance& instance);
  // The camera at the target of the anchor that begins `segment` of `track`, turned towards `from`;
  // where the two meet, the view keeps its last direction.
  void WatchFrom(int track, int segment, const D3DXVECTOR3& from);
  void Cut(SceneContext& context);
  // The shot at the playlist's index from its start.
  void StartShot();
};
