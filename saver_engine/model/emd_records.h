// BoneInfluence, EmdNormal, ModelCorner, TexCoord, FaceTriple, EmdVertex, ModelFaceGroup, ModelMesh,
// ModelMaterial, PositionKey, RotationKey, ModelBone: the in-memory records of an
// EMD model and its ESA animation, shared by the readers, the model and the writers.
#pragma once

#include <cstdint>
#include <vector>

#include "buffer_pool.h"
#include "d3d_codes.h"
#include "d3dx8math.h"
#include "texture_manager.h"

constexpr int kModelNameSize = 64;
constexpr int kMaxModelMeshes = 9950;
// 16-bit indices address at most this many vertices in one mesh buffer.
constexpr int kMaxMeshBufferVertices = 65536;

struct BoneInfluence {
  int32_t bone = 0;
  float weight = 0;
  float x = 0, y = 0, z = 0;  // the position (or normal) in that bone's space
};

struct EmdNormal {
  float x = 0, y = 0, z = 0;
  D3DXVECTOR3 skinned{0, 0, 0};  // written by the animation
  D3DXVECTOR3 extra{0, 0, 0};    // written by the animation
  std::vector<BoneInfluence> influences;
};

// One distinct (normal, channel-0, channel-1) combination of a vertex; -1 for a channel the vertex
// lacks. Each becomes one ModelVertex.
struct ModelCorner {
  int normal = 0;
  int channel0 = -1;
  int channel1 = -1;
};

struct TexCoord {
  float u = 0, v = 0;
};

struct FaceTriple {
  int32_t index[3] = {0, 0, 0};
};

struct EmdVertex {
  float x = 0, y = 0, z = 0;
  std::vector<BoneInfluence> influences;
  std::vector<EmdNormal> normals;
  std::vector<std::vector<TexCoord>> channels;
  std::vector<ModelCorner> corners;
};

struct ModelFaceGroup {
  int faceCount = 0;
  std::vector<FaceTriple> vertices;
  std::vector<FaceTriple> normals;
  std::vector<std::vector<FaceTriple>> channels;  // per channel, one triple per face
  ItemHandle indexBuffer = -1;
  std::vector<FaceTriple> corners;  // per face and corner: the position in its vertex's corner list
  uint8_t blended = 0;
  int material = -1;
};

struct ModelMesh {
  char name[kModelNameSize] = {};
  std::vector<EmdVertex> vertices;
  std::vector<ModelFaceGroup> groups;
  int bufferVertexCount = 0;
  std::vector<int> firstVertex;  // per EmdVertex: the index of its first ModelVertex
  ItemHandle vertexBuffer = -1;
  float radius = 0;
  D3DXVECTOR3 boxMax{0, 0, 0};
  D3DXVECTOR3 boxMin{0, 0, 0};
  D3DXVECTOR3 centre{0, 0, 0};
};

struct ModelMaterial {
  TextureRef texture;
  TextureRef texture2;
  int addressU = 1;  // 0 mirror, any other value wrap
  int addressV = 1;
  MaterialColours material;
};

struct PositionKey {
  int32_t time = 0;
  float x = 0, y = 0, z = 0;
};

struct RotationKey {
  int32_t time = 0;
  D3DXQUATERNION rotation{0, 0, 0, 1};
};

struct ModelBone {
  char name[kModelNameSize] = {};
  int parent = -1;
  std::vector<PositionKey> positionKeys;
  std::vector<RotationKey> rotationKeys;
  D3DXMATRIX transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
