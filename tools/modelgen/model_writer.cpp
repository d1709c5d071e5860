/*
 * Serialises models and animations field by field into byte vectors, and assembles the materials,
 * bones and meshes that go into them. Lists are mostly preceded by a 32-bit count; where the
 * length is fixed by another field or known to the reader, no count goes out and the caller's
 * lists have to agree. MeshBuilder gathers everything in one mesh that Build copies out: a vertex
 * must exist before Normal or Bind names it, and Group must come before the first Face.
 */
#include "model_writer.h"

#include <cstring>

#include "byte_fields.h"

namespace {

// The model formats' records on top of the plain fields.
class Out : public ByteWriter {
 public:
  void Header(const char* magic) {
    // Four bytes are taken whatever the text, so a three-letter literal such as "emd" brings its
    // terminating zero along as the fourth.
    bytes.insert(bytes.end(), magic, magic + 4);
    U16(kModelFileVersion);
  }
  // Writes no count; WriteMesh puts one before a vertex's list and relies on that same number for
  // the normals' lists.
  void Influences(const std::vector<BoneInfluence>& influences) {
    for (const BoneInfluence& i : influences) {
      I32(i.bone);
      F32(i.weight);
      F32(i.x);
      F32(i.y);
      F32(i.z);
    }
  }
  void Triples(const std::vector<FaceTriple>& triples) {
    for (const FaceTriple& t : triples)
      for (int32_t index : t.index) I32(index);
  }
};

void WriteMesh(Out& out, const ModelMesh& mesh) {
  out.Name(mesh.name);
  out.U32(static_cast<uint32_t>(mesh.vertices.size()));
  for (const EmdVertex& v : mesh.vertices) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
    out.U32(static_cast<uint32_t>(v.influences.size()));
    out.Influences(v.influences);
    out.U32(static_cast<uint32_t>(v.normals.size()));
    for (const EmdNormal& n : v.normals) {
      out.F32(n.x);
      out.F32(n.y);
      out.F32(n.z);
      // A list longer or shorter than the vertex's would shift all the fields after it.
      out.Influences(n.influences);
    }
    out.U32(static_cast<uint32_t>(v.channels.size()));
    for (const std::vector<TexCoord>& channel : v.channels) {
      out.U32(static_cast<uint32_t>(channel.size()));
      for (const TexCoord& t : channel) {
        out.F32(t.u);
        out.F32(t.v);
      }
    }
  }
  out.U32(static_cast<uint32_t>(mesh.groups.size()));
  for (const ModelFaceGroup& group : mesh.groups) {
    out.I32(group.material);
    // This one count covers the vertex triples, the normal triples and the triples of each
    // channel, so all of them must hold faceCount entries. MeshBuilder::Face keeps them in step by
    // adding one to each.
    out.U32(static_cast<uint32_t>(group.faceCount));
    out.Triples(group.vertices);
    out.Triples(group.normals);
    out.U32(static_cast<uint32_t>(group.channels.size()));
    for (const std::vector<FaceTriple>& channel : group.channels) out.Triples(channel);
  }
}

}  // namespace

std::vector<uint8_t> WriteEmd(const EmdFile& file) {
  Out out;
  out.Header("emd");
  out.U32(static_cast<uint32_t>(file.materials.size()));
  for (const ModelMaterial& m : file.materials) {
    const MaterialColours& c = m.material;
    for (int i = 0; i < 3; ++i) out.F32(c.ambient[i]);
    for (int i = 0; i < 3; ++i) out.F32(c.diffuse[i]);
    for (int i = 0; i < 3; ++i) out.F32(c.specular[i]);
    out.F32(c.power);
    out.I32(m.addressU);
    out.I32(m.addressV);
    out.Name(m.texture.name);
    out.Name(m.texture2.name);
  }
  out.U32(static_cast<uint32_t>(file.bones.size()));
  for (const ModelBone& bone : file.bones) {
    out.Name(bone.name);
    out.I32(bone.parent);
  }
  out.U32(static_cast<uint32_t>(file.meshes.size()));
  for (const ModelMesh& mesh : file.meshes) WriteMesh(out, mesh);
  return out.bytes;
}

std::vector<uint8_t> WriteEsa(const EsaAnimation& animation) {
  Out out;
  out.Header("esa");
  out.I32(animation.length);
  out.I32(animation.keyStep);
  // The number of bones is not written, so a reader has to know it from elsewhere, and the order
  // of the bones is their only identity.
  for (const BoneKeys& bone : animation.bones) {
    out.U32(static_cast<uint32_t>(bone.positions.size()));
    for (const PositionKey& k : bone.positions) {
      out.I32(k.time);
      out.F32(k.x);
      out.F32(k.y);
      out.F32(k.z);
    }
    out.U32(static_cast<uint32_t>(bone.rotations.size()));
    for (const RotationKey& k : bone.rotations) {
      out.I32(k.time);
      out.F32(k.rotation.x);
      out.F32(k.rotation.y);
      out.F32(k.rotation.z);
      out.F32(k.rotation.w);
    }
  }
  return out.bytes;
}

