// ByteCursor, ByteWriter: little-endian fields read from and written to unpadded data files (the
// model formats and the scene's terrain, track and map files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Reads fields from the bytes left; every read fails, and keeps failing, once the bytes run out.
class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size) : data_(data), left_(data ? size : 0) {}

  bool Bytes(void* out, size_t n) {
    if (n > left_) {
      left_ = 0;
      return false;
    }
    if (n > 0) std::memcpy(out, data_, n);
    data_ += n;
    left_ -= n;
    return true;
  }
  bool Skip(size_t n) {
    if (n > left_) {
      left_ = 0;
      return false;
    }
    data_ += n;
    left_ -= n;
    return true;
  }
  bool U8(uint8_t* out) { return Bytes(out, 1); }
  bool U16(uint16_t* out) {
    uint8_t b[2];
    if (!Bytes(b, 2)) return false;
    *out = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
  }
  bool U32(uint32_t* out) {
    uint8_t b[4];
    if (!Bytes(b, 4)) return false;
    *out = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
  }
  bool I32(int32_t* out) {
    uint32_t u;
    if (!U32(&u)) return false;
    std::memcpy(out, &u, 4);
    return true;
  }
  bool F32(float* out) {
    uint32_t u;
    if (!U32(&u)) return false;
    std::memcpy(out, &u, 4);
    return true;
  }
  bool Floats(float* out, int n) {
    for (int i = 0; i < n; ++i)
      if (!F32(&out[i])) return false;
    return true;
  }
  // A count whose records take at least recordBytes each and must fit in the bytes left.
  bool Count(uint32_t* out, uint64_t recordBytes) {
    if (!U32(out)) return false;
    return static_cast<uint64_t>(*out) * recordBytes <= left_;
  }
  // A zero-terminated name, cut to fit its field.
  template <size_t N>
  bool Name(char (&field)[N]) {
    const void* end = left_ ? std::memchr(data_, 0, left_) : nullptr;
    if (!end) return false;
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - data_);
    const size_t kept = length < N - 1 ? length : N - 1;
    std::memcpy(field, data_, kept);
    field[kept] = '\0';
    data_ += length + 1;
    left_ -= length + 1;
    return true;
  }
  // A zero-terminated text of at most maxLength characters; a longer one fails.
  bool Text(std::string* out, size_t maxLength) {
    const void* end = left_ ? std::memchr(data_, 0, left_) : nullptr;
    if (!end) return false;
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - data_);
    if (length > maxLength) return false;
    out->assign(reinterpret_cast<const char*>(data_), length);
    data_ += length + 1;
    left_ -= length + 1;
    return true;
  }
  size_t left() const { return left_; }

 private:
  const uint8_t* data_;
  size_t left_;
};

class ByteWriter {
 public:
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  void F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  // The text and its terminating zero.
  void Name(const char* name) { bytes.insert(bytes.end(), name, name + std::strlen(name) + 1); }

  std::vector<uint8_t> bytes;
};
