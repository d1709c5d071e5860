/*
 * Makes synthetic pictures and encodes them in memory as JPEG, PNG, TGA or BMP, so decoders can be
 * tested without files on disk. A picture is a vector of 0xAARRGGBB values, top row first, and the
 * encoders trust it to hold width * height of them. JPEG and PNG go through libjpeg and libpng,
 * while TGA and BMP are written byte by byte with the small Put helpers. For palette files the
 * same colour list supplies both the stored palette and the pixel indices, so the two can't
 * disagree.
 */
#include "image_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace fixtures {
namespace {

// Writes the low byte first; bits above 16 are dropped.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Colour is stored blue, green, red and, at 32 bits, alpha: 0x80FF2040 at 24 bits gives 40 20 FF.
// At 8 bits the green channel alone is written as the grey value.
void PutPixel(std::vector<uint8_t>* out, uint32_t p, int bits) {
  if (bits == 8) {
    out->push_back(static_cast<uint8_t>(p >> 8));
    return;
  }
  for (int c = 0; c < bits / 8; ++c) out->push_back(static_cast<uint8_t>(p >> (8 * c)));
}

// Colours keep the order of first appearance, and that position becomes the palette index. Alpha
// counts in the comparison, so one colour with two alphas takes two entries. More than 256 entries
// throw, because an index must fit in a byte.
std::vector<uint32_t> DistinctColours(const std::vector<uint32_t>& pixels) {
  std::vector<uint32_t> colours;
  for (uint32_t p : pixels) {
    bool seen = false;
    for (uint32_t c : colours) seen |= c == p;
    if (!seen) colours.push_back(p);
  }
  if (colours.size() > 256) throw std::runtime_error("too many colours for a palette");
  return colours;
}

// The final 0 is reached only for a colour that isn't in the list; the encoders pass the list
// built from the same pixels, so their lookups succeed.
uint32_t IndexOf(const std::vector<uint32_t>& colours, uint32_t p) {
  for (uint32_t i = 0; i < colours.size(); ++i)
    if (colours[i] == p) return i;
  return 0;
}

// The io pointer is the output vector that EncodePng registered, so it must outlive the write
// calls.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The bytes are already in the vector, so there is nothing to flush.
void PngFlush(png_structp) {}

// Smooth noise in 0..1: a hashed lattice every `cell` texels, blended between its corners.
double ValueNoise(uint32_t x, uint32_t y, uint32_t cell) {
  // The hash depends on the coordinates alone and unsigned overflow wraps, so a picture comes out
  // the same on every run. The low 16 bits scale to 0..1.
  auto lattice = [](uint32_t i, uint32_t j) {
    uint32_t h = i * 374761393u + j * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 0xFFFF;
  };
  // With x = 6 and a cell of 4, i is 1 and fx is 0.5, halfway between corners 1 and 2.
  // Neighbouring cells share their corners, so no seam shows between them.
  uint32_t i = x / cell, j = y / cell;
  double fx = static_cast<double>(x % cell) / cell, fy = static_cast<double>(y % cell) / cell;
  double top = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * fx;
  double bottom = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * fx;
  return top + (bottom - top) * fy;
}

uint32_t Pack(double a, double r, double g, double b) {
  // Clamping keeps a value outside 0..255 from spilling into the neighbouring channel; fractions
  // are cut off.
  auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)); };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

// Red runs from 0 to 255 across and green from 0 to 255 down, while blue and alpha jump from pixel
// to pixel, so swapped channels or flipped rows show up. A side of 1 divides by 1 instead of 0.
std::vector<uint32_t> TestPicture(uint32_t width, uint32_t height, bool alpha) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t a = alpha ? (x * 37 + y * 91 + 5) & 0xFF : 0xFF;
      uint32_t r = (x * 255) / (width > 1 ? width - 1 : 1), g = (y * 255) / (height > 1 ? height - 1 : 1);
      uint32_t b = ((x ^ y) * 29) & 0xFF;
      pixels[static_cast<size_t>(y) * width + x] = a << 24 | r << 16 | g << 8 | b;
    }
  return pixels;
}

