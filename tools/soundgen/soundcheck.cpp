// soundcheck RECORDING MUSIC: tells whether a raw recording (16-bit little-endian stereo, 44.1 kHz)
// holds our music: it must not be silent, its level must be near the music's and its spectrum
// (the power at every semitone from 41 Hz to 2.6 kHz) must match the music's over the same time.
// A loaded machine may start the output late or drop a block, so the music is searched for over
// its first seconds rather than assumed to begin exactly where the recording turns loud.
// Exit code 0 when it does; prints the measures either way.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "pcm_source.h"

namespace {

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<float> Mono(const int16_t* s, size_t frames) {
  std::vector<float> m(frames);
  for (size_t i = 0; i < frames; ++i) m[i] = 0.5f * (s[2 * i] + s[2 * i + 1]);
  return m;
}

double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

std::vector<double> SemitoneSpectrum(const std::vector<float>& s, double rate) {
  std::vector<double> power;
  for (int midi = 28; midi <= 100; ++midi) {
    const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    const double k = 2 * std::cos(2 * 3.14159265358979 * hz / rate);
    double s1 = 0, s2 = 0;
    for (float v : s) {
      const double x = v + k * s1 - s2;
      s2 = s1;
      s1 = x;
    }
    power.push_back(std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)));
  }
  return power;
}

double Similarity(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundcheck RECORDING.raw MUSIC.ogg\n");
    return 2;
  }
  const double rate = 44100;
  const std::vector<uint8_t> raw = ReadFile(argv[1]);
  const std::vector<uint8_t> ogg = ReadFile(argv[2]);
  auto src = zaudio::OpenPcmSource(ogg.data(), ogg.size(), true);
  auto music = src ? zaudio::DecodeAll(*src) : nullptr;
  if (!music || music->channels != 2) {
    std::fprintf(stderr, "soundcheck: cannot decode %s\n", argv[2]);
    return 2;
  }
  const std::vector<float> recorded = Mono(reinterpret_cast<const int16_t*>(raw.data()), raw.size() / 4);
  // The recording starts before the music does: skip the silence in front of it.
  const auto start =
      std::find_if(recorded.begin(), recorded.end(), [](float v) { return std::fabs(v) > 100; });
  const size_t skip = static_cast<size_t>(start - recorded.begin());
  const size_t frames = std::min<size_t>(recorded.size() - skip, static_cast<size_t>(2.5 * rate));
  std::printf("recorded %.2f s, sound from %.2f s, comparing %.2f s\n", recorded.size() / rate, skip / rate,
              frames / rate);
  if (frames < rate) {
    std::printf("FAIL: less than a second of sound\n");
    return 1;
  }
  const std::vector<float> heard(start, start + frames);
  const std::vector<double> heardSpectrum = SemitoneSpectrum(heard, rate);
  double similarity = 0, rmsPlayed = 0, offset = 0;
  const size_t step = static_cast<size_t>(rate / 20);
  for (size_t at = 0; at <= static_cast<size_t>(1.5 * rate); at += step) {
    const std::vector<float> played = Mono(music->samples.data() + 2 * at, frames);
    const double s = Similarity(heardSpectrum, SemitoneSpectrum(played, rate));
    if (s > similarity) {
      similarity = s;
      rmsPlayed = Rms(played);
      offset = at / rate;
    }
  }
  const double rmsHeard = Rms(heard);
  std::printf("rms heard %.1f, music %.1f; spectrum similarity %.3f at %.2f s into the music\n", rmsHeard,
              rmsPlayed, similarity, offset);
  const bool ok = rmsHeard > 0.5 * rmsPlayed && rmsHeard < 2.0 * rmsPlayed && similarity > 0.85;
  std::printf("%s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
