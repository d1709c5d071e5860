/*
 * Finds the first loud sample of a recording, takes up to 2.5 s from there and slides that stretch
 * along the music in 50 ms steps to find the best match. The stretch is turned into semitone
 * strengths once; the music's strengths are computed afresh at each position, and the position
 * with the highest similarity wins. Strengths are magnitudes added frame by frame into one vector,
 * so phase drops out before anything is summed. Levels are only measured here; MusicMatch::Pass
 * applies the limits.
 */
#include "music_match.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kLoud = 100;
constexpr double kCompareSeconds = 2.5;
constexpr double kSearchSeconds = 1.5;
constexpr double kSearchStep = 0.05;
// Half a second resolves about 2 Hz, just under the 2.4 Hz between the two lowest semitones;
// shorter frames would blur them together.
constexpr double kFrameSeconds = 0.5;
constexpr int kLowestNote = 28;  // MIDI numbers: 41 Hz to 2.6 kHz
constexpr int kHighestNote = 100;

double Rms(const float* s, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
  return n ? std::sqrt(sum / n) : 0;
}

// Adds the strength of every semitone in s[0, n) (Goertzel filters) to strength.
void AddSemitones(const float* s, size_t n, double rate, std::vector<double>* strength) {
  for (int note = kLowestNote; note <= kHighestNote; ++note) {
    const double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    const double k = 2 * std::cos(2 * 3.14159265358979 * hz / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
      const double x = s[i] + k * s1 - s2;
      s2 = s1;
      s1 = x;
    }
    (*strength)[note - kLowestNote] += std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2));
  }
}

// The semitone strengths of s[0, n), summed over frames that overlap by half.
std::vector<double> Spectrum(const float* s, size_t n, double rate) {
  std::vector<double> strength(kHighestNote - kLowestNote + 1, 0.0);
  const size_t frame = static_cast<size_t>(kFrameSeconds * rate);
  for (size_t at = 0; at + frame <= n; at += frame / 2) AddSemitones(s + at, frame, rate, &strength);
  return strength;
}

// Cosine of the angle between the two spectra, so loudness cancels out: {1, 2} against {2, 4}
// gives 10 / sqrt(5 * 20) = 1. An all-zero spectrum gives 0 instead of dividing by zero.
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

MusicMatch MatchMusic(const std::vector<float>& recorded, const std::vector<float>& music, double rate) {
  MusicMatch match;
  const auto start =
      std::find_if(recorded.begin(), recorded.end(), [](float v) { return std::fabs(v) > kLoud; });
  const size_t skip = static_cast<size_t>(start - recorded.begin());
  // In silence start is end(), so skip equals the size and frames becomes 0.
  const size_t frames = std::min(recorded.size() - skip, static_cast<size_t>(kCompareSeconds * rate));
  match.soundFrom = skip / rate;
  match.compared = frames / rate;
  if (frames < rate) return match;

  const float* heard = recorded.data() + skip;
  match.rmsHeard = Rms(heard, frames);
  const std::vector<double> heardSpectrum = Spectrum(heard, frames, rate);
  const size_t step = static_cast<size_t>(kSearchStep * rate);
  // When the music is shorter than the stretch the loop never runs and similarity stays 0.
  for (size_t at = 0; at <= static_cast<size_t>(kSearchSeconds * rate) && at + frames <= music.size();
       at += step) {
    const double s = Similarity(heardSpectrum, Spectrum(music.data() + at, frames, rate));
    if (s > match.similarity) {
      match.similarity = s;
      match.rmsPlayed = Rms(music.data() + at, frames);
      match.offset = at / rate;
    }
  }
  return match;
}
