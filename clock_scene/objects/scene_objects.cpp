// Loading, moving and drawing the placed objects.
#include "scene_objects.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "media_archive.h"
#include "text_words.h"
#include "texture_stages.h"
#include "whole_file.h"

namespace {

constexpr uint32_t kNearFog = 0xFF094A6Fu;  // 9, 74, 111
constexpr uint32_t kFarFog = 0xFF0F88C8u;   // 15, 136, 200
constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr float kFogFadeDepth = 150.0f;
constexpr float kSceneFogStart = 20.0f;
constexpr float kRadiusShare = 0.75f;
// Animation clocks run in milliseconds; dt is in units of 100 ms.
constexpr float kMillisecondsPerStep = 100.0f;

void CopyName(char (&field)[100], const char* text) {
  std::snprintf(field, sizeof field, "%s", text);
}

// The z of the point after the view transform, with the point as a row vector; negative behind the
// eye.
float ViewDepth(const D3DXMATRIX& view, float x, float y, float z) {
  return x * view._13 + y * view._23 + z * view._33 + view._43;
}

}  // namespace

void ObjectPassStates(RenderDevice& device) {
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::Lighting, 1);
  device.SetRenderState(RenderState::Ambient, kObjectAmbient);
  ModulateStageColour(device, 0);
  DiffuseStageAlpha(device, 0);
  device.SetRenderState(RenderState::AlphaTestEnable, 0);
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
  device.SetTextureStageState(1, StageState::TexCoordIndex, 1);
  ModulateStageOverCurrent(device, 1);
  device.SetTexture(1, nullptr);
}

SceneObjects::SceneObjects() = default;

void SceneObjects::Render(SceneContext& context) {
  ObjectPassStates(context.device);
  DrawObjects(context);
}

bool SceneObjects::InstanceUsable(int i) const {
  return i >= 0 && i < instanceCount && !instances[i].skipped;
}

// Parses the whole map before touching a slot, so a bad file leaves the present map in place.
// LoadSlots has to run before SetInstances, which judges each instance by the loaded models. A
// model left without meshes is not an error here; the instances using it are skipped.
int32_t SceneObjects::LoadMap(SceneContext& context, const MediaArchive& media, const char* fileName,
                              const uint8_t* buffer, uint32_t size) {
  std::vector<uint8_t> storage;
  if (!buffer) {
    if (!ReadWholeFile(fileName, &storage)) return kErrFail;
    buffer = storage.data();
    size = static_cast<uint32_t>(storage.size());
  }
  MapFile map;
  if (ReadMap(buffer, size, &map) != kMapFileOk) return kErrFail;
  LoadSlots(context, map, media, false);
  SetInstances(map);
  return 0;
}

// fromFiles picks the text-map path: models are loaded by file path from kMeshFileFolder and keep
// the map's alpha reference; otherwise they come from the archive and get the default one.
void SceneObjects::LoadSlots(SceneContext& context, const MapFile& map, const MediaArchive& media,
                             bool fromFiles) {
  modelCount = static_cast<int32_t>(map.models.size());
  for (int k = 0; k < modelCount; ++k) {
    ModelSlot& slot = slots[k];
    const MapModel& names = map.models[k];
    slot.model.ResetModel();
    slot.model.animated = 0;
    CopyName(slot.meshFolder, fromFiles ? kMeshFileFolder : kModelFolder);
    CopyName(slot.meshName, names.mesh.c_str());
    CopyName(slot.animationFolder, fromFiles ? kMeshFileFolder : kModelFolder);
    CopyName(slot.animationName, names.animation.c_str());
    slot.alphaReference = fromFiles ? names.alphaReference : kDefaultAlphaReference;
    // Folder and name hold up to 99 characters each, so with the terminator at most 199 of the 200
    // bytes are used.
    char path[2 * sizeof slot.meshName];
    std::snprintf(path, sizeof path, "%s%s", slot.meshFolder, slot.meshName);
    if (fromFiles) {
      slot.model.LoadEmd(context, path, nullptr, 0);
    } else if (MediaFile image = media.Read(path)) {
      // Taken before the call, because arguments may be evaluated in any order and Release gives
      // the bytes up.
      const uint32_t imageSize = image.size();
      if (slot.model.LoadEmd(context, nullptr, image.Release(), imageSize) == kModelOk)
        slot.model.LoadModelTextures(context, media);
    }
    // A "none" entry is simply not found.
    std::snprintf(path, sizeof path, "%s%s", slot.animationFolder, slot.animationName);
    if (slot.model.meshes.empty()) continue;
    if (fromFiles) {
      if (names.animation != kNoAnimation) slot.model.LoadEsa(path, nullptr, 0);
    } else if (MediaFile image = media.Read(path)) {
      const uint32_t imageSize = image.size();
      slot.model.LoadEsa(nullptr, image.Release(), imageSize);
    }
  }
}

