// Feeds any bytes to the audio file readers (WAV and Ogg Vorbis) and reads all they decode.
#include <cstddef>
#include <cstdint>

#include "pcm_source.h"
#include "wave_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) {
    return 0;
  }
  volatile unsigned sink = 0;
  zaudio::WaveInfo info;
  if (zaudio::ReadWave(data, size, &info) == zaudio::WaveError::kOk) {
    for (size_t i = 0; i < info.dataBytes; ++i) {
      sink = sink + info.data[i];
    }
  }
  auto source = zaudio::OpenPcmSource(data, size, true);
  if (source) {
    sink = sink + source->Channels() + source->Rate() + static_cast<unsigned>(source->Frames());
    // Long streams are cut: a second of decoding shows every code path of the wrapper.
    int16_t buf[2 * 4096];
    for (int i = 0; i < 11 && source->Read(buf, 4096) > 0; ++i) {
      sink = sink + static_cast<uint16_t>(buf[0]);
    }
    source->Seek(source->Frames() / 2);
    sink = sink + static_cast<unsigned>(source->Read(buf, 16));
  }
  return 0;
}
