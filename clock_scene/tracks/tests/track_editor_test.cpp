// The track editor: tracks and points added, stepped through, moved and removed, handles kept in
// line, loops closed, anchor values clamped, points picked, and the display drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "piece_fixture.h"
#include "scene_fixtures.h"
#include "test_camera.h"
#include "track_set.h"

namespace {

class TrackEditor : public PieceTest {
 protected:
  void SetUp() override {
    set.displayPool = &buffers;
    set.SetRecords(SmallTracks());
  }
  CameraTrack& Track() { return set.tracks[set.currentTrack]; }
  TrackSet set;
};

TEST_F(TrackEditor, TracksAreAddedSteppedThroughAndDeleted) {
  set.AddTrack(1, 2, 3);
  EXPECT_EQ(3, set.trackCount);
  EXPECT_EQ(2, set.currentTrack);
  EXPECT_EQ(1, Track().pointCount);
  EXPECT_EQ(0.75f, Track().points[0].speed);
  EXPECT_EQ(0, Track().looped);
  set.NextTrack();
  EXPECT_EQ(0, set.currentTrack);
  set.PreviousTrack();
  EXPECT_EQ(2, set.currentTrack);
  set.DeleteTrack();
  EXPECT_EQ(2, set.trackCount);
  EXPECT_EQ(1, set.currentTrack);
  set.currentTrack = 0;
  set.DeleteTrack();
  EXPECT_EQ(1, set.trackCount);
  EXPECT_EQ(1, set.tracks[0].noCamera);  // the looped path moved down
}

TEST_F(TrackEditor, PointSteppingSkipsTheClosingPointOfALoop) {
  set.currentTrack = 1;
  set.PreviousTrackPoint();
  EXPECT_EQ(8, Track().selectedPoint);
  set.NextTrackPoint();
  EXPECT_EQ(0, Track().selectedPoint);
  set.currentTrack = 0;
  set.PreviousTrackPoint();
  EXPECT_EQ(6, Track().selectedPoint);
}

TEST_F(TrackEditor, AnAnchorDragsItsHandles) {
  Track().selectedPoint = 3;
  set.MoveTrackPoint(0, 4, 0);
  EXPECT_EQ(14.0f, Track().points[2].y);
  EXPECT_EQ(14.0f, Track().points[3].y);
  EXPECT_EQ(14.0f, Track().points[4].y);
  EXPECT_EQ(10.0f, Track().points[5].y);
  set.SetTrackPoint(31, 10, 0);
  EXPECT_EQ(31.0f, Track().points[3].x);
  EXPECT_EQ(21.0f, Track().points[2].x);
  EXPECT_EQ(10.0f, Track().points[4].y);
}

TEST_F(TrackEditor, TheFirstAnchorOfALoopDragsTheClosingPoint) {
  set.currentTrack = 1;
  Track().selectedPoint = 0;
  set.MoveTrackPoint(1, 0, 0);
  EXPECT_EQ(21.0f, Track().points[9].x);
  EXPECT_EQ(11.0f, Track().points[8].x);
  EXPECT_EQ(21.0f, Track().points[1].x);
}

TEST_F(TrackEditor, AMovedHandleTurnsTheOppositeOneOntoItsLine) {
  // Handle 4 moved; handle 2 turns about anchor 3 and keeps its length of 10.
  Track().selectedPoint = 4;
  set.SetTrackPoint(30, 10, 10);
  const D3DXVECTOR3 opposite = PositionOf(Track().points[2]) - PositionOf(Track().points[3]);
  EXPECT_NEAR(10.0f, D3DXVec3Length(&opposite), 1e-4f);
  EXPECT_NEAR(-10.0f, opposite.z, 1e-4f);
  EXPECT_NEAR(0.0f, opposite.x, 1e-4f);
  // On a loop the first handle's opposite is the closing point's handle.
  set.currentTrack = 1;
  Track().selectedPoint = 1;
  set.SetTrackPoint(30, 5, 0);
  EXPECT_NEAR(20.0f - std::sqrt(389.0f), Track().points[8].x, 1e-3f);  // 10, -17 away before
  EXPECT_NEAR(0.0f, Track().points[8].z, 1e-4f);
}

TEST_F(TrackEditor, InsertingAddsAnAnchorWithHandlesTowardsItsNeighbours) {
  Track().selectedPoint = 0;
  set.InsertTrackPoint(15, 10, 20);
  ASSERT_EQ(10, Track().pointCount);
  EXPECT_EQ(3, Track().selectedPoint);
  EXPECT_EQ(15.0f, Track().points[3].x);
  EXPECT_EQ(20.0f, Track().points[3].z);
  const D3DXVECTOR3 back = PositionOf(Track().points[2]) - PositionOf(Track().points[3]);
  const D3DXVECTOR3 ahead = PositionOf(Track().points[4]) - PositionOf(Track().points[3]);
  EXPECT_NEAR(7.0f, D3DXVec3Length(&back), 1e-4f);
  EXPECT_NEAR(7.0f, D3DXVec3Length(&ahead), 1e-4f);
  EXPECT_LT(back.x, 0);   // towards anchor 0
  EXPECT_GT(ahead.x, 0);  // towards the old anchor 1, now 2
  EXPECT_EQ(30.0f, Track().points[6].x);
  EXPECT_EQ(3, Track().segmentCount);
  // After the last anchor the track grows at its end.
  Track().selectedPoint = 9;
  set.InsertTrackPoint(80, 10, 0);
  ASSERT_EQ(13, Track().pointCount);
  EXPECT_EQ(80.0f, Track().points[12].x);
  EXPECT_NEAR(67.0f, Track().points[10].x, 1e-4f);
  EXPECT_NEAR(73.0f, Track().points[11].x, 1e-4f);
  // Only anchors take an insertion.
  Track().selectedPoint = 4;
  set.InsertTrackPoint(0, 0, 0);
  EXPECT_EQ(13, Track().pointCount);
}

TEST_F(TrackEditor, DeletingAnAnchorTakesItsHandlesButKeepsAFlyableTrack) {
  Track().selectedPoint = 3;
  set.DeleteTrackPoint();
  ASSERT_EQ(4, Track().pointCount);
  EXPECT_EQ(0.0f, Track().points[0].x);
  EXPECT_EQ(10.0f, Track().points[1].x);
  EXPECT_EQ(50.0f, Track().points[2].x);
  // Deleting more would leave one point.
  for (int anchor : {0, 3}) {
    Track().selectedPoint = anchor;
    set.DeleteTrackPoint();
    EXPECT_EQ(4, Track().pointCount);
  }
  // A loop keeps more than seven points, and its closing point follows a new first anchor.
  set.currentTrack = 1;
  Track().selectedPoint = 0;
  set.DeleteTrackPoint();
  EXPECT_EQ(10, Track().pointCount);
  Track().selectedPoint = 3;
  set.InsertTrackPoint(5, 5, 30);
  ASSERT_EQ(13, Track().pointCount);
  Track().selectedPoint = 0;
  set.DeleteTrackPoint();
  ASSERT_EQ(10, Track().pointCount);
  EXPECT_EQ(Track().points[0].x, Track().points[9].x);
  EXPECT_EQ(Track().points[0].z, Track().points[9].z);
}

TEST_F(TrackEditor, ClosingALoopCopiesTheFirstPointAndAlignsItsHandle) {
  Track().points[0].speed = 4;
  Track().selectedPoint = -1;
  set.ToggleLooped();
  EXPECT_EQ(1, Track().looped);
  EXPECT_EQ(0.0f, Track().points[6].x);
  EXPECT_EQ(4.0f, Track().points[6].speed);
  // The closing handle lies on the line of the first handle, on its other side, 10 long.
  EXPECT_NEAR(-10.0f, Track().points[5].x, 1e-4f);
  EXPECT_NEAR(10.0f, Track().points[5].y, 1e-4f);
  set.ToggleLooped();
  EXPECT_EQ(0, Track().looped);
  set.AddTrack(0, 0, 0);
  set.ToggleLooped();
  EXPECT_EQ(0, Track().looped);  // too short to close
}

TEST_F(TrackEditor, AnchorValuesAreClampedAndFlagsToggled) {
  Track().selectedPoint = 3;
  set.AdjustPointPause(150);
  EXPECT_EQ(100.0f, Track().points[3].pause);
  set.AdjustPointPause(-300);
  EXPECT_EQ(0.0f, Track().points[3].pause);
  set.AdjustPointSpeed(40);
  EXPECT_EQ(35.0f, Track().points[3].speed);
  set.SetPointSpeed(-1);
  EXPECT_EQ(0.0f, Track().points[3].speed);
  set.ToggleTarget();
  EXPECT_EQ(0, Track().points[3].hasTarget);
  set.SetPointTarget(1, 2, 3);
  EXPECT_EQ(20.0f, Track().points[3].tz);  // no target: unchanged
  set.ToggleTarget();
  set.SetPointTarget(1, 2, 3);
  EXPECT_EQ(3.0f, Track().points[3].tz);
  set.ToggleNoCamera();
  set.ToggleWatch();
  EXPECT_EQ(1, Track().noCamera);
  EXPECT_EQ(1, Track().watch);
  // On a loop the first anchor's values go to the closing point as well.
  set.currentTrack = 1;
  Track().selectedPoint = 0;
  set.SetPointSpeed(6);
  set.AdjustPointPause(2);
  EXPECT_EQ(6.0f, Track().points[9].speed);
  EXPECT_EQ(2.0f, Track().points[9].pause);
  // Nothing selected: nothing changes.
  Track().selectedPoint = -1;
  set.SetPointSpeed(9);
  set.MoveTrackPoint(5, 5, 5);
  EXPECT_EQ(6.0f, Track().points[0].speed);
  EXPECT_EQ(20.0f, Track().points[0].x);
}

TEST_F(TrackEditor, SetMoverStateWritesTheFiveFields) {
  set.SetMoverState(1, 2, 3.5f, 45, -10);
  EXPECT_EQ(1, set.currentTrack);
  EXPECT_EQ(2, set.segment);
  EXPECT_EQ(3.5f, set.distance);
  EXPECT_EQ(45.0f, set.yaw);
  EXPECT_EQ(-10.0f, set.pitch);
}

TEST_F(TrackEditor, PickingTakesTheNearestPointUnderTheCursor) {
  // Camera at (30, 10, -50) looking along +z; a 90-degree lens on an 800 x 600 viewport.
  D3DXMATRIX view;
  SetTestCamera(device, *D3DXMatrixTranslation(&view, -30, -10, 50));
  EXPECT_EQ(3, set.PickTrackPoint(device, 400, 300));  // anchor 3 at (30, 10, 0) is dead ahead
  EXPECT_EQ(3, Track().selectedPoint);
  EXPECT_EQ(-1, set.PickTrackPoint(device, 10, 10));
  EXPECT_EQ(-1, Track().selectedPoint);
  // Another point further along the same ray loses to the nearer one.
  Track().points[6] = Track().points[3];
  Track().points[6].z = 40;
  EXPECT_EQ(3, set.PickTrackPoint(device, 400, 300));
}

TEST_F(TrackEditor, TheDisplayDrawsTheLineAndAMarkerAtEveryPoint) {
  set.litDisplay = 1;
  Track().selectedPoint = 3;
  set.DrawTrackEditor(context);
  const std::vector<std::string> draws = device.Calls("DrawPrimitive LineStrip");
  ASSERT_EQ(1u, draws.size());
  EXPECT_EQ("DrawPrimitive LineStrip 0 115", draws[0]);
  // Handles in cyan, the selected point in magenta, each lit marker followed by lighting off.
  EXPECT_EQ(4u, device.Calls("SetRenderState Ambient 4278255615").size());  // 0xFF00FFFF
  EXPECT_EQ(2u, device.Calls("SetRenderState Ambient 4294902015").size());  // 0xFFFF00FF
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::Lighting));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::ZEnable));
}

}  // namespace
