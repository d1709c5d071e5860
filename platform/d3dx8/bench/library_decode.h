// library_decode.h: DecodeWithLibjpeg and DecodeWithLibpng, the plain library decodes that the
// benchmarks measure texture creation against.
#pragma once

#include <cstdint>
#include <vector>

// Decodes a JPEG to RGB bytes with libjpeg's defaults; returns the number of rows read.
unsigned DecodeWithLibjpeg(const std::vector<uint8_t>& file, std::vector<uint8_t>* rgb);

// Decodes a PNG to its own channels at 8 bits with libpng; returns the number of rows read.
unsigned DecodeWithLibpng(const std::vector<uint8_t>& file, std::vector<uint8_t>* pixels);
