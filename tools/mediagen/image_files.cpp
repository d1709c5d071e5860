/*
 * Turns pixel arrays held top row first into image data: WriteJpeg streams RGB rows through
 * libjpeg straight to a file, while EncodeTga32 builds the whole TGA in memory and leaves writing
 * to its caller.
 */
#include "image_files.h"

#include <cstdio>

#include <jpeglib.h>

bool WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height, int quality) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults are chosen from in_color_space, so the colour space must be set before this call
  // and the quality after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(info.next_scanline) * width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // fclose flushes what is still buffered, so a full disk may first show here.
  return std::fclose(file) == 0;
}

std::vector<uint8_t> EncodeTga32(const std::vector<uint8_t>& rgba, int width, int height) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  // Sizes are stored low byte first: 256 becomes 0, 1.
  out[12] = static_cast<uint8_t>(width);
  out[13] = static_cast<uint8_t>(width >> 8);
  out[14] = static_cast<uint8_t>(height);
  out[15] = static_cast<uint8_t>(height >> 8);
  out[16] = 32;
  out[17] = 8;  // eight alpha bits, rows from the bottom
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      out.insert(out.end(), {px[2], px[1], px[0], px[3]});
    }
  return out;
}