// With alpha it draws a round glow with a ring, without it a sky above uneven ground. The added
// grain, between 0 and 2.5, keeps areas from being flat.
std::vector<uint32_t> ScenePicture(uint32_t width, uint32_t height, bool alpha) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
      double grain = ValueNoise(x, y, 4) * 0.5 + ValueNoise(x, y, 32) + ValueNoise(x, y, 128);
      uint32_t p;
      if (alpha) {
        double d = std::hypot(u - 0.5, v - 0.5) * 2;
        // The distance d is 0 at the centre and 1 at the middle of an edge. The ring peaks at d =
        // 0.7, where glow is 0.3 + 0.4 = 0.7.
        double glow = std::max(0.0, 1 - d) + 0.4 * std::exp(-std::pow((d - 0.7) * 12, 2));
        p = Pack(255 * std::min(1.0, glow) * (0.8 + 0.1 * grain), 255, 200 + 30 * grain, 120 + 60 * glow);
      } else {
        // The sum stays between 0.32 and 0.68, so sky and ground both appear. Since v grows
        // downwards, values below the horizon figure are sky.
        double horizon = 0.45 + 0.08 * std::sin(u * 9) + 0.05 * std::sin(u * 23 + 1) + 0.04 * grain;
        p = v < horizon ? Pack(255, 90 + 120 * v, 140 + 90 * v, 230 - 20 * grain)
                        : Pack(255, 50 + 40 * grain, 90 + 50 * grain + 30 * v, 30 + 20 * grain);
      }
      pixels[static_cast<size_t>(y) * width + x] = p;
    }
  return pixels;
}

