#include "media_archive.h"

MediaFile MediaArchive::Read(const char* name) const {
  // Every extraction walks the archive from its start: a copy serves as well as the original.
  MemoryArchive walked = archive;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!RarExtract(&data, &size, name, &walked, password)) return MediaFile();
  return MediaFile(data, size);
}
