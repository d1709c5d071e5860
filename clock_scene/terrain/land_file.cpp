/*
 * Converts between the terrain file's bytes and a LandFile, field by field in the same order both
 * ways. Reading checks the header before it makes room for the vertices, then checks each vertex
 * as it arrives, and moves the grid out only at the end. Writing checks nothing, so a grid that
 * breaks the limits can give bytes that reading refuses.
 */
#include "land_file.h"

#include <cmath>
#include <utility>

#include "byte_fields.h"

namespace {

constexpr uint64_t kVertexRecordBytes = 16;

bool UsableSize(float size) {
  return size > 0 && std::isfinite(size);
}

}  // namespace

int32_t ReadLand(const uint8_t* data, size_t size, LandFile* out) {
  ByteReader in(data, size);
  int32_t nameCount;
  if (!in.I32(&nameCount) || nameCount < 0 || nameCount > kMaxTerrainNames) return kLandFileFail;
  LandFile land;
  land.names.resize(static_cast<size_t>(nameCount));
  for (std::string& name : land.names)
    if (!ReadTextField(in, &name, kMaxTerrainNameLength)) return kLandFileFail;
  if (!in.F32(&land.sizeX) || !in.F32(&land.sizeZ) || !in.I32(&land.nX) || !in.I32(&land.nZ))
    return kLandFileFail;
  if (!UsableSize(land.sizeX) || !UsableSize(land.sizeZ) || land.nX < 2 || land.nZ < 2) return kLandFileFail;
  const CheckedSize count = CheckedSize(static_cast<uint64_t>(land.nX)) * static_cast<uint64_t>(land.nZ);
  // Testing the bytes left before the resize keeps a short file that claims a huge grid from
  // allocating it; a 2 x 2 grid needs 64.
  if (!(count * kVertexRecordBytes).FitsIn(in.Left())) return kLandFileFail;
  if (static_cast<int64_t>(land.nX - 1) * (land.nZ - 1) > kMaxTerrainCells) return kLandFileFail;
  land.vertices.resize(static_cast<size_t>(count.Value()));
  for (TerrainVertex& v : land.vertices) {
    if (!in.I32(&v.texture) || !in.F32(&v.x) || !in.F32(&v.y) || !in.F32(&v.z)) return kLandFileFail;
    if (v.texture < 0 || v.texture > nameCount) return kLandFileFail;
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return kLandFileFail;
  }
  *out = std::move(land);
  return kLandFileOk;
}

std::vector<uint8_t> WriteLand(const LandFile& land) {
  ByteWriter out;
  out.I32(static_cast<int32_t>(land.names.size()));
  for (const std::string& name : land.names) out.Name(name.c_str());
  out.F32(land.sizeX);
  out.F32(land.sizeZ);
  out.I32(land.nX);
  out.I32(land.nZ);
  for (const TerrainVertex& v : land.vertices) {
    out.I32(v.texture);
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
  }
  // bytes is a member, so without the move the return would copy it.
  return std::move(out.bytes);
}
