/*
 * Turns the bytes of a JPEG, PNG, BMP or TGA file into rows of 0xAARRGGBB pixels, delivered
 * through a RowSink. Decode picks a decoder from the first bytes, and the decoder passes the
 * header's size through Measure before it touches the sink, so a null sink turns the same call
 * into a header query. DecodeImage takes that path twice: first without a sink to size the pixel
 * vector, then with a PictureSink that writes into it. Rows that cannot be produced top first are
 * gathered in a vector owned by Decode and passed on by HandOver. JPEG and PNG errors leave their
 * decoder by longjmp.
 */
#include "image_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "byte_reader.h"

// Pixels are handed to the decoders as B, G, R, A bytes, which is 0xAARRGGBB only on a
// little-endian machine; every target of this library is one.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel byte order assumes little-endian");

namespace d3dx {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// Bytes 10 20 30 (hex) with alpha 0xFF give 0xFF302010: the first byte in the file is blue and
// lands lowest.
uint32_t Bgr(const uint8_t* p, uint32_t alpha) {
  return (alpha << 24) | (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
}

// Checks the limits and notes the size. Each decoder reads only the header when it has no sink.
DecodeResult Measure(uint64_t width, uint64_t height, PixelFormat natural, ImageInfo* info) {
  if (width == 0 || height == 0) return DecodeResult::kInvalidData;
  // The sides are tested before the product, so the 64-bit multiplication cannot overflow. 8192 by
  // 2048 is exactly the pixel limit and passes; 8192 by 2049 does not. On either refusal info is
  // left untouched.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    return DecodeResult::kTooLarge;
  info->width = static_cast<uint32_t>(width);
  info->height = static_cast<uint32_t>(height);
  info->natural = natural;
  return DecodeResult::kOk;
}

// For files whose rows cannot be read from the top: the picture gathered whole is handed over.
void HandOver(const std::vector<uint32_t>& whole, const ImageInfo& info, RowSink* sink) {
  for (uint32_t y = 0; y < info.height; ++y) {
    std::memcpy(sink->Row(y), &whole[static_cast<size_t>(y) * info.width], info.width * sizeof(uint32_t));
    sink->Done(y);
  }
}

// Puts the rows into a picture of the decoder's size.
class PictureSink final : public RowSink {
 public:
  // The image's width must be set and its pixels sized before rows are asked for, and the vector
  // must not be resized during the decode, since Row hands out pointers into it.
  explicit PictureSink(Image* image) : image_(image) {}
  uint32_t* Row(uint32_t y) override { return &image_->pixels[static_cast<size_t>(y) * image_->width]; }
  void Done(uint32_t) override {}

 private:
  Image* image_;
};

// ---- JPEG ----------------------------------------------------------------------------------------

// A progressive file may carry any number of scans, each a pass over the whole picture; real
// encoders write about ten, so many more is a file built to stall the decoder.
constexpr int kMaxJpegScans = 256;

// mgr has to stay the first member: libjpeg keeps only a pointer to it, and JpegErrorExit casts
// that pointer back to the whole struct to reach the jump buffer.
struct JpegErrorManager {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg requires that error_exit never returns, and its default ends the process. Jumping back
// into DecodeJpeg turns the error into a result instead.
void JpegErrorExit(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}
void JpegMessage(j_common_ptr, int) {}
void JpegOutput(j_common_ptr) {}

// libjpeg calls this as it works through the file, so raising an error here breaks off a decode
// from inside the library. The is_decompressor test is what makes the cast to the decompress
// struct valid.
void JpegProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
    JpegErrorExit(cinfo);
}

// Only trivially destructible objects live in this frame, so the error longjmp skips no
// destructor; the sink belongs to the caller. libjpeg-turbo writes B, G, R, 0xFF itself, so each
// row goes straight to where the sink wants it.
DecodeResult DecodeJpeg(const uint8_t* bytes, size_t size, ImageInfo* picture, RowSink* sink) {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  jpeg_progress_mgr progress;
  // The error manager goes in before jpeg_create_decompress, because creation can already report
  // an error through it.
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegMessage;
  err.mgr.output_message = JpegOutput;
  // Armed before the first libjpeg call that can fail; errors from all later calls land here, and
  // destroying cinfo releases what the library has allocated so far.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return DecodeResult::kInvalidData;
  }
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = JpegProgress;
  // Set after creation, which zeroes the rest of the struct and would wipe an earlier value.
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // jpeg_read_header fills in a default output colour space, so this choice must follow it, and it
  // must precede jpeg_start_decompress, which acts on it.
  cinfo.out_color_space = JCS_EXT_BGRA;
  DecodeResult sized = Measure(cinfo.image_width, cinfo.image_height, PixelFormat::kX8R8G8B8, picture);
  if (sized != DecodeResult::kOk || !sink) {
    jpeg_destroy_decompress(&cinfo);
    return sized;
  }
  jpeg_start_decompress(&cinfo);
  // A sink row has room for just width texels of four bytes, so the library's output shape must
  // match before any row pointer is given to it. The error exit jumps to the cleanup above.
  if (cinfo.output_components != 4 || cinfo.output_width != picture->width ||
      cinfo.output_height != picture->height)
    JpegErrorExit(reinterpret_cast<j_common_ptr>(&cinfo));
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline and Done must
    // name the row just written.
    uint32_t y = cinfo.output_scanline;
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(sink->Row(y))};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) JpegErrorExit(reinterpret_cast<j_common_ptr>(&cinfo));
    sink->Done(y);
  }
  // Finishing can still raise an error, so a sink may have received every row of a decode that
  // ends in kInvalidData.
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return DecodeResult::kOk;
}

