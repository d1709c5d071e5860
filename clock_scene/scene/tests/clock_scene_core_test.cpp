// The clock landscape against the recording device at set times: the device state it wants, what
// loading makes, what one frame moves and lights, how the sky cross-fades, the cut snapshot's fade
// and the frame's drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "clock_scene_core.h"
#include "piece_fixture.h"
#include "rar_writer.h"
#include "scene_media.h"

namespace {

// The recording device whose Present fails while the test calls the device lost.
struct PresentingDevice : RecordingRenderDevice {
  // The base call comes first, so a lost frame still logs its "Present" line; only the result
  // changes. The flag touches nothing else on the device, which lets a test fail the last step of
  // a frame alone.
  int32_t Present() override {
    RecordingRenderDevice::Present();
    return lost ? kErrDeviceLost : kD3dOk;
  }
  bool lost = false;
};

// The archive holds two sky pictures and no tracks, map, terrain or models, so the tests that load
// also show the scene running with nearly all of its media missing. SetUp prepares only the device
// and the archive: a test calls Load itself, with the time it needs, and must do so before it
// moves or draws a frame.
class Scene : public PieceFixture<PresentingDevice> {
 protected:
  void SetUp() override {
    // These two names are what the sky tests rest on: the first fills reference 1 of set 1, the
    // second reference 1 of set 3. References whose file is not in the archive keep slot -1.
    writer.AddFile("Texture/SkyBox/day_5.jpg", {'d'});
    writer.AddFile("Texture/SkyBox/box_5_REG.jpg", {'n'});
    media = SceneMedia({writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0});
    // A constant draw makes every run load the same scene.
    scene.random = [] { return 16384; };
    SetupClockDeviceState(device);
  }
  void Load(const LocalTime& now) { scene.LoadScene(context, media, now, kFormatX8R8G8B8, kFormatD24S8); }
  // Counts log lines equal to the whole text, not lines that merely begin with it, so arguments
  // have to be spelled exactly as the device records them.
  size_t Count(const std::string& line) const {
    return static_cast<size_t>(std::count(device.log.begin(), device.log.end(), line));
  }
  RarWriter writer;
  MediaArchive media;
  ClockSceneCore scene;
};

TEST_F(Scene, TheDeviceStateHasTheFixedProjectionAndLightZero) {
  const D3DXMATRIX p = device.transforms[TransformType::Projection];
  EXPECT_NEAR(1.9626106f, p._11, 1e-6);
  EXPECT_NEAR(2.4750868f, p._22, 1e-6);
  // The depth terms belong to a left-handed projection from 0.05 to 300: _33 is 300 / (300 - 0.05)
  // = 1.0001667, and _43 is -0.05 times that, -0.0500083. Changing either plane moves both
  // numbers.
  EXPECT_NEAR(1.0001667f, p._33, 1e-6);
  EXPECT_EQ(1.0f, p._34);
  EXPECT_NEAR(-0.0500083f, p._43, 1e-7);
  EXPECT_EQ(1.0f, p._44);
  EXPECT_EQ(0.0f, p._12);
  EXPECT_EQ(0.0f, p._41);
  EXPECT_TRUE(device.lightEnabled[0]);
  EXPECT_EQ(kLightDirectional, device.lights[0].type);
  EXPECT_EQ(0.95f, device.lights[0].diffuse[0]);
  EXPECT_EQ(-0.05f, device.lights[0].direction[1]);
  EXPECT_EQ(200.0f, device.material.power);
  EXPECT_EQ(48u, device.RenderStateOf(RenderState::AlphaRef));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::ZEnable));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::Lighting));
  EXPECT_EQ(kTopSelectArg2, device.StageStateOf(0, StageState::AlphaOp));
  EXPECT_EQ(kTopDisable, device.StageStateOf(1, StageState::AlphaOp));
  EXPECT_EQ(kFilterLinear, device.StageStateOf(3, StageState::MagFilter));
}

