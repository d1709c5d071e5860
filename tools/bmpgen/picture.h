// Rgba, Picture, DrawLandscape, DrawClockFace, BmpBytes, IcoBytes: the program's own artwork
// (preview, dialog pictures, icon), drawn from shapes so no picture file is kept in the sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgba {
  float r, g, b, a;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // top row first
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 0}) {}
  Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// An evening landscape: sky, sun, hills with blossoms, and the clock standing in the meadow.
Picture DrawLandscape(int width, int height);
// The clock face alone, on a transparent ground (the icon) or on the evening sky.
Picture DrawClockFace(int size, bool onSky);

// A bottom-up 24-bit BMP file.
std::vector<uint8_t> BmpBytes(const Picture& picture);
// An icon file with one 32-bit image per picture (each square, at most 256 pixels).
std::vector<uint8_t> IcoBytes(const std::vector<Picture>& images);
