// The track set: loading, the arc-length tables and display buffers, and the mover's start, pace,
// pauses, segment crossings, heading and finish; and that no track can make it hang.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "piece_fixture.h"
#include "scene_fixtures.h"
#include "track_set.h"

namespace {

TrackPoint At(float x, float y, float z, float speed = 1) {
  return TrackPointAt(x, y, z, speed);
}

// Anchors every 30 along +x with handles at thirds: the curve runs along x at an even parameter.
TrackRecord Straight(int segments, float speed = 1) {
  TrackRecord track;
  for (int i = 0; i <= 3 * segments; ++i) track.points.push_back(At(10.0f * i, 5, 0, speed));
  return track;
}

class Tracks : public PieceTest {
 protected:
  void SetUp() override { set.displayPool = &buffers; }
  void Load(const std::vector<TrackRecord>& records) {
    const std::vector<uint8_t> bytes = WriteTracks(records);
    ASSERT_EQ(0, set.LoadTracks(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
  TrackSet set;
};

TEST_F(Tracks, ConstructedWithTheMoverDefaults) {
  EXPECT_EQ(1, set.useTargets);
  EXPECT_EQ(0.75f, set.speed);
  EXPECT_EQ(0.125f, set.turnRate);
  EXPECT_EQ(1, set.display);
  EXPECT_EQ(0, set.trackCount);
  EXPECT_EQ(-1, set.tracks[0].displayBuffer);
}

TEST_F(Tracks, LoadsEveryTrackAndLeavesTrackZeroCurrent) {
  Load(SmallTracks());
  EXPECT_EQ(2, set.trackCount);
  EXPECT_EQ(0, set.currentTrack);
  EXPECT_EQ(2, set.tracks[0].segmentCount);
  EXPECT_EQ(3, set.tracks[1].segmentCount);
  EXPECT_EQ(1, set.tracks[1].noCamera);
  EXPECT_TRUE(set.TrackTravellable(0));
  EXPECT_TRUE(set.TrackTravellable(1));
  EXPECT_FALSE(set.TrackTravellable(2));
  EXPECT_EQ(SmallTracks()[1].points.size(), set.Records()[1].points.size());
}

TEST_F(Tracks, AFileThatDoesNotOpenOrReadLeavesTheSet) {
  Load(SmallTracks());
  EXPECT_EQ(kErrFail, set.LoadTracks("/nonexistent/Cam_Tracks.evd", nullptr, 0));
  const uint8_t broken[] = {9, 0, 0, 0};
  EXPECT_EQ(kErrFail, set.LoadTracks(nullptr, broken, sizeof broken));
  EXPECT_EQ(2, set.trackCount);
}

TEST_F(Tracks, SegmentLengthsAreTheChordSums) {
  Load({Straight(2)});
  EXPECT_NEAR(30.0f, set.tracks[0].segmentLengths[0], 1e-3f);
  EXPECT_NEAR(30.0f, set.tracks[0].segmentLengths[1], 1e-3f);
  // A quarter circle of radius 10 drawn with the usual handle length: about 15.71.
  TrackRecord arc;
  const float k = 5.5228475f;
  arc.points = {At(10, 0, 0), At(10, 0, k), At(k, 0, 10), At(0, 0, 10)};
  Load({arc});
  EXPECT_NEAR(15.708f, set.tracks[0].segmentLengths[0], 0.01f);
}

TEST_F(Tracks, DisplayBufferShowsHandlesTargetLineCurveAndEndHandle) {
  Load(SmallTracks());
  const PooledVertexBuffer* record = buffers.VertexRecord(set.tracks[0].displayBuffer);
  ASSERT_NE(nullptr, record);
  const std::vector<LitVertex> v = device.Contents<LitVertex>(record->buffer.get());
  ASSERT_EQ(2u * 58, v.size());
  EXPECT_EQ(0xFFFFFF00u, v[0].diffuse);
  EXPECT_EQ(10.0f, v[1].x);                   // the first handle
  EXPECT_EQ(0xFFFFFF00u, v[3].diffuse);       // no target on anchor 0
  EXPECT_EQ(0xFFFF0000u, v[58 + 3].diffuse);  // anchor 1's target
  EXPECT_EQ(30.0f, v[58 + 3].x);
  EXPECT_EQ(20.0f, v[58 + 3].z);
  EXPECT_EQ(0xFFFF0000u, v[58 + 4].diffuse);
  EXPECT_EQ(0xFFFFFFFFu, v[5].diffuse);
  EXPECT_EQ(v[5].x, v[5].nx);  // curve points carry their position in the normal
  EXPECT_EQ(0.0f, v[5].x);
  EXPECT_NEAR(30.0f, v[54].x, 1e-4f);
  EXPECT_EQ(30.0f, v[55].x);
  EXPECT_EQ(20.0f, v[56].x);
}

TEST_F(Tracks, StartTrackPutsTheMoverOnTheAnchorLookingAlongTheCurve) {
  Load(SmallTracks());
  set.distance = 7;
  set.finished = 1;
  ASSERT_EQ(0, set.StartTrack(1, 1));
  EXPECT_EQ(1, set.currentTrack);
  EXPECT_EQ(1, set.segment);
  EXPECT_EQ(0.0f, set.distance);
  EXPECT_EQ(0, set.finished);
  EXPECT_EQ(4.0f, set.pause);
  EXPECT_EQ(0.0f, set.x);
  EXPECT_EQ(20.0f, set.z);
  // From (0, 5, 20) towards the handle at (-10, 5, 17): yaw a little past 180 + 16.
  EXPECT_NEAR(180.0f + std::atan(3.0f / 10) / 0.017453292f, set.yaw, 1.5f);
  EXPECT_NEAR(0.0f, set.pitch, 1e-4f);
}

TEST_F(Tracks, WithTargetsOnAnAnchorTargetSetsTheStartHeading) {
  Load(SmallTracks());
  ASSERT_EQ(0, set.StartTrack(0, 1));
  EXPECT_EQ(30.0f, set.x);
  EXPECT_NEAR(90.0f, set.yaw, 1e-3f);  // towards (30, 0, 20): +z, down
  EXPECT_NEAR(-std::atan(10.0f / 20) / 0.017453292f, set.pitch, 1e-3f);
  set.useTargets = 0;
  ASSERT_EQ(0, set.StartTrack(0, 1));
  EXPECT_NEAR(0.0f, set.yaw, 1e-3f);
}

TEST_F(Tracks, StartTrackRefusesWhatCannotBeTravelled) {
  Load(SmallTracks());
  ASSERT_EQ(0, set.StartTrack(1, 2));
  for (const auto& c : std::vector<std::pair<int, int>>{{-1, 0}, {2, 0}, {0, 2}, {0, -1}, {49, 0}})
    EXPECT_EQ(kErrInvalidArg, set.StartTrack(c.first, c.second)) << c.first << " " << c.second;
  EXPECT_EQ(1, set.currentTrack);
  EXPECT_EQ(2, set.segment);
}

TEST_F(Tracks, MoverKeepsAnEvenPaceAlongTheArc) {
  // Handles bunched at the start: the parameter runs unevenly, the mover does not.
  TrackRecord uneven;
  uneven.points = {At(0, 0, 0, 2), At(1, 0, 0, 2), At(2, 0, 0, 2), At(30, 0, 0, 2)};
  Load({uneven});
  ASSERT_EQ(0, set.StartTrack(0, 0));
  EXPECT_EQ(0.0f, set.x);  // distance 0: the first anchor
  for (int step = 1; step <= 7; ++step) {
    set.AdvanceTrack(1.0f);  // 100 ms at speed 2
    EXPECT_NEAR(2.0f * step, set.distance, 1e-4f);
    EXPECT_NEAR(2.0f * step, set.x, 0.02f) << step;
  }
}

TEST_F(Tracks, SpeedRunsFromAnchorToAnchorAndTimingFollows) {
  TrackRecord ramp = Straight(1);
  ramp.points[0].speed = 1;
  ramp.points[3].speed = 3;
  Load({ramp});
  ASSERT_EQ(0, set.StartTrack(0, 0));
  set.AdvanceTrack(1.0f);
  EXPECT_NEAR(1.0f, set.distance, 1e-5f);  // speed 1 at distance 0
  set.distance = 15;
  set.AdvanceTrack(1.0f);
  EXPECT_NEAR(17.0f, set.distance, 1e-4f);  // speed 2 half-way
  // Flown at an even speed of 1, the 30 units take 300 steps of 10 ms.
  Load({Straight(1)});
  ASSERT_EQ(0, set.StartTrack(0, 0));
  int steps = 0;
  do {
    set.AdvanceTrack(0.1f);
    ++steps;
  } while (!set.finished && steps < 1000);
  EXPECT_NEAR(300, steps, 1);
}

TEST_F(Tracks, ZeroStepCountsAsATenThousandth) {
  Load({Straight(1)});
  ASSERT_EQ(0, set.StartTrack(0, 0));
  set.AdvanceTrack(0);
  EXPECT_NEAR(0.0001f, set.distance, 1e-9f);
}

TEST_F(Tracks, AnchorSpeedZeroMovesAtTheSmallestSpeed) {
  Load({Straight(1, 0)});
  ASSERT_EQ(0, set.StartTrack(0, 0));
  set.AdvanceTrack(1);
  EXPECT_NEAR(0.01f, set.distance, 1e-7f);
}

TEST_F(Tracks, PauseHoldsTheMoverAndHandsOnTheRestOfTheStep) {
  TrackRecord paused = Straight(1);
  paused.points[0].pause = 2.5f;
  Load({paused});
  ASSERT_EQ(0, set.StartTrack(0, 0));
  set.AdvanceTrack(2);
  EXPECT_EQ(0.0f, set.distance);
  EXPECT_NEAR(0.5f, set.pause, 1e-6f);
  set.AdvanceTrack(2);  // the pause ends half a unit in: 1.5 units of travel
  EXPECT_EQ(0.0f, set.pause);
  EXPECT_NEAR(1.5f, set.distance, 1e-5f);
  // A pause that reaches exactly 0 lets the whole step travel.
  ASSERT_EQ(0, set.StartTrack(0, 0));
  set.pause = 2;
  set.AdvanceTrack(2);
  EXPECT_NEAR(2.0f, set.distance, 1e-5f);
}

TEST_F(Tracks, NoPauseOrSpeedInAFileHoldsTheMoverForEver) {
  // Held by the longest pause the editor gives, then off at the fastest speed it gives.
  TrackRecord track = Straight(2, 3e38f);
  track.points[0].pause = 1e30f;
  Load({track});
  ASSERT_EQ(0, set.StartTrack(0, 0));
  EXPECT_EQ(100.0f, set.pause);
  for (int i = 0; i < 99; ++i) set.AdvanceTrack(1);
  EXPECT_EQ(0.0f, set.distance);
  set.AdvanceTrack(1.5f);  // the pause's last unit, then half a unit of travel
  EXPECT_NEAR(17.5f, set.distance, 1e-4f);
  set.AdvanceTrack(0.5f);
  EXPECT_NEAR(5.0f, set.distance, 1e-3f);  // 35 units along: segment 1, 5 in
  EXPECT_EQ(1, set.segment);
  // Without a number to clamp, the file is not taken.
  for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    TrackRecord endless = Straight(2);
    endless.points[3].pause = bad;
    TrackRecord racing = Straight(2);
    racing.points[0].speed = bad;
    for (const TrackRecord& t : {endless, racing}) {
      const std::vector<uint8_t> bytes = WriteTracks({t});
      EXPECT_EQ(kErrFail, set.LoadTracks(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()))) << bad;
    }
  }
}

TEST_F(Tracks, ALongStepCrossesSegmentsAndTakesTheLastAnchorsPause) {
  TrackRecord track = Straight(3);
  track.points[3].pause = 7;
  track.points[6].pause = 9;
  Load({track});
  ASSERT_EQ(0, set.StartTrack(0, 0));
  set.AdvanceTrack(65);
  EXPECT_EQ(2, set.segment);
  EXPECT_NEAR(5.0f, set.distance, 1e-3f);
  EXPECT_EQ(9.0f, set.pause);
  EXPECT_EQ(0, set.finished);
  EXPECT_NEAR(65.0f, set.x, 0.02f);
  set.AdvanceTrack(1);
  EXPECT_NEAR(5.0f, set.distance, 1e-3f);  // held by the pause from this call on
}

TEST_F(Tracks, RunningPastTheEndFinishesOnceAndCarriesOnFromSegmentZero) {
  Load({Straight(2)});
  ASSERT_EQ(0, set.StartTrack(0, 1));
  set.AdvanceTrack(35);
  EXPECT_EQ(1, set.finished);
  EXPECT_EQ(0, set.segment);
  EXPECT_NEAR(5.0f, set.distance, 1e-3f);
  set.AdvanceTrack(1);
  EXPECT_EQ(0, set.finished);
}

TEST_F(Tracks, AnyStepEndsWithTheMoverOnTheTrack) {
  Load({Straight(2)});
  for (float dt : {1e6f, 3e30f, std::numeric_limits<float>::infinity(),
                   std::numeric_limits<float>::quiet_NaN(), -5.0f}) {
    ASSERT_EQ(0, set.StartTrack(0, 0));
    set.AdvanceTrack(dt);
    EXPECT_GE(set.segment, 0) << dt;
    EXPECT_LT(set.segment, 2) << dt;
    EXPECT_GE(set.distance, 0.0f) << dt;
    EXPECT_LE(set.distance, 30.0f) << dt;
    EXPECT_TRUE(std::isfinite(set.x)) << dt;
  }
  // A million units go round whole laps: 1e6 mod 60 is 40, segment 1, 10 in.
  ASSERT_EQ(0, set.StartTrack(0, 0));
  set.AdvanceTrack(1e6f);
  EXPECT_EQ(1, set.finished);
  EXPECT_EQ(1, set.segment);
  EXPECT_NEAR(10.0f, set.distance, 0.5f);
}

TEST_F(Tracks, ATrackWithAZeroLengthSegmentIsNeverTravelled) {
  TrackRecord stuck = Straight(2);
  for (int i = 3; i <= 6; ++i) stuck.points[i] = stuck.points[3];
  TrackRecord short3;
  short3.points = {At(0, 0, 0), At(1, 0, 0), At(2, 0, 0)};
  Load({stuck, short3, Straight(1)});
  EXPECT_FALSE(set.TrackTravellable(0));
  EXPECT_FALSE(set.TrackTravellable(1));
  EXPECT_TRUE(set.TrackTravellable(2));
  EXPECT_EQ(kErrInvalidArg, set.StartTrack(0, 0));
  EXPECT_EQ(kErrInvalidArg, set.StartTrack(1, 0));
  // A user that brings such a track anyway finds its flight over at once.
  MoverState state;
  state.track = 0;
  set.SetMover(state);
  EXPECT_EQ(0, set.AdvanceTrack(1));
  EXPECT_EQ(1, set.finished);
  EXPECT_EQ(0.0f, set.distance);
}

TEST_F(Tracks, YawTurnsTheShortWayAndStaysInRange) {
  TrackRecord east = Straight(1);
  east.points[0].hasTarget = 1;
  east.points[0].tx = 100;
  east.points[0].ty = 5;
  east.points[0].tz = 1.7452406f;  // yaw 1 from the mover near the start
  Load({east});
  ASSERT_EQ(0, set.StartTrack(0, 0));
  set.yaw = 359;
  set.pitch = 0;
  set.turnRate = 0.125f;
  set.AdvanceTrack(1);
  // 12.5 % of the +2 degrees.
  EXPECT_NEAR(359.25f, set.yaw, 0.02f);
  set.turnRate = 10.5f;
  set.AdvanceTrack(0.1f);
  EXPECT_GE(set.yaw, 0.0f);
  EXPECT_LT(set.yaw, 360.0f);
  EXPECT_NEAR(1.0f, set.yaw, 0.05f);
}

TEST_F(Tracks, ObjectsTurnRateSnapsTheHeadingToThePath) {
  Load(SmallTracks());
  set.useTargets = 0;
  ASSERT_EQ(0, set.StartTrack(1, 0));
  set.turnRate = kObjectTurnRate;
  set.yaw = 200;
  set.pitch = 30;
  set.AdvanceTrack(0.1f);  // 10 ms: dt x rate above 1
  const float x0 = set.x, z0 = set.z;
  const float yaw = set.yaw;
  set.AdvanceTrack(0.001f);
  EXPECT_NEAR(0.0f, set.pitch, 1e-3f);
  EXPECT_NEAR(std::atan2(set.z - z0, set.x - x0) / 0.017453292f + (set.z - z0 < 0 ? 360 : 0), yaw, 2.0f);
}

TEST_F(Tracks, WithTargetsOnTheMoverLooksAtTheSegmentsTarget) {
  Load(SmallTracks());
  ASSERT_EQ(0, set.StartTrack(0, 1));
  set.turnRate = 100;
  set.AdvanceTrack(1.05f);  // off the chords' ends: a step that ends on one leaves the heading
  const float expected = std::atan2(20 - set.z, 30 - set.x) / 0.017453292f;
  EXPECT_NEAR(expected, set.yaw, 0.01f);
}

TEST_F(Tracks, HeadingOfFollowsTheArctangentRules) {
  struct Case {
    float dx, dy, dz, yaw, pitch;
  } cases[] = {{1, 0, 0, 0, 0},    {0, 0, 1, 90, 0},    {-1, 0, 0, 180, 0}, {0, 0, -1, 270, 0},
               {1, 0, -1, 315, 0}, {-1, 0, -1, 225, 0}, {0, 1, 0, 0, 90},   {0, -2, 0, 0, -90}};
  for (const Case& c : cases) {
    float yaw, pitch;
    ASSERT_TRUE(HeadingOf(c.dx, c.dy, c.dz, &yaw, &pitch));
    EXPECT_NEAR(c.yaw, yaw, 1e-3f) << c.dx << " " << c.dz;
    EXPECT_NEAR(c.pitch, pitch, 1e-3f) << c.dy;
  }
  float yaw = 7, pitch = 8;
  EXPECT_FALSE(HeadingOf(0, 0, 0, &yaw, &pitch));
  EXPECT_EQ(7.0f, yaw);
}

TEST_F(Tracks, UsersSwapTheirOwnStateThroughTheOneMover) {
  Load(SmallTracks());
  ASSERT_EQ(0, set.StartTrack(0, 0));
  set.AdvanceTrack(3);
  const MoverState camera = set.Mover();
  ASSERT_EQ(0, set.StartTrack(1, 2));
  set.AdvanceTrack(1);
  const MoverState object = set.Mover();
  set.SetMover(camera);
  set.AdvanceTrack(1);
  EXPECT_EQ(0, set.currentTrack);
  EXPECT_NEAR(camera.distance + 1.1f, set.distance, 1e-4f);  // speed 1.1 at a tenth of the way
  EXPECT_EQ(1, object.track);
  EXPECT_EQ(2, object.segment);
}

TEST_F(Tracks, BinaryAndTextFilesRoundTrip) {
  Load(SmallTracks());
  const std::string dir = ::testing::TempDir();
  ASSERT_EQ(0, set.SaveTracks((dir + "tracks.evd").c_str()));
  ASSERT_EQ(0, set.SaveTracksText((dir + "tracks.txt").c_str()));
  TrackSet fromFile, fromText;
  ASSERT_EQ(0, fromFile.LoadTracks((dir + "tracks.evd").c_str(), nullptr, 0));
  ASSERT_EQ(0, fromText.LoadTracksText((dir + "tracks.txt").c_str()));
  EXPECT_EQ(WriteTracks(SmallTracks()), WriteTracks(fromFile.Records()));
  EXPECT_EQ(WriteTracks(SmallTracks()), WriteTracks(fromText.Records()));
  EXPECT_EQ(kErrFail, fromText.LoadTracksText("/nonexistent/tracks.txt"));
}

}  // namespace
