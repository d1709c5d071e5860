// The placed objects on the recording device: loading the slots and instances, the instances that
// must be skipped, the flights and animation clocks of UpdateObjects, and what DrawObjects draws
// where, with which fog and reflection states.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <string>
#include <vector>

#include "model_writer.h"
#include "objects_test_support.h"
#include "sample_models.h"
#include "scene_fixtures.h"
#include "whole_file.h"

namespace {

// Counts indexed draws only, so the editor's line strips do not disturb the numbers: a drawn box
// gives 2, a wing 1.
int Draws(const RecordingRenderDevice& device) {
  return static_cast<int>(device.Calls("DrawIndexedPrimitive").size());
}

D3DXMATRIX Identity() {
  return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

using SceneObjectsTest = ObjectsTest;

TEST_F(SceneObjectsTest, LoadsTheSlotsFromTheArchiveAndStartsEveryInstanceActive) {
  ASSERT_EQ(0, Load(SmallMap()));
  EXPECT_EQ(2, objects.modelCount);
  EXPECT_STREQ("Models\\", objects.slots[0].meshFolder);
  EXPECT_STREQ("box.emd", objects.slots[0].meshName);
  // "none" stands for a model without an animation, so slot 0 loads as not animated while slot 1
  // takes its 200 ms from wing.esa.
  EXPECT_STREQ("none", objects.slots[0].animationName);
  EXPECT_EQ(50, objects.slots[1].alphaReference);
  EXPECT_FALSE(objects.slots[0].model.meshes.empty());
  EXPECT_EQ(0, objects.slots[0].model.animated);
  EXPECT_EQ(1, objects.slots[1].model.animated);
  EXPECT_EQ(200, objects.slots[1].model.animationLength);
  // A slot number of 0 or more shows that the material's texture was found; box.jpg is in the
  // archive.
  EXPECT_LE(0, objects.slots[0].model.materials[0].texture.slot);
  EXPECT_EQ(2, objects.instanceCount);
  EXPECT_EQ(1, objects.instances[0].active);
  EXPECT_EQ(1, objects.instances[1].active);
  EXPECT_EQ(0, objects.instances[1].skipped);
  // The clock starts at the time stored in the record, not at 0.
  EXPECT_EQ(120.0f, objects.instances[1].animationTime);
}

TEST_F(SceneObjectsTest, AFileThatDoesNotOpenOrReadLoadsNothing) {
  // Without a buffer LoadMap goes by the file name; with one, as in the next case, the name may
  // even be null.
  EXPECT_EQ(kErrFail, objects.LoadMap(context, media, "/nonexistent/Map.emp", nullptr, 0));
  // A count of 60 is more than the 50 model slots, so the map is refused before any slot is
  // filled.
  const uint8_t broken[] = {60, 0, 0, 0};
  EXPECT_EQ(kErrFail, objects.LoadMap(context, media, nullptr, broken, sizeof broken));
  EXPECT_EQ(0, objects.modelCount);
  EXPECT_EQ(0, objects.instanceCount);
}

TEST_F(SceneObjectsTest, InstancesWithoutAModelTrackOrSegmentKeepTheirPlaceButAreSkipped) {
  MapFile map = SmallMap();
  // No archive entry has this name, so slot 2 exists but stays empty, and instances that refer to
  // it have nothing to draw.
  MapModel missing;
  missing.mesh = "missing.emd";
  map.models.push_back(missing);
  struct Case {
    const char* what;
    int model, track, segment;
  } cases[] = {
      {"a model beyond the slots", 5, -1, 0},
      {"a negative model", -1, -1, 0},
      {"an empty slot", 2, -1, 0},
      {"a track that does not exist", 1, 7, 0},
      {"a negative track", 1, -2, 0},
      {"a start segment the track lacks", 1, 1, 3},
      {"a negative start segment", 1, 0, -1},
  };
  for (const Case& c : cases) {
    // Each case starts as a copy of the usable instance 1 and changes just these three fields, so
    // the skipping is due to them. Track -1 is the valid value for no track, which is why the
    // negative track case uses -2.
    InstanceRecord record = map.instances[1];
    record.model = c.model;
    record.trackIndex = c.track;
    record.startSegment = c.segment;
    map.instances.push_back(record);
  }
  ASSERT_EQ(0, Load(map));
  ASSERT_EQ(9, objects.instanceCount);
  EXPECT_FALSE(objects.instances[1].skipped);
  // The cases were appended after the map's own two instances, so case i is instance 2 + i.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(1, objects.instances[2 + i].skipped) << cases[i].what;
    EXPECT_EQ(0, objects.instances[2 + i].active) << cases[i].what;
    EXPECT_FALSE(objects.StartInstanceTrack(2 + i)) << cases[i].what;
  }
  // Switched on by the hour anyway, they are neither moved nor drawn.
  for (int i = 2; i < 9; ++i) objects.instances[i].active = 1;
  // Tracks are on so that the update would try to move the instances with bad tracks if it looked
  // at active alone.
  objects.tracksOn = 1;
  objects.UpdateObjects(1);
  objects.DrawObjects(context);
  EXPECT_EQ(2 + 1, Draws(device));  // the box's two groups and the wing's one
}

TEST_F(SceneObjectsTest, ATrackBoundInstanceFliesAlongItsTrackWithTheMoverBorrowed) {
  ASSERT_EQ(0, Load(SmallMap()));
  tracks.StartTrack(0, 1);  // the camera's flight
  // The track set has a single mover, shared by the camera and the instances. Its state is kept
  // here and put back after StartInstanceTrack, so the update below runs with the camera's flight
  // in the mover.
  const MoverState camera = tracks.Mover();
  ASSERT_TRUE(objects.StartInstanceTrack(1));
  tracks.SetMover(camera);
  EXPECT_EQ(2, objects.instances[1].currentSegment);
  EXPECT_EQ(0.0f, objects.instances[1].distance);
  objects.tracksOn = 1;
  objects.UpdateObjects(2);
  const ObjectInstance& flyer = objects.instances[1];
  EXPECT_EQ(2, flyer.currentSegment);
  // The distance is the speed times dt, 0.75 x 2 = 1.5, still inside segment 2.
  EXPECT_NEAR(1.5f, flyer.distance, 1e-5f);  // speed 0.75 for 200 ms
  // Segment 2 starts at (-20, 5, 0) and heads for (-17, 5, -10).
  EXPECT_NEAR(-20.0f, flyer.trackX, 1.0f);
  EXPECT_LT(flyer.trackZ, 0.0f);
  EXPECT_EQ(5.0f, flyer.trackY);
  // The straight line towards the next point, (3, -10) in x and z, has a yaw of about 287 degrees;
  // the tolerance covers 280 to 310.
  EXPECT_NEAR(295.0f, flyer.yaw, 15.0f);  // towards +x and -z as the curve bends
  // Moving the instance must leave the shared turn rate and target switch as the camera needs
  // them, or its flight would change after the first update.
  EXPECT_EQ(0.125f, tracks.turnRate);
  EXPECT_EQ(1, tracks.useTargets);
  // With tracks off the instance stays where it was.
  objects.tracksOn = 0;
  objects.UpdateObjects(2);
  EXPECT_NEAR(1.5f, objects.instances[1].distance, 1e-5f);
}

TEST_F(SceneObjectsTest, AFollowedInstanceStopsInTheCallItsFlightEnds) {
  MapFile map = SmallMap();
  map.instances[1].cameraFollow = 1;
  ASSERT_EQ(0, Load(map));
  ASSERT_TRUE(objects.StartInstanceTrack(1));
  objects.tracksOn = 1;
  const float lastSegment = tracks.tracks[1].segmentLengths[2];
  // Start segment 2 is the last of track 1. Dividing by the speed turns a distance into a time, so
  // this step ends 0.5 short of the track's end.
  objects.UpdateObjects((lastSegment - 0.5f) / 0.75f);
  EXPECT_EQ(1, objects.instances[1].active);
  // A step of 0.75 with 0.5 left passes the end by 0.25. The flight goes on at segment 0 with that
  // remainder, and cameraFollow switches the instance off in the same call.
  objects.UpdateObjects(1);
  EXPECT_EQ(0, objects.instances[1].active);
  EXPECT_EQ(0, objects.instances[1].currentSegment);
  objects.UpdateObjects(1);  // it keeps flying, inactive
  EXPECT_EQ(0, objects.instances[1].active);
  EXPECT_NEAR(0.25f + 0.75f, objects.instances[1].distance, 1e-3f);
}

TEST_F(SceneObjectsTest, AnimationClocksRunAndWrapAtTheLength) {
  ASSERT_EQ(0, Load(SmallMap()));
  // One unit of dt is 100 ms of animation at speed 1, so 0.5 takes the clock from 120 to 170.
  objects.UpdateObjects(0.5f);
  EXPECT_EQ(170.0f, objects.instances[1].animationTime);
  EXPECT_EQ(0.0f, objects.instances[0].animationTime);  // not animated
  objects.instances[1].animationTime = 170;
  objects.UpdateObjects(0.3f);  // 200: equal to the length, kept
  EXPECT_FLOAT_EQ(200.0f, objects.instances[1].animationTime);
  objects.UpdateObjects(0.01f);  // just above: one length less
  EXPECT_NEAR(1.0f, objects.instances[1].animationTime, 1e-3f);
  objects.instances[1].animationSpeed = 2;
  // This adds 2e8 ms in one step, about a million lengths; taking off a single length would leave
  // the clock far out of range.
  objects.UpdateObjects(1e6f);
  EXPECT_GE(objects.instances[1].animationTime, 0.0f);
  EXPECT_LE(objects.instances[1].animationTime, 200.0f);
}

TEST_F(SceneObjectsTest, ExtraAnglesLastAFrameUnlessHeld) {
  MapFile map = SmallMap();
  map.instances[1].hold = 1;
  ASSERT_EQ(0, Load(map));
  // The angles are set by hand after the load, as the editor would do; the update clears them on
  // instance 0 and leaves them on instance 1, which has hold set.
  objects.instances[0].extraY = 30;
  objects.instances[1].extraY = 30;
  objects.UpdateObjects(0.1f);
  EXPECT_EQ(0.0f, objects.instances[0].extraY);
  EXPECT_EQ(30.0f, objects.instances[1].extraY);
}

class Drawing : public ObjectsTest {
 protected:
  // Sets the camera but loads nothing: each test first changes its copy of the map and then calls
  // Load, since the instances are taken over at that point.
  void SetUp() override {
    ObjectsTest::SetUp();
    // The camera at (0, 0, -10) looking along +z.
    D3DXMATRIX view;
    D3DXMatrixTranslation(&view, 0, 0, 10);
    device.SetTransform(TransformType::View, view);
    device.SetTransform(TransformType::World, Identity());
    map = SmallMap();
  }
  MapFile map;
};

TEST_F(Drawing, TheDistanceLimitCountsTheStoredPositionsDepth) {
  map.instances.resize(1);
  map.instances[0].z = 3;  // 13 ahead
  // The depth is 3 - (-10) = 13. A limit of -1 means none, a limit equal to the depth still draws,
  // and 12.9 cuts the instance off. Two draws are the box's two groups.
  for (const auto& c : std::vector<std::pair<float, int>>{{-1, 2}, {13, 2}, {12.9f, 0}, {100, 2}}) {
    map.instances[0].maxDistance = c.first;
    ASSERT_EQ(0, Load(map));
    // The log grows across rounds, so without clearing it the draws of earlier rounds would be
    // counted again.
    device.log.clear();
    objects.DrawObjects(context);
    EXPECT_EQ(c.second, Draws(device)) << c.first;
  }
}

TEST_F(Drawing, InactiveInstancesAreNotDrawn) {
  ASSERT_EQ(0, Load(map));
  objects.instances[0].active = 0;
  objects.DrawObjects(context);
  // With the box switched off, the wing's single draw remains.
  EXPECT_EQ(1, Draws(device));
}

TEST_F(Drawing, StandingInstancesAreScaledToTheirSizeAndPlacedByTheirOrientation) {
  // With one instance left, the slot's model holds the placement of that instance after drawing.
  // Instances of the same slot share the model, which shows whichever was drawn last.
  map.instances.resize(1);
  D3DXMatrixRotationY(&map.instances[0].orientation, 1.5707964f);
  ASSERT_EQ(0, Load(map));
  objects.DrawObjects(context);
  const EmdModel& box = objects.slots[0].model;
  // The scale is the wanted size over the model's height, 4 / 2 = 2.
  EXPECT_NEAR(2.0f, box.scale.y, 1e-6f);  // 2 high, size 4
  EXPECT_EQ(1.0f, box.position.x);
  EXPECT_EQ(2.0f, box.position.y);
  EXPECT_EQ(3.0f, box.position.z);
  EXPECT_NEAR(-2.0f, box.world._13, 1e-5f);  // x turned onto -z and doubled
  // The scaled box measures 12 by 4 with no depth, so its diagonal is about 12.65 and the radius
  // about 9.49.
  EXPECT_NEAR(0.75f * std::sqrt(12.0f * 12 + 4.0f * 4), objects.instances[0].radius, 1e-3f);
}

TEST_F(Drawing, FlyingInstancesStandAtTheTrackLessTheOffsetTurnedAlongIt) {
  ASSERT_EQ(0, Load(map));
  ObjectInstance& flyer = objects.instances[1];
  // The track position is written by hand in place of an update, so the expected placement does
  // not depend on the shape of a curve.
  flyer.trackX = 10;
  flyer.trackY = 20;
  flyer.trackZ = 30;
  flyer.yaw = 90;
  flyer.pitch = 0;
  objects.tracksOn = 1;
  objects.DrawObjects(context);
  EmdModel& wing = objects.slots[1].model;
  EXPECT_EQ(10.0f, wing.position.x);
  EXPECT_EQ(25.0f, wing.position.y);  // 20 less an offset of -5
  EXPECT_EQ(30.0f, wing.position.z);
  EXPECT_EQ(5, wing.eulerOrder);
  // Its +x runs along the heading, yaw 90: +z.
  EXPECT_NEAR(1.0f, wing.rotation._13, 1e-5f);
  // Hold takes the instance off its flight even with tracks on: y goes back to the stored 2.
  flyer.hold = 1;
  objects.DrawObjects(context);
  EXPECT_EQ(2.0f, wing.position.y);
  // Clock and alpha reference are handed to the shared model at each draw, the first from the
  // instance, the second from its slot.
  EXPECT_EQ(120.0f, wing.animationTime);
  EXPECT_EQ(50, wing.alphaReference);
  // Without tracks it stands where it was stored.
  objects.tracksOn = 0;
  objects.DrawObjects(context);
  EXPECT_EQ(1.0f, wing.position.x);
  EXPECT_EQ(3.0f, wing.position.z);
}

TEST_F(Drawing, FogOfItsOwnFollowsTheDepthAndIsPutBack) {
  map.instances.resize(1);
  map.instances[0].fogStart = 5;
  map.instances[0].fogEnd = 13;
  // The depth equals the fog end, which still counts as near, so the instance's own fog is used
  // unchanged.
  map.instances[0].z = 3;  // depth 13: the near branch
  ASSERT_EQ(0, Load(map));
  objects.DrawObjects(context);
  // The instance draws in its own fog, and the scene's far fog is put back after it.
  ASSERT_FALSE(device.draws.empty());
  // The recorded draws keep the states in force at that moment; the checks after the loop read the
  // device's final states, by then back to the scene's.
  for (const RecordingRenderDevice::DrawState& draw : device.draws) {
    EXPECT_EQ(FloatBits(5), draw.RenderStateOf(RenderState::FogStart));
    EXPECT_EQ(FloatBits(13), draw.RenderStateOf(RenderState::FogEnd));
    EXPECT_EQ(0xFF094A6Fu, draw.RenderStateOf(RenderState::FogColor));
  }
  EXPECT_EQ(FloatBits(20), device.RenderStateOf(RenderState::FogStart));
  EXPECT_EQ(FloatBits(150), device.RenderStateOf(RenderState::FogEnd));
  EXPECT_EQ(0xFF0F88C8u, device.RenderStateOf(RenderState::FogColor));
  // Start, end and colour are written once before the instance and once after it.
  EXPECT_EQ(6u, device.Calls("SetRenderState Fog").size());
  // Between the end and 150: eased towards the far fog.
  objects.instances[0].fogEnd = 10;
  // The depth is 70 + 10 = 80, and t = (80 - 10) / (150 - 10) = 0.5. The fog end lies halfway
  // between 10 and 150, again 80.
  objects.instances[0].z = 70;  // depth 80, t = 0.5
  device.log.clear();
  objects.DrawObjects(context);
  EXPECT_EQ("SetRenderState FogEnd " + std::to_string(FloatBits(80)),
            device.Calls("SetRenderState FogEnd")[0]);
  EXPECT_EQ("SetRenderState FogStart " + std::to_string(FloatBits(5 + (20 - 70) * 0.5f)),
            device.Calls("SetRenderState FogStart")[0]);
  // The colour is halfway between 094A6F and 0F88C8, channel by channel: (9 + 15) / 2 = 12, (74 +
  // 136) / 2 = 105, and (111 + 200) / 2 = 155.5, cut to 155.
  EXPECT_EQ("SetRenderState FogColor " + std::to_string(0xFF000000u | 12u << 16 | 105u << 8 | 155u),
            device.Calls("SetRenderState FogColor")[0]);
  // At 150 or beyond, and without fog of its own, the states are left alone.
  objects.instances[0].z = 140;
  device.log.clear();
  objects.DrawObjects(context);
  EXPECT_EQ(3u, device.Calls("SetRenderState Fog").size());
  // A fog start of -1 marks an instance without its own fog. Nothing is changed for it, so there
  // is nothing to put back and no fog state is written.
  objects.instances[0].fogStart = -1;
  device.log.clear();
  objects.DrawObjects(context);
  EXPECT_TRUE(device.Calls("SetRenderState Fog").empty());
}

TEST_F(Drawing, TheSphereMapReflectionIsSetForItsInstanceAndTakenOff) {
  map.instances.resize(1);
  map.instances[0].sphereMap = 1;
  ASSERT_EQ(0, Load(map));
  TextureRef reflection = textures.LoadTextureFromMemory("s", 1, "spheremap2.bmp", "Texture\\", false);
  // The scene objects keep only a pointer, so the texture reference has to live as long as they
  // draw with it; here it lasts to the end of the test.
  objects.sphereMapTexture = &reflection;
  objects.DrawObjects(context);
  EXPECT_EQ(1u, device.Calls("SetRenderState SpecularEnable 1").size());
  // The search text "SetTexture 1 t" also matches the calls logged as "t-", so those are
  // subtracted to count the real bindings.
  EXPECT_EQ(1u, device.Calls("SetTexture 1 t").size() - device.Calls("SetTexture 1 t-").size());
  // From here on the states after the draw are checked. Stage 1 has to be back to plain modulation
  // with no texture, or the next instance would be drawn with the reflection too.
  EXPECT_EQ(static_cast<uint32_t>(kTopModulate), device.StageStateOf(1, StageState::ColorOp));
  EXPECT_EQ(0u, device.StageStateOf(1, StageState::TexCoordIndex));
  EXPECT_EQ(static_cast<uint32_t>(kTransformDisable),
            device.StageStateOf(1, StageState::TextureTransformFlags));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::SpecularEnable));
  EXPECT_EQ(nullptr, device.boundTextures[1]);
  // The texture matrix keeps its shift of 0.5 after the draw; it has no effect, as the transform
  // flags of stage 1 are disabled again.
  EXPECT_EQ(0.5f, device.transforms[TransformType::Texture1]._41);
}

