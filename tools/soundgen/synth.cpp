#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A loop of float frames in which writing past the end wraps around to the start.
class LoopBuffer {
 public:
  LoopBuffer(size_t frames, int channels) : frames_(frames), channels_(channels), data_(frames * channels) {}
  void Add(size_t frame, int channel, float v) { data_[(frame % frames_) * channels_ + channel] += v; }
  size_t Frames() const { return frames_; }
  const std::vector<float>& Data() const { return data_; }

 private:
  size_t frames_;
  int channels_;
  std::vector<float> data_;
};

// Deterministic pseudo-random numbers (a 32-bit LCG).
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  double Unit() { return Next() / 16777216.0; }  // [0, 1)
  int Below(int n) { return static_cast<int>(Unit() * n); }

 private:
  uint32_t state_;
};

double NoteHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A sine partial with an attack and an exponential decay, placed on the loop.
struct Partial {
  double hz;
  float amp;
  double attack;  // seconds
  double decay;   // time constant, seconds
  double length;  // seconds until it is cut (faded over the last 10%)
};

void AddPartial(LoopBuffer* out, uint32_t rate, double start, const Partial& p, float panLeft,
                float panRight) {
  const size_t first = static_cast<size_t>(start * rate);
  const size_t n = static_cast<size_t>(p.length * rate);
  const double w = kTwoPi * p.hz / rate;
  // Rotating phasor: cheap and exact enough for a few seconds.
  double c = 1, s = 0;
  const double cw = std::cos(w), sw = std::sin(w);
  const double fadeFrom = 0.9 * n;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    double env = t < p.attack ? t / p.attack : std::exp(-(t - p.attack) / p.decay);
    if (i > fadeFrom) {
      env *= (n - i) / (n - fadeFrom);
    }
    const float v = static_cast<float>(s * env * p.amp);
    out->Add(first + i, 0, v * panLeft);
    out->Add(first + i, 1, v * panRight);
    const double c2 = c * cw - s * sw;
    s = s * cw + c * sw;
    c = c2;
  }
}

// Equal-power pan: -1 left ... 1 right.
std::array<float, 2> Pan(double pan) {
  const double a = (pan + 1) * kTwoPi / 8;
  return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

std::vector<int16_t> ToPcm(const std::vector<float>& data, float peakTarget) {
  float peak = 0;
  for (float v : data) peak = std::max(peak, std::fabs(v));
  const float gain = peak > 0 ? peakTarget / peak : 0;
  std::vector<int16_t> pcm(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(data[i] * gain, -1.0f, 1.0f) * 32767));
  }
  return pcm;
}

}  // namespace

