// MakeWave, Ramp, Sine, DominantFrequency: signals and file images for the audio tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zaudio_test {

// Appends the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
inline void Put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>* b, uint16_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so `tag` must have at least four.
inline void PutTag(std::vector<uint8_t>* b, const char* tag) {
  b->insert(b->end(), tag, tag + 4);
}

// A RIFF WAVE image: "fmt " with the given fields, then the extra chunks, then "data".
inline std::vector<uint8_t> MakeWave(int channels, int bits, uint32_t rate, const std::vector<uint8_t>& data,
                                     uint16_t formatTag = 1, const std::vector<uint8_t>& extraChunks = {}) {
  std::vector<uint8_t> b;
  PutTag(&b, "RIFF");
  // Holds the place of the RIFF size, which is known only once all chunks are appended.
  Put32(&b, 0);
  PutTag(&b, "WAVE");
  PutTag(&b, "fmt ");
  Put32(&b, 16);
  Put16(&b, formatTag);
  Put16(&b, static_cast<uint16_t>(channels));
  Put32(&b, rate);
  // Bytes per second: 48000 Hz, two channels and 16 bits give 192000.
  Put32(&b, rate * channels * bits / 8);
  Put16(&b, static_cast<uint16_t>(channels * bits / 8));
  Put16(&b, static_cast<uint16_t>(bits));
  // Inserted as they are, so the caller supplies each chunk's tag, size and pad byte.
  b.insert(b.end(), extraChunks.begin(), extraChunks.end());
  PutTag(&b, "data");
  Put32(&b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  // The RIFF size leaves out its own tag and size field: an image without samples or extra chunks
  // is 44 bytes long and stores 36.
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

inline std::vector<uint8_t> Le16Bytes(const std::vector<int16_t>& s) {
  std::vector<uint8_t> b;
  for (int16_t v : s) Put16(&b, static_cast<uint16_t>(v));
  return b;
}

// 0, step, 2*step ... : every frame different, so a wrong index shows at once.
inline std::vector<int16_t> Ramp(size_t frames, int channels, int step, int rightOffset = 0) {
  // With step 3 and rightOffset -1000, frame 98 holds 294 on the left and -706 on the right.
  std::vector<int16_t> s;
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) s.push_back(static_cast<int16_t>(i * step + c * rightOffset));
  return s;
}

// Every channel gets the same value. Keep `amp` within 32767, or the rounded peaks no longer fit
// the 16-bit cast.
inline std::vector<int16_t> Sine(size_t frames, int channels, uint32_t rate, double freq, double amp) {
  std::vector<int16_t> s;
  for (size_t i = 0; i < frames; ++i) {
    const double v = amp * std::sin(2 * 3.14159265358979 * freq * i / rate);
    for (int c = 0; c < channels; ++c) s.push_back(static_cast<int16_t>(std::lround(v)));
  }
  return s;
}

// Power of one channel at `freq` (Goertzel), normalised by the length.
inline double PowerAt(const std::vector<int16_t>& s, int channels, int channel, uint32_t rate, double freq) {
  const double w = 2 * 3.14159265358979 * freq / rate, k = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  const size_t n = s.size() / channels;
  for (size_t i = 0; i < n; ++i) {
    const double v = s[i * channels + channel] + k * s1 - s2;
    s2 = s1;
    s1 = v;
  }
  // For a sine of amplitude A over whole cycles the numerator is (A * n / 2)^2, so dividing by n *
  // n leaves A^2 / 4 at any length: 12000 gives 36000000.
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / (static_cast<double>(n) * n);
}

}  // namespace zaudio_test