TEST_F(Drawing, TheEditorHighlightsTheSelectedInstanceAndDrawsItsTrackLine) {
  ASSERT_EQ(0, Load(map));
  objects.display = 1;
  objects.selected = 1;
  objects.editorAxis = 2;
  objects.DrawObjects(context);
  // 4294902015 is 0xFFFF00FF, a full magenta. It is set once, for the selected instance, and the
  // usual ambient colour follows so that other instances are not tinted.
  EXPECT_EQ(1u, device.Calls("SetRenderState Ambient 4294902015").size());
  EXPECT_EQ(kObjectAmbient, device.RenderStateOf(RenderState::Ambient));
  EXPECT_EQ(1u, device.Calls("DrawPrimitive LineStrip").size());
  EXPECT_EQ(1, tracks.display);
  // The axes are switched on for the selected instance only. The model belongs to the slot, so a
  // flag left on would show up on its other instances.
  EXPECT_EQ(0, objects.slots[1].model.showAxes);
  // The world matrix ends without the instance's scale and position, which would otherwise shift
  // the track line.
  EXPECT_EQ(1.0f, device.transforms[TransformType::World]._11);
  EXPECT_EQ(0.0f, device.transforms[TransformType::World]._42);
}

TEST_F(SceneObjectsTest, TheMapAndItsTextFormRoundTrip) {
  ASSERT_EQ(0, Load(SmallMap()));
  const std::string dir = ::testing::TempDir();
  ASSERT_EQ(0, objects.SaveMap((dir + "Map.emp").c_str()));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile((dir + "Map.emp").c_str(), &bytes));
  EXPECT_EQ(WriteMap(SmallMap()), bytes);
  // The binary form does not store the alpha reference, so a value other than 50 shows that the
  // text form carries it.
  objects.slots[1].alphaReference = 77;
  ASSERT_EQ(0, objects.SaveMapText((dir + "Map.txt").c_str()));
  // The text form takes its models from files under Meshes/ beside where it runs.
  char here[4096];
  ASSERT_NE(nullptr, getcwd(here, sizeof here));
  // "Meshes/" is a relative folder, so the working directory has to be the one that holds it while
  // the text is loaded.
  ASSERT_EQ(0, chdir(dir.c_str()));
  // The result is not checked, as the folder may be there from an earlier run; if it is missing,
  // the load below fails.
  mkdir("Meshes", 0755);
  const std::vector<uint8_t> box = WriteEmd(TwoQuadModel("box.jpg", "box.tga"));
  const std::vector<uint8_t> wing = WriteEmd(TwoBoneModel()), flap = WriteEsa(TwoBoneAnimation());
  WriteWholeFile("Meshes/box.emd", box.data(), box.size());
  WriteWholeFile("Meshes/wing.emd", wing.data(), wing.size());
  WriteWholeFile("Meshes/wing.esa", flap.data(), flap.size());
  SceneObjects fromText;
  // The track set has to be in place before loading, because the load checks each instance's track
  // and segment; instance 1 needs track 1 to be usable.
  fromText.trackSet = &tracks;
  const int32_t loaded = fromText.LoadMapText(context, "Map.txt");
  // The directory is put back before the load result is judged: a failed ASSERT leaves the test at
  // once, and later tests would run in the wrong place.
  ASSERT_EQ(0, chdir(here));
  ASSERT_EQ(0, loaded);
  EXPECT_EQ(77, fromText.slots[1].alphaReference);
  EXPECT_STREQ("Meshes/", fromText.slots[1].meshFolder);
  EXPECT_EQ(1, fromText.slots[1].model.animated);
  EXPECT_EQ(-1, fromText.selected);
  EXPECT_EQ(0, fromText.instances[1].skipped);
  // The records match the fixture although the alpha reference is now 77 and the folder "Meshes/",
  // since neither is part of the binary form.
  EXPECT_EQ(WriteMap(SmallMap()), WriteMap(fromText.Records()));
}

}  // namespace
