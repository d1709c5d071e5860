/*
 * Checks the mixing core with short in-memory sources whose output can be worked out by hand. The
 * first group runs samples through MixVoices and compares them exactly, covering resampling,
 * levels, clipping, looping and position. The Mixer3D group mixes nothing: it calls ComputeGains
 * for a placed voice and compares the factors within a small tolerance. Voices carry their
 * position from one Mix call to the next, so the order of calls inside a test matters.
 */
#include "mixer.h"

#include <gtest/gtest.h>

#include "signals.h"

using namespace zaudio;
using namespace zaudio_test;

namespace {

// Goes through BlockSource rather than a file reader, so the mixer sees exactly the samples given.
std::unique_ptr<PcmSource> BlockOf(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
  auto block = std::make_shared<PcmBlock>();
  block->channels = channels;
  block->rate = rate;
  block->samples = samples;
  return std::make_unique<BlockSource>(block);
}

// The default settings mix at 44100 with full volumes, so a voice at that rate steps one source
// frame per output frame and its samples pass unscaled.
std::vector<int16_t> Mix(Voice& v, size_t frames, const MixSettings& s = {}) {
  std::vector<int16_t> out(frames * 2);
  std::vector<float> scratch;
  Voice* list[] = {&v};
  MixVoices(list, 1, s, out.data(), frames, &scratch);
  return out;
}

}  // namespace

TEST(Mixer, SameRateAtFullVolumeCopiesTheSamplesExactly) {
  const auto pcm = Ramp(64, 2, 37, -500);
  Voice v(BlockOf(pcm, 2, 44100), VoiceGroup::kStream, false);
  v.Play(true);
  // One frame short of the end: the voice still holds frame 63 as its current frame and so is
  // still playing. The single frame mixed next uses it up and stops the voice.
  auto out = Mix(v, 63);
  EXPECT_EQ(v.State(), VoiceState::kPlaying);
  const auto last = Mix(v, 1);
  out.insert(out.end(), last.begin(), last.end());
  EXPECT_EQ(out, pcm);
  EXPECT_EQ(v.State(), VoiceState::kStopped);  // its last frame has been played
}

TEST(Mixer, MonoGoesToBothSides) {
  Voice v(BlockOf({100, -200, 300}, 1, 44100), VoiceGroup::kSample, false);
  v.Play(true);
  const auto out = Mix(v, 3);
  EXPECT_EQ(out, (std::vector<int16_t>{100, 100, -200, -200, 300, 300}));
}

TEST(Mixer, UpsamplingInterpolatesBetweenFrames) {
  Voice v(BlockOf({0, 1000, 3000, 2000}, 1, 22050), VoiceGroup::kSample, false);
  v.Play(true);
  const auto out = Mix(v, 8);
  // The step is 0.5, so odd outputs lie halfway between two frames. After the last frame the
  // neighbour is silence: 2000 + (0 - 2000) * 0.5 = 1000.
  const int16_t left[] = {0, 500, 1000, 2000, 3000, 2500, 2000, 1000};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[2 * i], left[i]) << i;
  EXPECT_EQ(v.State(), VoiceState::kStopped);  // the end fades to silence and stops
}

TEST(Mixer, DownsamplingAndAPlaybackRateStepThroughTheSource) {
  const auto pcm = Ramp(40, 1, 10);
  Voice v(BlockOf(pcm, 1, 88200), VoiceGroup::kStream, false);
  v.Play(true);
  auto out = Mix(v, 5);
  // The step is 88200 / 44100 = 2, so five outputs leave the voice exactly on source frame 10. The
  // slower rate set next therefore begins at 100 and rises by 5.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[2 * i], 20 * i);
  v.rate = 22050;  // now half a source frame per output frame
  out = Mix(v, 4);
  const int16_t want[] = {100, 105, 110, 115};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[2 * i], want[i]);
}

