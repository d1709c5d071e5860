/*
 * Walks the chunks of a RIFF WAVE image once, from front to back, and stops at the first "data"
 * chunk. "fmt " must come before it, because its fields give the frame size; other chunks are
 * skipped.
 */
#include "wave_reader.h"

#include "byte_reader.h"

namespace zaudio {

WaveError ReadWave(const uint8_t* bytes, size_t size, WaveInfo* info) {
  *info = WaveInfo{};
  // The length test comes first because the two loads read up to byte 12.
  if (size < 12 || LoadLe32(bytes) != 0x46464952u || LoadLe32(bytes + 8) != 0x45564157u) {
    return WaveError::kNotRiff;
  }
  bool haveFormat = false;
  size_t pos = 12;
  // `pos` never exceeds `size`, so this subtraction cannot wrap.
  while (size - pos >= 8) {
    const uint32_t id = LoadLe32(bytes + pos);
    const size_t chunk = LoadLe32(bytes + pos + 4);
    pos += 8;
    const size_t left = size - pos;
    if (id == 0x20746d66u) {  // "fmt "
      if (chunk < 16 || left < 16) {
        return WaveError::kTruncated;
      }
      const uint8_t* f = bytes + pos;
      const uint16_t tag = LoadLe16(f);
      info->channels = LoadLe16(f + 2);
      info->sampleRate = LoadLe32(f + 4);
      info->bitsPerSample = LoadLe16(f + 14);
      if (tag != 1 || (info->channels != 1 && info->channels != 2) ||
          (info->bitsPerSample != 8 && info->bitsPerSample != 16) || info->sampleRate == 0) {
        return WaveError::kUnsupported;
      }
      haveFormat = true;
    } else if (id == 0x61746164u) {  // "data"
      if (!haveFormat) {
        return WaveError::kNoFormat;
      }
      // Never zero: haveFormat is set only after channels and bits were checked, so a frame is 1,
      // 2 or 4 bytes.
      const size_t frameBytes = static_cast<size_t>(info->channels) * (info->bitsPerSample / 8);
      const size_t have = chunk < left ? chunk : left;
      info->data = bytes + pos;
      info->dataBytes = have - have % frameBytes;
      return WaveError::kOk;
    }
    // Checked before `pos` moves, so a huge size cannot carry it past the end.
    if (chunk > left) {
      return WaveError::kTruncated;
    }
    // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
    pos += chunk + (chunk & 1);
    if (pos > size) {
      pos = size;
    }
  }
  return haveFormat ? WaveError::kNoData : WaveError::kNoFormat;
}

}  // namespace zaudio