// ---- PNG -----------------------------------------------------------------------------------------

struct PngSource {
  const uint8_t* bytes;
  size_t size;
  size_t pos;
};

// pos never exceeds size, so the subtraction cannot wrap, and comparing against the remainder
// avoids the overflow that pos + length could have. png_error does not return, so the copy runs
// only when all the bytes are there.
void PngRead(png_structp png, png_bytep out, png_size_t length) {
  PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > src->size - src->pos) png_error(png, "truncated");
  std::memcpy(out, src->bytes + src->pos, length);
  src->pos += length;
}

void PngWarning(png_structp, png_const_charp) {}
void PngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// As with JPEG: the frame holds only trivially destructible objects; `whole` and `rows` are the
// caller's, for an interlaced picture, whose passes revisit every row.
DecodeResult DecodePng(const uint8_t* bytes, size_t size, ImageInfo* picture, RowSink* sink,
                       std::vector<uint32_t>* whole, std::vector<png_bytep>* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return DecodeResult::kInvalidData;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return DecodeResult::kInvalidData;
  }
  // Every later png_error, including the one from PngRead, resumes here, so both structs are freed
  // in one place.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return DecodeResult::kInvalidData;
  }
  PngSource src{bytes, size, 0};
  png_set_read_fn(png, &src, PngRead);
  // These limits must be in place before png_read_info, which parses the header and the chunks
  // ahead of the pixels. The second one caps what a single chunk can make libpng allocate at 8
  // MiB.
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  int color_type = png_get_color_type(png, info);
  // A tRNS chunk gives transparency to a palette, grey or RGB picture that has no alpha channel of
  // its own, so it counts as alpha too.
  bool alpha = (color_type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  DecodeResult sized =
      Measure(width, height, alpha ? PixelFormat::kA8R8G8B8 : PixelFormat::kX8R8G8B8, picture);
  if (sized != DecodeResult::kOk || !sink) {
    png_destroy_read_struct(&png, &info, nullptr);
    return sized;
  }
  // Together these bring every colour type to four bytes B, G, R, A. Expanding turns palettes and
  // small grey depths into 8-bit samples and tRNS into alpha; the filler adds 0xFF only where no
  // alpha channel exists. png_read_update_info must come after them so that the row size checked
  // below reflects them.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row size");
  if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(sink->Row(y)), nullptr);
      sink->Done(y);
    }
    // Reads the chunks after the pixels as well, so a file damaged there fails even though its
    // rows are already with the sink.
    png_read_end(png, nullptr);
  } else {
    // Both vectors get their final size before pointers into the pixels are taken; a later resize
    // would leave those dangling.
    whole->resize(static_cast<size_t>(width) * height);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
      (*rows)[y] = reinterpret_cast<png_bytep>(&(*whole)[static_cast<size_t>(y) * width]);
    png_read_image(png, rows->data());
    HandOver(*whole, *picture, sink);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return DecodeResult::kOk;
}

// ---- BMP -----------------------------------------------------------------------------------------

