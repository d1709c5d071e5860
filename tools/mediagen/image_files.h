// WriteJpeg, EncodeTga32: the two file formats the media generator writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RGB pixels, top row first; false when the file cannot be written.
bool WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height, int quality);

// Straight-alpha RGBA pixels, top row first; written as an uncompressed 32-bit TGA with its
// rows bottom-up, the layout every TGA reader takes.
std::vector<uint8_t> EncodeTga32(const std::vector<uint8_t>& rgba, int width, int height);
