// ModelSlot, ObjectInstance, SceneObjects, ObjectPassStates: the scene's placed models, up to 50 model
// slots and 200 instances that stand a slot's model in the world, some flying along a track of the
// TrackSet.
//
// The scene sets trackSet and then loads the map (LoadMap); every frame it calls UpdateObjects and,
// while drawing, DrawObjects. An instance whose model slot is missing or empty, or whose track or
// start segment cannot be travelled, keeps its place in the list (the scene switches instances by
// index) but is skipped: never moved, never drawn. The editing operations and the writers are for an
// object editor; the running screensaver calls none of them.
#pragma once

#include <cstdint>

#include "emd_model.h"
#include "map_file.h"
#include "render_device.h"
#include "scene_piece.h"
#include "texture_manager.h"
#include "track_set.h"

struct MediaArchive;

constexpr char kModelFolder[] = "Models\\";
// Where the text form's reader finds the models, on disk.
constexpr char kMeshFileFolder[] = "Meshes/";
constexpr uint32_t kObjectAmbient = 0xFF191919u;

struct ModelSlot {
  EmdModel model;
  char meshFolder[100] = {};
  char meshName[100] = {};
  char animationFolder[100] = {};
  char animationName[100] = {};
  int32_t alphaReference = 0;  // handed to the model before every draw
};

// The placed objects' states: lit by light 0 and the scene's ambient colour, depth-tested, opaque
// unless a model's blended faces ask otherwise, stage 0 texture x diffuse with the diffuse alpha,
// stage 1 ready to lay a second texture from coordinate set 1 over the first, none bound. The clock
// face draws next, in the same states.
void ObjectPassStates(RenderDevice& device);

struct ObjectInstance : InstanceRecord {
  float radius = 0;            // 0.75 x the diagonal of the scaled model box, for the editor's picking
  int32_t currentSegment = 0;  // the instance's own mover state
  float distance = 0;
  float trackX = 0, trackY = 0, trackZ = 0;  // the mover position after its last advance
  float yaw = 0, pitch = 0;
  float extraX = 0, extraY = 0, extraZ = 0;  // the editor's turn in degrees
  uint8_t active = 0;
  uint8_t skipped = 0;  // its model, track or start segment does not exist
};

class SceneObjects : public ScenePiece {
 public:
  SceneObjects();

  // The slots' models, animations and textures from the archive, the instances from the buffer (the
  // whole file, which stays the caller's) or, with none, from fileName. Every usable instance starts
  // active. 0, or kErrFail with nothing loaded when the file does not open or is refused.
  int32_t LoadMap(SceneContext& context, const MediaArchive& media, const char* fileName,
                  const uint8_t* buffer, uint32_t size);
  // Moves the track-bound instances (while tracksOn) and runs every animated instance's clock.
  void UpdateObjects(float dt);
  // Every active instance, with lighting on and the scene's ambient colour in force.
  void DrawObjects(SceneContext& context);
  // The objects' pass: their states, then every active instance.
  void Render(SceneContext& context) override;
  void RestoreModelSlots(RenderDevice& device);
  // Starts instance i's flight at its start segment with anchor targets off, as the scene does at
  // load and at a camera cut: heading from the mover, distance 0. False for a skipped or trackless one.
  bool StartInstanceTrack(int i);
  // True for an instance that is neither skipped nor out of the list.
  bool InstanceUsable(int i) const;

  // The writers and the text form, whose reader takes the models from files under "Meshes/".
  // 0, or kErrFail when a file cannot be written or read, or the map has no text form.
  int32_t SaveMap(const char* fileName) const;
  int32_t SaveMapText(const char* fileName) const;
  int32_t LoadMapText(SceneContext& context, const char* fileName);
  MapFile Records() const;

  // The object editor; the operations act on the selected instance or the current model and do
  // nothing when there is none.
  void ResetSceneObjects();
  void ClearMap();
  void ReloadModelTextures(SceneContext& context, const MediaArchive& media);
  void InvalidateModelSlots();
  void DeleteModelSlotObjects();
  void NextModel();
  void PreviousModel();
  void StopSlotAnimation();
  void DeleteModelSlot();
  void NextInstance();
  void PreviousInstance();
  // Viewport pixels.
  void PickInstance(RenderDevice& device, float x, float y);
  void AddInstance(float x, float y, float z, float yaw, float pitch);
  void PlaceInstanceAhead(float x, float y, float z, float yaw, float pitch);
  void CloneInstance();
  void DeleteInstance();
  void MoveInstance(float dx, float dy, float dz);
  void RotateInstance(float ax, float ay, float az);
  void ResizeInstance(float d);
  void AdjustAnimationSpeed(float d);
  void ToggleInstanceTrack();
  void StepInstanceTrack(float d);
  void StepInstanceStartSegment(int d);
  void FoldTrackOffset();
  void ToggleCameraFollow();
  void InstanceViewpoint(float* x, float* y, float* z, float* yaw, float* pitch) const;

  uint8_t display = 0;  // the editor's highlight and track lines
  int32_t currentModel = 0;
  int32_t selected = -1;
  int32_t editorAxis = 0;
  int32_t instanceCount = 0;
  ObjectInstance instances[kMaxInstances];
  int32_t modelCount = 0;
  ModelSlot slots[kMaxModelSlots];
  uint8_t tracksOn = 0;  // track-bound instances follow their tracks only while set
  TrackSet* trackSet = nullptr;
  // The reflection of instances drawn with the sphere map; the scene points it at its texture.
  const TextureRef* sphereMapTexture = nullptr;

 private:
  ObjectInstance* Selected();
  void LoadSlots(SceneContext& context, const MapFile& map, const MediaArchive& media, bool fromFiles);
  void SetInstances(const MapFile& map);
  void JudgeInstance(ObjectInstance& instance) const;
  void TakeTrackOffset(ObjectInstance& instance) const;
  void ApplyFog(RenderDevice& device, const ObjectInstance& instance, const D3DXMATRIX& view) const;
};
