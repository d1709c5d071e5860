// The ground textures from the program's own media archive.
#include "media_data.h"
#include "terrain.h"

namespace {

const int kSceneMediaResource = 453;

}  // namespace

void Terrain::LoadTerrainTextures(SceneContext& context) {
  MemoryArchive archive;
  LoadMediaData(&archive, kSceneMediaResource);
  LoadTerrainTexturesFrom(context, &archive);
}
