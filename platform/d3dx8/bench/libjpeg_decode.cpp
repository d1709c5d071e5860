/*
 * Decodes a JPEG held in memory into one tightly packed RGB buffer, row by row.
 */
#include "libjpeg_decode.h"

#include <cstdio>

#include <jpeglib.h>

unsigned DecodeWithLibjpeg(const std::vector<uint8_t>& file, std::vector<uint8_t>* rgb) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  // The header read sets a default colour space and the start fixes it, so the choice belongs
  // between them.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // The output size is settled by jpeg_start_decompress, so the buffer cannot be sized earlier.
  rgb->resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb->data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  unsigned rows = cinfo.output_scanline;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rows;
}
