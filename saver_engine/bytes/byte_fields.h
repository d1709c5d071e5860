// ReadTextField, ByteWriter: the fields of the scene's data files beyond ByteReader's: a name of at
// most a given length, and the writer that puts out what the readers take in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "byte_reader.h"

// A zero-terminated text of at most maxLength characters; a longer one fails.
inline bool ReadTextField(ByteReader& in, std::string* out, size_t maxLength) {
  const char* text;
  size_t length;
  if (!in.Text(&text, &length) || length > maxLength) return false;
  out->assign(text, length);
  return true;
}

class ByteWriter {
 public:
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    uint8_t b[2];
    StoreLe16(b, v);
    bytes.insert(bytes.end(), b, b + 2);
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    StoreLe32(b, v);
    bytes.insert(bytes.end(), b, b + 4);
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
