// EmdFile, EsaAnimation, ReadEmd, ReadEsa, WriteMeshVertices, WriteGroupIndices: the EMD model and
// ESA animation readers and the vertex and index records made from a read mesh.
//
// How to call: bytes and a length in, a result out; opening files and freeing the bytes belong to
// the caller.
//     EmdFile file;
//     if (ReadEmd(bytes, size, &file) == 0) { use(file.meshes); }
//     EsaAnimation animation;
//     if (ReadEsa(bytes, size, boneCount, &animation) == 0) { use(animation.bones); }
// Both formats are little-endian, unpadded, with zero-terminated 8-bit names.
//
// Limits: only the low 16 bits of the material count count; meshes after the first 9950 are not
// read (nor is anything after them); trailing bytes after the last record are ignored. Mesh and
// bone names are cut to 63 characters and texture names to 127. A face group without faces may
// name at most 8 texture channels (the most a vertex format carries).
//
// Bad input: every count is checked against the bytes left before anything is reserved for it,
// and every vertex, normal, texture-coordinate, material and bone index against its list; a
// truncated or inconsistent file, a wrong magic or version, a position, normal, bone weight or
// bone-space point, texture coordinate or key that is not a finite number, or a mesh that would
// need more than 65536 buffer vertices yields kModelFail with *out untouched. Material colours
// and the unused power are taken as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "emd_records.h"

constexpr int32_t kModelOk = 0;
constexpr int32_t kModelFail = kErrFail;

constexpr uint16_t kModelFileVersion = 0x0300;
constexpr int kMaxEmptyGroupChannels = 8;

// A whole EMD file. Face corners are already unified: every vertex has its corner list, every
// group its corner triples, every mesh its buffer vertex count and first-vertex list; materials
// carry folder "Texture\", alpha 1.0, emissive 0 and power 50.0 whatever the file says; groups
// are blended by the alpha-name rule. Buffers and bounds are not made.
struct EmdFile {
  std::vector<ModelMaterial> materials;
  std::vector<ModelBone> bones;
  std::vector<ModelMesh> meshes;
};

struct BoneKeys {
  std::vector<PositionKey> positions;
  std::vector<RotationKey> rotations;
};

// A whole ESA file: the header and one key set per bone of the model it was made for.
struct EsaAnimation {
  int32_t length = 0;
  int32_t keyStep = 0;
  std::vector<BoneKeys> bones;
};

int32_t ReadEmd(const uint8_t* data, size_t size, EmdFile* out);
// boneCount: the bones of the EMD model read before; a file for another model is refused when it
// runs out of bytes.
int32_t ReadEsa(const uint8_t* data, size_t size, int boneCount, EsaAnimation* out);

// The mesh's bufferVertexCount ModelVertex records, vertex by vertex and corner by corner, with
// the loaded extra direction (0, 1, 1) x normal.
void WriteMeshVertices(const ModelMesh& mesh, ModelVertex* out);
// 3 x faceCount 16-bit indices of the group into its mesh's vertex records.
void WriteGroupIndices(const ModelMesh& mesh, const ModelFaceGroup& group, uint16_t* out);

// True for a group that draws in the blended pass: its material has a texture whose name ends in
// a, A, s or S (TGA and DDS pictures).
bool GroupIsBlended(const std::vector<ModelMaterial>& materials, int material);
