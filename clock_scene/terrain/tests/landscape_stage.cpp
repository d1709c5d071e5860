/*
 * Loads a landscape from an archive onto a device, flies a camera along a track and draws single
 * frames from where it stops. Prepare sets the device states and the light, and Load fills the
 * tracks, terrain and objects. FlyTo leaves the eye and angles in members, SetView turns them into
 * the view matrix and frustum, and Draw and Project use the view set last.
 */
#include "landscape_stage.h"

#include <cmath>

#include "camera_playlist.h"
#include "clock_scene_core.h"
#include "geometry.h"
#include "geometry_device.h"
#include "media_archive.h"

namespace {

constexpr float kFrameStep = 0.5f;  // 50 ms

}  // namespace

LandscapeStage::~LandscapeStage() {
  terrain.ReleaseTerrainBuffers();
}

void LandscapeStage::Prepare() {
  RenderDevice& d = device;
  tracks.displayPool = &context.buffers;
  SetupClockDeviceState(d);
  // Without the reflection map the clock's second stage has nothing to add.
  d.SetTextureStageState(1, StageState::ColorOp, kTopDisable);
  d.SetTextureStageState(1, StageState::AlphaOp, kTopDisable);
  // Light 0 at noon: the sun at azimuth -80, elevation 29; ambient 1.0, diffuse 0.2.
  LightRecord sun;
  sun.type = kLightDirectional;
  for (int c = 0; c < 3; ++c) {
    sun.diffuse[c] = 0.2f;
    sun.ambient[c] = 1.0f;
    sun.specular[c] = 0.9f;
  }
  // The direction is that of the light's travel, away from the sun, hence the minus signs: about
  // (-0.15, -0.48, 0.86).
  const float az = -80 * kRadiansPerDegree, el = 29 * kRadiansPerDegree;
  sun.direction[0] = -std::cos(el) * std::cos(az);
  sun.direction[1] = -std::sin(el);
  sun.direction[2] = -std::cos(el) * std::sin(az);
  d.SetLight(0, sun);
}

bool LandscapeStage::Load(const MediaArchive& media) {
  const MediaFile trackFile = media.Read("Data/Cam_Tracks.evd");
  if (!trackFile || tracks.LoadTracks(nullptr, trackFile.data(), trackFile.size()) != 0) return false;
  MediaFile land = media.Read("Data/Land.eld");
  // Read before Release gives up the bytes; inside the call the order of evaluating the arguments
  // would not be fixed.
  const uint32_t landSize = land.size();
  if (!land || terrain.LoadLand(device, "Data/Land.eld", land.Release(), landSize) != 0) return false;
  terrain.LoadTerrainTextures(context, media);
  const MediaFile map = media.Read("Data/Map.emp");
  objects.trackSet = &tracks;
  if (!map || objects.LoadMap(context, media, "Data/Map.emp", map.data(), map.size()) != 0) return false;
  for (int i = 0; i < objects.instanceCount; ++i) objects.StartInstanceTrack(i);
  objects.tracksOn = 1;
  return true;
}

void LandscapeStage::FlyTo(int track, float seconds) {
  tracks.useTargets = 1;
  tracks.StartTrack(track, 0);
  // The objects share this track set and its current mover, so the camera's state is kept here and
  // put back before each of its own steps.
  MoverState camera = tracks.Mover();
  // Each pass is 0.05 seconds, so 8 seconds take about 160 steps.
  for (float t = 0; t < seconds; t += kFrameStep * 0.1f) {
    objects.UpdateObjects(kFrameStep);
    tracks.SetMover(camera);
    tracks.AdvanceTrack(kFrameStep);
    camera = tracks.Mover();
  }
  eye = D3DXVECTOR3(camera.x, camera.y, camera.z);
  yaw = camera.yaw;
  pitch = camera.pitch;
  FixedViewOf(track, &yaw, &pitch);
}

void LandscapeStage::SetView() {
  const float a = yaw * kRadiansPerDegree, b = pitch * kRadiansPerDegree;
  // Yaw 0 looks along +x and 270 along -z; a positive pitch looks up.
  const D3DXVECTOR3 at = eye + D3DXVECTOR3(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
  D3DXMATRIX view;
  BuildLookAtMatrix(&view, eye, at, D3DXVECTOR3(0, 1, 0));
  device.SetTransform(TransformType::View, view);
  // Comes after SetTransform, so that the planes belong to the new view.
  ExtractFrustumPlanes(device, context.frustum);
}

void LandscapeStage::Draw(bool drawObjects, bool drawTerrain) {
  device.Clear(kClearTarget | kClearZBuffer, kStageSky, 1.0f);
  device.BeginScene();
  device.SetRenderState(RenderState::FogEnable, 0);
  if (drawObjects) objects.Render(context);
  if (drawTerrain) terrain.Render(context);
  device.EndScene();
  device.Present();
}

bool LandscapeStage::Project(const D3DXVECTOR3& point, float* x, float* y) {
  const D3DXMATRIX m =
      device.GetTransform(TransformType::View) * device.GetTransform(TransformType::Projection);
  D3DXVECTOR4 clip;
  D3DXVec3Transform(&clip, &point, &m);
  // Also refuses NaN and keeps the divisions below from dividing by zero. A point beside the
  // viewport still passes, so callers check the range.
  if (!(clip.w > 0)) return false;
  const ViewportRecord viewport = device.GetViewport();
  *x = (clip.x / clip.w + 1) * 0.5f * viewport.width;
  *y = (1 - clip.y / clip.w) * 0.5f * viewport.height;
  return true;
}
