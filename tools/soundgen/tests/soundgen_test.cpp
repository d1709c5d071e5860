/*
 * Checks two generated sound loops, a stereo music piece and a mono clock tick, both as finished
 * files on disk and as fresh output of the synthesis functions. File bytes are opened as a PCM
 * source, decoded in full to interleaved 16-bit samples, then measured for length, loudness and
 * smoothness at the loop point. The seam check has no fixed threshold: it takes its limits from
 * the steps found inside the same sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "pcm_source.h"
#include "synth.h"
#include "wave_reader.h"

namespace {

// A path that can't be opened yields an empty vector, not an error, so callers have to notice the
// failure themselves.
std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The largest step between neighbouring samples that the piece itself takes, ignoring the rarest
// 0.1%: a loop seam must be no larger than the steps inside the sound.
struct Steps {
  int first = 0;   // |x[i+1] - x[i]|
  int second = 0;  // |x[i+1] - 2 x[i] + x[i-1]|
};

// Needs at least three frames, or both lists stay empty and have no element k; ExpectSeamless
// asserts this first.
Steps TypicalSteps(const std::vector<int16_t>& s, int channels, int ch) {
  std::vector<int> d1, d2;
  const size_t n = s.size() / channels;
  for (size_t i = 1; i + 1 < n; ++i) {
    const int a = s[(i - 1) * channels + ch], b = s[i * channels + ch], c = s[(i + 1) * channels + ch];
    d1.push_back(std::abs(c - b));
    d2.push_back(std::abs(c - 2 * b + a));
  }
  // With 10000 steps k is 9990, so the nine largest are ignored; below 1001 steps k is the last
  // index and the maximum itself is returned.
  const size_t k = d1.size() * 999 / 1000;
  std::nth_element(d1.begin(), d1.begin() + k, d1.end());
  std::nth_element(d2.begin(), d2.begin() + k, d2.end());
  return {d1[k], d2[k]};
}

void ExpectSeamless(const std::vector<int16_t>& s, int channels) {
  const size_t n = s.size() / channels;
  ASSERT_GT(n, 3u);
  for (int ch = 0; ch < channels; ++ch) {
    const Steps typical = TypicalSteps(s, channels, ch);
    const int last = s[(n - 1) * channels + ch], before = s[(n - 2) * channels + ch];
    const int first = s[ch], second = s[channels + ch];
    // Treats the first frame as the successor of the last, as a looping player would.
    EXPECT_LE(std::abs(first - last), typical.first) << "channel " << ch;
    // Second differences catch a kink in the slope even where the levels meet: 90, 100, 100 steps
    // by 0 at the seam but bends by 10.
    EXPECT_LE(std::abs(first - 2 * last + before), typical.second) << "channel " << ch;
    EXPECT_LE(std::abs(second - 2 * first + last), typical.second) << "channel " << ch;
  }
}

// Covers the samples of all channels together; summing in double keeps the squares from
// overflowing an int.
double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / s.size());
}

}  // namespace

TEST(SoundgenMusic, IsACalmStereoLoopOfOneToTwoMinutesUnderThePlannedSize) {
  const auto file = ReadFile(SOUNDGEN_MUSIC);
  ASSERT_FALSE(file.empty());
  EXPECT_LT(file.size(), 1500000u);
  auto src = zaudio::OpenPcmSource(file.data(), file.size(), true);
  ASSERT_TRUE(src);
  EXPECT_EQ(src->Channels(), 2);
  EXPECT_EQ(src->Rate(), 44100u);
  const double seconds = static_cast<double>(src->Frames()) / src->Rate();
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 120.0);
  auto block = zaudio::DecodeAll(*src);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Frames(), src->Frames());
  // Audible but soft: well above silence, well below full scale.
  const double rms = Rms(block->samples);
  EXPECT_GT(rms, 1000.0);
  EXPECT_LT(rms, 10000.0);
}

TEST(SoundgenMusic, DecodedStreamRunsOnAcrossItsLoopPoint) {
  const auto file = ReadFile(SOUNDGEN_MUSIC);
  auto src = zaudio::OpenPcmSource(file.data(), file.size(), true);
  ASSERT_TRUE(src);
  auto block = zaudio::DecodeAll(*src);
  ASSERT_TRUE(block);
  ExpectSeamless(block->samples, 2);
}

TEST(SoundgenMusic, SynthesisIsPeriodicAndRepeatable) {
  const auto a = soundgen::RenderMeadowMusic();
  ExpectSeamless(a, 2);
  // A second render must match sample for sample, so state carried over between calls would fail
  // here.
  EXPECT_EQ(a, soundgen::RenderMeadowMusic());
}

TEST(SoundgenTick, IsAShortMonoSixteenBitLoopWithoutAClick) {
  const auto file = ReadFile(SOUNDGEN_TICK);
  zaudio::WaveInfo info;
  ASSERT_EQ(zaudio::ReadWave(file.data(), file.size(), &info), zaudio::WaveError::kOk);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.bitsPerSample, 16);
  const double seconds = static_cast<double>(info.Frames()) / info.sampleRate;
  EXPECT_GE(seconds, 1.0);
  EXPECT_LE(seconds, 5.0);
  auto src = zaudio::OpenPcmSource(file.data(), file.size(), true);
  ASSERT_TRUE(src);
  auto block = zaudio::DecodeAll(*src);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->samples, soundgen::RenderClockTick());
  ExpectSeamless(block->samples, 1);
  // Two strikes a loop, silence between them.
  const auto& s = block->samples;
  const size_t rate = info.sampleRate;
  auto peak = [&](size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
  };
  // Mono samples make the index equal to time times rate: at 44100 Hz this window is samples 11025
  // to 15434.
  EXPECT_GT(peak(rate / 4, rate / 4 + rate / 10), 5000);
  EXPECT_GT(peak(rate + rate / 4, rate + rate / 4 + rate / 10), 5000);
  EXPECT_LT(peak(rate * 3 / 4, rate), 50);
}
