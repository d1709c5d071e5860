// Hand-shaped RAR 2.0 streams: each code kind, table redefinitions, the multimedia mode and
// solid continuation decode to the bytes an independent model of the format predicts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive_fixture.h"
#include "rar_writer.h"

namespace {

// What the format says a stream produces, kept apart from the encoder's own mirror.
struct Model {
  Bytes out;
  uint32_t history[4] = {};
  uint32_t index = 0;
  uint32_t lastLength = 0;
  uint32_t lastDistance = 0;

  void Copy(uint32_t length, uint32_t distance) {
    history[index++ & 3] = distance;
    lastLength = length;
    lastDistance = distance;
    for (uint32_t i = 0; i < length; ++i)
      out.push_back(out.size() >= distance ? out[out.size() - distance] : 0);
  }
  uint32_t Old(int which) const { return history[(index - static_cast<uint32_t>(which)) & 3]; }
};

std::optional<Bytes> ExtractOne(Rar20Encoder::Entry entry) {
  RarWriter writer;
  writer.AddEncoded("s", std::move(entry));
  return Extracted(writer.Bytes(), "s");
}

struct StreamCase {
  const char* label;
  std::function<void(Rar20Encoder&, Model&)> build;
};

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, DecodesAsTheFormatSays) {
  Rar20Encoder encoder;
  Model model;
  encoder.BeginEntry();
  encoder.StartBlock(0, false);
  GetParam().build(encoder, model);
  Rar20Encoder::Entry entry = encoder.EndEntry();
  ASSERT_EQ(entry.unpacked, model.out);
  EXPECT_EQ(ExtractOne(std::move(entry)), model.out);
}

void Literals(Rar20Encoder& e, Model& m, const std::string& text) {
  for (char c : text) {
    e.Literal(static_cast<uint8_t>(c));
    m.out.push_back(static_cast<uint8_t>(c));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Decoder, StreamTest,
    ::testing::Values(
        StreamCase{"overlapping_match_repeats_last_byte",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "a");
                     e.Match(10, 1);
                     m.Copy(10, 1);
                   }},
        StreamCase{"first_length_code_with_first_distance_code",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "x");
                     e.Match(3, 1);
                     m.Copy(3, 1);
                   }},
        StreamCase{"distance_before_stream_reads_cleared_window",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "q");
                     e.Match(5, 1000);
                     m.Copy(5, 1000);
                     e.ShortMatch(200);
                     m.Copy(2, 200);
                     e.Match(260, 1048575);
                     m.Copy(260, 1048575);
                   }},
        StreamCase{"every_short_distance_code",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, std::string(300, 'z').replace(0, 26, "abcdefghijklmnopqrstuvwxyz"));
                     for (uint32_t d : {1u, 4u, 5u, 8u, 9u, 16u, 17u, 32u, 33u, 64u, 65u, 128u, 129u, 192u, 193u, 256u}) {
                       e.ShortMatch(d);
                       m.Copy(2, d);
                     }
                   }},
        StreamCase{"repeats_of_last_and_older_distances",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "0123456789abcdefghijklmnopqrstuvwxyz");
                     const uint32_t distances[] = {16, 5, 0x2100, 0x41000};
                     for (uint32_t d : distances) {
                       e.Match(7, d);
                       m.Copy(7, d);
                     }
                     e.RepeatLast();
                     m.Copy(m.lastLength, m.lastDistance);
                     for (int which = 1; which <= 4; ++which) {
                       const uint32_t length = which == 1 ? 260 : 3 + static_cast<uint32_t>(which) * 40;
                       const uint32_t distance = m.Old(which);
                       e.RepeatOld(which, length);
                       m.Copy(length, distance);
                     }
                     e.RepeatLast();
                     m.Copy(m.lastLength, m.lastDistance);
                   }},
        StreamCase{"every_length_code",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "pattern!");
                     for (uint32_t len = 3; len <= 258; len += 5) {
                       e.Match(len, 8);
                       m.Copy(len, 8);
                     }
                     for (uint32_t len = 5; len <= 260; len += 17) {
                       e.Match(len, 0x40000 + len);
                       m.Copy(len, 0x40000 + len);
                     }
                   }},
        StreamCase{"redefinitions_with_and_without_previous_lengths",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "first block of literals");
                     e.StartBlock(0, true);
                     Literals(e, m, "second, coded against the first");
                     e.Match(12, 9);
                     m.Copy(12, 9);
                     e.StartBlock(0, false);
                     Literals(e, m, "third, from scratch");
                     e.StartBlock(0, true);
                     e.RepeatOld(1, 4);
                     m.Copy(4, m.Old(1));
                   }},
        StreamCase{"multimedia_blocks_between_lz_blocks",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "lz before");
                     e.StartBlock(4, false);
                     const Bytes wave = TestData::Audio(301, 4);
                     for (uint8_t b : wave) e.AudioByte(b);
                     m.out.insert(m.out.end(), wave.begin(), wave.end());
                     e.StartBlock(2, true);  // fewer channels may build on the four-channel lengths
                     const Bytes stereo = TestData::Audio(77, 2);
                     for (uint8_t b : stereo) e.AudioByte(b);
                     m.out.insert(m.out.end(), stereo.begin(), stereo.end());
                     e.StartBlock(0, false);
                     e.Match(30, 1000);
                     m.Copy(30, 1000);
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StreamContractTest, KeepingNeedsAsManyEarlierLengths) {
  Rar20Encoder e;
  e.BeginEntry();
  e.StartBlock(0, false);
  e.Literal('a');
  EXPECT_THROW(e.StartBlock(2, true), std::logic_error);
}

