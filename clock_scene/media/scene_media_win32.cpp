/*
 * Fills a MemoryArchive through LoadMediaData, then hands it to SceneMedia.
 */
#include "media_data.h"
#include "scene_media.h"

MediaArchive LoadSceneMedia() {
  MemoryArchive bytes;
  LoadMediaData(&bytes, kSceneArchiveId);
  return SceneMedia(bytes);
}