TEST_F(Scene, LoadingNamesTheSkySetsMakesTheSnapshotAndStartsWithTheClockInView) {
  Load(LocalTime{2026, 6, 1, 12, 0, 0});
  EXPECT_EQ(4, scene.sky.setCount);
  EXPECT_STREQ("Texture/SkyBox/day_5.jpg", scene.sky.sets[1].references[1].name);
  // The name is filled in although this picture is not in the archive: naming the sets does not
  // depend on finding their files, only the slots do.
  EXPECT_STREQ("Texture/SkyBox/box_34_REG2.jpg", scene.sky.sets[3].references[5].name);
  EXPECT_LE(0, scene.sky.sets[1].references[1].slot);
  EXPECT_LE(0, scene.sky.sets[3].references[1].slot);
  EXPECT_EQ(-1, scene.sky.sets[0].references[0].slot);
  EXPECT_EQ(1, scene.cutOverlay.enabled);
  EXPECT_EQ(0, scene.cutOverlay.rising);
  EXPECT_EQ(30.0f, scene.cutOverlay.speed);
  EXPECT_EQ(kFormatD24S8, scene.cutOverlay.depth->format);
  // Without a track file there is no shot to play, so the camera has to be given the fixed view of
  // the clock instead of a mover's position.
  EXPECT_TRUE(scene.playlist.Empty());
  EXPECT_EQ(ClockView().eye, scene.camera.eye);
  EXPECT_EQ(2.0f, scene.events.limit);
  // Month, day, year: 1 June 2026.
  EXPECT_STREQ("06/01/26", scene.shownDate.date);
}

TEST_F(Scene, AFrameMovesTheHandsSkyLightAndViewByTheTimeItIsGiven) {
  Load(LocalTime{2026, 6, 1, 15, 45, 30});
  ASSERT_EQ(0, scene.FrameMove(context, 100.0f, LocalTime{2026, 6, 1, 15, 45, 30}));
  // The hands turn by negative degrees. 30 seconds x 6 = 180 and 45 minutes x 6 = 270, with no
  // share for the 30 seconds. The hour hand gives 3 x 30 for 15:00 plus 45 / 2 = 22 with the half
  // dropped, so 112 and not 112.5.
  EXPECT_EQ(-180.0f, scene.clock.SecondHand.angle);
  EXPECT_EQ(-270.0f, scene.clock.MinuteHand.angle);
  EXPECT_EQ(-112.0f, scene.clock.HourHand.angle);
  EXPECT_EQ(1, scene.timeOfDay.skyPhase);
  // The wind counts in seconds, so a frame of 100 ms adds 0.1.
  EXPECT_NEAR(0.1f, scene.grass.windTime, 1e-6);
  const LightRecord& light = device.lights[0];
  EXPECT_EQ(1.0f, light.ambient[0]);
  EXPECT_EQ(0.2f, light.diffuse[2]);
  // The expected direction comes from the same two functions that the scene's sun is built on, so
  // this checks that the frame passes them its time and hands the result to light 0, not the
  // formula itself.
  const D3DXVECTOR3 expected = LightDirection(SunPath(15, 45, 30, SunPosition{}));
  EXPECT_NEAR(expected.x, light.direction[0], 1e-6);
  EXPECT_NEAR(expected.z, light.direction[2], 1e-6);
  EXPECT_EQ(0.9f, light.specular[0]);  // what the frame does not set stays as it was
  EXPECT_EQ(ViewMatrixOf(ClockView()), device.transforms[TransformType::View]);

  // At 22:xx the sun keeps where it stood.
  scene.FrameMove(context, 100.0f, LocalTime{2026, 6, 1, 21, 59, 59});
  // Taken one second before 22:00, so it holds the last position the path computed; the frame at
  // 22:30 has to leave that azimuth unchanged while the sky phase still moves on.
  const SunPosition set = scene.sun;
  scene.FrameMove(context, 100.0f, LocalTime{2026, 6, 1, 22, 30, 0});
  EXPECT_EQ(set.azimuth, scene.sun.azimuth);
  EXPECT_EQ(2, scene.timeOfDay.skyPhase);
}

