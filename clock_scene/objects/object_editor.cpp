// The object editor: model slots and instances stepped through, picked, added, moved, turned, sized,
// bound to tracks and removed. The running screensaver calls none of it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "geometry.h"
#include "scene_objects.h"
#include "viewport_pick.h"

namespace {

constexpr float kAheadDistance = 7.0f;
constexpr float kNewInstanceSize = 15.0f;
constexpr float kSmallestSize = 0.05f;
constexpr float kSlowestAnimation = 0.05f;
constexpr float kFastestAnimation = 15.0f;
// Half the vertical field of view the viewpoint frames an instance in.
constexpr float kViewpointHalfField = 33.0f;

// The direction has length 1, so the point lies kAheadDistance away. Yaw 0 looks along +x and yaw
// 90 along +z: from the origin, yaw 90 and pitch 0 give (0, 0, 7) up to rounding.
D3DXVECTOR3 Ahead(float x, float y, float z, float yaw, float pitch) {
  const float a = yaw * kRadiansPerDegree, b = pitch * kRadiansPerDegree;
  return D3DXVECTOR3(x, y, z) +
         kAheadDistance * D3DXVECTOR3(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
}

}  // namespace

ObjectInstance* SceneObjects::Selected() {
  return selected >= 0 && selected < instanceCount ? &instances[selected] : nullptr;
}

// Stores track anchor minus position, and the flight later draws at track point minus offset, so
// at its start segment the instance stands where it was placed: anchor x 30 and instance x 10
// store 20, and 30 - 20 is 10 again. An unbound instance or an index out of range keeps its old
// offset.
void SceneObjects::TakeTrackOffset(ObjectInstance& instance) const {
  if (instance.trackIndex < 0 || !trackSet || instance.trackIndex >= trackSet->trackCount) return;
  const CameraTrack& track = trackSet->tracks[instance.trackIndex];
  // Each segment begins three points after the one before, so segment 2 is anchored at point 6.
  const int anchor = 3 * instance.startSegment;
  if (anchor < 0 || anchor >= track.pointCount) return;
  instance.offsetX = track.points[anchor].x - instance.x;
  instance.offsetY = track.points[anchor].y - instance.y;
  instance.offsetZ = track.points[anchor].z - instance.z;
}

// Forgets the map without releasing the models; ClearMap is the one that destroys them.
void SceneObjects::ResetSceneObjects() {
  display = 0;
  currentModel = 0;
  selected = -1;
  instanceCount = modelCount = 0;
  tracksOn = 0;
}

void SceneObjects::ClearMap() {
  for (ModelSlot& slot : slots) slot.model.DestroyModel();
  instanceCount = modelCount = 0;
}

void SceneObjects::ReloadModelTextures(SceneContext& context, const MediaArchive& media) {
  for (int k = 0; k < modelCount; ++k) slots[k].model.LoadModelTextures(context, media);
}

void SceneObjects::InvalidateModelSlots() {
  for (ModelSlot& slot : slots) slot.model.InvalidateModel();
}

void SceneObjects::DeleteModelSlotObjects() {
  for (ModelSlot& slot : slots) slot.model.DeleteModelObjects();
}

void SceneObjects::NextModel() {
  if (modelCount > 0) currentModel = (currentModel + 1) % modelCount;
}

void SceneObjects::PreviousModel() {
  if (modelCount > 0) currentModel = (currentModel + modelCount - 1) % modelCount;
}

void SceneObjects::StopSlotAnimation() {
  if (currentModel < 0 || currentModel >= modelCount) return;
  slots[currentModel].model.StopModelAnimation();
  std::snprintf(slots[currentModel].animationName, sizeof slots[currentModel].animationName, "%s",
                kNoAnimation);
}

// Closes the gap in the slots, drops the instances that used the removed model and lowers the
// higher model indices by one. Removing slot 1 of 3 turns instances with models 0, 1, 2, 2 into 0,
// 1, 1.
void SceneObjects::DeleteModelSlot() {
  if (currentModel < 0 || currentModel >= modelCount) return;
  const int removed = currentModel;
  std::move(slots + removed + 1, slots + modelCount, slots + removed);
  --modelCount;
  // The last slot has been moved from, so a fresh one replaces it. When the last slot is the one
  // removed, nothing was moved and this line alone clears it.
  slots[modelCount] = ModelSlot();
  int kept = 0;
  for (int i = 0; i < instanceCount; ++i) {
    if (instances[i].model == removed) continue;
    if (instances[i].model > removed) --instances[i].model;
    instances[kept++] = instances[i];
  }
  instanceCount = kept;
  if (currentModel >= modelCount) currentModel = modelCount > 0 ? modelCount - 1 : 0;
  // Instance indices may have shifted, so the old selection could name another object.
  selected = -1;
}

void SceneObjects::NextInstance() {
  if (instanceCount <= 0) return;
  selected = selected < 0 ? 0 : (selected + 1) % instanceCount;
  currentModel = instances[selected].model;
}

void SceneObjects::PreviousInstance() {
  if (instanceCount <= 0) return;
  selected = selected <= 0 ? instanceCount - 1 : selected - 1;
  currentModel = instances[selected].model;
}

// Tests the screen box round each stored position, and the last hit in array order wins, not the
// nearest; a miss clears the selection. The radius comes from DrawObjects, so picking relies on an
// earlier draw.
void SceneObjects::PickInstance(RenderDevice& device, float px, float py) {
  const D3DXMATRIX m = WorldViewProjection(device);
  const ViewportRecord viewport = device.GetViewport();
  int picked = -1;
  for (int i = 0; i < instanceCount; ++i) {
    const ObjectInstance& instance = instances[i];
    ViewportBox box;
    if (ScreenBoxOf(m, viewport, D3DXVECTOR3(instance.x, instance.y, instance.z), instance.radius, &box) &&
        box.Contains(px, py))
      picked = i;
  }
  selected = picked;
  if (picked >= 0) currentModel = instances[picked].model;
}

void SceneObjects::AddInstance(float x, float y, float z, float yaw, float pitch) {
  if (instanceCount >= kMaxInstances || currentModel < 0 || currentModel >= modelCount) return;
  ObjectInstance& instance = instances[instanceCount];
  instance = ObjectInstance();
  const D3DXVECTOR3 at = Ahead(x, y, z, yaw, pitch);
  instance.x = at.x;
  instance.y = at.y;
  instance.z = at.z;
  instance.size = kNewInstanceSize;
  instance.maxDistance = -1;
  instance.animationSpeed = 1.0f;
  instance.model = currentModel;
  instance.active = 1;
  JudgeInstance(instance);
  selected = instanceCount++;
}

void SceneObjects::PlaceInstanceAhead(float x, float y, float z, float yaw, float pitch) {
  ObjectInstance* instance = Selected();
  if (!instance) return;
  const D3DXVECTOR3 at = Ahead(x, y, z, yaw, pitch);
  instance->x = at.x;
  instance->y = at.y;
  instance->z = at.z;
  TakeTrackOffset(*instance);
}

void SceneObjects::CloneInstance() {
  ObjectInstance* instance = Selected();
  if (!instance || instanceCount >= kMaxInstances) return;
  instances[instanceCount] = *instance;
  instances[instanceCount].animationTime = 0;
  selected = instanceCount++;
}

void SceneObjects::DeleteInstance() {
  if (!Selected()) return;
  std::move(instances + selected + 1, instances + instanceCount, instances + selected);
  --instanceCount;
  // The same index now names the next instance. Past the last one it steps back, and to -1 when
  // none is left.
  if (selected >= instanceCount) selected = instanceCount - 1;
}

void SceneObjects::MoveInstance(float dx, float dy, float dz) {
  ObjectInstance* instance = Selected();
  if (!instance) return;
  // The editor's vertical key runs the other way.
  instance->x += dx;
  instance->y -= dy;
  instance->z += dz;
  TakeTrackOffset(*instance);
}

void SceneObjects::RotateInstance(float ax, float ay, float az) {
  ObjectInstance* instance = Selected();
  if (!instance) return;
  D3DXMATRIX x, y, z;
  D3DXMatrixRotationX(&x, ax * kRadiansPerDegree);
  D3DXMatrixRotationY(&y, ay * kRadiansPerDegree);
  D3DXMatrixRotationZ(&z, az * kRadiansPerDegree);
  // With row vectors the new turns act after the old orientation, so they go about fixed axes
  // rather than the model's own.
  instance->orientation = instance->orientation * x * y * z;
}

void SceneObjects::ResizeInstance(float d) {
  ObjectInstance* instance = Selected();
  if (!instance) return;
  instance->size += d;
  // Written as a negation so that a NaN is caught as well as zero and negatives: 2 - 3 gives 0.05.
  if (!(instance->size > 0)) instance->size = kSmallestSize;
}

void SceneObjects::AdjustAnimationSpeed(float d) {
  if (ObjectInstance* instance = Selected())
    instance->animationSpeed = std::clamp(instance->animationSpeed + d, kSlowestAnimation, kFastestAnimation);
}

void SceneObjects::ToggleInstanceTrack() {
  ObjectInstance* instance = Selected();
  if (!instance || !trackSet || trackSet->trackCount <= 0) return;
  instance->trackIndex = instance->trackIndex == -1 ? 0 : -1;
  instance->startSegment = instance->currentSegment = 0;
  instance->cameraFollow = 0;
  int path = 0;
  while (path < trackSet->trackCount && !trackSet->tracks[path].noCamera) ++path;
  if (path < trackSet->trackCount && trackSet->tracks[path].pointCount > 0) {
    const TrackPoint& anchor = trackSet->tracks[path].points[0];
    instance->offsetX = anchor.x - instance->x;
    instance->offsetY = anchor.y - instance->y;
    instance->offsetZ = anchor.z - instance->z;
  }
  JudgeInstance(*instance);
}

void SceneObjects::StepInstanceTrack(float d) {
  ObjectInstance* instance = Selected();
  if (!instance || instance->trackIndex == -1 || !trackSet || trackSet->trackCount <= 0) return;
  const int count = trackSet->trackCount;
  bool anyPath = false;
  for (int t = 0; t < count; ++t) anyPath = anyPath || trackSet->tracks[t].noCamera;
  // Without this exit the do loop below would never find a track to stop on.
  if (!anyPath) return;
  // count - 1 is a step back modulo count: with 4 tracks, 1 becomes (1 + 3) % 4 = 0.
  const int step = d > 0 ? 1 : count - 1;
  // The cap is applied while the value is still a float, since a huge d would not fit an int; a
  // fraction below 1 makes no step.
  const int times = static_cast<int>(std::min(std::fabs(d), static_cast<float>(count * kMaxTracks)));
  int track = std::clamp(instance->trackIndex, 0, count - 1);
  for (int n = 0; n < times; ++n) {
    do {
      track = (track + step) % count;
    } while (!trackSet->tracks[track].noCamera);
  }
  instance->trackIndex = track;
  instance->startSegment = instance->currentSegment = 0;
  JudgeInstance(*instance);
}

void SceneObjects::StepInstanceStartSegment(int d) {
  ObjectInstance* instance = Selected();
  if (!instance || !trackSet || instance->trackIndex < 0 || instance->trackIndex >= trackSet->trackCount)
    return;
  const int segments = trackSet->tracks[instance->trackIndex].segmentCount;
  if (segments <= 0) return;
  // The second remainder lifts negatives: start 1, d -3 and 5 segments give -2, then 3.
  instance->startSegment = ((instance->startSegment + d) % segments + segments) % segments;
  TakeTrackOffset(*instance);
  JudgeInstance(*instance);
}

// Position plus offset is the anchor itself when the offset is current, so the instance moves
// there and with a zero offset flies on the track line.
void SceneObjects::FoldTrackOffset() {
  ObjectInstance* instance = Selected();
  if (!instance) return;
  instance->x += instance->offsetX;
  instance->y += instance->offsetY;
  instance->z += instance->offsetZ;
  instance->offsetX = instance->offsetY = instance->offsetZ = 0;
}

void SceneObjects::ToggleCameraFollow() {
  if (ObjectInstance* instance = Selected()) instance->cameraFollow = !instance->cameraFollow;
}

void SceneObjects::InstanceViewpoint(float* x, float* y, float* z, float* yaw, float* pitch) const {
  if (selected < 0 || selected >= instanceCount) return;
  const ObjectInstance& instance = instances[selected];
  *x = instance.x;
  *y = instance.y;
  *z = instance.z - 1.5f * instance.size / std::tan(kViewpointHalfField * kRadiansPerDegree);
  *yaw = 90;
  *pitch = 0;
}