void SceneObjects::SetInstances(const MapFile& map) {
  instanceCount = static_cast<int32_t>(map.instances.size());
  for (int i = 0; i < instanceCount; ++i) {
    ObjectInstance& instance = instances[i];
    instance = ObjectInstance();
    static_cast<InstanceRecord&>(instance) = map.instances[i];
    JudgeInstance(instance);
    instance.active = !instance.skipped;
  }
}

// Decides skipped from the model and track the instance names now, so it must run again after
// either, or the start segment, changes. A free instance needs only a usable model.
void SceneObjects::JudgeInstance(ObjectInstance& instance) const {
  bool usable = instance.model >= 0 && instance.model < modelCount;
  if (usable) {
    // An empty model, or one without height, cannot be scaled to a height.
    const EmdModel& model = slots[instance.model].model;
    const float height = model.boxMax.y - model.boxMin.y;
    usable = !model.meshes.empty() && height > 0 && std::isfinite(height);
  }
  if (usable && instance.trackIndex != -1) {
    // TrackTravellable comes first, so an index it rejects never reaches tracks[].
    usable = trackSet && trackSet->TrackTravellable(instance.trackIndex) && instance.startSegment >= 0 &&
             instance.startSegment < trackSet->tracks[instance.trackIndex].segmentCount;
  }
  instance.skipped = !usable;
}

// Borrows the shared track set to find the heading at the start segment, so that the first
// UpdateObjects turns from there. It overwrites the set's mover state.
bool SceneObjects::StartInstanceTrack(int i) {
  if (!InstanceUsable(i) || instances[i].trackIndex == -1 || !trackSet) return false;
  ObjectInstance& instance = instances[i];
  instance.currentSegment = instance.startSegment;
  trackSet->useTargets = 0;
  trackSet->StartTrack(instance.trackIndex, instance.currentSegment);
  trackSet->useTargets = 1;
  instance.yaw = trackSet->yaw;
  instance.pitch = trackSet->pitch;
  instance.distance = 0;
  return true;
}

// One mover in trackSet flies the bound instances in turn: each loads its saved track, segment,
// distance and angles, advances by dt and stores the result back. Afterwards the mover holds the
// last flown instance's state, while useTargets and turnRate are back at 1 and kCameraTurnRate.
void SceneObjects::UpdateObjects(float dt) {
  for (int i = 0; i < instanceCount; ++i) {
    ObjectInstance& instance = instances[i];
    if (instance.skipped) continue;
    if (tracksOn == 1 && instance.trackIndex != -1 && trackSet) {
      MoverState state = trackSet->Mover();
      state.track = instance.trackIndex;
      state.segment = instance.currentSegment;
      state.distance = instance.distance;
      state.yaw = instance.yaw;
      state.pitch = instance.pitch;
      trackSet->SetMover(state);
      trackSet->useTargets = 0;
      trackSet->turnRate = kObjectTurnRate;
      trackSet->AdvanceTrack(dt);
      trackSet->turnRate = kCameraTurnRate;
      trackSet->useTargets = 1;
      // A followed flight ends when its track has been flown through.
      if (instance.active && instance.cameraFollow) instance.active = !trackSet->finished;
      instance.yaw = trackSet->yaw;
      instance.pitch = trackSet->pitch;
      instance.trackX = trackSet->x;
      instance.trackY = trackSet->y;
      instance.trackZ = trackSet->z;
      instance.distance = trackSet->distance;
      instance.currentSegment = trackSet->segment;
    }
    const EmdModel& model = slots[instance.model].model;
    if (model.animated == 1 && model.animationLength > 0) {
      const float length = static_cast<float>(model.animationLength);
      // A dt of 0.5 at speed 2 adds 100 ms. With a length of 1000, a time of 2500 wraps to 500 and
      // 2000 becomes 1000.
      float time = instance.animationTime + dt * kMillisecondsPerStep * instance.animationSpeed;
      // An extreme speed can overflow to infinity, whose remainder is NaN, and that would stay in
      // the clock for good.
      if (!std::isfinite(time)) {
        time = 0;
      } else if (time > length) {
        // All the whole lengths at once; a time that lands on a length keeps it.
        time = std::fmod(time, length);
        if (time <= 0) time += length;
      }
      instance.animationTime = time;
    }
    // Without hold, extra angles set from outside last only until the next update.
    if (instance.hold != 1) instance.extraX = instance.extraY = instance.extraZ = 0;
  }
}