namespace {

template <size_t N>
void SetName(char (&field)[N], const std::string& text) {
  // Keeps room for the terminator by cutting long text: a field of 4 bytes given "abcdef" holds
  // "abc". Bytes after the terminator are left as they were.
  const size_t kept = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), kept);
  field[kept] = '\0';
}

}  // namespace

ModelMaterial MakeMaterial(const std::string& texture, int addressU, int addressV) {
  ModelMaterial m;
  SetName(m.texture.name, texture);
  // WriteEmd puts out the texture names but not these folders, so they matter only to code that
  // uses the material in memory.
  SetName(m.texture.folder, "Texture\\");
  SetName(m.texture2.folder, "Texture\\");
  m.addressU = addressU;
  m.addressV = addressV;
  for (int i = 0; i < 3; ++i) {
    m.material.ambient[i] = 0.25f;
    m.material.diffuse[i] = 0.75f;
    m.material.specular[i] = 0.5f;
  }
  return m;
}

ModelBone MakeBone(const std::string& name, int parent) {
  ModelBone bone;
  SetName(bone.name, name);
  bone.parent = parent;
  return bone;
}

MeshBuilder::MeshBuilder(const std::string& name) {
  SetName(mesh_.name, name);
}

int MeshBuilder::Vertex(float x, float y, float z, D3DXVECTOR3 normal, const std::vector<TexCoord>& coords) {
  EmdVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  // Each coordinate becomes a channel of its own with one entry, so two coordinates make two
  // channels, not one channel of two.
  for (const TexCoord& t : coords) v.channels.push_back({t});
  mesh_.vertices.push_back(v);
  const int index = static_cast<int>(mesh_.vertices.size()) - 1;
  // Normal finds the vertex by index, so the vertex has to be stored first.
  Normal(index, normal);
  return index;
}

int MeshBuilder::Normal(int v, D3DXVECTOR3 normal) {
  EmdVertex& vertex = mesh_.vertices[v];
  EmdNormal n;
  n.x = normal.x;
  n.y = normal.y;
  n.z = normal.z;
  // A normal added after Bind takes over the bones and weights already tied to the vertex, one
  // added before gets them from Bind. Either order leaves both lists equally long.
  for (const BoneInfluence& i : vertex.influences)
    n.influences.push_back(BoneInfluence{i.bone, i.weight, n.x, n.y, n.z});
  vertex.normals.push_back(n);
  return static_cast<int>(vertex.normals.size()) - 1;
}

// Calls add up: two calls with weight 0.5 tie a vertex to two bones. The weights are not
// normalised here, and the normal's components are taken over unchanged as its bone-space vector,
// which suits bones whose axes line up with the model's.
void MeshBuilder::Bind(int v, int bone, D3DXVECTOR3 local, float weight) {
  EmdVertex& vertex = mesh_.vertices[v];
  vertex.influences.push_back(BoneInfluence{bone, weight, local.x, local.y, local.z});
  for (EmdNormal& n : vertex.normals) n.influences.push_back(BoneInfluence{bone, weight, n.x, n.y, n.z});
}

void MeshBuilder::Group(int material, int channels) {
  ModelFaceGroup group;
  group.material = material;
  // Fixes how many channel lists each later Face of this group extends.
  group.channels.resize(channels);
  mesh_.groups.push_back(group);
}

void MeshBuilder::Face(int a, int b, int c) {
  ModelFaceGroup& group = mesh_.groups.back();
  // Index 0 must exist for each corner: Vertex supplies one normal, but the vertex also needs a
  // coordinate in each of the group's channels.
  Face(FaceTriple{{a, b, c}}, FaceTriple{{0, 0, 0}},
       std::vector<FaceTriple>(group.channels.size(), FaceTriple{{0, 0, 0}}));
}

void MeshBuilder::Face(const FaceTriple& vertices, const FaceTriple& normals,
                       const std::vector<FaceTriple>& coords) {
  ModelFaceGroup& group = mesh_.groups.back();
  group.vertices.push_back(vertices);
  group.normals.push_back(normals);
  // coords needs at least one triple per channel of the group; further ones are ignored.
  for (size_t c = 0; c < group.channels.size(); ++c) group.channels[c].push_back(coords[c]);
  ++group.faceCount;
}
