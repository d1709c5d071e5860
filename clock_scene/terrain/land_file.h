// TerrainVertex, LandFile, ReadLand, WriteLand: the terrain file "Land.eld".
//
// How to call: bytes and a length in, a result out; opening files belongs to the caller.
//     LandFile land;
//     if (ReadLand(bytes, size, &land) == 0) { use(land.vertices); }
// The file is little-endian without header or padding: int32 N, N zero-terminated texture names
// (the k-th is texture index k; index 0 is always "Black.bmp" and never named), float sizeX and
// sizeZ, int32 nX and nZ, then nX x nZ records of int32 texture index and float x, y, z, row 0
// first and column 0 first within a row.
//
// Limits and bad input: at most kMaxTerrainNames names of at most kMaxTerrainNameLength characters;
// sizes positive and finite; nX and nZ at least 2, and a grid whose triangle lists fit in one
// vertex buffer each (kMaxTerrainCells); every texture index in 0 .. N and every position finite.
// A file that breaks one of these or ends inside a record yields kLandFileFail with *out
// untouched; bytes after the last record are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3d_codes.h"

constexpr int32_t kLandFileOk = 0;
constexpr int32_t kLandFileFail = kErrFail;
constexpr int kMaxTerrainTextures = 50;  // entry 0, "Black.bmp", and the file's names
constexpr int kMaxTerrainNames = kMaxTerrainTextures - 1;
constexpr int kMaxTerrainNameLength = 127;
// A blend list holds up to four triangles of 3 x 36 bytes per cell in one vertex buffer.
constexpr int64_t kMaxTerrainCells = 0xFFFFFFFFLL / (4 * 3 * 36);

struct TerrainVertex {
  int32_t texture = 0;  // index of the terrain's texture entries
  float x = 0, y = 0, z = 0;
  uint8_t shade = 255;        // grey level of the vertex colour
  uint32_t editorColour = 0;  // written by the editor display only
};

struct LandFile {
  std::vector<std::string> names;  // texture indices 1 .. N
  float sizeX = 0, sizeZ = 0;
  int32_t nX = 0, nZ = 0;
  std::vector<TerrainVertex> vertices;  // nX x nZ, row by row, shade 255
};

int32_t ReadLand(const uint8_t* data, size_t size, LandFile* out);
// Exactly the layout above; WriteLand(ReadLand(bytes)) gives back any file it wrote.
std::vector<uint8_t> WriteLand(const LandFile& land);