std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                                int quality, bool progressive) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error manager must be in place before the compressor is created, as creation can already
  // report errors. The standard one ends the process on a fatal error.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer, libjpeg allocates the memory itself and may move it as the output
  // grows.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. Quality and progressive
  // mode come afterwards, or the defaults would overwrite them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(width * 3);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (cinfo.next_scanline < height) {
    const uint32_t* src = &pixels[static_cast<size_t>(cinfo.next_scanline) * width];
    for (uint32_t x = 0; x < width; ++x) {
      row[x * 3 + 0] = static_cast<uint8_t>(src[x] >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Buffer and size are final only once compression has finished, so the copy is made here.
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  // Destroying the compressor doesn't free the memory destination's buffer; that is left to the
  // caller.
  free(buffer);
  return out;
}

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                               int color_type, bool interlaced) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, width, height, 8, color_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<uint32_t> colours;
  // Palette and transparency go into chunks ahead of the image data, so both are set before
  // png_write_info. Entry n of one list belongs to entry n of the other.
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    colours = DistinctColours(pixels);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    for (uint32_t c : colours) {
      palette.push_back(
          {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
      alphas.push_back(static_cast<png_byte>(c >> 24));
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  png_write_info(png, info);
  // At a depth of 8 bits the channel count is also the number of bytes per pixel; a palette index
  // takes one.
  int channels = color_type == PNG_COLOR_TYPE_RGBA         ? 4
                 : color_type == PNG_COLOR_TYPE_RGB        ? 3
                 : color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                           : 1;
  std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(width * channels));
  std::vector<png_bytep> row_pointers;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      png_byte* o = &rows[y][x * channels];
      uint8_t a = static_cast<uint8_t>(p >> 24), r = static_cast<uint8_t>(p >> 16),
              g = static_cast<uint8_t>(p >> 8), b = static_cast<uint8_t>(p);
      switch (color_type) {
        case PNG_COLOR_TYPE_RGBA:
          o[0] = r;
          o[1] = g;
          o[2] = b;
          o[3] = a;
          break;
        case PNG_COLOR_TYPE_RGB:
          o[0] = r;
          o[1] = g;
          o[2] = b;
          break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
          // Grey is the green channel unchanged, not a weighted mix, so tests can predict it
          // exactly.
          o[0] = g;
          o[1] = a;
          break;
        case PNG_COLOR_TYPE_GRAY:
          o[0] = g;
          break;
        default:
          o[0] = static_cast<png_byte>(IndexOf(colours, p));
          break;
      }
    }
    row_pointers.push_back(rows[y].data());
  }
  // The whole picture is handed over at once because interlacing makes libpng go over the rows
  // several times. The row pointers stay valid since the rows are not resized after being filled.
  png_write_image(png, row_pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> EncodeTga(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels, int bits,
                               bool rle, bool top_down) {
  std::vector<uint8_t> out;
  out.push_back(3);  // an image id, which the reader must skip
  out.push_back(0);
  // Type 2 is true colour and 3 is grey; adding 8 selects run-length coding, so a compressed
  // 32-bit file has type 10.
  out.push_back(static_cast<uint8_t>((bits == 8 ? 3 : 2) + (rle ? 8 : 0)));
  // These five bytes are the colour map description, left empty. With the two origin fields after
  // it, width lands at byte 12 and height at byte 14.
  for (int i = 0; i < 5; ++i) out.push_back(0);
  Put16(&out, 0);
  Put16(&out, 0);
  Put16(&out, width);
  Put16(&out, height);
  out.push_back(static_cast<uint8_t>(bits));
  // Bit 0x20 says the first stored row is the top one, and the low bits give the number of alpha
  // bits. The row loop below must follow the same choice.
  out.push_back(static_cast<uint8_t>((top_down ? 0x20 : 0) | (bits == 32 ? 8 : 0)));
  out.insert(out.end(), {'i', 'd', '!'});
  for (uint32_t row = 0; row < height; ++row) {
    const uint32_t* line = &pixels[static_cast<size_t>(top_down ? row : height - 1 - row) * width];
    if (!rle) {
      for (uint32_t x = 0; x < width; ++x) PutPixel(&out, line[x], bits);
      continue;
    }
    // Packets are built per row, so none crosses a row end.
    for (uint32_t x = 0; x < width;) {
      uint32_t run = 1;
      while (x + run < width && run < 128 && line[x + run] == line[x]) ++run;
      // A repeat packet holds the count less one with the top bit set, so 128 is the longest run.
      // The row A A A B C becomes 0x82 A, then 0x01 B C.
      if (run > 1) {
        out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
        PutPixel(&out, line[x], bits);
      } else {
        while (x + run < width && run < 128 && line[x + run] != line[x + run - 1]) ++run;
        // A literal packet ends when a pixel equals the one before it. In A B B the first B is
        // therefore already inside the literal, and the second starts a new packet.
        out.push_back(static_cast<uint8_t>(run - 1));
        for (uint32_t i = 0; i < run; ++i) PutPixel(&out, line[x + i], bits);
      }
      x += run;
    }
  }
  return out;
}

std::vector<uint8_t> EncodeBmp(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels, int bits,
                               bool top_down) {
  std::vector<uint32_t> colours;
  if (bits == 8) colours = DistinctColours(pixels);
  // Rows are rounded up to 4 bytes: 13 pixels of 24 bits are 312 bits, which gives 40 bytes.
  uint32_t stride = (width * bits + 31) / 32 * 4;
  uint32_t palette_bytes = static_cast<uint32_t>(colours.size()) * 4;
  // Pixel data follows the 14-byte file header, the 40-byte info header and the palette, which is
  // empty unless bits is 8.
  uint32_t offset = 14 + 40 + palette_bytes;
  std::vector<uint8_t> out{'B', 'M'};
  Put32(&out, offset + stride * height);
  Put32(&out, 0);
  Put32(&out, offset);
  Put32(&out, 40);
  Put32(&out, width);
  // A negative height marks the rows as stored top-down.
  Put32(&out, top_down ? static_cast<uint32_t>(-static_cast<int32_t>(height)) : height);
  Put16(&out, 1);
  Put16(&out, static_cast<uint32_t>(bits));
  Put32(&out, 0);
  Put32(&out, stride * height);
  Put32(&out, 2835);
  Put32(&out, 2835);
  Put32(&out, static_cast<uint32_t>(colours.size()));
  Put32(&out, 0);
  // An entry is blue, green, red and a zero byte, so alpha is masked off here although it told the
  // entries apart.
  for (uint32_t c : colours) Put32(&out, c & 0xFFFFFF);
  for (uint32_t row = 0; row < height; ++row) {
    const uint32_t* line = &pixels[static_cast<size_t>(top_down ? row : height - 1 - row) * width];
    size_t start = out.size();
    for (uint32_t x = 0; x < width; ++x) {
      if (bits == 8)
        out.push_back(static_cast<uint8_t>(IndexOf(colours, line[x])));
      else
        PutPixel(&out, line[x], bits);
    }
    // Fills the row with zeros up to the stride computed above.
    out.resize(start + stride, 0);
  }
  return out;
}

}  // namespace fixtures
