/*
 * Turns local time and elapsed milliseconds into the state of the scene's pieces, then draws them
 * from one ordered list. Loading runs from the terrain and tracks to what stands on or follows
 * them, and ends by starting the first shot. Each frame sets hands, date, sky and light from the
 * time, steps the objects, and moves the camera last, so it sees their new places. Camera and
 * objects share one TrackSet, so the camera's progress along its track is kept in separate saved
 * fields. The device state must be set up before the first frame, because the frame changes light
 * 0 only in part.
 */
#include "clock_scene_core.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "date_glyphs.h"
#include "geometry_device.h"
#include "media_archive.h"
#include "texture_stages.h"

namespace {

// The projection of a 54 degree wide and 44 degree high view from 0.05 to 300 units, whatever the
// screen's shape. Its _44 of 1 (not 0) keeps the far sky box, 1000 units away, inside the clip
// volume: depth divides by z + 1, which puts the far clip near 6300 units.
D3DXMATRIX ClockProjection() {
  D3DXMATRIX p(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // 1.9626106 is 1 / tan(27 degrees) and 2.4750868 is 1 / tan(22 degrees), from half of each
  // angle.
  p._11 = 1.9626106f;
  p._22 = 2.4750868f;
  // 300 / (300 - 0.05) = 1.0001667, and _43 is -0.05 times that. At z = 1000 the depth is
  // 1000.1167 / 1001 = 0.9991; with a _44 of 0 it would be 1.0001 and the sky would be clipped.
  p._33 = 1.0001667f;
  p._34 = 1.0f;
  p._43 = -0.0500083f;
  p._44 = 1.0f;
  return p;
}

// Leaves the fourth component, alpha, as it was; a caller that needs it sets it separately.
void SetGrey(float colour[4], float grey) {
  colour[0] = colour[1] = colour[2] = grey;
}

}  // namespace

OverlayLayout ClockOverlayLayout() {
  OverlayLayout layout;
  layout.glyphHeight = 0.06375f;
  layout.glyphWidth = 0.047f;
  layout.spacing = 0.79f;
  layout.clockX = 0.69f;
  layout.clockY = 0.92f;
  layout.fpsX = 0.01f;
  layout.fpsY = 0.01f;
  return layout;
}

void SetupClockDeviceState(RenderDevice& device) {
  device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
  // Stage 1 reads the first set of texture coordinates, so vertices need only one set for both
  // textures.
  device.SetTextureStageState(1, StageState::TexCoordIndex, 0);
  ModulateStageColour(device, 0);
  DiffuseStageAlpha(device, 0);
  ModulateStageOverCurrent(device, 1);
  device.SetTextureStageState(1, StageState::AlphaOp, kTopDisable);
  // Sets only the threshold: where the alpha test is switched on, pixels with an alpha below 48 of
  // 255 are dropped.
  device.SetRenderState(RenderState::AlphaRef, 48);
  device.SetRenderState(RenderState::AlphaFunc, kCmpGreaterEqual);
  for (int stage = 0; stage < 2; ++stage) {
    device.SetTextureStageState(stage, StageState::MinFilter, kFilterLinear);
    device.SetTextureStageState(stage, StageState::MipFilter, kFilterLinear);
    device.SetTextureStageState(stage, StageState::MagFilter, kFilterLinear);
    device.SetTextureStageState(stage, StageState::AddressU, kAddressWrap);
    device.SetTextureStageState(stage, StageState::AddressV, kAddressWrap);
  }
  device.SetRenderState(RenderState::DitherEnable, 1);
  device.SetRenderState(RenderState::SpecularEnable, 0);
  // Scaled world matrices also scale the normals, which would change the brightness of lit models
  // without this.
  device.SetRenderState(RenderState::NormalizeNormals, 1);
  device.SetRenderState(RenderState::ShadeMode, kShadeGouraud);
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::Lighting, 0);