// A pan lowers only the far side, so -50 halves the right and leaves the left whole. A voice heeds
// only its own group: the sample volume of 20 does not touch the stream, while stream 40 with
// output 50 gives 10000 * 0.4 * 0.5 = 2000.
TEST(Mixer, VolumePanGroupAndOutputLevelsMultiply) {
  struct Case {
    int volume, pan, sample, stream, output;
    VoiceGroup group;
    int16_t left, right;
  } cases[] = {
      {100, 0, 100, 100, 100, VoiceGroup::kSample, 10000, 10000},
      {50, 0, 100, 100, 100, VoiceGroup::kSample, 5000, 5000},
      {100, 100, 100, 100, 100, VoiceGroup::kSample, 0, 10000},
      {100, -50, 100, 100, 100, VoiceGroup::kSample, 10000, 5000},
      {100, 0, 20, 100, 100, VoiceGroup::kSample, 2000, 2000},
      {100, 0, 20, 100, 100, VoiceGroup::kStream, 10000, 10000},
      {100, 0, 100, 40, 50, VoiceGroup::kStream, 2000, 2000},
      {0, 0, 100, 100, 100, VoiceGroup::kStream, 0, 0},
  };
  for (const Case& c : cases) {
    Voice v(BlockOf({10000}, 1, 44100), c.group, false);
    v.volume = c.volume;
    v.pan = c.pan;
    v.Play(true);
    MixSettings s;
    s.sampleVolume = c.sample;
    s.streamVolume = c.stream;
    s.outputVolume = c.output;
    const auto out = Mix(v, 1, s);
    EXPECT_EQ(out[0], c.left) << c.volume << " " << c.pan;
    EXPECT_EQ(out[1], c.right) << c.volume << " " << c.pan;
  }
}

TEST(Mixer, VoicesAddUpAndClip) {
  Voice a(BlockOf({30000, -30000, 100}, 1, 44100), VoiceGroup::kStream, false);
  Voice b(BlockOf({30000, -30000, 200}, 1, 44100), VoiceGroup::kSample, false);
  a.Play(true);
  b.Play(true);
  std::vector<int16_t> out(6);
  std::vector<float> scratch;
  Voice* list[] = {&a, &b};
  MixVoices(list, 2, MixSettings{}, out.data(), 3, &scratch);
  // The first two sums, 60000 and -60000, go past 16 bits and are held at the limits; the third,
  // 100 + 200, shows that clipping one frame leaves the next alone.
  EXPECT_EQ(out, (std::vector<int16_t>{32767, 32767, -32768, -32768, 300, 300}));
}

TEST(Mixer, PausedAndStoppedVoicesAreSilentAndKeepTheirPlace) {
  Voice v(BlockOf(Ramp(10, 1, 100), 1, 44100), VoiceGroup::kStream, false);
  v.Play(true);
  Mix(v, 3);
  v.Pause();
  EXPECT_EQ(v.State(), VoiceState::kPaused);
  // Two frames of stereo make four zeros. The voice is skipped, not rendered at zero volume, so
  // its position stays at 3 and Play(false) goes on with the value 300.
  EXPECT_EQ(Mix(v, 2), std::vector<int16_t>(4, 0));
  EXPECT_EQ(v.Position(), 3u);
  v.Play(false);
  EXPECT_EQ(Mix(v, 1)[0], 300);
  v.Play(true);
  EXPECT_EQ(Mix(v, 1)[0], 0);
}

TEST(Mixer, ALoopRunsOnWithoutASeam) {
  const auto pcm = Ramp(8, 2, 1000, 7);
  Voice v(BlockOf(pcm, 2, 44100), VoiceGroup::kStream, false);
  v.loop = true;
  v.Play(true);
  const auto out = Mix(v, 20);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(out[2 * i], pcm[2 * (i % 8)]) << i;
    EXPECT_EQ(out[2 * i + 1], pcm[2 * (i % 8) + 1]) << i;
  }
  // Twenty frames are two whole passes of eight and four frames more, so the position counts
  // within the loop instead of growing with the frames played.
  EXPECT_EQ(v.Position(), 20u % 8);
  EXPECT_EQ(v.State(), VoiceState::kPlaying);
}