// Up to fogEnd the instance has its own fog in kNearFog; from there to kFogFadeDepth the colour
// slides to kFarFog and the fog ends at the instance's depth; beyond that the states already set
// stay. With fog 10 to 50 and depth 100, t is 0.5: start 10 + (20 - 50) * 0.5 = -5, end 100,
// colour 12, 105, 155.
void SceneObjects::ApplyFog(RenderDevice& device, const ObjectInstance& instance,
                            const D3DXMATRIX& view) const {
  const float z = ViewDepth(view, instance.x, instance.y, instance.z);
  if (z <= instance.fogEnd) {
    device.SetRenderState(RenderState::FogStart, FloatBits(instance.fogStart));
    device.SetRenderState(RenderState::FogEnd, FloatBits(instance.fogEnd));
    device.SetRenderState(RenderState::FogColor, kNearFog);
  } else if (z < kFogFadeDepth) {
    // fogEnd is below z and z below kFogFadeDepth, so the divisor is positive and t stays between
    // 0 and 1, which keeps each channel in a byte.
    const float t = (z - instance.fogEnd) / (kFogFadeDepth - instance.fogEnd);
    device.SetRenderState(RenderState::FogStart,
                          FloatBits(instance.fogStart + (kSceneFogStart - (z - instance.fogEnd)) * t));
    device.SetRenderState(RenderState::FogEnd, FloatBits(z));
    const uint32_t r = static_cast<uint32_t>(6 * t + 9), g = static_cast<uint32_t>(62 * t + 74),
                   b = static_cast<uint32_t>(89 * t + 111);
    device.SetRenderState(RenderState::FogColor, 0xFF000000u | r << 16 | g << 8 | b);
  }
}

