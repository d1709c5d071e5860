// meadowgen OUTDIR: writes the meadow's media into OUTDIR:
//   Data/grass.egr                              the grass map (60 x 60 cell types)
//   Texture/grass00.tga ... grass05.tga         grass blades and the five blossoms, 128 x 128 with alpha
//   Texture/corona.tga, coronacircle.tga,
//   Texture/coronaringa.tga, moon.tga           the sun's glow, the flare's disc and ring, the moon
#include <cstdio>
#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "grass_map.h"
#include "image_files.h"
#include "meadow_pictures.h"

namespace {

bool WriteTga(const std::filesystem::path& path, const Canvas& picture) {
  return WriteFileBytes(path.string(), EncodeTga32(picture.pixels, picture.width, picture.height));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: meadowgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out / "Data", error);
  std::filesystem::create_directories(out / "Texture", error);
  bool ok = WriteFileBytes((out / "Data" / "grass.egr").string(), EncodeGrassMap(MeadowGrassMap()));
  for (int kind = 0; kind <= kBlossomKinds; ++kind)
    ok &= WriteTga(out / "Texture" / ("grass0" + std::to_string(kind) + ".tga"), GrassPicture(kind));
  ok &= WriteTga(out / "Texture" / "corona.tga", CoronaPicture());
  ok &= WriteTga(out / "Texture" / "coronacircle.tga", CoronaCirclePicture());
  ok &= WriteTga(out / "Texture" / "coronaringa.tga", CoronaRingPicture());
  ok &= WriteTga(out / "Texture" / "moon.tga", MoonPicture());
  if (!ok) {
    std::fprintf(stderr, "meadowgen: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
