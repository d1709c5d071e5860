// Loading: files or archive images into the model's lists, pooled buffers and textures.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "buffer_pool.h"
#include "emd_model.h"
#include "media_archive.h"
#include "texture_manager.h"
#include "whole_file.h"

namespace {

// The whole file at path into bytes, with the message the loaders have always written when it
// cannot be opened or read.
bool ReadModelFile(const char* path, std::vector<uint8_t>* bytes) {
  // On failure the message goes to stderr and the caller gets false.
  if (ReadWholeFile(path, bytes)) return true;
  std::fputs("Couldn't open the model file.\n", stderr);
  return false;
}

// The file's bytes: the image when there is one, else the file at path read into storage.
bool ModelBytes(const char* path, const uint8_t* image, uint32_t imageSize, std::vector<uint8_t>* storage,
                const uint8_t** data, size_t* size) {
  // A non-null image wins and path is not looked at. Failure is therefore possible only without an
  // image, so callers have nothing to free when this returns false.
  if (image) {
    *data = image;
    *size = imageSize;
    return true;
  }
  if (!ReadModelFile(path, storage)) return false;
  *data = storage->data();
  *size = storage->size();
  return true;
}

}  // namespace

int32_t EmdModel::LoadEmd(SceneContext& context, const char* path, uint8_t* image, uint32_t imageSize) {
  rotation = scaleAndCentre = world = Identity();
  boneCount = 0;
  bones.clear();
  animated = 0;
  context.buffers.CreatePooledVertexBuffer(&axisLines, kFvfLitVertex, 12);

  // Must outlive data, which may point into it.
  std::vector<uint8_t> storage;
  const uint8_t* data;
  size_t size;
  if (!ModelBytes(path, image, imageSize, &storage, &data, &size)) return kModelFail;
  EmdFile file;
  const int32_t result = ReadEmd(data, size, &file);
  // ReadEmd copies what it keeps into file, so the image can go now, on success and failure alike;
  // data must not be used after this. For a load from path the pointer is null and free does
  // nothing.
  std::free(image);
  if (result != kModelOk) return result;

  // The old lists are replaced only once the whole file has parsed, so a bad file cannot leave
  // half a model.
  materials = std::move(file.materials);
  // The narrowing loses nothing, because ReadEmd keeps just the low 16 bits of the file's count.
  materialCount = static_cast<uint16_t>(materials.size());
  bones = std::move(file.bones);
  boneCount = static_cast<int>(bones.size());
  meshes = std::move(file.meshes);
  meshCount = static_cast<int>(meshes.size());
  for (ModelMesh& mesh : meshes) BuildMeshBuffers(context.buffers, mesh);
  ComputeModelBounds();
  UpdateScaleMatrix();
  UpdateWorldMatrix();
  return kModelOk;
}

// Gives a mesh one vertex buffer and each group with faces an index buffer of three indices per
// face. Creation returns 0 on success. An empty mesh or group, or a failed creation or lock, is
// passed over and the rest are still built, so the load itself does not fail here.
void EmdModel::BuildMeshBuffers(BufferPool& buffers, ModelMesh& mesh) {
  if (mesh.bufferVertexCount > 0 &&
      buffers.CreatePooledVertexBuffer(&mesh.vertexBuffer, kFvfModelVertex, mesh.bufferVertexCount) == 0) {
    if (void* locked = buffers.LockPooledVertexBuffer(mesh.vertexBuffer)) {
      WriteMeshVertices(mesh, static_cast<ModelVertex*>(locked));
      buffers.UnlockPooledVertexBuffer(mesh.vertexBuffer);
    }
  }
  for (ModelFaceGroup& group : mesh.groups) {
    if (group.faceCount <= 0 || buffers.CreatePooledIndexBuffer(&group.indexBuffer, 3 * group.faceCount) != 0)
      continue;
    if (void* locked = buffers.LockPooledIndexBuffer(group.indexBuffer)) {
      WriteGroupIndices(mesh, group, static_cast<uint16_t*>(locked));
      buffers.UnlockPooledIndexBuffer(group.indexBuffer);
    }
  }
}

