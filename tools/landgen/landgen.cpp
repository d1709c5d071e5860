// landgen DIR: writes the clock landscape's media under DIR, by the names the scene extracts them
// by: Data/Land.eld with its ground textures under Texture/Terra/, Data/Cam_Tracks.evd,
// Data/Map.emp with its models under Models/ and their textures under Texture/.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "flight_paths.h"
#include "image_files.h"
#include "land_design.h"
#include "landscape_map.h"
#include "landscape_pictures.h"
#include "model_writer.h"
#include "placed_models.h"
#include "sample_models.h"

namespace {

constexpr int kJpegQuality = 90;

bool Jpeg(const std::string& path, const Picture& picture) {
  return WriteJpeg(path, picture.pixels, picture.width, picture.height, kJpegQuality);
}

bool Put(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteFileBytes(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: landgen DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  // Errors from making the folders are dropped here: a folder that could not be made shows itself
  // when the first write into it fails. Making Texture/Terra also makes Texture, which the later
  // pictures need.
  std::error_code error;
  for (const char* folder : {"/Data", "/Models", "/Texture/Terra"})
    std::filesystem::create_directories(dir + folder, error);
  // Once one write fails, ok stays false and && skips each later write, so a failed run can leave
  // a part of the files behind.
  bool ok = true;
  const LandFile land = MakeLand();
  ok = ok && Put(dir + "/Data/Land.eld", WriteLand(land));
  // Texture indices start at 1 but the name table at 0, hence t - 1: kLawn, 4, takes entry 3,
  // "lawn.jpg".
  for (int t = kMeadow; t <= kDialStone; ++t) {
    const Picture picture = GroundPicture(static_cast<GroundTexture>(t));
    ok = ok && Jpeg(dir + "/Texture/Terra/" + kGroundTextureNames[t - 1], picture);
    // The hills beyond the edge wear the edge's own grass.
    if (t == kMeadowDark) ok = ok && Jpeg(dir + "/Texture/" + kHillsTexture, picture);
  }
  ok = ok && Put(dir + "/Texture/Terra/Black.bmp", SolidBmp(16, 16, 0, 0, 0));

  // The tracks and the hills are fitted to the grid built from the very land just written, sunken
  // ground under the plate included, not to the smooth GroundHeight.
  const TerrainGrid ground = TerrainOf(land);
  const std::vector<TrackRecord> tracks = MakeTracks(ground);
  ok = ok && Put(dir + "/Data/Cam_Tracks.evd", WriteTracks(tracks));

  // The placed models are kept, not just written, because MakeMap below reads their centres and
  // heights.
  const PlacedModel hills = HillsSkirt(ground), mountains = DistantMountains(), dial = DialPlate();
  ok = ok && Put(dir + "/Models/hills.emd", WriteEmd(hills.file));
  ok = ok && Put(dir + "/Models/mountains.emd", WriteEmd(mountains.file));
  ok = ok && Put(dir + "/Models/dial.emd", WriteEmd(dial.file));
  for (int k = 0; k < kButterflyKinds; ++k) {
    ok = ok && Put(dir + "/Models/butterfly" + std::to_string(k) + ".emd", WriteEmd(Butterfly(k).file));
    const Picture wing = WingPicture(k);
    ok = ok && Put(dir + "/Texture/butterfly" + std::to_string(k) + ".tga",
                   EncodeTga32(wing.pixels, wing.width, wing.height));
  }
  ok = ok && Put(dir + "/Models/butterfly.esa", WriteEsa(ButterflyAnimation()));
  ok = ok && Jpeg(dir + "/Texture/" + kButterflyBodyTexture, ButterflyBodyPicture());
  ok = ok && Jpeg(dir + "/Texture/" + kMountainsTexture, MountainsPicture());
  ok = ok && Jpeg(dir + "/Texture/" + kDialTexture, DialPicture());
  // The map comes last since it needs the placed models and the finished tracks. Butterfly(0)
  // gives the size and centre for the instances of all kinds.
  ok = ok && Put(dir + "/Data/Map.emp", WriteMap(MakeMap(hills, mountains, Butterfly(0), dial, tracks)));
  if (!ok) std::fprintf(stderr, "landgen: cannot write the media under %s\n", dir.c_str());
  // 1 means a failed write, 2 a wrong command line.
  return ok ? 0 : 1;
}
