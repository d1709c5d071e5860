// MemoryArchive, RarEntry, RarExtract, RarList, RarFreeList: reading RAR 2.x archives that lie in
// memory (the media resources of the executable).
//
// How to call: fill a MemoryArchive with the archive's bytes (LoadMediaData does it from a
// resource), then
//     uint8_t* data; uint32_t size;
//     if (RarExtract(&data, &size, "Texture\\moon.tga", &archive, password)) { use(data, size); free(data); }
// The media loaders read through MediaArchive (media_archive.h), which frees the buffer itself.
// Names compare without regard to letter case, and '\', '/' and '_' stand for one another; the
// first entry of that name is taken. Stored and RAR 2.0 compressed entries, solid archives and
// the version-2.0 encryption are read; every file is checked against its CRC-32.
//
// Limits and bad input: names of more than 259 characters never match; passwords are cut to
// 254 characters. A damaged, truncated or absurd archive (sizes its data cannot hold, broken
// code tables, a wrong password) yields 0 with no buffer: the reader never reads outside the
// archive, never writes outside its buffers and always ends. Each call walks the archive from
// its start and keeps no state between calls, so calls on different threads do not meet.
#pragma once

#include <cstdint>

struct MemoryArchive {
  const uint8_t* data = nullptr;  // not owned
  uint32_t size = 0;
  uint32_t position = 0;  // reset to 0 by every call
};

// One file header of the listing made by RarList.
struct RarEntry {
  char* name;  // heap copy, terminated
  uint16_t nameSize;
  uint32_t packedSize;
  uint32_t unpackedSize;
  uint8_t hostSystem;
  uint32_t fileCrc;
  uint32_t fileTime;
  uint8_t unpackVersion;
  uint8_t method;
  uint32_t attributes;
  RarEntry* next;
};

// 1 with *buffer (malloc'd, the caller frees it with free) and *size, the bytes written to it,
// when the file was found, extracted and its CRC-32 matched; else 0, *buffer null and *size 0.
// A folder entry yields 1 with a buffer of size 0. password may be null.
int RarExtract(uint8_t** buffer, uint32_t* size, const char* name, MemoryArchive* archive,
               const char* password);

// The number of file entries (folders included); *first receives the list of their headers,
// to be freed with RarFreeList. A node that cannot be allocated ends the listing there.
int RarList(MemoryArchive* archive, RarEntry** first);
void RarFreeList(RarEntry* first);