TEST_F(Scene, ALostDeviceEndsTheFrameBeforeAnythingMoves) {
  // Loaded at midnight, where the second hand stands at 0. Had either frame below gone through, it
  // would stand at -180 for second 30, and the wind time would no longer be 0.
  Load(LocalTime{2026, 6, 1, 0, 0, 0});
  device.cooperativeLevel = kErrDeviceLost;
  // A lost device can only be waited for, so the frame is skipped and reported as success. A
  // device that is ready for a reset returns its code instead, because the caller has to act on
  // it.
  EXPECT_EQ(0, scene.FrameMove(context, 100.0f, LocalTime{2026, 6, 1, 15, 45, 30}));
  EXPECT_EQ(0.0f, scene.clock.SecondHand.angle);
  device.cooperativeLevel = kErrDeviceNotReset;
  EXPECT_EQ(kErrDeviceNotReset, scene.FrameMove(context, 100.0f, LocalTime{2026, 6, 1, 15, 45, 30}));
  EXPECT_EQ(0.0f, scene.grass.windTime);
}

TEST_F(Scene, TheSnapshotFadesOnlyOutsideTheEventPause) {
  Load(LocalTime{2026, 6, 1, 12, 0, 0});
  // Loading leaves the snapshot at alpha 0, where no fade could be seen, so the test starts it
  // again at 255.
  scene.cutOverlay.ResetTransition();
  ASSERT_EQ(255.0f, scene.cutOverlay.alpha);
  const LocalTime noon{2026, 6, 1, 12, 0, 0};
  scene.FrameMove(context, 100.0f, noon);  // accumulator 1: paused
  EXPECT_EQ(255.0f, scene.cutOverlay.alpha);
  scene.FrameMove(context, 150.0f, noon);  // 2.5 > limit 2: restarts, still paused
  EXPECT_EQ(255.0f, scene.cutOverlay.alpha);
  scene.FrameMove(context, 250.0f, noon);  // 2.5: fades by 2.5 x 30
  EXPECT_EQ(180.0f, scene.cutOverlay.alpha);
  // From 180, a frame of 200 ms takes at most 2 x 30 = 60, so three fading frames are enough and
  // five leave room for paused ones. The alpha must stop at exactly 0 and not run below it.
  for (int i = 0; i < 5; ++i) scene.FrameMove(context, 200.0f, noon);
  EXPECT_EQ(0.0f, scene.cutOverlay.alpha);
}

TEST_F(Scene, TheSkyCrossFadesFromTheLeadingSetToTheNext) {
  Load(LocalTime{2026, 6, 1, 6, 30, 0});
  scene.FrameMove(context, 10.0f, LocalTime{2026, 6, 1, 6, 30, 0});
  ASSERT_EQ(3, scene.timeOfDay.skyPhase);
  // 191 is 0xBF, the alpha byte looked for in the sky box's vertices further down.
  ASSERT_EQ(191, scene.timeOfDay.skyBlend);
  device.log.clear();
  scene.DrawScene(context);
  EXPECT_EQ("Clear 3 0xFF000000 1", device.log.front());
  // The night set's ceiling, then the morning set's (which has no picture in this archive).
  const std::vector<std::string> bound = device.Calls("SetTexture 0");
  // Two sets of six faces give at least twelve bindings. The same face of the second set therefore
  // comes six after that of the first: index 4 and index 10.
  ASSERT_LE(12u, bound.size());
  EXPECT_EQ("SetTexture 0 " +
                RecordingRenderDevice::ObjectName(textures.GetTexture(scene.sky.sets[3].references[1].slot)),
            bound[4]);
  EXPECT_EQ("SetTexture 0 t-", bound[10]);
  // The second set is blended over the first with its own alpha.
  const std::vector<LitVertex> box = device.Contents<LitVertex>(buffers.VertexRecord(scene.sky.box)->buffer.get());
  EXPECT_EQ(0xBFFFFFFFu, box[0].diffuse);
  // These are the states left after the whole DrawScene, not those of the sky: the sky pass turns
  // depth testing off and its second set turns blending on, so later steps must have put both
  // back.
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::ZEnable));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::Lighting));
}