  MaterialColours material;
  SetGrey(material.diffuse, 0.95f);
  SetGrey(material.ambient, 0.95f);
  for (int i = 0; i < 4; ++i) material.specular[i] = 1.0f;
  for (int i = 0; i < 4; ++i) material.emissive[i] = 0.0f;
  material.diffuse[3] = material.ambient[3] = 1.0f;
  material.power = 200;
  device.SetMaterial(material);

  LightRecord light;
  light.type = kLightDirectional;
  SetGrey(light.diffuse, 0.95f);
  // This grey lasts for the run, while FrameMove rewrites the diffuse and ambient colours and the
  // direction.
  SetGrey(light.specular, 0.9f);
  SetGrey(light.ambient, 0.95f);
  light.direction[0] = -0.5f;
  light.direction[1] = -0.05f;
  light.direction[2] = -0.5f;
  device.SetLight(0, light);
  device.LightEnable(0, true);
  device.SetRenderState(RenderState::Lighting, 1);

  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  device.SetTransform(TransformType::World, world);
  device.SetTransform(TransformType::Projection, ClockProjection());
  for (int stage = 0; stage < 4; ++stage) {
    device.SetTextureStageState(stage, StageState::MinFilter, kFilterLinear);
    device.SetTextureStageState(stage, StageState::MagFilter, kFilterLinear);
  }
  // These two override the values set further up: the function leaves both the depth test and
  // lighting off.
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::Lighting, 0);
}

void ClockSceneCore::Log(const char* text) {
  if (log) log->WriteLog(text);
}

void ClockSceneCore::LoadScene(SceneContext& context, const MediaArchive& media, const LocalTime& now,
                               uint32_t backBufferFormat, uint32_t depthFormat) {
  RenderDevice& device = context.device;
  // A caller that wants a repeatable sequence sets its own source before loading; the grass, the
  // playlist and the events all draw from it.
  if (!random) random = [] { return std::rand(); };
  events.Start();

  tracks.displayPool = &context.buffers;
  if (const MediaFile file = media.Read("Data/Cam_Tracks.evd")) {
    tracks.LoadTracks("Data/Cam_Tracks.evd", file.data(), file.size());
    tracks.RebuildTrack();
    tracks.StartTrack(0, 0);
  }

  if (MediaFile land = media.Read("Data/Land.eld")) {
    // Read before the call, because Release gives the buffer away and the order in which arguments
    // are evaluated is not fixed.
    const uint32_t size = land.size();
    terrain.LoadLand(device, "Data/Land.eld", land.Release(), size);
  }
  terrain.LoadTerrainTextures(context, media);

  clock.LoadDigits(context, media);
  // The terrain has to be loaded by now, as the numerals ask it for the ground under them. Where
  // it writes no height, y stays 0.
  clock.PlaceNumerals([this](float x, float z) {
    float y = 0;
    terrain.TerrainHeightAt(x, &y, z, 0);
    return y;
  });
  clock.PlaceHands(terrain.cellZ);
  clock.LoadHands(context, media);

  // The grass map over the terrain's cells, today's date planted into it, and the clumps built once
  // for all the glyphs.
  const MediaFile map = media.Read("Data/grass.egr");
  grass.LoadGrassMap(terrain.nX, map.data(), map.size());
  // Set before ShowTimeOfDay, which passes its hour to the sun. The sky band keeps its default
  // values until the first FrameMove works it out.
  current = now;
  ShowTimeOfDay();
  shownDate = DateGlyphsOf(now);
  // Compared with an empty date, so whatever today's date shows counts as changed. It must come
  // before BuildGrass, which makes the clumps from these cells.
  PlantChangedGlyphs(grass.cells, DateGlyphs{}, shownDate);
  grass.CreateGrassShader(device, media);
  grass.BuildGrass(device, terrain, random);

  // The objects keep the addresses of members, which hold because the class cannot be copied. The
  // sphere map is loaded only further down; through the pointer the objects still find it.
  objects.trackSet = &tracks;
  objects.sphereMapTexture = &clock.sphereMap;
  if (const MediaFile file = media.Read("Data/Map.emp"))
    objects.LoadMap(context, media, "Data/Map.emp", file.data(), file.size());
  objects.display = 0;
  objects.RestoreModelSlots(device);

  sunSprite.LoadSunTextures(context, media);
  // The first frame hands this position to SunPath as the one before.
  sun = SunPosition{-28, 25};
  sunSprite.azimuth = sun.azimuth;
  sunSprite.elevation = sun.elevation;
  sunSprite.distance = 100;
  Log("Sun Loaded.");

  sky.setCount = kSkySetCount;
  for (int set = 0; set < kSkySetCount; ++set)
    for (int reference = 0; reference < kSkyFaceCount; ++reference) {
      TextureRef& ref = sky.sets[set].references[reference];
      ref = TextureRef();
      SkyPicturePath(set, reference, ref.name);
    }
  sky.LoadSkyTextures(context, media);
  Log("SkyBox Loaded.");

  if (tracks.StartTrack(tracks.currentTrack, 0) == 0) {
    camera.yaw = tracks.yaw;
    camera.pitch = tracks.pitch;
  }

  // With an alpha of 0 the fade in FrameMove stays idle until the first cut.
  cutOverlay.targetFormat = backBufferFormat;
  cutOverlay.depthFormat = depthFormat;
  cutOverlay.rising = 0;
  cutOverlay.speed = 30;
  cutOverlay.alpha = 0;

  terrain.markerFlag = 0;
  objects.display = 0;
  // The flying instances take off from their start segments looking along their paths.
  for (int i = 0; i < objects.instanceCount; ++i) objects.StartInstanceTrack(i);
  ShuffleCameraPlaylist();
  // A scene without shots keeps the whole clock in view.
  if (playlist.Empty())
    camera = ClockView();
  else
    StartShot();
  objects.tracksOn = 1;
  savedDistance = 0;
  savedSegment = 0;

  grass.LoadGrassTextures(context, media);
  clock.LoadSphereMap(context, media);
  Log("Textures was Loaded.");
  Log("");
  // What no file holds: the sun's quad, the sky's box, the snapshot's target.
  for (ScenePiece* piece : pieces_) piece->CreateDeviceObjects(context);
}

