// The placed objects' models from the program's own media archive.
#include "media_data.h"
#include "scene_objects.h"

namespace {

const int kSceneMediaResource = 453;

}  // namespace

int32_t SceneObjects::LoadMap(SceneContext& context, const char* fileName, const uint8_t* buffer,
                              uint32_t size) {
  MemoryArchive archive;
  LoadMediaData(&archive, kSceneMediaResource);
  return LoadMapFrom(context, &archive, fileName, buffer, size);
}
