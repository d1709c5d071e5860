// rar20 constants (alphabet sizes, length and distance code tables), RarAudioChannel and its
// predictor: the fixed parts of the RAR 2.0 compression method, shared by the decoder and the writer.
#pragma once

#include <cstdint>

namespace rar20 {

constexpr uint32_t kWindowSize = 0x100000;
constexpr uint32_t kWindowMask = kWindowSize - 1;

constexpr int kMainSymbols = 298;   // 0-255 literals, 256-268 repeats and short matches, 269 new tables, 270-297 lengths
constexpr int kDistSymbols = 48;
constexpr int kRepSymbols = 28;
constexpr int kLevelSymbols = 19;   // the code-length alphabet of a table definition
constexpr int kAudioSymbols = 257;  // 0-255 byte differences, 256 new tables
constexpr int kLzLengths = kMainSymbols + kDistSymbols + kRepSymbols;  // 374
constexpr int kMaxChannels = 4;
constexpr int kTableBytes = kAudioSymbols * kMaxChannels;  // 1028

constexpr int kSymRepeatLast = 256;
constexpr int kSymRepeatOld = 257;  // 257-260: the four last distances, newest first
constexpr int kSymShortMatch = 261; // 261-268
constexpr int kSymNewTables = 269;
constexpr int kSymMatch = 270;      // 270-297
constexpr int kSymAudioNewTables = 256;

constexpr uint8_t kLengthBase[28] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10,  12,  14,  16,  20,
                                     24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
constexpr uint8_t kLengthBits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                     2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

struct DistanceCodes {
  uint32_t base[kDistSymbols];
  uint8_t bits[kDistSymbols];
};

constexpr DistanceCodes MakeDistanceCodes() {
  DistanceCodes codes{};
  for (int i = 0; i < kDistSymbols; ++i) {
    codes.bits[i] = static_cast<uint8_t>(i < 4 ? 0 : i < 34 ? i / 2 - 1 : 16);
    codes.base[i] = i == 0 ? 0 : codes.base[i - 1] + (1u << codes.bits[i - 1]);
  }
  return codes;
}
constexpr DistanceCodes kDistance = MakeDistanceCodes();
static_assert(kDistance.base[47] == 983040 && kDistance.base[47] + (1u << 16) == kWindowSize);

constexpr uint8_t kShortBase[8] = {0, 4, 8, 16, 32, 64, 128, 192};
constexpr uint8_t kShortBits[8] = {2, 2, 3, 4, 5, 6, 6, 6};

// Lengths sent with a distance of these sizes are stored shorter by one per threshold passed.
constexpr uint32_t LengthBonus(uint32_t distance) {
  return (distance >= 0x2000 ? 1u : 0u) + (distance >= 0x40000 ? 1u : 0u);
}
constexpr uint32_t RepeatLengthBonus(uint32_t distance) {
  return LengthBonus(distance) + (distance >= 0x101 ? 1u : 0u);
}

// Per-channel state of the multimedia mode: an adaptive linear predictor whose five weights
// follow whichever of ten trial adjustments would have made the smallest error over 32 bytes.
struct RarAudioChannel {
  int k[5];
  int d[4];
  int lastDelta;
  uint32_t error[11];
  uint32_t byteCount;
  int lastValue;
};

// First half of one byte: shifts the deltas and returns the predicted byte (0-255).
int RarAudioPredict(RarAudioChannel& v, int channelDelta);
// Second half: takes the coded difference s, learns from it and returns the byte written.
uint8_t RarAudioLearn(RarAudioChannel& v, int& channelDelta, int predicted, unsigned s);

}  // namespace rar20
