/*
 * Parses EMD models and ESA animations from memory and turns parsed meshes into vertex and index
 * data. Bytes flow through one ByteReader in file order, and each count is checked against the
 * bytes left before a list is sized by it. Materials and bones are read before meshes, because
 * groups and influences are checked against them. UnifyCorners then merges face corners into
 * buffer vertices, and WriteMeshVertices and WriteGroupIndices rely on the numbering and index
 * checks it did. Results are built in locals and moved out at the end, so a failed read leaves the
 * caller's object unchanged.
 */
#include "emd_reader.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "byte_reader.h"

namespace {

// Put in front of every material's texture name; sizeof copies it with its terminator.
const char kTextureFolder[] = "Texture\\";

// A count whose records take at least recordBytes each and must fit in the bytes left.
bool ReadCount(ByteReader& in, uint32_t* out, CheckedSize recordBytes) {
  // Checked before the caller resizes, so a damaged count cannot ask for a huge list: 100 records
  // of 20 bytes need 2000 bytes still unread. Zero passes.
  return in.U32(out) && (CheckedSize(*out) * recordBytes).FitsIn(in.Left());
}

// Unlike ReadFinite this lets NaN and infinity through; it is used for the material colours.
bool ReadFloats(ByteReader& in, float* out, int n) {
  for (int i = 0; i < n; ++i)
    if (!in.F32(&out[i])) return false;
  return true;
}

// A number the model is placed, skinned or drawn with: NaN or infinity would spread through its
// bounds, its bones and its buffers.
bool ReadFinite(ByteReader& in, float* out) {
  return in.F32(out) && std::isfinite(*out);
}

// A zero-terminated name, cut to fit its field.
template <size_t N>
bool ReadName(ByteReader& in, char (&field)[N]) {
  const char* text;
  size_t length;
  if (!in.Text(&text, &length)) return false;
  // One byte is held back for the terminator: a 20-character name in a 16-byte field keeps 15.
  const size_t kept = length < N - 1 ? length : N - 1;
  std::memcpy(field, text, kept);
  field[kept] = '\0';
  return true;
}

// The tag is three letters and the literal's own zero, so the file must have a zero byte there
// too, followed by the 16-bit version.
bool ReadMagic(ByteReader& in, const char (&magic)[4]) {
  char bytes[4];
  uint16_t version;
  return in.Bytes(bytes, 4) && std::memcmp(bytes, magic, 4) == 0 && in.U16(&version) &&
         version == kModelFileVersion;
}

// Smallest size a record can have, for the count checks: ten floats, two address modes and two
// empty names of one terminator each, 50 bytes. A new field in a reader below needs its size added
// here.
constexpr uint64_t kMaterialMinBytes = 10 * 4 + 2 * 4 + 2;
constexpr uint64_t kBoneMinBytes = 1 + 4;
constexpr uint64_t kMeshMinBytes = 1 + 4 + 4;
// Position plus three counts that may all be zero: influences, normals and channels.
constexpr uint64_t kVertexMinBytes = 3 * 4 + 4 + 4 + 4;
// Exact size: a bone number and four floats.
constexpr uint64_t kInfluenceBytes = 20;
constexpr uint64_t kChannelMinBytes = 4;
constexpr uint64_t kTexCoordBytes = 8;
constexpr uint64_t kGroupMinBytes = 4 + 4 + 4;
// Three 32-bit indices, one per face corner.
constexpr uint64_t kTripleBytes = 12;
constexpr uint64_t kPositionKeyBytes = 16;
constexpr uint64_t kRotationKeyBytes = 20;

// The bone must exist in the model, so later code can index the bone list directly. In a model
// without bones every influence is rejected.
bool ReadInfluence(ByteReader& in, int boneCount, BoneInfluence* out) {
  return in.I32(&out->bone) && out->bone >= 0 && out->bone < boneCount && ReadFinite(in, &out->weight) &&
         ReadFinite(in, &out->x) && ReadFinite(in, &out->y) && ReadFinite(in, &out->z);
}

bool ReadMaterial(ByteReader& in, ModelMaterial* out) {
  // File order: ambient 0 to 2, diffuse 3 to 5, specular 6 to 8, power 9.
  float colours[10];
  if (!ReadFloats(in, colours, 10) || !in.I32(&out->addressU) || !in.I32(&out->addressV)) return false;
  if (!ReadName(in, out->texture.name) || !ReadName(in, out->texture2.name)) return false;
  std::memcpy(out->texture.folder, kTextureFolder, sizeof kTextureFolder);
  std::memcpy(out->texture2.folder, kTextureFolder, sizeof kTextureFolder);
  MaterialColours& m = out->material;
  for (int c = 0; c < 3; ++c) {
    m.ambient[c] = colours[c];
    m.diffuse[c] = colours[3 + c];
    m.specular[c] = colours[6 + c];
  }
  // The file's power (colours[9]) is read and not used: every model material shines with 50.
  return true;
}

// Reads the position, the influences, the normals and the texture channels, in that order. A
// normal stores no influence count of its own; it has as many as the vertex.
bool ReadVertex(ByteReader& in, int boneCount, EmdVertex* out) {
  uint32_t influenceCount, normalCount, channelCount;
  if (!ReadFinite(in, &out->x) || !ReadFinite(in, &out->y) || !ReadFinite(in, &out->z)) return false;
  if (!ReadCount(in, &influenceCount, kInfluenceBytes)) return false;
  out->influences.resize(influenceCount);
  for (BoneInfluence& influence : out->influences)
    if (!ReadInfluence(in, boneCount, &influence)) return false;
  // A normal takes 12 bytes for its direction plus 20 per influence: 52 bytes with two influences.
  if (!ReadCount(in, &normalCount, CheckedSize(kInfluenceBytes) * influenceCount + 12)) return false;
  out->normals.resize(normalCount);
  for (EmdNormal& normal : out->normals) {
    if (!ReadFinite(in, &normal.x) || !ReadFinite(in, &normal.y) || !ReadFinite(in, &normal.z)) return false;
    normal.influences.resize(influenceCount);
    for (BoneInfluence& influence : normal.influences)
      if (!ReadInfluence(in, boneCount, &influence)) return false;
  }
  if (!ReadCount(in, &channelCount, kChannelMinBytes)) return false;
  out->channels.resize(channelCount);
  for (std::vector<TexCoord>& channel : out->channels) {
    uint32_t n;
    if (!ReadCount(in, &n, kTexCoordBytes)) return false;
    channel.resize(n);
    for (TexCoord& t : channel)
      if (!ReadFinite(in, &t.u) || !ReadFinite(in, &t.v)) return false;
  }
  return true;
}

// Indices are taken as they come and checked later in UnifyCorners. The caller must have checked
// count against the bytes left, as the list is sized straight away.
bool ReadTriples(ByteReader& in, std::vector<FaceTriple>* out, uint32_t count) {
  out->resize(count);
  for (FaceTriple& t : *out)
    for (int32_t& index : t.index)
      if (!in.I32(&index)) return false;
  return true;
}

bool ReadGroup(ByteReader& in, const std::vector<ModelMaterial>& materials, ModelFaceGroup* out) {
  uint32_t faceCount, channelCount;
  if (!in.I32(&out->material)) return false;
  // -1 stands for no material; anything else must name one already read.
  if (out->material < -1 || out->material >= static_cast<int>(materials.size())) return false;
  // Two triples per face follow, one for vertices and one for normals, so 24 bytes each.
  if (!ReadCount(in, &faceCount, 2 * kTripleBytes)) return false;
  out->faceCount = static_cast<int>(faceCount);
  if (!ReadTriples(in, &out->vertices, faceCount) || !ReadTriples(in, &out->normals, faceCount)) return false;
  if (!ReadCount(in, &channelCount, CheckedSize(kTripleBytes) * faceCount)) return false;
  // Without faces a channel takes no bytes, so the size check above would accept any count; this
  // limit bounds the list instead.
  if (faceCount == 0 && channelCount > kMaxEmptyGroupChannels) return false;
  out->channels.resize(channelCount);
  for (std::vector<FaceTriple>& channel : out->channels)
    if (!ReadTriples(in, &channel, faceCount)) return false;
  out->blended = GroupIsBlended(materials, out->material) ? 1 : 0;
  return true;
}

// The group's texture index for this face and corner in channel c, or -1 when the vertex has no
// such channel; false when the index is outside the vertex's channel or the group lacks it.
bool ChannelIndex(const ModelFaceGroup& group, const EmdVertex& v, size_t c, int face, int corner, int* out) {
  *out = -1;
  // Tested before the group's channels: a vertex without this channel is fine even if the group
  // has one, but not the other way round.
  if (v.channels.size() <= c) return true;
  if (group.channels.size() <= c) return false;
  const int32_t index = group.channels[c][face].index[corner];
  if (index < 0 || static_cast<size_t>(index) >= v.channels[c].size()) return false;
  *out = index;
  return true;
}

// Gives every face corner its position in its vertex's corner list, appending new combinations,
// and checks every index it follows on the way.
bool UnifyCorners(ModelMesh* mesh) {
  // Counts distinct corners over the whole mesh. The limit on it must stay within 16-bit indices,
  // because WriteGroupIndices narrows to uint16_t.
  int64_t total = 0;
  for (ModelFaceGroup& group : mesh->groups) {
    group.corners.resize(group.faceCount);
    for (int face = 0; face < group.faceCount; ++face) {
      for (int corner = 0; corner < 3; ++corner) {
        const int32_t vi = group.vertices[face].index[corner];
        // The sign is tested first, since a negative index cast to size_t would become a huge
        // value.
        if (vi < 0 || static_cast<size_t>(vi) >= mesh->vertices.size()) return false;
        EmdVertex& v = mesh->vertices[vi];
        ModelCorner key;
        key.normal = group.normals[face].index[corner];
        if (key.normal < 0 || static_cast<size_t>(key.normal) >= v.normals.size()) return false;
        if (!ChannelIndex(group, v, 0, face, corner, &key.channel0)) return false;
        if (!ChannelIndex(group, v, 1, face, corner, &key.channel1)) return false;
        // Channels past the second are never drawn; their indices must still name a coordinate.
        for (size_t c = 2; c < group.channels.size() && c < v.channels.size(); ++c) {
          const int32_t index = group.channels[c][face].index[corner];
          if (index < 0 || static_cast<size_t>(index) >= v.channels[c].size()) return false;
        }
        // Looks for the same normal and coordinate pair among the corners already on this vertex.
        // Two faces that agree share one buffer vertex; a different normal, as on a hard edge,
        // adds another.
        size_t position = 0;
        while (position < v.corners.size() &&
               !(v.corners[position].normal == key.normal && v.corners[position].channel0 == key.channel0 &&
                 v.corners[position].channel1 == key.channel1))
          ++position;
        if (position == v.corners.size()) {
          if (++total > kMaxMeshBufferVertices) return false;
          v.corners.push_back(key);
        }
        // Relative to its own vertex, because the place in the buffer is unknown until every group
        // has added its corners.
        group.corners[face].index[corner] = static_cast<int32_t>(position);
      }
    }
  }
  // A running sum of corner counts gives each vertex its first buffer slot: counts 2, 0, 3 give 0,
  // 2, 2 and a total of 5. A vertex no face uses takes no slot.
  mesh->firstVertex.resize(mesh->vertices.size());
  int running = 0;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    mesh->firstVertex[i] = running;
    running += static_cast<int>(mesh->vertices[i].corners.size());
  }
  mesh->bufferVertexCount = running;
  return true;
}

