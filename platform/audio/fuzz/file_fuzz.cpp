// Feeds any bytes to the audio file readers (WAV and Ogg Vorbis) and reads all they decode: a WAV
// file's samples lie inside the input, a source has one or two channels, and Read never gives, nor
// writes, more frames than asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pcm_source.h"
#include "wave_reader.h"

namespace {

constexpr int16_t kUntouched = 0x5A5A;
constexpr size_t kRoom = 2 * 4096;

// Reads `frames` frames into a buffer with room for more, and checks what came back.
size_t ReadChecked(zaudio::PcmSource& source, int16_t (&buf)[kRoom], size_t frames) {
  for (int16_t& sample : buf) sample = kUntouched;
  const size_t got = source.Read(buf, frames);
  if (got > frames) std::abort();
  for (size_t i = frames * static_cast<size_t>(source.Channels()); i < kRoom; ++i)
    if (buf[i] != kUntouched) std::abort();
  return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) {
    return 0;
  }
  volatile unsigned sink = 0;
  zaudio::WaveInfo info;
  if (zaudio::ReadWave(data, size, &info) == zaudio::WaveError::kOk) {
    if (info.data < data || info.dataBytes > size - static_cast<size_t>(info.data - data)) std::abort();
    for (size_t i = 0; i < info.dataBytes; ++i) {
      sink = sink + info.data[i];
    }
  }
  auto source = zaudio::OpenPcmSource(data, size, true);
  if (source) {
    if (source->Channels() != 1 && source->Channels() != 2) std::abort();
    sink = sink + source->Rate() + static_cast<unsigned>(source->Frames());
    // Long streams are cut: a second of decoding shows every code path of the wrapper. The counts
    // asked for change from read to read, so that a short one meets the decoder's packets.
    int16_t buf[kRoom];
    for (int i = 0; i < 11 && ReadChecked(*source, buf, i % 2 ? 4096 : 1000 + i) > 0; ++i) {
      sink = sink + static_cast<uint16_t>(buf[0]);
    }
    source->Seek(source->Frames() / 2);
    sink = sink + static_cast<unsigned>(ReadChecked(*source, buf, 16));
  }
  return 0;
}
