// SkyFacePicture, SphereMapPicture, MetalPicture, Rgb8: the pictures of the sky sets, the
// reflection map and the clock's metals, painted from code.
//
// A sky set is one panorama (a colour for every direction) cut into the faces of the scene's sky
// box, so faces meet without an edge and the four sets agree on where the sun, the clouds and the
// horizon are: set 0 morning, 1 day, 2 dusk, 3 night.
#pragma once

#include <cstdint>
#include <vector>

// RGB pixels, top row first.
struct Rgb8 {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// The picture of one reference (1 ceiling, 2 ... 5 the walls) of a set, side x side.
Rgb8 SkyFacePicture(int set, int reference, int side);
// A bright studio seen in a polished ball, for the reflection on the clock's metal.
Rgb8 SphereMapPicture(int side);
// The hands' steel has polished edges: see MetalPicture.
enum class Metal { kBrass, kEdgedSteel, kRedEnamel, kSteel };
// Brushed metal; the edged steel deep blued where u < 0.6 and polished beyond.
Rgb8 MetalPicture(Metal metal, int side);
