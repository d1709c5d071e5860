// WriteEmd, WriteEsa (the EMD and ESA writers), MeshBuilder (meshes assembled vertex by vertex and
// face by face), MakeMaterial, MakeBone: what the tests' fixtures and the product's models are
// made with.
//
// The writers put out exactly the fields the readers take in, so for any file they wrote,
// WriteEmd(ReadEmd(bytes)) gives the same bytes. Derived fields (corners, buffers, bounds, skinned
// normals) are not written. The caller keeps every normal's influence list as long as its vertex's,
// as the format has no count of its own for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emd_reader.h"

std::vector<uint8_t> WriteEmd(const EmdFile& file);
std::vector<uint8_t> WriteEsa(const EsaAnimation& animation);

// A material with one texture name (may be empty), wrap addressing and grey colours.
ModelMaterial MakeMaterial(const std::string& texture, int addressU = 1, int addressV = 1);
ModelBone MakeBone(const std::string& name, int parent);

class MeshBuilder {
 public:
  explicit MeshBuilder(const std::string& name);
  // A vertex with one normal and the given channels of one coordinate each; returns its index.
  int Vertex(float x, float y, float z, D3DXVECTOR3 normal, const std::vector<TexCoord>& coords = {});
  // Another normal of vertex v; returns its index in that vertex's list.
  int Normal(int v, D3DXVECTOR3 normal);
  // Ties vertex v wholly to one bone: the position and all its normals in that bone's space.
  void Bind(int v, int bone, D3DXVECTOR3 local, float weight = 1.0f);
  // Starts a face group of the given material with the given number of texture channels.
  void Group(int material, int channels);
  // A face of the current group: vertex, normal and per-channel coordinate indices per corner;
  // normals and coordinates default to index 0 of each vertex's lists.
  void Face(int a, int b, int c);
  void Face(const FaceTriple& vertices, const FaceTriple& normals, const std::vector<FaceTriple>& coords);
  ModelMesh Build() const { return mesh_; }

 private:
  ModelMesh mesh_;
};