bool ReadMesh(ByteReader& in, const std::vector<ModelMaterial>& materials, int boneCount, ModelMesh* out) {
  uint32_t vertexCount, groupCount;
  if (!ReadName(in, out->name)) return false;
  if (!ReadCount(in, &vertexCount, kVertexMinBytes)) return false;
  out->vertices.resize(vertexCount);
  for (EmdVertex& v : out->vertices)
    if (!ReadVertex(in, boneCount, &v)) return false;
  if (!ReadCount(in, &groupCount, kGroupMinBytes)) return false;
  out->groups.resize(groupCount);
  for (ModelFaceGroup& group : out->groups)
    if (!ReadGroup(in, materials, &group)) return false;
  // Must come last: it needs every vertex's normals and channels and every group's faces.
  return UnifyCorners(out);
}

}  // namespace

// Goes by the last letter of the first texture's stored name: "leafA" is blended, "leafA.bmp" is
// not. No material or an empty name means not blended.
bool GroupIsBlended(const std::vector<ModelMaterial>& materials, int material) {
  if (material < 0 || static_cast<size_t>(material) >= materials.size()) return false;
  const char* name = materials[material].texture.name;
  const size_t length = std::strlen(name);
  if (length == 0) return false;
  const char last = name[length - 1];
  return last == 'a' || last == 'A' || last == 's' || last == 'S';
}