TEST_F(Scene, AFrameDrawsThePictureTheSnapshotWhileItFadesAndTheOverlayLast) {
  Load(LocalTime{2026, 6, 1, 12, 0, 0});
  int overlayDrawn = 0;
  device.log.clear();
  // No shot has been cut yet and the snapshot's alpha is 0, so this frame must not bind it. The
  // callback only counts, to show that the overlay is drawn once per frame.
  scene.Render(context, [&] { ++overlayDrawn; });
  EXPECT_EQ("BeginScene", device.log.front());
  EXPECT_EQ("Present", device.log.back());
  EXPECT_EQ(1, overlayDrawn);
  EXPECT_EQ(0u, Count("SetTexture 0 t" + std::to_string(device.textures.size())));
  scene.cutOverlay.ResetTransition();
  device.log.clear();
  // An empty callback is allowed and simply draws no overlay. The snapshot is now at 255 and has
  // to be bound exactly once.
  scene.Render(context, nullptr);
  EXPECT_EQ(1u, Count("SetTexture 0 " + RecordingRenderDevice::ObjectName(scene.cutOverlay.target.get())));
}

TEST_F(Scene, AFrameSaysWhetherItReachedTheScreen) {
  Load(LocalTime{2026, 6, 1, 12, 0, 0});
  EXPECT_EQ(kD3dOk, scene.Render(context, nullptr));
  // Render has to pass on what Present returns: nothing else in the frame fails here, so a result
  // dropped on the way would read as success.
  device.lost = true;
  EXPECT_EQ(kErrDeviceLost, scene.Render(context, nullptr));
}

TEST_F(Scene, TheSnapshotIsCapturedWithTheSceneAndSurvivesADeviceReset) {
  Load(LocalTime{2026, 6, 1, 12, 0, 0});
  // A snapshot still fading is not drawn into the next one.
  scene.cutOverlay.ResetTransition();
  ASSERT_EQ(255.0f, scene.cutOverlay.alpha);
  device.log.clear();
  scene.CaptureTransition(context);
  // Nothing was rendered before the capture, so the one scene begun is its own. The device's own
  // target must also be put back once, or the next frame would draw into the snapshot.
  EXPECT_EQ(1, device.scenesBegun);
  EXPECT_EQ(1u, Count("Clear 3 0xFF000000 1"));
  EXPECT_EQ(1u, Count("SetRenderTarget back depth"));
  ASSERT_FALSE(device.draws.empty());
  // Direct3D does not allow a texture to be sampled while it is the render target, so each draw
  // has to go into the snapshot's texture and none may have it bound at stage 0.
  for (const RecordingRenderDevice::DrawState& draw : device.draws) {
    ASSERT_NE(nullptr, draw.renderTarget->texture);
    EXPECT_EQ(scene.cutOverlay.target.get(), draw.renderTarget->texture);
    EXPECT_NE(scene.cutOverlay.target.get(), draw.textures[0]);
  }
  scene.InvalidateDeviceObjects(context);
  // Direct3D 8 refuses to reset a device while default-pool resources are alive, so even one left
  // here would block the reset. Restoring then has to make the snapshot usable again.
  EXPECT_EQ(0, device.LiveDefaultPoolObjects());
  scene.RestoreDeviceObjects(context);
  EXPECT_EQ(1, scene.cutOverlay.enabled);
}

