/*
 * Empties the archive, then sets data and size only once the resource is found, loaded and locked,
 * so a failure leaves nothing half set.
 */
#include <windows.h>

#include "media_data.h"

void LoadMediaData(MemoryArchive* archive, int resourceId) {
  if (!archive) return;
  *archive = MemoryArchive{};
  HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), L"MediaData");
  if (!info) return;
  HGLOBAL handle = LoadResource(nullptr, info);
  const void* bytes = handle ? LockResource(handle) : nullptr;
  if (!bytes) return;
  archive->data = static_cast<const uint8_t*>(bytes);
  archive->size = SizeofResource(nullptr, info);
}