// Fills out only when everything parsed; bytes after the last mesh read are ignored.
int32_t ReadEmd(const uint8_t* data, size_t size, EmdFile* out) {
  if (!out) return kModelFail;
  ByteReader in(data, size);
  if (!ReadMagic(in, "emd")) return kModelFail;
  EmdFile file;
  uint32_t materialCount, boneCount, meshCount;
  if (!in.U32(&materialCount)) return kModelFail;
  // Just the low 16 bits count: 0x00020003 means 3 materials. The size check follows the masking,
  // which is why ReadCount is not used.
  materialCount &= 0xFFFF;
  if (!(CheckedSize(materialCount) * kMaterialMinBytes).FitsIn(in.Left())) return kModelFail;
  file.materials.resize(materialCount);
  for (ModelMaterial& material : file.materials)
    if (!ReadMaterial(in, &material)) return kModelFail;
  if (!ReadCount(in, &boneCount, kBoneMinBytes)) return kModelFail;
  file.bones.resize(boneCount);
  for (ModelBone& bone : file.bones)
    if (!ReadName(in, bone.name) || !in.I32(&bone.parent)) return kModelFail;
  if (!in.U32(&meshCount)) return kModelFail;
  // Too many meshes are cut off rather than refused; the size check then applies to the reduced
  // count, and the remaining meshes stay unread.
  if (meshCount > kMaxModelMeshes) meshCount = kMaxModelMeshes;
  if (!(CheckedSize(meshCount) * kMeshMinBytes).FitsIn(in.Left())) return kModelFail;
  file.meshes.resize(meshCount);
  for (ModelMesh& mesh : file.meshes)
    if (!ReadMesh(in, file.materials, static_cast<int>(boneCount), &mesh)) return kModelFail;
  *out = std::move(file);
  return kModelOk;
}

