/*
 * Replaces a file's contents with a byte buffer, unconverted.
 */
#include "file_bytes.h"

#include <cstdio>

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first, so it also runs after a short write; its flush can fail too.
  return std::fclose(file) == 0 && written;
}