std::vector<int16_t> RenderMeadowMusic() {
  const uint32_t rate = kMusicRate;
  const double beat = 1.0;  // 60 beats a minute, four to the bar, sixteen bars
  const int bars = 16;
  LoopBuffer out(static_cast<size_t>(bars * 4 * beat * rate), 2);
  Random rnd(0x6d656164);

  // Chords as MIDI notes (root first); the last bar leads back to the first.
  static const std::array<std::array<int, 4>, 16> chords = {{
      {48, 55, 64, 71},
      {45, 52, 60, 67},
      {41, 53, 57, 64},
      {43, 55, 59, 62},
      {48, 55, 64, 71},
      {40, 52, 59, 67},
      {41, 53, 60, 69},
      {43, 55, 62, 65},
      {45, 52, 60, 67},
      {40, 55, 59, 64},
      {41, 53, 57, 64},
      {48, 55, 64, 67},
      {41, 57, 60, 64},
      {43, 55, 59, 62},
      {48, 55, 64, 72},
      {43, 55, 62, 67},
  }};
  static const int pentatonic[] = {72, 74, 76, 79, 81, 84, 86, 88};

  int melody = 2;
  for (int bar = 0; bar < bars; ++bar) {
    const double t0 = bar * 4 * beat;
    const auto& chord = chords[bar];
    // Pad: the upper three notes, slightly detuned between the sides, swelling over the bar.
    for (int k = 1; k < 4; ++k) {
      const double hz = NoteHz(chord[k]);
      const Partial left{hz * 0.999, 0.05f, 1.2, 3.0, 6.0};
      const Partial right{hz * 1.001, 0.05f, 1.2, 3.0, 6.0};
      AddPartial(&out, rate, t0, left, 1.0f, 0.0f);
      AddPartial(&out, rate, t0, right, 0.0f, 1.0f);
      const Partial octave{hz * 2, 0.012f, 1.5, 2.5, 5.0};
      AddPartial(&out, rate, t0, octave, 0.7f, 0.7f);
    }
    // Bass: the root on beats one and three.
    for (int b : {0, 2}) {
      const Partial bass{NoteHz(chord[0] - 12), 0.16f, 0.04, 1.1, 2.0};
      AddPartial(&out, rate, t0 + b * beat, bass, 0.7f, 0.7f);
      const Partial body{NoteHz(chord[0]), 0.04f, 0.04, 0.6, 1.5};
      AddPartial(&out, rate, t0 + b * beat, body, 0.7f, 0.7f);
    }
    // Bells: a slow walk over the pentatonic scale, on some of the eighths.
    for (int e = 0; e < 8; ++e) {
      if (rnd.Unit() > (e % 2 == 0 ? 0.55 : 0.2)) {
        continue;
      }
      melody = std::clamp(melody + rnd.Below(5) - 2, 0, 7);
      const double hz = NoteHz(pentatonic[melody]);
      const auto pan = Pan(rnd.Unit() * 1.2 - 0.6);
      const float amp = static_cast<float>(0.05 + 0.03 * rnd.Unit());
      const double start = t0 + e * beat / 2;
      AddPartial(&out, rate, start, {hz, amp, 0.005, 0.9, 3.0}, pan[0], pan[1]);
      AddPartial(&out, rate, start, {hz * 2.76, amp * 0.25f, 0.003, 0.3, 1.0}, pan[0], pan[1]);
      AddPartial(&out, rate, start, {hz * 5.4, amp * 0.08f, 0.002, 0.12, 0.5}, pan[0], pan[1]);
    }
    // Now and then a bird far off: two or three quick rising chirps.
    if (bar % 3 == 1) {
      const auto pan = Pan(rnd.Unit() * 1.6 - 0.8);
      const int chirps = 2 + rnd.Below(2);
      double start = t0 + 1.0 + rnd.Unit() * 2.0;
      const double base = 2600 + 600 * rnd.Unit();
      for (int c = 0; c < chirps; ++c) {
        const size_t first = static_cast<size_t>(start * rate);
        const size_t n = static_cast<size_t>(0.07 * rate);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
          const double x = static_cast<double>(i) / n;
          phase += kTwoPi * base * (1 + 0.35 * x) / rate;
          const float v = static_cast<float>(std::sin(phase) * std::sin(3.14159265 * x) * 0.012);
          out.Add(first + i, 0, v * pan[0]);
          out.Add(first + i, 1, v * pan[1]);
        }
        start += 0.11;
      }
    }
  }
  return ToPcm(out.Data(), 0.7f);
}

std::vector<int16_t> RenderClockTick() {
  const uint32_t rate = kTickRate;
  LoopBuffer out(2 * rate, 1);
  Random rnd(0x7469636b);
  // A tick and a slightly lower tock, each a damped wooden knock with a short brush of noise.
  const struct { double at, knock, ring; } strikes[] = {{0.25, 1900, 3100}, {1.25, 1500, 2500}};
  for (const auto& s : strikes) {
    AddPartial(&out, rate, s.at, {s.knock, 0.5f, 0.0008, 0.012, 0.12}, 1, 0);
    AddPartial(&out, rate, s.at, {s.ring, 0.2f, 0.0005, 0.006, 0.08}, 1, 0);
    AddPartial(&out, rate, s.at, {420, 0.25f, 0.002, 0.02, 0.15}, 1, 0);
    const size_t first = static_cast<size_t>(s.at * rate);
    float lowpass = 0;
    for (size_t i = 0; i < rate / 100; ++i) {
      const float noise = static_cast<float>(rnd.Unit() * 2 - 1);
      lowpass += 0.3f * (noise - lowpass);
      out.Add(first + i, 0, lowpass * 0.15f * std::exp(-static_cast<float>(i) / (rate * 0.002f)));
    }
  }
  return ToPcm(out.Data(), 0.35f);
}

std::vector<uint8_t> WaveFileImage(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
  std::vector<uint8_t> b;
  auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&b](uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(channels);
  put32(rate);
  put32(rate * channels * 2);
  put16(channels * 2);
  put16(16);
  tag("data");
  put32(dataBytes);
  for (int16_t v : samples) put16(static_cast<uint16_t>(v));
  return b;
}

}  // namespace soundgen
