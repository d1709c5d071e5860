// bmpgen OUTPUT_DIR: writes the artwork of zentrel's resources (preview.bmp, settings.bmp,
// about.bmp, zentrel.ico) into OUTPUT_DIR.
#include <cstdio>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bmpgen OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  // Sizes match the pictures' places: the preview fills the monitor of Display Properties, the
  // settings picture its 128 x 89 dialog-unit frame and the About picture its 49 x 46 one.
  const bool ok =
      WriteFileBytes(dir + "preview.bmp", BmpBytes(DrawLandscape(155, 115))) &&
      WriteFileBytes(dir + "settings.bmp", BmpBytes(DrawLandscape(188, 138))) &&
      WriteFileBytes(dir + "about.bmp", BmpBytes(DrawClockFace(71, true))) &&
      WriteFileBytes(dir + "zentrel.ico", IcoBytes({DrawClockFace(32, false), DrawClockFace(16, false)}));
  if (!ok) {
    std::fprintf(stderr, "bmpgen: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
