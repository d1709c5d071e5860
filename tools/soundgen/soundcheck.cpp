// soundcheck RECORDING MUSIC: tells whether a raw recording (16-bit little-endian stereo, 44.1 kHz)
// holds our music (MatchMusic says how it is measured). Exit code 0 when it does; prints the
// measures either way.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "byte_reader.h"
#include "music_match.h"
#include "pcm_source.h"

namespace {

// A file that cannot be opened comes back empty, so a missing recording goes on to be reported as
// less than a second of sound.
std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Averages each left and right pair; the sum is made in int, so two full-scale samples do not
// overflow.
std::vector<float> Mono(const std::vector<int16_t>& stereo) {
  std::vector<float> m(stereo.size() / 2);
  for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  return m;
}

// The halved size drops an odd last byte: 5 bytes give 2 samples, and the loop stays inside raw.
std::vector<int16_t> Samples(const std::vector<uint8_t>& raw) {
  std::vector<int16_t> s(raw.size() / 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(LoadLe16(&raw[2 * i]));
  return s;
}

}  // namespace

// Exit code 2 means the check could not be made (wrong arguments or undecodable music), 1 that the
// recording did not pass.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundcheck RECORDING.raw MUSIC.ogg\n");
    return 2;
  }
  // The rate both inputs must have; nothing here converts either.
  const double rate = 44100;
  const std::vector<uint8_t> raw = ReadFile(argv[1]);
  const std::vector<uint8_t> ogg = ReadFile(argv[2]);
  auto src = zaudio::OpenPcmSource(ogg.data(), ogg.size(), true);
  auto music = src ? zaudio::DecodeAll(*src) : nullptr;
  // Mono reads the samples as pairs, so any other channel count would mix up frames.
  if (!music || music->channels != 2) {
    std::fprintf(stderr, "soundcheck: cannot decode %s\n", argv[2]);
    return 2;
  }
  const std::vector<float> recorded = Mono(Samples(raw));
  const MusicMatch match = MatchMusic(recorded, Mono(music->samples), rate);
  std::printf("recorded %.2f s, sound from %.2f s, comparing %.2f s\n", recorded.size() / rate,
              match.soundFrom, match.compared);
  // MatchMusic returns before measuring in this case, so the levels and similarity would print as
  // zeros.
  if (match.compared < 1.0) {
    std::printf("FAIL: less than a second of sound\n");
    return 1;
  }
  std::printf("rms heard %.1f, music %.1f; spectrum similarity %.3f at %.2f s into the music\n",
              match.rmsHeard, match.rmsPlayed, match.similarity, match.offset);
  std::printf("%s\n", match.Pass() ? "PASS" : "FAIL");
  return match.Pass() ? 0 : 1;
}