void ClockSceneCore::ShowTimeOfDay() {
  sky.leadingSet = timeOfDay.skyPhase;
  sky.nextSet = NextSkySet(timeOfDay.skyPhase);
  sky.blend = timeOfDay.skyBlend;
  sunSprite.hour = current.hour;
}

void ClockSceneCore::ShuffleCameraPlaylist() {
  // A shot that cannot be flown would end as soon as it began, cut after cut.
  std::vector<PlaylistEntry> shots;
  // The second value of an entry is isObject: 0 makes the index a track, 1 an object instance. If
  // nothing qualifies, the playlist is empty and the camera falls back to the fixed view of the
  // clock.
  for (int t = 0; t < tracks.trackCount; ++t)
    if (tracks.tracks[t].noCamera == 0 && tracks.TrackTravellable(t)) shots.push_back(PlaylistEntry{t, 0});
  for (int i = 0; i < objects.instanceCount; ++i)
    if (objects.instances[i].cameraFollow && objects.InstanceUsable(i) &&
        objects.instances[i].trackIndex != -1)
      shots.push_back(PlaylistEntry{i, 1});
  playlist.Shuffle(shots, random);
}

void ClockSceneCore::StartShot() {
  const PlaylistEntry& shot = playlist.Current();
  if (shot.isObject) {
    objects.StartInstanceTrack(shot.index);
    // CameraStep takes an inactive instance as the end of its shot, so without this it would cut
    // away again at once.
    objects.instances[shot.index].active = 1;
  } else if (tracks.StartTrack(shot.index, 0) == 0) {
    camera.yaw = tracks.yaw;
    camera.pitch = tracks.pitch;
  }
}

