// MediaFile, MediaArchive: the one way media are read: a file's bytes, in a buffer that frees
// itself, out of an archive in memory read with its password.
//
// How to call:
//     const MediaArchive media{archive, password};
//     if (const MediaFile file = media.Read("Data/Land.eld")) Use(file.data(), file.size());
// A loader that takes a malloc'd image over and frees it itself (EmdModel::LoadEmd,
// Terrain::LoadLand) is handed file.Release(), after its size has been read.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "memory_archive.h"

// One file read whole out of an archive; empty when the archive lacks it or refuses it.
class MediaFile {
 public:
  MediaFile() = default;
  // Takes over `data`, a malloc'd buffer of `size` bytes, as RarExtract hands it out.
  MediaFile(uint8_t* data, uint32_t size) : data_(data), size_(data ? size : 0) {}

  explicit operator bool() const { return data_ != nullptr; }
  const uint8_t* data() const { return data_.get(); }
  uint32_t size() const { return size_; }
  // The buffer, for a loader that frees it with free; the file is empty afterwards.
  uint8_t* Release() {
    size_ = 0;
    return data_.release();
  }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> data_;
  uint32_t size_ = 0;
};

// An archive in memory and the password its files are read with. An empty one (no data) finds
// nothing.
struct MediaArchive {
  MemoryArchive archive;
  const char* password = nullptr;

  // The file of that name (RarExtract's rules: letter case, '\', '/' and '_' do not matter), or an
  // empty file when the archive does not hold it whole and unharmed.
  MediaFile Read(const char* name) const;
};
