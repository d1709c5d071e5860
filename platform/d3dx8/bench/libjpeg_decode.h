// libjpeg_decode.h: DecodeWithLibjpeg, the plain libjpeg decode that the benchmarks measure
// texture creation against.
#pragma once

#include <cstdint>
#include <vector>

// Decodes a JPEG to RGB bytes with libjpeg's defaults; returns the number of rows read.
unsigned DecodeWithLibjpeg(const std::vector<uint8_t>& file, std::vector<uint8_t>* rgb);