// Each pass's state function sets what its pass draws with, whatever the pass before left.
TEST_F(Scene, EachPassSetsTheStatesItDrawsWith) {
  struct RenderValue {
    RenderState state;
    uint32_t value;
  };
  struct StageValue {
    int stage;
    StageState state;
    uint32_t value;
  };
  // A pass lists only the states it must set itself. An empty stage list means that nothing is
  // checked there, not that the pass leaves the stages alone.
  struct Pass {
    const char* name;
    void (*states)(RenderDevice&);
    std::vector<RenderValue> render;
    std::vector<StageValue> stages;
  };
  const Pass passes[] = {
      {"sky",
       SkyPassStates,
       {{RenderState::Lighting, 0},
        {RenderState::ZEnable, 0},
        {RenderState::FogEnable, 0},
        {RenderState::AlphaBlendEnable, 0}},
       {}},
      {"sky blend",
       SkyBlendStates,
       {{RenderState::AlphaBlendEnable, 1},
        {RenderState::SrcBlend, kBlendSrcAlpha},
        {RenderState::DestBlend, kBlendInvSrcAlpha}},
       {}},
      {"objects",
       ObjectPassStates,
       {{RenderState::AlphaBlendEnable, 0},
        {RenderState::ZEnable, 1},
        {RenderState::Lighting, 1},
        {RenderState::Ambient, 0xFF191919u},
        {RenderState::AlphaTestEnable, 0},
        {RenderState::DestBlend, kBlendOne}},
       {{0, StageState::ColorOp, kTopModulate},
        {0, StageState::ColorArg1, kTaTexture},
        {0, StageState::ColorArg2, kTaDiffuse},
        {0, StageState::AlphaOp, kTopSelectArg2},
        {0, StageState::AlphaArg2, kTaDiffuse},
        {1, StageState::TexCoordIndex, 1},
        {1, StageState::ColorOp, kTopModulate},
        {1, StageState::ColorArg1, kTaTexture},
        {1, StageState::ColorArg2, kTaCurrent}}},
      {"terrain",
       TerrainPassStates,
       {{RenderState::Ambient, 0xFF191919u},
        {RenderState::FogEnable, 0},
        {RenderState::AlphaTestEnable, 0},
        {RenderState::AlphaBlendEnable, 0},
        {RenderState::DestBlend, kBlendOne},
        {RenderState::Lighting, 1},
        {RenderState::ZEnable, 1}},
       {{0, StageState::AlphaOp, kTopSelectArg2}, {0, StageState::AlphaArg2, kTaDiffuse}}},
      {"grass",
       GrassPassStates,
       {{RenderState::Lighting, 0}, {RenderState::ZEnable, 1}, {RenderState::ZWriteEnable, 1}},
       {}},
  };
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.name);
    // What another pass might have left: every state the scene uses at a value no pass wants.
    for (const RenderValue& v : pass.render) device.SetRenderState(v.state, 0xBAD);
    // Without the spoiled values a forgotten state could go unnoticed: objects and terrain both
    // want ZEnable 1, so the terrain would pass on what the objects had left.
    for (const StageValue& v : pass.stages) device.SetTextureStageState(v.stage, v.state, 0xBAD);
    pass.states(device);
    for (const RenderValue& v : pass.render)
      EXPECT_EQ(v.value, device.RenderStateOf(v.state)) << RecordingRenderDevice::Name(v.state);
    for (const StageValue& v : pass.stages)
      EXPECT_EQ(v.value, device.StageStateOf(v.stage, v.state)) << RecordingRenderDevice::Name(v.state);
  }
  // The objects' pass starts with no second texture.
  IDirect3DTexture8 left;
  // The objects' pass modulates stage 1 by its texture, so one left bound by an earlier pass would
  // be multiplied into objects that bind none of their own.
  device.SetTexture(1, &left);
  ObjectPassStates(device);
  EXPECT_EQ(nullptr, device.boundTextures[1]);
}

}  // namespace
