// mediagen OUTDIR: draws zentrel's overlay glyphs and loading-screen pictures into OUTDIR:
//   Digits/digit_0.JPG ... digit_9.JPG, digit_ddot.JPG, digit_dot.JPG, digit_A.JPG, digit_M.JPG,
//   digit_P.JPG   white glyphs on black, 128 x 128 (packed into the digits archive by rarpack)
//   loading.jpg   the loading screen's background, 1024 x 512
//   logo.tga      256 x 128 with alpha, shown at the bottom right of the loading screen
//   corner.tga    1 x 1, fully transparent, for the other three corners
#include <cstdio>
#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "image_files.h"
#include "pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mediagen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out / "Digits", error);

  const struct {
    char c;
    const char* file;
  } glyphs[] = {{'0', "digit_0"}, {'1', "digit_1"}, {'2', "digit_2"},    {'3', "digit_3"},
                {'4', "digit_4"}, {'5', "digit_5"}, {'6', "digit_6"},    {'7', "digit_7"},
                {'8', "digit_8"}, {'9', "digit_9"}, {':', "digit_ddot"}, {'.', "digit_dot"},
                {'A', "digit_A"}, {'M', "digit_M"}, {'P', "digit_P"}};
  bool ok = true;
  for (const auto& glyph : glyphs) {
    const Canvas picture = GlyphPicture(glyph.c);
    ok &= WriteJpeg((out / "Digits" / (std::string(glyph.file) + ".JPG")).string(), picture.Rgb(),
                    picture.width, picture.height, 95);
  }
  const Canvas background = LoadingBackground(1024, 512);
  ok &= WriteJpeg((out / "loading.jpg").string(), background.Rgb(), background.width, background.height, 90);
  const Canvas logo = LoadingLogo();
  ok &= WriteFileBytes((out / "logo.tga").string(), EncodeTga32(logo.pixels, logo.width, logo.height));
  ok &= WriteFileBytes((out / "corner.tga").string(), EncodeTga32(Canvas(1, 1).pixels, 1, 1));
  if (!ok) {
    std::fprintf(stderr, "mediagen: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
