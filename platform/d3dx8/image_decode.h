// image_decode.h: PixelFormat, Image, ImageInfo, RowSink, DecodeResult, ReadImageInfo, DecodeImageRows
// and DecodeImage, the reader of texture files.
//
// Call: DecodeImage(bytes, size, &image) for the whole picture; or ReadImageInfo(bytes, size, &info)
// for its size and format from the header alone, then DecodeImageRows(bytes, size, &sink) to have
// its rows put where the sink says, one at a time from the top. The file kind comes from its first
// bytes: JPEG (through libjpeg-turbo), PNG (through libpng), BMP ("BM": 1, 4, 8, 24 and 32 bits,
// uncompressed, bottom-up or top-down) and otherwise TGA (types 2 and 10 at 24 or 32 bits, types 3
// and 11 at 8 bits, either origin). The result is 32-bit pixels 0xAARRGGBB, row 0 at the top, and
// the file's natural format: A8R8G8B8 when the file carries alpha, X8R8G8B8 (alpha 0xFF) when it
// does not.
//
// Limits: each side at most kMaxImageSide, at most kMaxImagePixels pixels in all. Bad, truncated
// or hostile data gives kInvalidData (never a crash, never a read past `size`); a picture over the
// limits gives kTooLarge; the image is then left empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx {

// The numeric values are Direct3D's D3DFORMAT values.
enum class PixelFormat : uint32_t {
  kUnknown = 0,
  kA8R8G8B8 = 21,
  kX8R8G8B8 = 22,
  kR5G6B5 = 23,
  kX1R5G5B5 = 24,
  kA1R5G5B5 = 25,
  kA4R4G4B4 = 26,
  kDXT1 = 0x31545844,
  kDXT2 = 0x32545844,
  kDXT3 = 0x33545844,
  kDXT4 = 0x34545844,
  kDXT5 = 0x35545844,
};

constexpr uint32_t kMaxImageSide = 8192;
constexpr uint32_t kMaxImagePixels = 4096 * 4096;

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;  // width * height, 0xAARRGGBB
  PixelFormat natural = PixelFormat::kUnknown;
};

struct ImageInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  PixelFormat natural = PixelFormat::kUnknown;
};

// Takes a picture's rows in order from the top. Row(y) says where the `width` texels of row y go;
// Done(y) says they are there, and the memory Row(y) gave may be used again after it.
class RowSink {
 public:
  virtual uint32_t* Row(uint32_t y) = 0;
  virtual void Done(uint32_t y) = 0;

 protected:
  ~RowSink() = default;
};

enum class DecodeResult { kOk, kInvalidData, kTooLarge };

// The header's answer: the size and format a decode gives, or the error it gives for the header.
DecodeResult ReadImageInfo(const uint8_t* bytes, size_t size, ImageInfo* info);

// Rows handed over before a failure are left as they are; the caller drops them.
DecodeResult DecodeImageRows(const uint8_t* bytes, size_t size, RowSink* sink);

DecodeResult DecodeImage(const uint8_t* bytes, size_t size, Image* image);

}  // namespace d3dx
