// LoadMediaData: points a MemoryArchive at a "MediaData" resource of the running executable.
#pragma once

#include "memory_archive.h"

// Finds resource `resourceId` of type "MediaData" and sets data and size, position 0. A missing
// resource leaves the archive empty (null data, size 0), which every extraction then refuses.
// The resource memory lives as long as the program and is never freed.
void LoadMediaData(MemoryArchive* archive, int resourceId);
