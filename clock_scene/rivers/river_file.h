// RiverPoint, RiverFilePath, RiverFile, ReadRiverFile, WriteRiverFile: the file of a river set.
//
// Layout (little-endian, no header): int32 path count; per path: int32 point count (its low 16
// bits; the writer stores 0 above them), the texture's file name NUL-terminated, int32 texture
// length (units along the river per repeat of the texture), int32 closed (1 closed, anything else
// open), point count x {float32 x, y, z, width}.
//
// ReadRiverFile takes bytes and a length and fills a RiverFile. It refuses (false) a file with
// more than 25 paths or more than 150 points in a path, a name of 128 bytes or more, a point
// coordinate or width that is not a finite number, or fewer bytes than its counts announce; it
// never reads past the length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kRiverPathCapacity = 25;
constexpr int kRiverPointCapacity = 150;
constexpr int kRiverNameSize = 128;

// A control point; its width counts only at through points (every third from point 0).
struct RiverPoint {
  float x = 0, y = 0, z = 0, width = 0;
};

struct RiverFilePath {
  uint16_t pointCount = 0;
  char textureName[kRiverNameSize] = {};
  int32_t textureLength = 0;
  uint8_t closed = 0;
  RiverPoint points[kRiverPointCapacity];
};

struct RiverFile {
  int pathCount = 0;
  RiverFilePath paths[kRiverPathCapacity];
};

bool ReadRiverFile(const uint8_t* bytes, size_t byteCount, RiverFile* out);
std::vector<uint8_t> WriteRiverFile(const RiverFile& file);
