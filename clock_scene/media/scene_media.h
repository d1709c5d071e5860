// kSceneArchiveId, kSceneArchivePassword, SceneMedia, LoadSceneMedia: the scene's media archive,
// "MediaData" 453, and the password its files are read with. Every piece reads its files through
// the MediaArchive that LoadScene hands it.
#pragma once

#include "media_archive.h"

constexpr int kSceneArchiveId = 453;
// The archive is not encrypted, so any password reads it; the scene passes this one.
constexpr char kSceneArchivePassword[] = "QV";

// The scene's archive over bytes in memory.
inline MediaArchive SceneMedia(const MemoryArchive& bytes) {
  return MediaArchive{bytes, kSceneArchivePassword};
}

#ifdef _WIN32
// The scene's archive as the running program carries it; empty when the program has none.
MediaArchive LoadSceneMedia();
#endif
