// rotaver_art OUTDIR: writes the manager's art, drawn from code: preview.bmp (152 x 112, 24 bits),
// the still picture of the preview mode, and rotaver.ico (32 x 32 and 16 x 16), the program icon.
// The picture is three screens fanned out, which is what the program rotates through.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "picture.h"

namespace {

Rgba Colour(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

void Fill(Picture& picture, int x0, int y0, int x1, int y1, Rgba colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) picture.at(x, y) = colour;
}

// A monitor: a light frame around a coloured screen; the frame thins on small pictures.
void Screen(Picture& picture, int x, int y, int w, int h, Rgba screen) {
  const int border = w >= 40 ? 3 : 1;
  Fill(picture, x, y, x + w, y + h, Colour(0xE8, 0xE8, 0xF0));
  Fill(picture, x + border, y + border, x + w - border, y + h - border, screen);
}

// Three screens fanned from back left to front right on a night-blue ground.
Picture Draw(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    const int shade = 0x20 + 0x40 * y / height;
    Fill(picture, 0, y, width, y + 1, Colour(0x10, shade / 2, shade));
  }
  const int w = width * 11 / 20, h = height * 9 / 20;
  const Rgba colours[3] = {Colour(0xC0, 0x40, 0x40), Colour(0x40, 0xA0, 0x50), Colour(0xF0, 0xB0, 0x30)};
  for (int i = 0; i < 3; ++i)
    Screen(picture, width / 10 + i * width / 8, height / 8 + i * height / 8, w, h, colours[i]);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rotaver_art OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (!WriteFileBytes(dir + "/preview.bmp", BmpBytes(Draw(152, 112))) ||
      !WriteFileBytes(dir + "/rotaver.ico", IcoBytes({Draw(32, 32), Draw(16, 16)}))) {
    std::fprintf(stderr, "rotaver_art: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
