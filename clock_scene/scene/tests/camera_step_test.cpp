// The scene's tracks, placed objects and camera against the recording device: what loading starts
// and in which order when files are missing, the butterflies' flying hours, and the camera's step
// through its shots: track shots played to their end, the cut with its snapshot, the reshuffle at
// the end of a pass, object and watch shots turning after what they follow, and the fixed views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "clock_scene_core.h"
#include "model_writer.h"
#include "piece_fixture.h"
#include "rar_writer.h"
#include "sample_models.h"
#include "scene_media.h"

namespace {

const LocalTime kNoon{2026, 6, 1, 12, 0, 0};

TrackPoint Point(const D3DXVECTOR3& p, float speed) {
  TrackPoint point;
  point.x = p.x;
  point.y = p.y;
  point.z = p.z;
  point.speed = speed;
  return point;
}

// Straight segments of `step` each from `from`, handles at thirds so that the mover's pace is even.
TrackRecord Line(const D3DXVECTOR3& from, const D3DXVECTOR3& step, int segments, float speed) {
  TrackRecord track;
  for (int i = 0; i <= 3 * segments; ++i) track.points.push_back(Point(from + step * (i / 3.0f), speed));
  return track;
}

TrackRecord ObjectPath(const D3DXVECTOR3& from, const D3DXVECTOR3& step, int segments, float speed) {
  TrackRecord track = Line(from, step, segments, speed);
  track.noCamera = 1;
  return track;
}

void Target(TrackRecord& track, int anchor, const D3DXVECTOR3& target) {
  TrackPoint& p = track.points[3 * anchor];
  p.hasTarget = 1;
  p.tx = target.x;
  p.ty = target.y;
  p.tz = target.z;
}

InstanceRecord Standing(float x, float y, float z) {
  InstanceRecord instance;
  instance.x = x;
  instance.y = y;
  instance.z = z;
  instance.size = 2;
  instance.fogStart = -1;
  instance.maxDistance = -1;
  instance.animationSpeed = 1;
  return instance;
}

InstanceRecord Flying(int track, int startSegment) {
  InstanceRecord instance = Standing(0, 0, 0);
  instance.trackIndex = track;
  instance.startSegment = startSegment;
  return instance;
}

// A map of the one model "box.emd" and the given instances.
MapFile BoxMap(const std::vector<InstanceRecord>& instances) {
  MapFile map;
  MapModel box;
  box.mesh = "box.emd";
  map.models = {box};
  map.instances = instances;
  return map;
}

class CameraScene : public PieceTest {
 protected:
  void SetUp() override {
    SetupClockDeviceState(device);
    NewScene();
  }
  // A scene not loaded yet, over an archive of only the box model. Every draw is the middle one:
  // the exchanges then leave the playlist in the order of its candidates.
  void NewScene() {
    scene = std::make_unique<ClockSceneCore>();
    scene->random = [this] {
      ++draws;
      return 16384;
    };
    writer = std::make_unique<RarWriter>();
    writer->AddFile("Models\\box.emd", WriteEmd(TwoQuadModel("box.jpg", "box.tga")));
  }

  void AddTracks(const std::vector<TrackRecord>& tracks) {
    writer->AddFile("Data/Cam_Tracks.evd", WriteTracks(tracks));
  }
  void AddMap(const MapFile& map) { writer->AddFile("Data/Map.emp", WriteMap(map)); }
  void Load(const LocalTime& now = kNoon) {
    media = SceneMedia({writer->Bytes().data(), static_cast<uint32_t>(writer->Bytes().size()), 0});
    scene->LoadScene(context, media, now, kFormatX8R8G8B8, kFormatD24S8);
  }
  // One frame of `ms` milliseconds at `now`.
  void Frame(float ms, const LocalTime& now = kNoon) { ASSERT_EQ(0, scene->FrameMove(context, ms, now)); }
  // Snapshots taken so far: each puts the device's own target back.
  int Captures() const {
    return static_cast<int>(std::count(device.log.begin(), device.log.end(), "SetRenderTarget back depth"));
  }
  D3DXVECTOR3 Mover() const { return D3DXVECTOR3(scene->tracks.x, scene->tracks.y, scene->tracks.z); }

