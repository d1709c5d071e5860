// modelgen: writes models, animations and pictures made by the model writers.
//
//   modelgen seeds DIR      the model readers' seed corpora: DIR/emd/*.emd and DIR/esa/*.esa (each
//                           ESA seed starts with one byte: the bone count its fuzz target uses)
//   modelgen testmedia DIR  quads.emd with green.bmp (opaque) and red.tga (half transparent)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sample_models.h"

namespace {

namespace fs = std::filesystem;

bool Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "modelgen: cannot write %s\n", path.string().c_str());
  return false;
}

std::vector<uint8_t> EsaSeed(uint8_t boneCount, const EsaAnimation& animation) {
  std::vector<uint8_t> seed{boneCount};
  const std::vector<uint8_t> file = WriteEsa(animation);
  seed.insert(seed.end(), file.begin(), file.end());
  return seed;
}

bool Seeds(const fs::path& dir) {
  fs::create_directories(dir / "emd");
  fs::create_directories(dir / "esa");
  EsaAnimation still;
  still.length = 466;
  still.keyStep = 100;
  return Write(dir / "emd" / "quads.emd", WriteEmd(TwoQuadModel("ground.jpg", "leaf.tga"))) &&
         Write(dir / "emd" / "two_bones.emd", WriteEmd(TwoBoneModel())) &&
         Write(dir / "emd" / "grid.emd", WriteEmd(GridModel(4))) &&
         Write(dir / "emd" / "empty.emd", WriteEmd(EmdFile{})) &&
         Write(dir / "esa" / "two_bones.esa", EsaSeed(2, TwoBoneAnimation())) &&
         Write(dir / "esa" / "grid.esa", EsaSeed(3, GridAnimation())) &&
         Write(dir / "esa" / "no_bones.esa", EsaSeed(0, still));
}

bool TestMedia(const fs::path& dir) {
  fs::create_directories(dir);
  return Write(dir / "quads.emd", WriteEmd(TwoQuadModel("green.bmp", "red.tga"))) &&
         Write(dir / "green.bmp", SolidBmp(8, 8, 0, 255, 0)) &&
         Write(dir / "red.tga", SolidTga(8, 8, 255, 0, 0, 128));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: modelgen seeds|testmedia DIR\n");
    return 2;
  }
  const std::string command = argv[1];
  if (command == "seeds") return Seeds(argv[2]) ? 0 : 1;
  if (command == "testmedia") return TestMedia(argv[2]) ? 0 : 1;
  std::fprintf(stderr, "modelgen: unknown command %s\n", argv[1]);
  return 2;
}
