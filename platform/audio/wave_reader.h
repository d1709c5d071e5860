// WaveInfo, ReadWave: reads the format and the sample data of a RIFF WAVE file held in memory.
//
// Call: ReadWave(bytes, size, &info). Only integer PCM (format tag 1) with 8 or 16 bits and one
// or two channels is accepted. On success `info.data` points into the caller's bytes and
// `info.dataBytes` is a whole number of frames; a data chunk that claims more than the bytes left
// is cut to what is there. Bad or unsupported input returns an error and leaves `info` unusable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zaudio {

enum class WaveError { kOk, kNotRiff, kTruncated, kNoFormat, kNoData, kUnsupported };

struct WaveInfo {
  int channels = 0;
  int bitsPerSample = 0;
  uint32_t sampleRate = 0;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
  size_t Frames() const { return dataBytes / (static_cast<size_t>(channels) * (bitsPerSample / 8)); }
};

WaveError ReadWave(const uint8_t* bytes, size_t size, WaveInfo* info);

}  // namespace zaudio
