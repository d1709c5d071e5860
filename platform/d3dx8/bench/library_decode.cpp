/*
 * Decodes JPEG and PNG files held in memory into tightly packed pixel buffers. Both functions read
 * the header, choose the output form, size the buffer from the resulting dimensions and then read
 * the rows in place.
 */
#include "library_decode.h"

#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

unsigned DecodeWithLibjpeg(const std::vector<uint8_t>& file, std::vector<uint8_t>* rgb) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  rgb->resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * 3);
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
  // row.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb->data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  unsigned rows = cinfo.output_scanline;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rows;
}

namespace {

struct PngSource {
  const std::vector<uint8_t>* file;
  size_t pos;
};

// Stands in for file reading: libpng asks for the next bytes, and `pos` remembers where the last
// request ended.
void PngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  std::memcpy(out, src->file->data() + src->pos, length);
  src->pos += length;
}

}  // namespace

unsigned DecodeWithLibpng(const std::vector<uint8_t>& file, std::vector<uint8_t>* pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngSource src{&file, 0};
  png_set_read_fn(png, &src, PngRead);
  png_read_info(png, info);
  // Turns palette and low-bit grey pixels into 8-bit channels and transparency data into alpha.
  png_set_expand(png);
  png_set_strip_16(png);
  // Without this update the row size would still describe the file's format and not the expanded
  // pixels.
  png_read_update_info(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  size_t row_bytes = png_get_rowbytes(png, info);
  pixels->resize(row_bytes * height);
  std::vector<png_bytep> rows(height);
  // The pointers lead into `pixels`, so it must have its final size before they are taken.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels->data() + y * row_bytes;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return height;
}
