// Picture, GroundPicture, MountainsPicture, DialPicture, WingPicture, ButterflyBodyPicture: the
// textures of the ground and the placed models, painted from noise and shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "land_design.h"

// Straight RGB or RGBA pixels, top row first.
struct Picture {
  int width = 0, height = 0, channels = 3;
  std::vector<uint8_t> pixels;
  Picture(int w, int h, int c)
      : width(w), height(h), channels(c), pixels(static_cast<size_t>(w) * h * c, 0) {}
  // Colour components 0 .. 1, clamped.
  void Set(int x, int y, float r, float g, float b, float a = 1);
};

constexpr int kGroundPictureSize = 256;
// The gravel's pebbles want twice the pixels to look like gravel near the camera.
constexpr int kGravelPictureSize = 512;
constexpr int kDialPictureSize = 1024;
constexpr int kWingPictureSize = 128;

// A square picture that tiles, for one of the ground's textures.
Picture GroundPicture(GroundTexture texture);
// Hazy mountain flanks, 512 x 256, tiling across; the ridge at the top.
Picture MountainsPicture();
// The dial: ivory stone, a minute track inside the numerals' ring, a bronze rim, the twelve at the
// top and the three on the right.
Picture DialPicture();
// One butterfly's wing in RGBA, hinge on the left, the front edge at the top.
Picture WingPicture(int kind);
Picture ButterflyBodyPicture();
