// The models' textures from the program's own media archive.
#include "emd_model.h"
#include "media_data.h"

namespace {

const int kMainMediaResource = 453;

}  // namespace

void EmdModel::LoadModelTextures(SceneContext& context) {
  MemoryArchive archive;
  LoadMediaData(&archive, kMainMediaResource);
  LoadModelTexturesFrom(context, &archive);
}
