// The object editor: slots and instances stepped through, added, cloned, moved, turned, sized,
// bound to tracks, picked and removed.
#include <gtest/gtest.h>

#include <cmath>

#include "objects_test_support.h"
#include "scene_fixtures.h"
#include "test_camera.h"

namespace {

class ObjectEditor : public ObjectsTest {
 protected:
  void SetUp() override {
    // The base fixture goes first: it sets the track set and fills the archive that Load takes the
    // models from.
    ObjectsTest::SetUp();
    ASSERT_EQ(0, Load(SmallMap()));
  }
  // Looks the index up at each call, so it follows the selection as operations change it. It must
  // not be used while selected is -1.
  ObjectInstance& Selected() { return objects.instances[objects.selected]; }
};

TEST_F(ObjectEditor, ModelsAndInstancesAreSteppedThroughWrapping) {
  // With two models, a step back from 0 wraps to 1 and a step on from 1 wraps to 0.
  objects.PreviousModel();
  EXPECT_EQ(1, objects.currentModel);
  objects.NextModel();
  EXPECT_EQ(0, objects.currentModel);
  objects.PreviousInstance();
  EXPECT_EQ(1, objects.selected);
  // Selecting an instance also makes its model the current one: instance 1 uses slot 1, instance 0
  // uses slot 0.
  EXPECT_EQ(1, objects.currentModel);
  objects.NextInstance();
  EXPECT_EQ(0, objects.selected);
  EXPECT_EQ(0, objects.currentModel);
}

TEST_F(ObjectEditor, AddedInstancesStandSevenAheadOfTheViewer) {
  objects.currentModel = 1;
  // Yaw 90 looks along +z and pitch 30 upwards, so the seven units split into 7 x sin 30 = 3.5 in
  // y and 7 x cos 30 = 6.06 in z, while x stays at the viewer's 10. The new instance goes to the
  // end of the list, index 2, and is selected.
  objects.AddInstance(10, 0, 0, 90, 30);
  ASSERT_EQ(2, objects.selected);
  EXPECT_NEAR(10.0f, Selected().x, 1e-5f);
  EXPECT_NEAR(3.5f, Selected().y, 1e-5f);
  EXPECT_NEAR(7 * std::cos(0.5235988f), Selected().z, 1e-4f);
  EXPECT_EQ(15.0f, Selected().size);
  EXPECT_EQ(-1.0f, Selected().maxDistance);
  EXPECT_EQ(1.0f, Selected().animationSpeed);
  EXPECT_EQ(-1, Selected().trackIndex);
  EXPECT_EQ(1, Selected().model);
  EXPECT_EQ(1.0f, Selected().orientation._22);
  // Yaw 0 looks along +x, so the seven units all go into x.
  objects.PlaceInstanceAhead(0, 0, 0, 0, 0);
  EXPECT_NEAR(7.0f, Selected().x, 1e-5f);
}

TEST_F(ObjectEditor, ClonesAndDeletions) {
  objects.selected = 1;
  objects.CloneInstance();
  EXPECT_EQ(3, objects.instanceCount);
  EXPECT_EQ(2, objects.selected);
  // The clone starts its animation at 0 instead of taking over the 120 of its source, but keeps
  // the track binding.
  EXPECT_EQ(0.0f, Selected().animationTime);
  EXPECT_EQ(1, Selected().trackIndex);
  objects.DeleteInstance();
  EXPECT_EQ(2, objects.instanceCount);
  // The deleted instance was the last one, so the selection falls back from 2 to 1 to stay inside
  // the list.
  EXPECT_EQ(1, objects.selected);
  objects.selected = 0;
  objects.DeleteInstance();
  EXPECT_EQ(1, objects.instanceCount);
  // Deleting from the front moves the later instance down: index 0 stays selected but now means
  // the former instance 1, with model 1.
  EXPECT_EQ(0, objects.selected);
  EXPECT_EQ(1, objects.instances[0].model);
}

TEST_F(ObjectEditor, MovingATrackBoundInstanceRetakesItsOffset) {
  objects.selected = 1;
  // From (1, 2, 3) the move leads to (2, 0, 6). The offset is the segment's start less the
  // position: -20 - 2 = -22, 5 - 0 = 5, 0 - 6 = -6.
  objects.MoveInstance(1, 2, 3);
  EXPECT_EQ(2.0f, Selected().x);
  EXPECT_EQ(0.0f, Selected().y);  // the vertical step runs the other way
  EXPECT_EQ(6.0f, Selected().z);
  // Start segment 2 of track 1 starts at (-20, 5, 0).
  EXPECT_EQ(-22.0f, Selected().offsetX);
  EXPECT_EQ(5.0f, Selected().offsetY);
  EXPECT_EQ(-6.0f, Selected().offsetZ);
  // Folding adds the offset to the position and clears it: 2 + -22 = -20, the start of the
  // segment.
  objects.FoldTrackOffset();
  EXPECT_EQ(-20.0f, Selected().x);
  EXPECT_EQ(0.0f, Selected().offsetX);
}

TEST_F(ObjectEditor, TurningSizingAndAnimationSpeedStayInRange) {
  objects.selected = 0;
  objects.RotateInstance(0, 90, 0);
  EXPECT_NEAR(-1.0f, Selected().orientation._13, 1e-6f);
  // The first turn left the model's x axis on -z. Turning about the world's x axis carries -z to
  // +y, hence _12 = 1; a turn about the model's own x axis would leave that axis where it was.
  objects.RotateInstance(90, 0, 0);
  EXPECT_NEAR(1.0f, Selected().orientation._12, 1e-6f);
  // 4 - 10 falls below the lower bound and stops at 0.05, from which the next step counts: 0.05 +
  // 1 = 1.05.
  objects.ResizeInstance(-10);
  EXPECT_EQ(0.05f, Selected().size);
  objects.ResizeInstance(1);
  EXPECT_FLOAT_EQ(1.05f, Selected().size);
  objects.AdjustAnimationSpeed(20);
  EXPECT_EQ(15.0f, Selected().animationSpeed);
  objects.AdjustAnimationSpeed(-20);
  EXPECT_EQ(0.05f, Selected().animationSpeed);
  objects.ToggleCameraFollow();
  EXPECT_EQ(1, Selected().cameraFollow);
}

TEST_F(ObjectEditor, InstancesAreBoundToObjectPathsAndStepThroughThem) {
  objects.selected = 0;
  objects.ToggleInstanceTrack();
  EXPECT_EQ(0, Selected().trackIndex);
  // The offset comes from the first object path's start: track 1 at (20, 5, 0).
  EXPECT_EQ(19.0f, Selected().offsetX);
  EXPECT_EQ(3.0f, Selected().offsetY);
  objects.StepInstanceTrack(1);
  EXPECT_EQ(1, Selected().trackIndex);
  objects.StepInstanceTrack(-3);
  EXPECT_EQ(1, Selected().trackIndex);  // the only object path
  // Track 1 has segments 0 to 2. Both 0 + 5 and, further down, 2 - 3 leave that range and end on
  // 2, so a step below 0 comes round to the last segment and does not stop at 0.
  objects.StepInstanceStartSegment(5);
  EXPECT_EQ(2, Selected().startSegment);
  EXPECT_EQ(-21.0f, Selected().offsetX);
  objects.StepInstanceStartSegment(-3);
  EXPECT_EQ(2, Selected().startSegment);
  objects.ToggleInstanceTrack();
  EXPECT_EQ(-1, Selected().trackIndex);
  // A start segment only has meaning within a track, so unbinding puts it back to 0.
  EXPECT_EQ(0, Selected().startSegment);
}

TEST_F(ObjectEditor, DeletingASlotTakesItsInstancesAlong) {
  objects.currentModel = 0;
  objects.selected = 0;
  objects.DeleteModelSlot();
  EXPECT_EQ(1, objects.modelCount);
  EXPECT_STREQ("wing.emd", objects.slots[0].meshName);
  ASSERT_EQ(1, objects.instanceCount);
  // The surviving instance pointed at slot 1; as the slots move down by one, its model index has
  // to follow, or it would lose its model.
  EXPECT_EQ(0, objects.instances[0].model);
  EXPECT_EQ(-1, objects.selected);
  objects.StopSlotAnimation();
  EXPECT_EQ(0, objects.slots[0].model.animated);
  // The name changes along with the flag, since the slot's name is what tells whether it has an
  // animation.
  EXPECT_STREQ("none", objects.slots[0].animationName);
}

TEST_F(ObjectEditor, PickingTakesTheLastInstanceUnderTheCursor) {
  // Camera at (1, 2, -10) looking along +z at instance 0 (1, 2, 3).
  D3DXMATRIX view;
  SetTestCamera(device, *D3DXMatrixTranslation(&view, -1, -2, 10));
  // The picking radius is worked out while drawing, so an instance must be drawn before it can be
  // picked.
  objects.DrawObjects(context);  // the radii
  objects.PickInstance(device, 400, 300);
  EXPECT_EQ(1, objects.selected);  // both stand at (1, 2, 3): the later one wins
  EXPECT_EQ(1, objects.currentModel);
  objects.PickInstance(device, 5, 5);
  // A click that meets no instance clears the selection.
  EXPECT_EQ(-1, objects.selected);
}

TEST_F(ObjectEditor, ViewpointLooksAtTheSelectedInstanceFromInFront) {
  objects.selected = 0;
  float x, y, z, yaw, pitch;
  objects.InstanceViewpoint(&x, &y, &z, &yaw, &pitch);
  EXPECT_EQ(1.0f, x);
  // The viewpoint keeps x and steps back along z by 6 / tan 33 degrees, about 9.24, which puts it
  // at z = -6.24; yaw 90 then looks along +z at the instance.
  EXPECT_NEAR(3 - 6 / std::tan(33 * 0.017453292f), z, 1e-4f);
  EXPECT_EQ(90.0f, yaw);
  EXPECT_EQ(0.0f, pitch);
}

TEST_F(ObjectEditor, ResetAndClearEmptyTheLists) {
  objects.tracksOn = 1;
  objects.ResetSceneObjects();
  EXPECT_EQ(0, objects.instanceCount);
  EXPECT_EQ(0, objects.modelCount);
  EXPECT_EQ(0, objects.tracksOn);
  // A second load after the reset shows that the slots can be filled again.
  ASSERT_EQ(0, Load(SmallMap()));
  objects.ClearMap();
  EXPECT_EQ(0, objects.modelCount);
  EXPECT_TRUE(objects.slots[0].model.materials.empty());
  // Nothing selected: the instance operations do nothing.
  objects.selected = -1;
  objects.MoveInstance(1, 1, 1);
  objects.CloneInstance();
  objects.DeleteInstance();
  EXPECT_EQ(0, objects.instanceCount);
}

}  // namespace
