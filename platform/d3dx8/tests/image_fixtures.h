// image_fixtures.h: TestPicture, ScenePicture and the writers of test files (JPEG and PNG through the
// libraries, TGA and BMP byte by byte) used by the decoder and texture tests.
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

// A small picture with a different colour in every texel and, when asked, varied alpha.
std::vector<uint32_t> TestPicture(uint32_t width, uint32_t height, bool alpha);
// A picture that compresses like the scene's: without alpha a landscape of sky, hills and grainy
// ground; with alpha a glow that fades out to a clear edge.
std::vector<uint32_t> ScenePicture(uint32_t width, uint32_t height, bool alpha);

std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                                int quality, bool progressive = false);
// color_type is a PNG_COLOR_TYPE_*; palette pictures take the distinct colours of `pixels` (at most 256).
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                               int color_type, bool interlaced = false);
// bits 24 or 32 (or 8 for grey, taking the green channel); rle packs runs and raw packets.
std::vector<uint8_t> EncodeTga(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels, int bits,
                               bool rle, bool top_down);
// bits 8 (palette of the distinct colours), 24 or 32.
std::vector<uint8_t> EncodeBmp(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels, int bits,
                               bool top_down);

}  // namespace fixtures