TEST(Mixer, ResamplingAcrossTheLoopPointInterpolatesToTheFirstFrame) {
  Voice v(BlockOf({4000, 2000, 0, -2000}, 1, 22050), VoiceGroup::kSample, false);
  v.loop = true;
  v.Play(true);
  const auto out = Mix(v, 10);
  // ... -2000, then halfway back to 4000 (not to silence), then the first frame again.
  const int16_t want[] = {4000, 3000, 2000, 1000, 0, -1000, -2000, 1000, 4000, 3000};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[2 * i], want[i]) << i;
}

// Decode and Recent count in frames but fill interleaved samples, so with two channels the buffer
// offsets below are twice the frame numbers.
TEST(Mixer, DecodeReadsStraightOnAndRecentKeepsWhatPlayed) {
  const auto pcm = Ramp(50, 2, 3, 1);
  Voice dec(BlockOf(pcm, 2, 44100), VoiceGroup::kStream, false);
  std::vector<int16_t> got(60 * 2);
  EXPECT_EQ(dec.Decode(got.data(), 20), 20u);
  EXPECT_EQ(dec.Position(), 20u);
  // 20 of the 50 frames are gone, so a request for 40 returns the 30 left.
  EXPECT_EQ(dec.Decode(got.data() + 40, 40), 30u);
  got.resize(100);
  EXPECT_EQ(got, pcm);

  Voice v(BlockOf(pcm, 2, 44100), VoiceGroup::kStream, false);
  v.Play(true);
  Mix(v, 12);
  std::vector<int16_t> recent(8);
  ASSERT_EQ(v.Recent(recent.data(), 4), 4u);
  // Frames 0 to 11 have played; the last four, 8 to 11, are samples 16 to 23.
  EXPECT_EQ(recent, std::vector<int16_t>(pcm.begin() + 16, pcm.begin() + 24));
  ASSERT_TRUE(v.SetPosition(49));
  // 50 is one past the last frame. The range check comes before anything is changed, so the voice
  // stays at 49.
  EXPECT_FALSE(v.SetPosition(50));
  EXPECT_EQ(v.Position(), 49u);
}

namespace {

// The voice is shared between calls, but its spatial settings are replaced whole each time, so
// nothing carries over. `pos` overrides the position inside `sp`.
VoiceGains Gains3D(Vec3 pos, Spatial sp = {}, Listener ls = {}, bool use3D = true) {
  static Voice v(BlockOf({1}, 1, 44100), VoiceGroup::kSample, true);
  sp.pos = pos;
  v.spatial = sp;
  MixSettings s;
  s.listener = ls;
  s.use3D = use3D;
  return ComputeGains(v, s);
}

}  // namespace

TEST(Mixer3D, DistanceAttenuatesAndSidePans) {
  Spatial near;
  near.minDistance = 10;
  struct Case {
    const char* name;
    Vec3 pos;
    float left, right;
  } cases[] = {
      {"ahead inside the minimum", {0, 0, 5}, 1, 1},
      {"ahead at twice the minimum", {0, 0, 20}, 0.5f, 0.5f},
      {"ahead at four times", {0, 0, 40}, 0.25f, 0.25f},
      {"right", {20, 0, 0}, 0, 0.5f},
      {"left", {-20, 0, 0}, 0.5f, 0},
      {"half right ahead", {12, 0, 16}, 0.5f * 0.4f, 0.5f},
      {"above", {0, 20, 0}, 0.5f, 0.5f},
      {"at the listener", {0, 0, 0}, 1, 1},
  };
  // In "half right ahead" the distance is sqrt(144 + 256) = 20, which halves both sides; the pan
  // is 12 / 20 = 0.6, leaving the left 0.4 of that. At the listener the distance is 0, so panning
  // is skipped and the minimum distance gives full level.
  for (const Case& c : cases) {
    const VoiceGains g = Gains3D(c.pos, near);
    EXPECT_NEAR(g.left, c.left, 1e-5) << c.name;
    EXPECT_NEAR(g.right, c.right, 1e-5) << c.name;
    EXPECT_FLOAT_EQ(g.pitch, 1.0f) << c.name;
  }
}