// The file is read without a bone count of its own, so boneCount must come from the model it
// belongs to. Each bone has its position keys first, then its rotation keys.
int32_t ReadEsa(const uint8_t* data, size_t size, int boneCount, EsaAnimation* out) {
  if (!out || boneCount < 0) return kModelFail;
  ByteReader in(data, size);
  if (!ReadMagic(in, "esa")) return kModelFail;
  EsaAnimation animation;
  if (!in.I32(&animation.length) || !in.I32(&animation.keyStep)) return kModelFail;
  // Every bone's key set takes at least its two counts.
  if (!(CheckedSize(static_cast<uint32_t>(boneCount)) * 8).FitsIn(in.Left())) return kModelFail;
  animation.bones.resize(boneCount);
  for (BoneKeys& bone : animation.bones) {
    uint32_t n;
    if (!ReadCount(in, &n, kPositionKeyBytes)) return kModelFail;
    bone.positions.resize(n);
    for (PositionKey& key : bone.positions)
      if (!in.I32(&key.time) || !ReadFinite(in, &key.x) || !ReadFinite(in, &key.y) || !ReadFinite(in, &key.z))
        return kModelFail;
    if (!ReadCount(in, &n, kRotationKeyBytes)) return kModelFail;
    bone.rotations.resize(n);
    for (RotationKey& key : bone.rotations) {
      D3DXQUATERNION& q = key.rotation;
      if (!in.I32(&key.time) || !ReadFinite(in, &q.x) || !ReadFinite(in, &q.y) || !ReadFinite(in, &q.z) ||
          !ReadFinite(in, &q.w))
        return kModelFail;
    }
  }
  *out = std::move(animation);
  return kModelOk;
}

// Writes bufferVertexCount entries, so out must have room for that many. The order, vertex by
// vertex and corner by corner, is the one firstVertex was summed in and must not change on its
// own.
void WriteMeshVertices(const ModelMesh& mesh, ModelVertex* out) {
  int k = 0;
  for (const EmdVertex& v : mesh.vertices) {
    for (const ModelCorner& corner : v.corners) {
      ModelVertex& mv = out[k++];
      const EmdNormal& n = v.normals[corner.normal];
      mv.x = v.x;
      mv.y = v.y;
      mv.z = v.z;
      mv.nx = n.x;
      mv.ny = n.y;
      mv.nz = n.z;
      mv.diffuse = 0xFFFFFFFFu;
      // Zero stays for a channel the vertex lacks, marked by -1 in the corner.
      mv.u0 = mv.v0 = mv.u1 = mv.v1 = 0;
      if (corner.channel0 >= 0) {
        mv.u0 = v.channels[0][corner.channel0].u;
        mv.v0 = v.channels[0][corner.channel0].v;
      }
      if (corner.channel1 >= 0) {
        mv.u1 = v.channels[1][corner.channel1].u;
        mv.v1 = v.channels[1][corner.channel1].v;
      }
      // (0, 1, 1) x normal
      mv.dx = n.z - n.y;
      // A normal of (0, 0, 1) gives (1, 0, 0). The result is perpendicular to the normal but not
      // scaled to unit length.
      mv.dy = n.x;
      mv.dz = -n.x;
    }
  }
}

// Adds the corner's position to its vertex's first slot: first slot 2 and position 1 give index 3.
// Needs UnifyCorners to have run, and room for 3 * faceCount indices in out.
void WriteGroupIndices(const ModelMesh& mesh, const ModelFaceGroup& group, uint16_t* out) {
  int k = 0;
  for (int face = 0; face < group.faceCount; ++face)
    for (int corner = 0; corner < 3; ++corner)
      out[k++] = static_cast<uint16_t>(mesh.firstVertex[group.vertices[face].index[corner]] +
                                       group.corners[face].index[corner]);
}
