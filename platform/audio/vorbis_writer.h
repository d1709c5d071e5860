// EncodeVorbis: encodes 16-bit interleaved PCM to an Ogg Vorbis file image in memory.
//
// Used by the tools that make our media and by tests that need a real Ogg Vorbis stream. The
// stream's last granule position is the exact frame count, so a decoder gives back exactly
// `frames` frames. Returns an empty vector when the encoder refuses the settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zaudio {

std::vector<uint8_t> EncodeVorbis(const int16_t* samples, size_t frames, int channels, uint32_t rate,
                                  float quality);

}  // namespace zaudio
