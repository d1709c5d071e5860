// MatchMusic against recordings made from the music itself: as a quiet machine plays it, and as
// a loaded one does (late, with dropped blocks); and against what must not pass for it.
#include "music_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

#include "pcm_source.h"

namespace {

constexpr double kRate = 44100;

// Seconds to a sample index, rounded down. Pieces that end and begin at the same time get the same
// index, so no sample is lost or doubled between them.
size_t At(double seconds) {
  return static_cast<size_t>(seconds * kRate);
}

// The music as mono floats on the 16-bit scale, averaged from stereo as soundcheck does. A failure
// to open or decode gives an empty vector, which the tests catch by asserting more than 10 s of
// music.
std::vector<float> DecodedMusic() {
  std::ifstream in(SOUNDGEN_MUSIC, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto src = zaudio::OpenPcmSource(file.data(), file.size(), true);
  auto block = src ? zaudio::DecodeAll(*src) : nullptr;
  std::vector<float> mono;
  if (!block || block->channels != 2) return mono;
  for (size_t i = 0; i + 1 < block->samples.size(); i += 2)
    mono.push_back(0.5f * (block->samples[i] + block->samples[i + 1]));
  return mono;
}

// A recording put together piece by piece.
struct Recording {
  // Each call below appends at the end and returns the same object, so a chain of calls reads in
  // the order the sound is heard.
  std::vector<float> samples;
  Recording& Silence(double seconds) {
    samples.insert(samples.end(), At(seconds), 0.0f);
    return *this;
  }
  // from and to are seconds into the music, and to must not lie past its end, since the index is
  // not checked. The cases go no further than 5 s, which the 10 s assertion covers.
  Recording& Music(const std::vector<float>& music, double from, double to, float gain = 1.0f) {
    for (size_t i = At(from); i < At(to); ++i) samples.push_back(music[i] * gain);
    return *this;
  }
  Recording& Signal(double seconds, const std::function<float(size_t)>& sample) {
    for (size_t i = 0; i < At(seconds); ++i) samples.push_back(sample(i));
    return *this;
  }
};

// record is a function and not a finished recording because the cases are built when the tests are
// registered, before the music has been decoded.
struct MatchCase {
  const char* name;
  std::function<Recording(const std::vector<float>&)> record;
  bool passes;
};

// Lets gtest print a case by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
  return out << c.name;
}

class MatchMusicTest : public testing::TestWithParam<MatchCase> {
 protected:
  // Decoded once and shared by all the cases, which only read it.
  static void SetUpTestSuite() { music_ = new std::vector<float>(DecodedMusic()); }
  static void TearDownTestSuite() {
    delete music_;
    music_ = nullptr;
  }
  static std::vector<float>* music_;
};
std::vector<float>* MatchMusicTest::music_ = nullptr;

TEST_P(MatchMusicTest, TellsOurMusicFromWhatIsNot) {
  ASSERT_GT(music_->size(), At(10));
  const MatchCase& c = GetParam();
  const MusicMatch match = MatchMusic(c.record(*music_).samples, *music_, kRate);
  EXPECT_EQ(match.Pass(), c.passes) << "similarity " << match.similarity << " at " << match.offset
                                    << " s, rms " << match.rmsHeard << " against " << match.rmsPlayed;
}

// The first three cases must pass. The gains of 0.3 and 2.5 leave the spectrum's shape alone and
// put the level outside the 0.5 to 2.0 range, so those two cases test the level limits.
// StartedLate begins 1.2 s into the music, inside the 1.5 s that are searched.
INSTANTIATE_TEST_SUITE_P(
    Recordings, MatchMusicTest,
    testing::Values(
        MatchCase{"FromItsStart", [](auto& m) { return Recording().Silence(1.0).Music(m, 0.0, 4.0); }, true},
        MatchCase{"StartedLate", [](auto& m) { return Recording().Silence(0.5).Music(m, 1.2, 5.0); }, true},
        // What a busy machine under Wine was heard to do: gaps of silence where blocks went
        // missing, the music going on after each from where it was. These are the gaps of a run
        // that failed when the whole stretch was measured at once: 40, 20, 20 and 50 ms.
        MatchCase{"WithBlocksDropped",
                  [](auto& m) {
                    // Each piece resumes where the last one stopped, so the gaps delay the music
                    // and cut nothing out. They add up to 0.13 s, so the 2.5 s compared hold about
                    // 2.37 s of music.
                    return Recording()
                        .Silence(1.0)
                        .Music(m, 0.0, 0.06)
                        .Silence(0.04)
                        .Music(m, 0.06, 0.71)
                        .Silence(0.02)
                        .Music(m, 0.71, 1.34)
                        .Silence(0.02)
                        .Music(m, 1.34, 1.92)
                        .Silence(0.05)
                        .Music(m, 1.92, 4.5);
                  },
                  true},
        MatchCase{"TooQuiet", [](auto& m) { return Recording().Silence(1.0).Music(m, 0.0, 4.0, 0.3f); },
                  false},
        MatchCase{"TooLoud", [](auto& m) { return Recording().Silence(1.0).Music(m, 0.0, 4.0, 2.5f); },
                  false},
        MatchCase{"UnderASecondOfIt", [](auto& m) { return Recording().Silence(1.0).Music(m, 0.0, 0.8); },
                  false},
        MatchCase{"Silence", [](auto&) { return Recording().Silence(5.0); }, false},
        MatchCase{"Noise",
                  [](auto&) {
                    // The fixed seed gives the same noise on every run. It is loud almost from the
                    // first sample and lasts 4 s, so the case cannot fail merely for being too
                    // short.
                    std::mt19937 source(7);
                    std::uniform_real_distribution<float> noise(-8000.0f, 8000.0f);
                    return Recording().Signal(4.0, [&](size_t) { return noise(source); });
                  },
                  false},
        MatchCase{"AnotherTone",
                  [](auto&) {
                    // 440 Hz is exactly MIDI note 69, so nearly all the strength falls on one
                    // semitone, where the music spreads its own over many.
                    return Recording().Signal(4.0, [](size_t i) {
                      return 6000.0f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * i / kRate));
                    });
                  },
                  false}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// The tolerances allow for the music staying under the loudness threshold for a moment after the
// silence: soundFrom then comes a little late, and offset moves with it to a nearby 50 ms step.
// 3.8 s of music follow the silence, enough for the full 2.5 s to be compared.
TEST(MatchMusic, FindsWhereTheSoundStartsAndWhereInTheMusic) {
  const std::vector<float> music = DecodedMusic();
  ASSERT_GT(music.size(), At(10));
  const MusicMatch match = MatchMusic(Recording().Silence(0.5).Music(music, 1.2, 5.0).samples, music, kRate);
  EXPECT_NEAR(match.soundFrom, 0.5, 0.05);
  EXPECT_DOUBLE_EQ(match.compared, 2.5);
  EXPECT_NEAR(match.offset, 1.2, 0.051);
  EXPECT_GT(match.similarity, 0.99);
}

}  // namespace