// Called from CameraStep, before FrameMove sets the new view, so the device still holds the last
// frame's. The capture has to come before StartShot, which would already put a followed instance
// back at its start.
void ClockSceneCore::Cut(SceneContext& context) {
  // The last picture, with the view still in force, fades out over the new shot.
  CaptureTransition(context);
  cutOverlay.ResetTransition();
  ++cuts;
  sinceCutMs = 0;
  // With 3 shots the index goes 0, 1, 2, and on reaching 3 a new order is drawn.
  if (++playlist.index >= playlist.count) ShuffleCameraPlaylist();
  StartShot();
  // Only a camera track needs its progress reset here; an instance carries its own. The mover's
  // position starts at the track's first point for shots that watch it.
  if (!playlist.Current().isObject) {
    savedDistance = 0;
    savedSegment = 0;
    savedMoverPosition = D3DXVECTOR3(tracks.x, tracks.y, tracks.z);
  }
}

void ClockSceneCore::FollowInstance(const ObjectInstance& instance) {
  WatchFrom(instance.trackIndex, instance.currentSegment,
            D3DXVECTOR3(instance.trackX, instance.trackY, instance.trackZ));
}

void ClockSceneCore::WatchFrom(int track, int segment, const D3DXVECTOR3& from) {
  // Each segment adds two handles and an anchor, so anchors stand at every third point: segment 2
  // begins at point 6.
  const TrackPoint& anchor = tracks.tracks[track].points[3 * segment];
  const D3DXVECTOR3 target(anchor.tx, anchor.ty, anchor.tz);
  HeadingOf(from - target, &camera.yaw, &camera.pitch);
  camera.eye = target;
}

void ClockSceneCore::CameraStep(SceneContext& context, float dt) {
  if (playlist.Empty()) {
    camera = ClockView();
    return;
  }
  // A copy, because Cut moves the playlist on and may reshuffle it.
  const PlaylistEntry shot = playlist.Current();
  if (shot.isObject) {
    const ObjectInstance& instance = objects.instances[shot.index];
    if (instance.active)
      FollowInstance(instance);
    else
      Cut(context);
  } else {
    // The set has one current mover and the objects use the same set, so the camera's own state is
    // put back before each step.
    MoverState mover = tracks.Mover();
    mover.track = shot.index;
    mover.yaw = camera.yaw;
    mover.pitch = camera.pitch;
    mover.distance = savedDistance;
    mover.segment = savedSegment;
    // A flag left by another mover would otherwise end this shot at once.
    mover.finished = 0;
    const bool watch = tracks.tracks[shot.index].watch == 1;
    if (watch) {
      // In a watching shot the eye stands at the target and not at the mover, so the mover's
      // position has to be kept on its own.
      mover.x = savedMoverPosition.x;
      mover.y = savedMoverPosition.y;
      mover.z = savedMoverPosition.z;
    }
    tracks.SetMover(mover);
    tracks.AdvanceTrack(dt);
    if (watch) {
      savedMoverPosition = D3DXVECTOR3(tracks.x, tracks.y, tracks.z);
      WatchFrom(shot.index, tracks.segment, savedMoverPosition);
    }
    if (tracks.finished) Cut(context);
    savedDistance = tracks.distance;
    savedSegment = tracks.segment;
    // Asks for the current track and not the shot's, because a cut may just have started another;
    // the camera then stands at the new start in this same frame.
    if (tracks.tracks[tracks.currentTrack].watch == 0) {
      camera.yaw = tracks.yaw;
      camera.pitch = tracks.pitch;
      camera.eye = D3DXVECTOR3(tracks.x, tracks.y, tracks.z);
    }
  }
  // Comes last so that a track with a fixed view overrides the heading found above.
  FixedViewOf(tracks.currentTrack, &camera.yaw, &camera.pitch);
}

