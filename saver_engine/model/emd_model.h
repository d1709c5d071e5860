// ModelDrawDevice, EmdModel, FrustumPlanes: the clock screensaver's 3-D model (EMD meshes with
// optional ESA bone animation), its world transform, bounds, processor skinning and two-pass drawing.
//
// Loading, transforms, skinning and drawing are pure: buffers come from TheBufferPool, textures
// from TheTextureManager, and drawing goes through a ModelDrawDevice. The Windows build adds the
// IDirect3DDevice8 forms and the texture load from the media archive (model_device_d3d8.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "emd_reader.h"
#include "emd_records.h"
#include "geometry.h"

#ifdef _WIN32
struct IDirect3DDevice8;
#endif
struct MemoryArchive;

// The view frustum of the current frame, written by the scene's frame step before drawing.
extern Plane FrustumPlanes[kFrustumPlaneCount];

// Direct3D 8 state codes that drawing sets, spelled here so that pure code needs no <d3d8.h>.
constexpr uint32_t kRsZEnable = 7, kRsAlphaTestEnable = 15, kRsSrcBlend = 19, kRsDestBlend = 20,
                   kRsAlphaRef = 24, kRsAlphaBlendEnable = 27, kRsFogEnable = 28, kRsLighting = 137;
constexpr uint32_t kTssAlphaOp = 4, kTssAlphaArg1 = 5, kTssAlphaArg2 = 6, kTssAddressU = 13,
                   kTssAddressV = 14;
constexpr uint32_t kBlendOne = 2, kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6;
constexpr uint32_t kTopModulate = 4, kTaDiffuse = 0, kTaTexture = 2;
constexpr uint32_t kAddressWrap = 1, kAddressMirror = 2;

// The device calls drawing makes beyond the pool's and the texture table's binds; the Windows
// build forwards them to IDirect3DDevice8 and tests record them.
class ModelDrawDevice {
 public:
  virtual ~ModelDrawDevice() = default;
  virtual D3DXMATRIX GetWorld() = 0;
  virtual void SetWorld(const D3DXMATRIX& world) = 0;
  virtual uint32_t GetRenderState(uint32_t state) = 0;
  virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
  virtual void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
  virtual void SetNoTexture(uint32_t stage) = 0;
  virtual void SetVertexShader(uint32_t shader) = 0;
  // Triangle list from index 0 over vertices 0 .. vertexCount - 1 of the bound buffers.
  virtual void DrawIndexedTriangles(int vertexCount, int triangleCount) = 0;
  // Line list from firstVertex of the bound vertex buffer.
  virtual void DrawLines(int firstVertex, int lineCount) = 0;
};

// Owns its lists; the pooled buffers belong to TheBufferPool and the textures to
// TheTextureManager, so nothing is released on destruction.
class EmdModel {
 public:
  // path is read when image is null; otherwise image (malloc'd, imageSize bytes) is the whole file,
  // taken over and freed before returning. 0, or kModelFail with the model's meshes, materials and
  // bones as they were (a load first resets the transforms, the bones and the animation).
  int32_t LoadEmd(const char* path, uint8_t* image, uint32_t imageSize);
  // The animation of the bones of the model loaded before; same image rules and results.
  int32_t LoadEsa(const char* path, uint8_t* image, uint32_t imageSize);
  // Each material's first texture from the archive (folder + name, password "QV"); a missing one
  // stays unloaded (slot -1).
  void LoadModelTexturesFrom(MemoryArchive* archive);
#ifdef _WIN32
  // LoadModelTexturesFrom the main media archive, resource "MediaData" 453.
  void LoadModelTextures();
  void RenderModel(IDirect3DDevice8* device);
  void DrawNormalLines(IDirect3DDevice8* device);
#endif
  // A yellow-to-black line of 20 x the normal from every buffer vertex.
  void BuildNormalLines();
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
  void AnimateModel(float dt);
  void StopModelAnimation() {
    animated = 0;
  }
  void RenderModel(ModelDrawDevice* device);
  void BuildAxisLines();
  void DrawNormalLines(ModelDrawDevice* device);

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
  void BuildMeshBuffers(ModelMesh& mesh);
  bool MeshVisible(size_t index) const;
  void PoseBones();
  void SkinMesh(ModelMesh& mesh);
};
