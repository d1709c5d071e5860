// soundgen OUTDIR: writes our music (meadow.ogg, Ogg Vorbis) and clock effect (tick.wav) there.
#include <cstdio>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "synth.h"
#include "vorbis_writer.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (WriteFileBytes(path, bytes)) return true;
  std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<int16_t> music = soundgen::RenderMeadowMusic();
  // Quality 0.3 keeps the 64 s loop near 600 KB with clean bells.
  const std::vector<uint8_t> ogg =
      zaudio::EncodeVorbis(music.data(), music.size() / 2, 2, soundgen::kMusicRate, 0.3f);
  if (ogg.empty()) {
    std::fprintf(stderr, "soundgen: the encoder refused the settings\n");
    return 1;
  }
  const std::vector<int16_t> tick = soundgen::RenderClockTick();
  if (!WriteFile(dir + "/meadow.ogg", ogg) ||
      !WriteFile(dir + "/tick.wav", soundgen::WaveFileImage(tick, 1, soundgen::kTickRate))) {
    return 1;
  }
  return 0;
}
