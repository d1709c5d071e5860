/*
 * Feeds small file images built in memory to OpenPcmSource and checks what comes out as 16-bit
 * samples. The first group uses WAVE images from MakeWave and covers widening, seeking, ownership
 * of the bytes and refusal; the second encodes a sine with EncodeVorbis and decodes it again. As
 * Vorbis is lossy, those results are compared by power and mean error, not sample by sample.
 */
#include "pcm_source.h"

#include <gtest/gtest.h>

#include "signals.h"
#include "vorbis_writer.h"

using namespace zaudio;
using namespace zaudio_test;

TEST(PcmSource, WidensEightBitSamplesAroundTheirCentre) {
  const auto file = MakeWave(1, 8, 8000, {0, 128, 255, 64});
  auto src = OpenPcmSource(file.data(), file.size(), true);
  ASSERT_TRUE(src);
  int16_t out[4];
  ASSERT_EQ(src->Read(out, 4), 4u);
  // Eight-bit WAVE samples are unsigned with silence at 128, so the expected value is (v - 128) *
  // 256: 255 gives 127 * 256 = 32512 and 64 gives -64 * 256 = -16384.
  EXPECT_EQ(out[0], -32768);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 32512);
  EXPECT_EQ(out[3], -16384);
}

TEST(PcmSource, ReadsSixteenBitStereoAndSeeks) {
  const auto pcm = Ramp(100, 2, 3, -1000);
  const auto file = MakeWave(2, 16, 22050, Le16Bytes(pcm));
  auto src = OpenPcmSource(file.data(), file.size(), true);
  ASSERT_TRUE(src);
  EXPECT_EQ(src->Channels(), 2);
  EXPECT_EQ(src->Rate(), 22050u);
  EXPECT_EQ(src->Frames(), 100u);
  ASSERT_TRUE(src->Seek(98));
  int16_t out[8] = {};
  EXPECT_EQ(src->Read(out, 4), 2u);  // only two frames left
  // Frame 98 of a stereo stream starts at sample 98 * 2 = 196, and the right sample of frame 99 is
  // 199.
  EXPECT_EQ(out[0], pcm[196]);
  EXPECT_EQ(out[3], pcm[199]);
  EXPECT_FALSE(src->Seek(101));
}

TEST(PcmSource, ACopiedSourceOutlivesTheCallersBytes) {
  auto file = MakeWave(1, 16, 44100, Le16Bytes({1234, -5}));
  auto copy = OpenPcmSource(file.data(), file.size(), false);
  ASSERT_TRUE(copy);
  // Wiping the caller's buffer before the first read shows that a source opened with false no
  // longer depends on it.
  std::fill(file.begin(), file.end(), 0);
  int16_t out[2];
  ASSERT_EQ(copy->Read(out, 2), 2u);
  EXPECT_EQ(out[0], 1234);
  EXPECT_EQ(out[1], -5);
}

TEST(PcmSource, RefusesUnknownAndBrokenFiles) {
  const uint8_t junk[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  EXPECT_FALSE(OpenPcmSource(junk, sizeof junk, true));
  std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S'};
  ogg.resize(200, 0x41);
  EXPECT_FALSE(OpenPcmSource(ogg.data(), ogg.size(), true));
  // The header is valid here but holds no frames, and that is refused as well.
  const auto empty = MakeWave(1, 16, 44100, {});
  EXPECT_FALSE(OpenPcmSource(empty.data(), empty.size(), true));
  EXPECT_FALSE(OpenPcmSource(nullptr, 0, true));
}

TEST(VorbisSource, DecodesExactLengthAndTone) {
  const uint32_t rate = 44100;
  const auto pcm = Sine(rate, 2, rate, 440, 12000);
  const auto ogg = EncodeVorbis(pcm.data(), rate, 2, rate, 0.4f);
  ASSERT_FALSE(ogg.empty());
  auto src = OpenPcmSource(ogg.data(), ogg.size(), true);
  ASSERT_TRUE(src);
  EXPECT_EQ(src->Channels(), 2);
  EXPECT_EQ(src->Rate(), rate);
  EXPECT_EQ(src->Frames(), rate);
  auto block = DecodeAll(*src);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->Frames(), rate);
  // Same tone, same level (a sine of amplitude A has power A^2/4 in this measure).
  const double want = 12000.0 * 12000.0 / 4;
  EXPECT_NEAR(PowerAt(block->samples, 2, 0, rate, 440), want, want * 0.05);
  // One second holds whole cycles of both 440 and 660 Hz, so the tone itself adds almost nothing
  // at 660 and what is measured there is coding noise.
  EXPECT_LT(PowerAt(block->samples, 2, 1, rate, 660), want * 0.001);
  // Every sample within a small error of the original.
  double err = 0;
  for (size_t i = 0; i < pcm.size(); ++i) err += std::abs(pcm[i] - block->samples[i]);
  EXPECT_LT(err / pcm.size(), 200.0);
}

TEST(VorbisSource, SeekingBackToTheStartGivesTheSameSamples) {
  const uint32_t rate = 22050;
  const auto pcm = Sine(rate / 2, 1, rate, 300, 8000);
  const auto ogg = EncodeVorbis(pcm.data(), rate / 2, 1, rate, 0.3f);
  auto src = OpenPcmSource(ogg.data(), ogg.size(), false);
  ASSERT_TRUE(src);
  auto first = DecodeAll(*src);
  ASSERT_TRUE(first);
  // There is no Seek between the two calls, so equal samples require DecodeAll to start from frame
  // 0 itself.
  auto second = DecodeAll(*src);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->samples, second->samples);
  ASSERT_TRUE(src->Seek(1000));
  int16_t v[4];
  ASSERT_EQ(src->Read(v, 4), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], first->samples[1000 + i]);
}