DecodeResult DecodeBmp(const uint8_t* bytes, size_t size, ImageInfo* picture, RowSink* sink) {
  // 26 bytes cover the 14-byte file header and the smallest, 12-byte info header, so the fixed
  // offsets of that form are in range. The longer form needs size of at least 54, which its own
  // condition ensures.
  if (size < 26) return DecodeResult::kInvalidData;
  uint32_t data_offset = LoadLe32(bytes + 10);
  uint32_t header_size = LoadLe32(bytes + 14);
  int64_t width, height;
  uint32_t bits, compression = 0, colors_used = 0;
  if (header_size == 12) {
    width = LoadLe16(bytes + 18);
    height = static_cast<int16_t>(LoadLe16(bytes + 20));
    bits = LoadLe16(bytes + 24);
  } else if (header_size >= 40 && header_size <= size - 14) {
    width = static_cast<int32_t>(LoadLe32(bytes + 18));
    height = static_cast<int32_t>(LoadLe32(bytes + 22));
    bits = LoadLe16(bytes + 28);
    compression = LoadLe32(bytes + 30);
    colors_used = LoadLe32(bytes + 46);
  } else {
    return DecodeResult::kInvalidData;
  }
  if (compression != 0 || width <= 0 || height == 0) return DecodeResult::kInvalidData;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return DecodeResult::kInvalidData;
  bool top_down = height < 0;
  // A negative height marks a top-down file. In 64 bits even the lowest 32-bit value can be
  // negated.
  if (top_down) height = -height;

  uint32_t palette[256];
  uint32_t palette_size = 0;
  if (bits <= 8) {
    // Zero means a full palette, such as 16 entries at 4 bits. The cap that follows also keeps the
    // loop within palette[256].
    palette_size = colors_used ? colors_used : 1u << bits;
    if (palette_size > (1u << bits)) return DecodeResult::kInvalidData;
    size_t entry = header_size == 12 ? 3 : 4;
    size_t start = 14 + static_cast<size_t>(header_size);
    if (!(CheckedSize(palette_size) * entry).FitsIn(size - start)) return DecodeResult::kInvalidData;
    for (uint32_t i = 0; i < palette_size; ++i) palette[i] = Bgr(bytes + start + i * entry, 0xFF);
  }

  // Rows are padded to 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
  // bytes.
  uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  DecodeResult sized =
      Measure(static_cast<uint64_t>(width), static_cast<uint64_t>(height), PixelFormat::kX8R8G8B8, picture);
  if (sized != DecodeResult::kOk) return sized;
  // Testing data_offset first keeps the subtraction from wrapping. This stands ahead of the sink
  // test, so a header query also refuses a file whose pixels are cut short, and the row loop needs
  // no bounds checks.
  if (data_offset > size || !(CheckedSize(stride) * picture->height).FitsIn(size - data_offset))
    return DecodeResult::kInvalidData;
  if (!sink) return DecodeResult::kOk;
  for (uint32_t y = 0; y < picture->height; ++y) {
    const uint8_t* src = bytes + data_offset + (top_down ? y : picture->height - 1 - y) * stride;
    uint32_t* out = sink->Row(y);
    for (uint32_t x = 0; x < picture->width; ++x) {
      if (bits == 24) {
        out[x] = Bgr(src + x * 3, 0xFF);
      } else if (bits == 32) {
        // The fourth byte is ignored and alpha set to 0xFF, in line with the X8R8G8B8 reported for
        // every BMP.
        out[x] = Bgr(src + x * 4, 0xFF);
      } else {
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, the low half.
        uint32_t bit = x * bits;
        uint32_t index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // An index past a short palette shows black rather than reading beyond it.
        out[x] = index < palette_size ? palette[index] : kOpaque;
      }
    }
    sink->Done(y);
  }
  return DecodeResult::kOk;
}

// ---- TGA -----------------------------------------------------------------------------------------