TEST(Mixer3D, MaximumRolloffModesAndTheListenersFrame) {
  Spatial sp;
  sp.minDistance = 10;
  sp.maxDistance = 20;
  EXPECT_NEAR(Gains3D({0, 0, 80}, sp).left, 0.5f, 1e-6);  // no further fall past the maximum
  sp.maxDistance = 0;                                     // at or below the minimum: no maximum
  EXPECT_NEAR(Gains3D({0, 0, 80}, sp).left, 0.125f, 1e-6);
  Listener twice;
  twice.rolloffFactor = 2;
  // 10 / (10 + 2 * (20 - 10)) = 1/3.
  EXPECT_NEAR(Gains3D({0, 0, 20}, sp, twice).left, 1.0f / 3, 1e-6);
  Spatial off = sp;
  off.mode = Mode3D::kOff;
  // Switching 3-D off, for the voice here or for the whole mix below, leaves the plain volume
  // however far the source is.
  EXPECT_FLOAT_EQ(Gains3D({0, 0, 80}, off).left, 1.0f);
  EXPECT_FLOAT_EQ(Gains3D({0, 0, 80}, sp, {}, false).left, 1.0f);

  Listener turned;  // facing +x: +z is on the left
  turned.pos = {100, 0, 0};
  turned.front = {1, 0, 0};
  const VoiceGains g = Gains3D({100, 0, 20}, sp, turned);
  EXPECT_NEAR(g.left, 0.5f, 1e-6);
  EXPECT_NEAR(g.right, 0.0f, 1e-6);
  Spatial relative = sp;
  relative.mode = Mode3D::kRelative;
  // The listener's position and heading must not count here: x = 20 means 20 to the right even
  // though the listener is turned and stands at 100.
  const VoiceGains r = Gains3D({20, 0, 0}, relative, turned);  // already in the listener's frame
  EXPECT_NEAR(r.left, 0.0f, 1e-6);
  EXPECT_NEAR(r.right, 0.5f, 1e-6);
}

TEST(Mixer3D, ConeAndDoppler) {
  Spatial sp;
  sp.minDistance = 10;
  sp.orient = {0, 0, 1};  // pointing away from a listener at the origin
  sp.insideAngle = 90;
  sp.outsideAngle = 180;
  sp.outsideVolume = 20;
  // The source faces straight away, a full angle of 360 that lies beyond the outside cone of 180,
  // so the outside volume of 20 applies whole. Distance takes nothing off, as 10 is the minimum.
  EXPECT_NEAR(Gains3D({0, 0, 10}, sp).left, 0.2f, 1e-6);
  sp.orient = {0, 0, -1};  // facing the listener
  EXPECT_NEAR(Gains3D({0, 0, 10}, sp).left, 1.0f, 1e-6);

  Spatial moving;
  moving.vel = {0, 0, 34.3f};  // moving away at a tenth of the speed of sound
  EXPECT_NEAR(Gains3D({0, 0, 10}, moving).pitch, 343.0f / 377.3f, 1e-5);
  Listener chasing;
  chasing.vel = {0, 0, 34.3f};
  // Listener and source move the same way at the same speed, so the ratio is 377.3 / 377.3 and the
  // shift cancels out.
  EXPECT_NEAR(Gains3D({0, 0, 10}, moving, chasing).pitch, 1.0f, 1e-5);
  chasing.dopplerFactor = 0;
  EXPECT_FLOAT_EQ(Gains3D({0, 0, 10}, moving, chasing).pitch, 1.0f);
}
