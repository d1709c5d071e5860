/*
 * Converts a river set between a RiverFile and its bytes, the writer putting out the fields in the
 * same order the reader takes them. The reader fills its output as it goes, so after a false
 * return the output may hold part of a file and must not be used.
 */
#include "river_file.h"

#include <cmath>
#include <cstring>
#include <string>

#include "byte_fields.h"

bool ReadRiverFile(const uint8_t* bytes, size_t byteCount, RiverFile* out) {
  ByteReader in(bytes, byteCount);
  int32_t count = 0;
  if (!in.I32(&count) || count < 0 || count > kRiverPathCapacity) return false;
  out->pathCount = count;
  for (int i = 0; i < count; ++i) {
    RiverFilePath& path = out->paths[i];
    int32_t points = 0, closed = 0;
    std::string name;
    if (!in.I32(&points) || !ReadTextField(in, &name, kRiverNameSize - 1) || !in.I32(&path.textureLength) ||
        !in.I32(&closed))
      return false;
    std::memcpy(path.textureName, name.c_str(), name.size() + 1);
    // The mask comes before the capacity test: 0x00010004 counts as 4 points, while 0x0000FFFF
    // gives 65535 and is refused.
    path.pointCount = static_cast<uint16_t>(points & 0xFFFF);
    if (path.pointCount > kRiverPointCapacity) return false;
    path.closed = closed == 1;
    for (int k = 0; k < path.pointCount; ++k) {
      RiverPoint& p = path.points[k];
      if (!in.F32(&p.x) || !in.F32(&p.y) || !in.F32(&p.z) || !in.F32(&p.width)) return false;
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(p.width))
        return false;
    }
  }
  return true;
}

std::vector<uint8_t> WriteRiverFile(const RiverFile& file) {
  ByteWriter out;
  out.I32(file.pathCount);
  for (int i = 0; i < file.pathCount; ++i) {
    const RiverFilePath& path = file.paths[i];
    out.I32(path.pointCount);
    // The length is capped at 127, so a textureName with no NUL in its 128 bytes is not read past
    // its end.
    out.Name(std::string(path.textureName, strnlen(path.textureName, kRiverNameSize - 1)).c_str());
    out.I32(path.textureLength);
    out.I32(path.closed == 1 ? 1 : 0);
    for (int k = 0; k < path.pointCount; ++k) {
      const RiverPoint& p = path.points[k];
      for (float v : {p.x, p.y, p.z, p.width}) out.F32(v);
    }
  }
  return out.bytes;
}
