// EmdModel: the clock screensaver's 3-D model (EMD meshes with optional ESA bone
// animation), its world transform, bounds, processor skinning and two-pass drawing.
//
// Loading, transforms, skinning and drawing are pure: buffers come from the buffer pool and
// textures from the texture table of the scene context the caller hands in (the textures out of
// the media archive it hands over), and drawing goes through its device.
#pragma once

#include <cstdint>
#include <vector>

#include "emd_reader.h"
#include "emd_records.h"
#include "geometry.h"
#include "render_device.h"
#include "scene_piece.h"

struct MediaArchive;

// Owns its lists; the pooled buffers belong to the buffer pool and the textures to the texture
// table, so nothing is released on destruction.
class EmdModel {
 public:
  // path is read when image is null; otherwise image (malloc'd, imageSize bytes) is the whole file,
  // taken over and freed before returning. 0, or kModelFail with the model's meshes, materials and
  // bones as they were (a load first resets the transforms, the bones and the animation).
  int32_t LoadEmd(SceneContext& context, const char* path, uint8_t* image, uint32_t imageSize);
  // The animation of the bones of the model loaded before; same image rules and results.
  int32_t LoadEsa(const char* path, uint8_t* image, uint32_t imageSize);
  // Each material's first texture (folder + name) from the archive; a missing one stays unloaded
  // (slot -1).
  void LoadModelTextures(SceneContext& context, const MediaArchive& media);
  // A yellow-to-black line of 20 x the normal from every buffer vertex.
  void BuildNormalLines(SceneContext& context);
  void ResetModel();
  void DestroyModel();
  void InvalidateModel() {}
  void DeleteModelObjects() {}
  void RestoreModel() {}

  void SetModelPosition(float x, float y, float z);
  void MoveModel(float dx, float dy, float dz);
  void SetModelAngles(float ax, float ay, float az);  // degrees
  void SetRotationFromAngles();
  void SetRotationMatrix(D3DXMATRIX matrix);
  void RotateModelX(float degrees);
  void RotateModelY(float degrees);
  void RotateModelZ(float degrees);
  void SetModelScale(float sx, float sy, float sz);
  float ScaleModelToWidth(float size);
  float ScaleModelToHeight(float size);
  float ScaleModelToDepth(float size);
  void UpdateScaleMatrix();
  void UpdateWorldMatrix();
  int32_t ComputeModelBounds();
  void AnimateModel(SceneContext& context, float dt);
  void StopModelAnimation() {
    animated = 0;
  }
  // Culls each mesh against the context's frustum, which must be the view's in force.
  void RenderModel(SceneContext& context);
  void BuildAxisLines(SceneContext& context);
  void DrawNormalLines(SceneContext& context);

  int meshCount = 0;
  std::vector<ModelMesh> meshes;
  uint16_t materialCount = 0;
  std::vector<ModelMaterial> materials;
  int animationLength = 0;
  int keyStep = 0;
  uint8_t animated = 0;
  uint32_t vertexShader = 0;  // when nonzero, set after each mesh's buffer in place of its format
  int boneCount = 0;
  std::vector<ModelBone> bones;
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 angles{0, 0, 0};  // degrees about x, y, z
  D3DXMATRIX rotation = Identity();
  D3DXMATRIX scaleAndCentre = Identity();
  D3DXMATRIX world = Identity();
  const D3DXVECTOR3* cullingCorners = nullptr;  // 8 per mesh, used when world-box culling is off
  int alphaReference = 0;
  uint8_t showAxes = 0;
  int highlightedAxis = 0;  // 0 none, 1 x, 2 y, 3 z
  ItemHandle axisLines = -1;
  int drawnTriangles = 0;  // faces drawn by the last RenderModel
  uint8_t eulerOrder = 0;  // 0..5: XYZ, XZY, YXZ, YZX, ZXY, ZYX
  uint8_t cullingOn = 1;
  uint8_t blendAll = 0;
  D3DXVECTOR3 scaledBoxMax{0, 0, 0};
  D3DXVECTOR3 scaledBoxMin{0, 0, 0};
  D3DXVECTOR3 boxMax{0, 0, 0};
  D3DXVECTOR3 boxMin{0, 0, 0};
  D3DXVECTOR3 scale{1, 1, 1};
  float radiusRatio = 1.0f;
  uint8_t bindMaterials = 1;
  float animationTime = 0;
  uint8_t worldBoxCulling = 1;
  int normalLineCount = 0;
  ItemHandle normalLines = -1;

 private:
  static D3DXMATRIX Identity() {
    return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  }
  void TurnModel(const D3DXMATRIX& turn);
  float ScaleModelTo(float size, float extent);
  void BuildMeshBuffers(BufferPool& buffers, ModelMesh& mesh);
  bool MeshVisible(size_t index, const Plane frustum[kFrustumPlaneCount]) const;
  void PoseBones();
  void SkinMesh(BufferPool& buffers, ModelMesh& mesh);
};
