/*
 * Checks ReadWave against images from MakeWave, some of them edited afterwards to break one
 * property. Accepted images are checked through the WaveInfo fields, refused ones only through the
 * error code, since the info is then unusable. The edits rely on MakeWave's fixed layout: 12 bytes
 * of RIFF header, then 24 bytes of "fmt " chunk.
 */
#include "wave_reader.h"

#include <gtest/gtest.h>

#include "signals.h"

using namespace zaudio;
using namespace zaudio_test;

TEST(WaveReader, ReadsEachPcmLayout) {
  struct Case {
    int channels, bits;
    uint32_t rate;
    size_t dataBytes, frames;
  } cases[] = {{1, 8, 11025, 10, 10}, {2, 8, 22050, 10, 5}, {1, 16, 44100, 10, 5}, {2, 16, 48000, 12, 3}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> data(c.dataBytes, 7);
    const auto file = MakeWave(c.channels, c.bits, c.rate, data);
    WaveInfo info;
    ASSERT_EQ(ReadWave(file.data(), file.size(), &info), WaveError::kOk);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.bitsPerSample, c.bits);
    EXPECT_EQ(info.sampleRate, c.rate);
    EXPECT_EQ(info.Frames(), c.frames);
    // MakeWave puts the samples last, so this address also proves that `data` points into the
    // file's own bytes and not at a copy.
    EXPECT_EQ(info.data, file.data() + file.size() - c.dataBytes);
  }
}

TEST(WaveReader, SkipsOtherChunksWithTheirPadByte) {
  std::vector<uint8_t> list;
  PutTag(&list, "LIST");
  // The size says 3 although four bytes follow, because a chunk's size leaves out its pad byte. A
  // reader that did not skip the pad would look for the next tag one byte early.
  Put32(&list, 3);
  list.insert(list.end(), {'a', 'b', 'c', 0});
  const auto file = MakeWave(1, 16, 44100, {1, 0, 2, 0}, 1, list);
  WaveInfo info;
  ASSERT_EQ(ReadWave(file.data(), file.size(), &info), WaveError::kOk);
  EXPECT_EQ(info.Frames(), 2u);
  EXPECT_EQ(info.data[0], 1);
}

TEST(WaveReader, CutsADataChunkLongerThanTheFileToWholeFrames) {
  auto file = MakeWave(2, 16, 44100, std::vector<uint8_t>(16, 1));
  file.resize(file.size() - 3);  // 13 bytes left: three whole frames
  WaveInfo info;
  ASSERT_EQ(ReadWave(file.data(), file.size(), &info), WaveError::kOk);
  // The chunk header still claims 16 bytes. Of the 13 present, 13 % 4 = 1 is dropped, as a stereo
  // 16-bit frame takes 4 bytes.
  EXPECT_EQ(info.dataBytes, 12u);
}

TEST(WaveReader, RefusesBadInput) {
  const std::vector<uint8_t> pcm(8, 0);
  std::vector<uint8_t> notRiff = MakeWave(1, 16, 44100, pcm);
  notRiff[0] = 'X';
  std::vector<uint8_t> shortFmt = MakeWave(1, 16, 44100, pcm);
  // Offset 16 is the low byte of the "fmt " size, behind the 12-byte header and the 4-byte tag.
  shortFmt[16] = 8;  // "fmt " size below 16
  std::vector<uint8_t> dataFirst;
  PutTag(&dataFirst, "RIFF");
  Put32(&dataFirst, 12);
  PutTag(&dataFirst, "WAVE");
  PutTag(&dataFirst, "data");
  Put32(&dataFirst, 0);
  std::vector<uint8_t> oversizedChunk = MakeWave(1, 16, 44100, pcm);
  oversizedChunk.resize(36);  // "fmt " only
  // The size bytes read as 0x7fffffff with nothing behind them, so skipping this chunk would lead
  // far past the end.
  oversizedChunk.insert(oversizedChunk.end(), {'J', 'U', 'N', 'K', 0xff, 0xff, 0xff, 0x7f});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    WaveError error;
  } cases[] = {
      {"empty", {}, WaveError::kNotRiff},
      {"not riff", notRiff, WaveError::kNotRiff},
      {"float", MakeWave(1, 32, 44100, pcm, 3), WaveError::kUnsupported},
      {"24 bit", MakeWave(1, 24, 44100, pcm), WaveError::kUnsupported},
      {"3 channels", MakeWave(3, 16, 44100, pcm), WaveError::kUnsupported},
      {"rate 0", MakeWave(1, 16, 0, pcm), WaveError::kUnsupported},
      {"short fmt", shortFmt, WaveError::kTruncated},
      {"data before fmt", dataFirst, WaveError::kNoFormat},
      {"chunk past the end", oversizedChunk, WaveError::kTruncated},
  };
  for (const Case& c : cases) {
    WaveInfo info;
    EXPECT_EQ(ReadWave(c.bytes.data(), c.bytes.size(), &info), c.error) << c.name;
  }
  const auto file = MakeWave(1, 16, 44100, pcm);
  WaveInfo info;
  // The first 36 bytes end right behind the "fmt " chunk, so the format is known but no "data"
  // chunk is ever reached.
  EXPECT_EQ(ReadWave(file.data(), 36, &info), WaveError::kNoData);
}