  std::unique_ptr<RarWriter> writer;
  MediaArchive media;
  std::unique_ptr<ClockSceneCore> scene;
  int draws = 0;
};

// Loading: each of the two files skips only its own step when missing; the tracks come before the
// map (a flying instance needs its track to be usable) and the first shot starts after the
// instances have taken the mover.
TEST_F(CameraScene, LoadingStartsTheInstancesAndThenTheFirstShotWhateverFileIsMissing) {
  const std::vector<TrackRecord> tracks = {ObjectPath({0, 5, 0}, {0, 0, 30}, 3, 1),
                                           Line({-100, 20, 50}, {30, 0, 0}, 2, 3)};
  const MapFile map = BoxMap({Standing(1, 2, 3), Flying(0, 2)});
  const struct Case {
    const char* what;
    bool tracks, map;
    int shots;
    int instances;
    bool flyingUsable;
  } cases[] = {
      {"both files", true, true, 1, 2, true},
      {"no tracks", false, true, 0, 2, false},
      {"no map", true, false, 1, 0, false},
      {"neither", false, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewScene();
    if (c.tracks) AddTracks(tracks);
    if (c.map) AddMap(map);
    Load();
    EXPECT_EQ(c.shots, scene->playlist.count);
    EXPECT_EQ(c.instances, scene->objects.instanceCount);
    EXPECT_EQ(c.flyingUsable, scene->objects.InstanceUsable(1));
    EXPECT_EQ(1, scene->objects.tracksOn);
    EXPECT_EQ(0, scene->objects.display);
    EXPECT_EQ(1, scene->tracks.useTargets);
    EXPECT_EQ(1, scene->cutOverlay.enabled);
    EXPECT_EQ(0.0f, scene->cutOverlay.alpha);
    EXPECT_EQ(0, scene->cuts);
    if (c.shots == 0) {
      EXPECT_EQ(ClockView().eye, scene->camera.eye);
      EXPECT_EQ(ClockView().yaw, scene->camera.yaw);
      continue;
    }
    // The mover was left by the camera's first shot, track 1, at its start looking along it.
    EXPECT_EQ(1, scene->tracks.currentTrack);
    EXPECT_EQ(D3DXVECTOR3(-100, 20, 50), Mover());
    EXPECT_NEAR(0.0f, scene->camera.yaw, 1e-3);
    EXPECT_NEAR(0.0f, scene->camera.pitch, 1e-3);
    if (c.flyingUsable) {
      const ObjectInstance& butterfly = scene->objects.instances[1];
      EXPECT_EQ(2, butterfly.currentSegment);
      EXPECT_EQ(0.0f, butterfly.distance);
      EXPECT_NEAR(90.0f, butterfly.yaw, 1e-3);  // along +z
    }
  }
}

TEST_F(CameraScene, ATrackShotPlaysToItsEndAndCutsToTheNextWithASnapshot) {
  // Track 1: 30 units at 10 a step (100 ms): done after three steps. Track 2: a long one.
  AddTracks({ObjectPath({0, 5, 0}, {0, 0, 30}, 1, 1), Line({0, 20, 0}, {30, 0, 0}, 1, 10),
             Line({500, 40, 100}, {0, 0, 60}, 2, 1)});
  Load();
  ASSERT_EQ(2, scene->playlist.count);
  ASSERT_EQ(1, scene->playlist.Current().index);
  device.log.clear();
  const struct Step {
    float ms;
    int cuts;
    int index;
    float eyeX;  // where the camera stands on track 1 (NaN: elsewhere)
  } steps[] = {
      {100, 0, 0, 10},  {100, 0, 0, 20}, {95, 0, 0, 29.5f}, {100, 1, 1, NAN},  // runs past the end: the cut
      {100, 1, 1, NAN},
  };
  for (const Step& s : steps) {
    Frame(s.ms);
    EXPECT_EQ(s.cuts, scene->cuts);
    EXPECT_EQ(s.cuts, Captures());
    EXPECT_EQ(s.index, scene->playlist.index);
    if (!std::isnan(s.eyeX)) {
      EXPECT_NEAR(s.eyeX, scene->camera.eye.x, 1e-3);
    }
  }
  // The cut's frame starts track 2; the frame after flies it.
  EXPECT_EQ(2, scene->tracks.currentTrack);
  EXPECT_NEAR(500.0f, scene->camera.eye.x, 1e-3);
  EXPECT_NEAR(101.0f, scene->camera.eye.z, 1e-3);
}

TEST_F(CameraScene, TheCutCapturesResetsTheFadeAdvancesAndReshufflesAtTheEnd) {
  AddTracks({Line({0, 20, 0}, {30, 0, 0}, 1, 10), Line({0, 60, 0}, {0, 0, 30}, 1, 10)});
  Load();
  ASSERT_EQ(2, scene->playlist.count);
  device.log.clear();
  Frame(350);  // track 0 to its end at once
  EXPECT_EQ(1, Captures());
  // The snapshot is drawn with the view still in force: the frame sets the new shot's last.
  const auto captured = std::find(device.log.begin(), device.log.end(), "SetRenderTarget back depth");
  const auto viewed = std::find_if(device.log.rbegin(), device.log.rend(), [](const std::string& line) {
    return line.rfind("SetTransform View", 0) == 0;
  });
  ASSERT_NE(device.log.rend(), viewed);
  EXPECT_LT(captured - device.log.begin(), device.log.rend() - viewed - 1);
  EXPECT_EQ(255.0f, scene->cutOverlay.alpha);
  EXPECT_EQ(0, scene->cutOverlay.rising);
  EXPECT_EQ(1, scene->playlist.index);
  EXPECT_EQ(1, scene->tracks.currentTrack);
  // The saved mover state is the new track's start.
  EXPECT_EQ(D3DXVECTOR3(0, 60, 0), scene->savedMoverPosition);
  EXPECT_EQ(0, scene->savedSegment);
  EXPECT_EQ(0.0f, scene->savedDistance);

  const int before = draws;
  Frame(350);  // track 1 to its end: past the last entry, a new pass
  EXPECT_EQ(2, Captures());
  EXPECT_EQ(0, scene->playlist.index);
  EXPECT_EQ(2, scene->playlist.count);
  EXPECT_GE(draws - before, 1 + 2 * 25);  // the exchanges' count and two draws for each
  EXPECT_EQ(scene->playlist.Current().index, scene->tracks.currentTrack);
  EXPECT_EQ(2, scene->cuts);
}

TEST_F(CameraScene, TheTimeSinceTheLastCutAddsTheFramesAndStartsAgainAtEachCut) {
  AddTracks({Line({0, 20, 0}, {30, 0, 0}, 1, 10), Line({0, 60, 0}, {0, 0, 30}, 1, 10)});
  Load();
  Frame(100);
  Frame(150);
  EXPECT_EQ(250.0f, scene->sinceCutMs);
  Frame(350);  // track 0 to its end
  ASSERT_EQ(1, scene->cuts);
  EXPECT_EQ(0.0f, scene->sinceCutMs);
  Frame(40);
  EXPECT_EQ(40.0f, scene->sinceCutMs);
}

TEST_F(CameraScene, AFixedViewTrackLooksTheSameWayEveryFrameWhateverItsMover) {
  // Tracks 0 to 17 are object paths; 18 is the only shot and turns as it goes.
  std::vector<TrackRecord> tracks(18, ObjectPath({0, 5, 0}, {0, 0, 30}, 1, 1));
  TrackRecord curve = Line({40, 56, 196}, {-30, 3, 0}, 3, 20);
  curve.points[4].z = 150;
  curve.points[7].y = 90;
  tracks.push_back(curve);
  AddTracks(tracks);
  Load();
  ASSERT_EQ(1, scene->playlist.count);
  for (int frame = 0; frame < 12; ++frame) {
    Frame(100);
    EXPECT_EQ(18, scene->tracks.currentTrack);
    EXPECT_EQ(269.57f, scene->camera.yaw) << frame;
    EXPECT_EQ(-0.97f, scene->camera.pitch) << frame;
    EXPECT_EQ(Mover(), scene->camera.eye) << frame;
  }
  EXPECT_GE(scene->cuts, 1);  // a single shot repeats
  EXPECT_EQ(18, scene->playlist.Current().index);
}

// The camera stands at the target of the followed instance's segment and turns after it: the yaw
// from +x towards +z, 90 or -90 straight along z, and the last view kept where the instance stands
// on the target itself.
TEST_F(CameraScene, AnObjectShotTurnsAfterItsInstanceFromTheSegmentsTarget) {
  const struct Case {
    const char* what;
    D3DXVECTOR3 from, step;
    float pause;  // at the first anchor: the instance waits on it
    float yaw, pitch;
  } cases[] = {
      {"along +x", {10, 7, 0}, {30, 0, 0}, 0, 0, 0},
      {"along -x", {-10, 7, 0}, {-30, 0, 0}, 0, 180, 0},
      {"along +z, d.x = 0", {0, 7, 10}, {0, 0, 30}, 0, 90, 0},
      {"along -z, d.x = 0", {0, 7, -10}, {0, 0, -30}, 0, -90, 0},
      {"straight up", {0, 17, 0}, {0, 30, 0}, 0, 0, 90},
      {"on the target", {0, 7, 0}, {30, 0, 0}, 10, NAN, NAN},
  };
  const D3DXVECTOR3 target(0, 7, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewScene();
    TrackRecord path = ObjectPath(c.from, c.step, 2, 1);
    Target(path, 0, target);
    path.points[0].pause = c.pause;
    AddTracks({path});
    InstanceRecord followed = Flying(0, 0);
    followed.cameraFollow = 1;
    AddMap(BoxMap({Standing(0, 0, 0), followed}));
    Load();
    ASSERT_EQ(1, scene->playlist.count);
    ASSERT_EQ(1, scene->playlist.Current().isObject);
    scene->camera.yaw = 33;
    scene->camera.pitch = 4;
    Frame(100);
    EXPECT_EQ(target, scene->camera.eye);
    EXPECT_NEAR(std::isnan(c.yaw) ? 33.0f : c.yaw, scene->camera.yaw, 1e-3);
    EXPECT_NEAR(std::isnan(c.pitch) ? 4.0f : c.pitch, scene->camera.pitch, 1e-3);
    EXPECT_EQ(0, scene->cuts);
  }
}

TEST_F(CameraScene, AFollowedInstanceThatStopsFlyingEndsItsShotWithACut) {
  // Instance 8 is a butterfly the camera follows: it flies until 16:59 and stops at 17:00.
  std::vector<InstanceRecord> instances(11, Standing(0, 0, 0));
  for (int i = 2; i <= 9; ++i) instances[i] = Flying(0, 0);
  instances[8].cameraFollow = 1;
  AddTracks({ObjectPath({0, 5, 0}, {0, 0, 30}, 3, 1), Line({0, 20, 0}, {30, 0, 0}, 1, 1)});
  AddMap(BoxMap(instances));
  Load(LocalTime{2026, 6, 1, 16, 59, 0});
  ASSERT_EQ(2, scene->playlist.count);
  ASSERT_EQ(PlaylistEntry({1, 0}), scene->playlist.entries[0]);
  Frame(100, LocalTime{2026, 6, 1, 16, 59, 0});
  ASSERT_EQ(0, scene->cuts);
  // Cut straight to the butterfly's shot, which starts it again from its start segment.
  scene->savedDistance = 30;
  Frame(100, LocalTime{2026, 6, 1, 16, 59, 58});
  ASSERT_EQ(1, scene->cuts);
  ASSERT_EQ(PlaylistEntry({8, 1}), scene->playlist.Current());
  EXPECT_EQ(1, scene->objects.instances[8].active);
  Frame(100, LocalTime{2026, 6, 1, 16, 59, 59});
  EXPECT_EQ(1, scene->cuts);
  Frame(100, LocalTime{2026, 6, 1, 17, 0, 0});
  EXPECT_EQ(2, scene->cuts);
  EXPECT_EQ(0, scene->objects.instances[8].active);
}

TEST_F(CameraScene, WatchTracksStandAtTheTargetAndTurnAfterTheMover) {
  TrackRecord watch = Line({20, 10, 0}, {0, 0, 30}, 2, 5);
  watch.watch = 1;
  Target(watch, 0, D3DXVECTOR3(20, 10, -10));
  Target(watch, 1, D3DXVECTOR3(20, 0, 35));
  AddTracks({watch});
  Load();
  ASSERT_EQ(1, scene->playlist.count);
  Frame(100);  // 5 along the first segment: straight ahead along +z from its target
  EXPECT_EQ(D3DXVECTOR3(20, 10, -10), scene->camera.eye);
  EXPECT_NEAR(90.0f, scene->camera.yaw, 1e-3);
  EXPECT_NEAR(0.0f, scene->camera.pitch, 1e-3);
  EXPECT_NEAR(5.0f, scene->savedMoverPosition.z, 1e-3);
  for (int i = 0; i < 6; ++i) Frame(100);  // 35: on the second segment, 10 above its target
  EXPECT_EQ(1, scene->savedSegment);
  EXPECT_EQ(D3DXVECTOR3(20, 0, 35), scene->camera.eye);
  EXPECT_NEAR(90.0f, scene->camera.pitch, 1e-2);
}

TEST_F(CameraScene, ButterfliesFlyByTheHour) {
  std::vector<InstanceRecord> instances(11, Standing(0, 0, 0));
  for (int i = 2; i <= 9; ++i) instances[i] = Flying(0, 0);
  AddTracks({ObjectPath({0, 5, 0}, {0, 0, 30}, 3, 1)});
  AddMap(BoxMap(instances));
  Load();
  const struct Case {
    int hour;
    const char* flying;  // instances 0 ... 10
  } cases[] = {
      {0, "11000000001"},  {7, "11000000001"},  {8, "11110000001"},  {9, "11111000001"},  {10, "11111100001"},
      {11, "11111110001"}, {12, "11111111101"}, {13, "11111111111"}, {16, "11111111111"}, {17, "11111111001"},
      {18, "11111100001"}, {19, "11110000001"}, {20, "11000000001"}, {23, "11000000001"},
  };
  for (const Case& c : cases) {
    Frame(100, LocalTime{2026, 6, 1, c.hour, 30, 0});
    std::string flying;
    for (int i = 0; i < 11; ++i) flying += scene->objects.instances[i].active ? '1' : '0';
    EXPECT_EQ(c.flying, flying) << c.hour;
  }
}

TEST_F(CameraScene, TheObjectsPassDrawsThePlacedInstancesLit) {
  AddTracks({ObjectPath({0, 5, 0}, {0, 0, 30}, 3, 1)});
  AddMap(BoxMap({Standing(3, 4, 5)}));
  Load();
  Frame(100);
  device.log.clear();
  scene->DrawScene(context);
  // The box's opaque and blended quads, where the instance stands.
  const std::vector<std::string> draws = device.Calls("DrawIndexedPrimitive");
  EXPECT_EQ(2u, draws.size());
  // The last world transform before the first draw stands the box at (3, 4, 5).
  const auto firstDraw = std::find(device.log.begin(), device.log.end(), draws.front());
  auto world = firstDraw;
  while (world != device.log.begin() && world->rfind("SetTransform World", 0) != 0) --world;
  EXPECT_EQ(0u, world->find("SetTransform World 3 4 "));
  const auto lightingOn = std::find(device.log.begin(), device.log.end(), "SetRenderState Lighting 1");
  EXPECT_LT(lightingOn - device.log.begin(), firstDraw - device.log.begin());
}

}  // namespace
