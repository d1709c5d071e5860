#include "river_file.h"

#include <cstring>

namespace {

// Little-endian reading with the bytes left checked before every field.
class FileReader {
 public:
  FileReader(const uint8_t* bytes, size_t size) : p_(bytes), left_(size) {}
  bool Int(int32_t* out) {
    uint32_t v = 0;
    if (!Bytes(&v, 4)) return false;
    *out = static_cast<int32_t>(v);
    return true;
  }
  bool Float(float* out) { return Bytes(out, 4); }
  // A NUL-terminated name that fits its field, terminator included.
  bool Name(char (&out)[kRiverNameSize]) {
    const void* end = left_ ? std::memchr(p_, 0, left_ < kRiverNameSize ? left_ : kRiverNameSize) : nullptr;
    if (!end) return false;
    return Bytes(out, static_cast<const uint8_t*>(end) - p_ + 1);
  }

 private:
  bool Bytes(void* out, size_t n) {
    if (left_ < n) return false;
    std::memcpy(out, p_, n);  // little-endian, as every machine that runs the scene
    p_ += n;
    left_ -= n;
    return true;
  }
  const uint8_t* p_;
  size_t left_;
};

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + n);
}

void PutInt(std::vector<uint8_t>& out, int32_t value) {
  PutBytes(out, &value, 4);
}

}  // namespace

bool ReadRiverFile(const uint8_t* bytes, size_t byteCount, RiverFile* out) {
  FileReader reader(bytes, byteCount);
  int32_t count = 0;
  if (!reader.Int(&count) || count < 0 || count > kRiverPathCapacity) return false;
  out->pathCount = count;
  for (int i = 0; i < count; ++i) {
    RiverFilePath& path = out->paths[i];
    int32_t points = 0, closed = 0;
    if (!reader.Int(&points) || !reader.Name(path.textureName) || !reader.Int(&path.textureLength) ||
        !reader.Int(&closed))
      return false;
    path.pointCount = static_cast<uint16_t>(points & 0xFFFF);
    if (path.pointCount > kRiverPointCapacity) return false;
    path.closed = closed == 1;
    for (int k = 0; k < path.pointCount; ++k) {
      RiverPoint& p = path.points[k];
      if (!reader.Float(&p.x) || !reader.Float(&p.y) || !reader.Float(&p.z) || !reader.Float(&p.width))
        return false;
    }
  }
  return true;
}

std::vector<uint8_t> WriteRiverFile(const RiverFile& file) {
  std::vector<uint8_t> out;
  PutInt(out, file.pathCount);
  for (int i = 0; i < file.pathCount; ++i) {
    const RiverFilePath& path = file.paths[i];
    PutInt(out, path.pointCount);
    PutBytes(out, path.textureName, strnlen(path.textureName, kRiverNameSize - 1));
    out.push_back(0);
    PutInt(out, path.textureLength);
    PutInt(out, path.closed == 1 ? 1 : 0);
    for (int k = 0; k < path.pointCount; ++k) {
      const RiverPoint& p = path.points[k];
      const float values[4] = {p.x, p.y, p.z, p.width};
      PutBytes(out, values, sizeof values);
    }
  }
  return out;
}