// The instances of a slot share one model, so size, position, rotation, animation time and alpha
// reference are set afresh before each RenderModel. Fog and ambient light changed for one instance
// are put back before the next.
void SceneObjects::DrawObjects(SceneContext& context) {
  RenderDevice& device = context.device;
  const D3DXMATRIX view = device.GetTransform(TransformType::View);
  for (int i = 0; i < instanceCount; ++i) {
    ObjectInstance& instance = instances[i];
    if (!instance.active || instance.skipped) continue;
    ModelSlot& slot = slots[instance.model];
    EmdModel& model = slot.model;
    model.ScaleModelToHeight(instance.size);
    const D3DXVECTOR3 diagonal = model.scaledBoxMax - model.scaledBoxMin;
    // Set before the depth test so that PickInstance also has a radius for instances too far to
    // draw. A scaled box of 3 x 4 x 12 has diagonal 13 and radius 9.75.
    instance.radius = kRadiusShare * D3DXVec3Length(&diagonal);
    // The stored position, also for an instance that flies.
    if (instance.maxDistance != -1 &&
        std::fabs(ViewDepth(view, instance.x, instance.y, instance.z)) > instance.maxDistance)
      continue;
    const bool highlighted = display == 1 && tracksOn == 0 && i == selected;
    if (highlighted) {
      device.SetRenderState(RenderState::Ambient, kMagenta);
      model.showAxes = 1;
      model.highlightedAxis = editorAxis;
    }
    if (instance.fogStart != -1) ApplyFog(device, instance, view);

    const bool flying = tracksOn == 1 && instance.trackIndex != -1;
    if (flying) {
      model.SetModelPosition(instance.trackX - instance.offsetX,
                             instance.hold == 1 ? instance.y : instance.trackY - instance.offsetY,
                             instance.trackZ - instance.offsetZ);
      // Turned along the track, then by the instance's own orientation and extra angles.
      model.eulerOrder = 5;
      model.SetModelAngles(0, instance.yaw, -instance.pitch);
      // SetModelAngles works out model.rotation, which the next call replaces, so the heading has
      // to be used here. The left factor acts first: own orientation, then track heading, then
      // extra angles.
      D3DXMATRIX turn = instance.orientation * model.rotation;
      model.SetModelAngles(instance.extraX, instance.extraY, instance.extraZ);
      turn = turn * model.rotation;
      model.SetRotationMatrix(turn);
    } else {
      model.SetModelPosition(instance.x, instance.y, instance.z);
      model.SetModelAngles(instance.extraX, instance.extraY, instance.extraZ);
      model.SetRotationMatrix(instance.orientation * model.rotation);
    }
    // The clock itself runs in UpdateObjects; the shared model just takes this instance's time.
    model.animationTime = instance.animationTime;
    model.AnimateModel(context, 0);
    model.alphaReference = slot.alphaReference;

    if (instance.sphereMap) {
      ReflectionStage(device, 1);
      if (sphereMapTexture) context.textures.BindTexture(1, *sphereMapTexture);
    }
    model.RenderModel(context);
    if (instance.sphereMap) EndReflectionStage(device, 1);
    // Back to the scene's fog, for the next instance may have none of its own or lie beyond the
    // fade depth.
    if (instance.fogStart != -1) {
      device.SetRenderState(RenderState::FogStart, FloatBits(kSceneFogStart));
      device.SetRenderState(RenderState::FogEnd, FloatBits(kFogFadeDepth));
      device.SetRenderState(RenderState::FogColor, kFarFog);
    }
    if (instance.trackIndex != -1 && tracksOn == 0 && display == 1 && trackSet) {
      trackSet->currentTrack = instance.trackIndex;
      const D3DXMATRIX world = device.GetTransform(TransformType::World);
      D3DXMATRIX shift;
      // Moves the track by minus the offset, so the anchor the offset was taken from falls on the
      // instance's stored position.
      device.SetTransform(TransformType::World, *D3DXMatrixTranslation(&shift, -instance.offsetX,
                                                                       -instance.offsetY, -instance.offsetZ));
      const uint8_t markers = trackSet->display;
      trackSet->display = 0;
      trackSet->DrawTrackEditor(context);
      trackSet->display = markers;
      device.SetTransform(TransformType::World, world);
    }
    if (highlighted) {
      model.showAxes = 0;
      model.highlightedAxis = 0;
      device.SetRenderState(RenderState::Ambient, kObjectAmbient);
    }
  }
}

void SceneObjects::RestoreModelSlots(RenderDevice& device) {
  (void)device;
  for (ModelSlot& slot : slots) slot.model.RestoreModel();
}

// Skipped instances are included, so saving does not lose what could not be loaded.
MapFile SceneObjects::Records() const {
  MapFile map;
  for (int k = 0; k < modelCount; ++k) {
    MapModel names;
    names.mesh = slots[k].meshName;
    names.animation = slots[k].animationName;
    names.alphaReference = slots[k].alphaReference;
    map.models.push_back(names);
  }
  // push_back takes just the InstanceRecord part; flight state is not saved.
  for (int i = 0; i < instanceCount; ++i) map.instances.push_back(instances[i]);
  return map;
}

int32_t SceneObjects::SaveMap(const char* fileName) const {
  const std::vector<uint8_t> bytes = WriteMap(Records());
  return WriteWholeFile(fileName, bytes.data(), bytes.size()) ? 0 : kErrFail;
}

int32_t SceneObjects::SaveMapText(const char* fileName) const {
  const MapFile map = Records();
  // Tested first, so a map without a text form leaves the file on disk as it was.
  if (!HasTextForm(map)) return kErrFail;
  const std::string text = WriteMapText(map);
  return WriteWholeFile(fileName, text.data(), text.size()) ? 0 : kErrFail;
}

int32_t SceneObjects::LoadMapText(SceneContext& context, const char* fileName) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(fileName, &bytes)) return kErrFail;
  MapFile map;
  if (ReadMapText(std::string(bytes.begin(), bytes.end()), &map) != kMapFileOk) return kErrFail;
  // With fromFiles set the archive is never read, so an empty one will do.
  LoadSlots(context, map, MediaArchive(), true);
  SetInstances(map);
  currentModel = 0;
  selected = -1;
  return 0;
}