// Needs the model loaded first, since boneCount tells ReadEsa how many key sets to expect. A
// failure returns before any member changes, so the previous animation stays in force.
int32_t EmdModel::LoadEsa(const char* path, uint8_t* image, uint32_t imageSize) {
  std::vector<uint8_t> storage;
  const uint8_t* data;
  size_t size;
  if (!ModelBytes(path, image, imageSize, &storage, &data, &size)) return kModelFail;
  EsaAnimation animation;
  const int32_t result = ReadEsa(data, size, boneCount, &animation);
  std::free(image);
  if (result != kModelOk) return result;

  animationLength = animation.length;
  keyStep = animation.keyStep;
  // Key sets match bones by position alone. ReadEsa returns exactly boneCount of them, and LoadEmd
  // set that to bones.size(), so the index stays in range.
  for (size_t i = 0; i < bones.size(); ++i) {
    bones[i].positionKeys = std::move(animation.bones[i].positions);
    bones[i].rotationKeys = std::move(animation.bones[i].rotations);
  }
  animated = 1;
  animationTime = 0;
  return kModelOk;
}

void EmdModel::LoadModelTextures(SceneContext& context, const MediaArchive& media) {
  for (ModelMaterial& material : materials) {
    // A copy, because the call writes its result into the same material.texture that the folder
    // and name come from.
    const TextureRef named = material.texture;
    context.textures.LoadTextureFromArchive(media, named.folder, named.name, &material.texture);
  }
}

void EmdModel::BuildNormalLines(SceneContext& context) {
  // 64 bits, so neither the sum nor its doubling can overflow before the INT_MAX check.
  int64_t count = 0;
  for (const ModelMesh& mesh : meshes) count += mesh.bufferVertexCount;
  if (count == 0 || 2 * count > INT_MAX) return;
  BufferPool& buffers = context.buffers;
  if (buffers.CreatePooledVertexBuffer(&normalLines, kFvfLitVertex, static_cast<int>(2 * count)) != 0) return;
  LitVertex* out = static_cast<LitVertex*>(buffers.LockPooledVertexBuffer(normalLines));
  if (!out) return;
  for (const ModelMesh& mesh : meshes) {
    for (const EmdVertex& v : mesh.vertices) {
      // One line per corner, not per vertex: a vertex with three normals in use gets three lines.
      // Corner counts add up to bufferVertexCount, so this loop writes exactly the 2 * count
      // vertices that were reserved.
      for (const ModelCorner& corner : v.corners) {
        const EmdNormal& n = v.normals[corner.normal];
        *out++ = LitVertex(v.x, v.y, v.z, 0, 0, 0, 0, 0, 0xFFFFFF00u);
        *out++ = LitVertex(v.x + 20 * n.x, v.y + 20 * n.y, v.z + 20 * n.z, 0, 0, 0, 0, 0, 0xFF000000u);
      }
    }
  }
  buffers.UnlockPooledVertexBuffer(normalLines);
  // Counts lines; the buffer holds twice as many vertices.
  normalLineCount = static_cast<int>(count);
}

// Restores the drawing switches and the placement, and empties the meshes, then the materials
// through DestroyModel. Scale, matrices, bones and animation keep their values.
void EmdModel::ResetModel() {
  bindMaterials = worldBoxCulling = cullingOn = 1;
  cullingCorners = nullptr;
  position = angles = D3DXVECTOR3(0, 0, 0);
  meshes.clear();
  meshCount = 0;
  DestroyModel();
}

// Drops just the materials. Group material numbers index this list, so meshes that are kept refer
// to entries that are gone.
void EmdModel::DestroyModel() {
  materials.clear();
  materialCount = 0;
}
