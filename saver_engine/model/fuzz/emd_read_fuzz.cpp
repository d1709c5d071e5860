// Reads any bytes as an EMD model; a model it accepts must hold only finite positions, normals,
// bone influences and texture coordinates, build in-range vertex and index records and write back
// to a file that reads and writes again to the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "emd_reader.h"
#include "model_writer.h"

namespace {

void CheckFinite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) std::abort();
}

void CheckFinite(const std::vector<BoneInfluence>& influences) {
  for (const BoneInfluence& b : influences) CheckFinite({b.weight, b.x, b.y, b.z});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  EmdFile file;
  if (ReadEmd(data, size, &file) != kModelOk) return 0;
  for (const ModelMesh& mesh : file.meshes) {
    for (const EmdVertex& v : mesh.vertices) {
      CheckFinite({v.x, v.y, v.z});
      CheckFinite(v.influences);
      for (const EmdNormal& n : v.normals) {
        CheckFinite({n.x, n.y, n.z});
        CheckFinite(n.influences);
      }
      for (const std::vector<TexCoord>& channel : v.channels)
        for (const TexCoord& t : channel) CheckFinite({t.u, t.v});
    }
    if (mesh.bufferVertexCount > kMaxMeshBufferVertices) std::abort();
    std::vector<ModelVertex> vertices(mesh.bufferVertexCount);
    WriteMeshVertices(mesh, vertices.data());
    for (const ModelFaceGroup& group : mesh.groups) {
      std::vector<uint16_t> indices(3 * static_cast<size_t>(group.faceCount));
      WriteGroupIndices(mesh, group, indices.data());
      for (uint16_t index : indices)
        if (index >= mesh.bufferVertexCount) std::abort();
    }
  }
  const std::vector<uint8_t> written = WriteEmd(file);
  EmdFile again;
  if (ReadEmd(written.data(), written.size(), &again) != kModelOk) std::abort();
  if (WriteEmd(again) != written) std::abort();
  return 0;
}