// A solid entry resumes the stream: window, distances, tables and the multimedia state with its
// current channel all carry over.
TEST(SolidStreamTest, ContinuesInMultimediaModeWithSameTables) {
  RarPackOptions options;
  options.solid = true;
  RarWriter writer(options);
  Rar20Encoder& e = writer.Encoder();
  const Bytes first = TestData::Random(9001, 4);  // every difference occurs: the tables code all
  const Bytes second = TestData::Random(500, 8);
  e.BeginEntry();
  e.CompressAudio(first.data(), first.size(), 3);
  writer.AddEncoded("first", e.EndEntry());
  e.BeginEntry();
  for (uint8_t b : second) e.AudioByte(b);  // 9001 % 3: the second entry starts on channel 2
  Rar20Encoder::Entry entry = e.EndEntry();
  EXPECT_LT(entry.packed.size(), second.size() + 20);  // no table definition in it
  writer.AddEncoded("second", std::move(entry));
  EXPECT_EQ(Extracted(writer.Bytes(), "second"), second);
  EXPECT_EQ(Extracted(writer.Bytes(), "first"), first);
}

TEST(SolidStreamTest, ReusesLzTablesAndReachesBackIntoEarlierEntries) {
  const Bytes text = TestData::Text(20000);
  size_t packedSize[2];
  for (bool reuse : {false, true}) {
    RarPackOptions options;
    options.solid = true;
    RarWriter writer(options);
    Rar20Encoder& e = writer.Encoder();
    e.BeginEntry();
    e.Compress(text.data(), text.size());
    writer.AddEncoded("a", e.EndEntry());
    e.BeginEntry();
    e.Compress(text.data(), 3000, reuse);
    Rar20Encoder::Entry entry = e.EndEntry();
    packedSize[reuse] = entry.packed.size();
    writer.AddEncoded("b", std::move(entry));
    EXPECT_EQ(Extracted(writer.Bytes(), "b"), Bytes(text.begin(), text.begin() + 3000));
  }
  EXPECT_LT(packedSize[true], packedSize[false]);
}

// A table definition whose first length says "repeat the length before": there is none.
TEST(DamagedStreamTest, RepeatAtFirstLengthYieldsNothing) {
  // LZ, no kept lengths; level lengths: symbol 0 and symbol 16 one bit each; then symbol 16.
  std::string bits = "00";
  for (int s = 0; s < 19; ++s) bits += (s == 0 || s == 16) ? "0001" : "0000";
  bits += "1" "11";
  while (bits.size() % 8) bits += '0';
  Bytes packed;
  for (size_t i = 0; i < bits.size(); i += 8) packed.push_back(static_cast<uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2)));
  packed.resize(packed.size() + 8, 0);
  EXPECT_EQ(ExtractOne({packed, Bytes(10, 'r'), false}), std::nullopt);
  // Zeros are what an undecoded output holds: they must not pass for the file either.
  EXPECT_EQ(ExtractOne({packed, Bytes(10, 0), false}), std::nullopt);
}

}  // namespace