// `whole` is the caller's, for a bottom-up file with runs.
DecodeResult DecodeTga(const uint8_t* bytes, size_t size, ImageInfo* picture, RowSink* sink,
                       std::vector<uint32_t>* whole) {
  if (size < 18) return DecodeResult::kInvalidData;
  uint32_t id_length = bytes[0], map_type = bytes[1], type = bytes[2];
  uint32_t map_length = LoadLe16(bytes + 5), map_bits = bytes[7];
  uint32_t width = LoadLe16(bytes + 12), height = LoadLe16(bytes + 14), bits = bytes[16],
           descriptor = bytes[17];
  bool rle = type == 10 || type == 11;
  bool gray = type == 3 || type == 11;
  if (map_type > 1 || !(type == 2 || type == 3 || type == 10 || type == 11))
    return DecodeResult::kInvalidData;
  if (gray ? bits != 8 : (bits != 24 && bits != 32)) return DecodeResult::kInvalidData;
  // The pixels follow the id field and the colour map. The accepted types do not index a map, so
  // one that is present is only stepped over: 256 entries of 24 bits add 768 bytes.
  size_t pos = 18 + id_length + (map_type ? map_length * ((map_bits + 7) / 8) : 0);
  if (pos > size) return DecodeResult::kInvalidData;
  DecodeResult sized =
      Measure(width, height, bits == 32 ? PixelFormat::kA8R8G8B8 : PixelFormat::kX8R8G8B8, picture);
  // The pixel data is not examined before this point, so a header query can accept a truncated TGA
  // that the full decode refuses.
  if (sized != DecodeResult::kOk || !sink) return sized;

  size_t pixel_bytes = bits / 8;
  auto read_pixel = [&](uint32_t* value) {
    if (pixel_bytes > size - pos) return false;
    const uint8_t* p = bytes + pos;
    *value = gray ? kOpaque | p[0] * 0x010101u : Bgr(p, pixel_bytes == 4 ? p[3] : 0xFF);
    pos += pixel_bytes;
    return true;
  };
  bool right_to_left = descriptor & 0x10, top_down = descriptor & 0x20;
  // Rows go to the sink from the top. Without runs any row can be found, so a bottom-up file is
  // read from its last row; runs must be read in order, so such a file is gathered whole first.
  size_t start = pos, row_bytes = width * pixel_bytes;
  // Checked once for the whole picture, so a short file without runs fails before any row is
  // handed over and the seeks below stay inside the data.
  if (!rle && !(CheckedSize(row_bytes) * height).FitsIn(size - start)) return DecodeResult::kInvalidData;
  bool gather = rle && !top_down;
  if (gather) whole->resize(static_cast<size_t>(width) * height);
  // The packet state lives outside the row loop because a run may continue into the next row.
  size_t run = 0;
  bool repeat = false;
  uint32_t value = 0;
  for (uint32_t row = 0; row < height; ++row) {
    // With height 4 and a bottom-up file, the first stored row of a run-coded picture goes to y =
    // 3, while without runs y = 0 is filled by seeking to stored row 3.
    uint32_t y = rle && !top_down ? height - 1 - row : row;
    if (!rle) pos = start + (top_down ? y : height - 1 - y) * row_bytes;
    uint32_t* out = gather ? &(*whole)[static_cast<size_t>(y) * width] : sink->Row(y);
    for (uint32_t x = 0; x < width; ++x) {
      if (rle && run == 0) {
        if (pos >= size) return DecodeResult::kInvalidData;
        uint8_t packet = bytes[pos++];
        // The low seven bits hold the count less one: 0x83 repeats one stored pixel 4 times, 0x03
        // is followed by 4 separate pixels.
        run = (packet & 0x7F) + 1;
        repeat = packet & 0x80;
        if (repeat && !read_pixel(&value)) return DecodeResult::kInvalidData;
      }
      if (!(rle && repeat) && !read_pixel(&value)) return DecodeResult::kInvalidData;
      if (rle) --run;
      out[right_to_left ? width - 1 - x : x] = value;
    }
    if (!gather) sink->Done(y);
  }
  if (gather) HandOver(*whole, *picture, sink);
  return DecodeResult::kOk;
}

// The file kind's decoder; with no sink it reads only the header.
DecodeResult Decode(const uint8_t* bytes, size_t size, ImageInfo* picture, RowSink* sink) {
  if (!bytes) return DecodeResult::kInvalidData;
  std::vector<uint32_t> whole;
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return DecodeJpeg(bytes, size, picture, sink);
  if (size >= 8 && png_sig_cmp(bytes, 0, 8) == 0) {
    std::vector<png_bytep> rows;
    return DecodePng(bytes, size, picture, sink, &whole, &rows);
  }
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, size, picture, sink);
  // TGA has no leading signature, so it must come last and rely on its own header checks to refuse
  // foreign data.
  return DecodeTga(bytes, size, picture, sink, &whole);
}

}  // namespace

DecodeResult ReadImageInfo(const uint8_t* bytes, size_t size, ImageInfo* info) {
  *info = ImageInfo();
  DecodeResult result = Decode(bytes, size, info, nullptr);
  // A decoder may have noted the size before failing, as the BMP one does when its pixels are cut
  // short, so the fields are reset.
  if (result != DecodeResult::kOk) *info = ImageInfo();
  return result;
}

DecodeResult DecodeImageRows(const uint8_t* bytes, size_t size, RowSink* sink) {
  ImageInfo picture;
  return Decode(bytes, size, &picture, sink);
}

DecodeResult DecodeImage(const uint8_t* bytes, size_t size, Image* image) {
  *image = Image();
  ImageInfo info;
  DecodeResult result = ReadImageInfo(bytes, size, &info);
  if (result != DecodeResult::kOk) return result;
  image->width = info.width;
  image->height = info.height;
  image->natural = info.natural;
  // At the pixel limit this is 64 MiB, allocated only after the header has been accepted.
  image->pixels.resize(static_cast<size_t>(info.width) * info.height);
  PictureSink sink(image);
  result = DecodeImageRows(bytes, size, &sink);
  if (result != DecodeResult::kOk) *image = Image();
  return result;
}

}  // namespace d3dx