int32_t ClockSceneCore::FrameMove(SceneContext& context, float elapsedMs, const LocalTime& now) {
  RenderDevice& device = context.device;
  const int32_t level = device.TestCooperativeLevel();
  // A lost device counts as success but nothing moves, and the frame's milliseconds are dropped.
  // Other errors go back to the caller.
  if (level == kErrDeviceLost) return kD3dOk;
  if (level != kD3dOk) return level;
  // One unit of dt is 100 ms, so a frame of 40 ms gives 0.4. The wind time below takes a tenth of
  // it and so counts seconds.
  const float dt = elapsedMs * 0.01f;
  sinceCutMs += elapsedMs;

  clock.SetHandAngles(ClockHandAngles(now.hour, now.minute, now.second));
  // However many glyphs the date changed, the grass is built once.
  const DateGlyphs today = DateGlyphsOf(now);
  if (PlantChangedGlyphs(grass.cells, shownDate, today) > 0) {
    grass.BuildGrass(device, terrain, random);
    shownDate = today;
  }
  current = now;
  timeOfDay = DayBand(now.hour, now.minute);
  ShowTimeOfDay();
  // The butterflies fly by the hour.
  const InstanceRange flying = FlyingInstances(now.hour);
  // The range includes its last index, and a map with fewer instances ends the loop early.
  for (int i = kFirstButterfly; i <= kLastButterfly && i < objects.instanceCount; ++i)
    objects.instances[i].active = flying.Contains(i);

  events.Step(dt, random);
  if (events.FadeAllowed() && !cutOverlay.rising && cutOverlay.alpha > 0) cutOverlay.StepTransition(dt);

  sun = SunPath(now.hour, now.minute, now.second, sun);
  sunSprite.azimuth = sun.azimuth;
  sunSprite.elevation = sun.elevation;
  // Reads the light back and changes parts of it, so the type and specular colour from the setup
  // survive.
  LightRecord light = device.GetLight(0);
  SetGrey(light.diffuse, timeOfDay.lightDiffuse);
  SetGrey(light.ambient, timeOfDay.ambientLevel);
  const D3DXVECTOR3 direction = LightDirection(sun);
  light.direction[0] = direction.x;
  light.direction[1] = direction.y;
  light.direction[2] = direction.z;
  device.SetLight(0, light);

  objects.UpdateObjects(dt);
  grass.windTime += dt * 0.1f;
  CameraStep(context, dt);

  device.SetTransform(TransformType::View, ViewMatrixOf(camera));
  // The planes are taken from the device's transforms, so the new view must be set first or
  // culling would lag a frame behind.
  ExtractFrustumPlanes(device, context.frustum);
  return kD3dOk;
}

// Begins and ends no scene itself, as it serves both the screen and the snapshot.
void ClockSceneCore::DrawScene(SceneContext& context) {
  context.device.Clear(kClearTarget | kClearZBuffer, 0xFF000000u, 1.0f);
  for (ScenePiece* piece : pieces_) piece->Render(context);
}

int32_t ClockSceneCore::Render(SceneContext& context, const std::function<void()>& drawOverlay) {
  RenderDevice& device = context.device;
  device.BeginScene();
  DrawScene(context);
  // Drawn after the pieces to lie on top, and before EndScene because drawing must stay within the
  // scene. Calling an empty std::function would throw, hence the test.
  if (drawOverlay) drawOverlay();
  device.EndScene();
  return device.Present();
}

void ClockSceneCore::CaptureTransition(SceneContext& context) {
  // Passes the drawing as a callback, so the overlay decides when the picture is made.
  cutOverlay.CaptureTransition(context.device, [&] { DrawScene(context); });
}

void ClockSceneCore::InvalidateDeviceObjects(SceneContext& context) {
  for (ScenePiece* piece : pieces_) piece->InvalidateDeviceObjects(context);
}

void ClockSceneCore::RestoreDeviceObjects(SceneContext& context) {
  for (ScenePiece* piece : pieces_) piece->RestoreDeviceObjects(context);
}

void ClockSceneCore::ReleaseScene(SceneContext& context) {
  for (ScenePiece* piece : pieces_) piece->ReleaseDeviceObjects(context);
}

D3DXVECTOR3 ClockSceneCore::EffectPosition() const {
  const D3DXMATRIX view = ViewMatrixOf(camera);
  D3DXVECTOR3 origin(0, 0, 0), out;
  // Transforming the origin yields the view's translation: for an unturned camera at (3, 2, -5)
  // that is (-3, -2, 5).
  D3DXVec3TransformCoord(&out, &origin, &view);
  return out;
}
