// TwoQuadModel, TwoBoneModel, TwoBoneAnimation, GridModel, SolidBmp, SolidTga: small models and
// pictures that the tests, the fuzz seeds and the benchmark are made from.
#pragma once

#include <cstdint>
#include <vector>

#include "model_writer.h"

// Two quads in the plane z = 5, facing -z: the left one (x -3 .. -0.5) of material 0 `opaque`,
// the right one (x 0.5 .. 3) of material 1 `blended`; y runs -1 .. 1; one texture channel.
EmdFile TwoQuadModel(const char* opaque, const char* blended);

// Bone 0 "root" and bone 1 "tip"; vertex 0 at (1, 0, 0) and vertex 1 at (0, 2, 0) bound to bone 0,
// vertex 2 at (0, 0, 3) bound to bone 1 (each with its file position as its bone-space position),
// one face of material -1, normal (0, 0, -1) everywhere.
EmdFile TwoBoneModel();
// For TwoBoneModel: length 200, key step 100, keys at 0, 100 and 200. Bone 0 moves from (0, 0, 0)
// to (10, 0, 0) at 100 and back, turning 90 degrees about +y by 100; bone 1 holds still at
// (0, 5, 0) without turning.
EsaAnimation TwoBoneAnimation();

// A side x side grid of vertices in one mesh (two faces per cell, one material "grid.jpg"), its
// columns bound in thirds to three bones; and a matching animation of 11 keys.
EmdFile GridModel(int side);
EsaAnimation GridAnimation();

// Uncompressed pictures of one colour: a 24-bit BMP and a 32-bit TGA with straight alpha.
std::vector<uint8_t> SolidBmp(int width, int height, uint8_t r, uint8_t g, uint8_t b);
std::vector<uint8_t> SolidTga(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
