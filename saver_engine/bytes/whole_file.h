// ReadWholeFile, WriteWholeFile: a data file read into memory or written from it in one go, for the
// loaders that take a file name when they are given no image from the media archive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// False when the file does not open or a read fails; bytes then holds what was read.
inline bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return false;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// False when the file cannot be created or not every byte reached it.
inline bool WriteWholeFile(const char* path, const void* data, size_t size) {
  FILE* file = path ? std::fopen(path, "wb") : nullptr;
  if (!file) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}
