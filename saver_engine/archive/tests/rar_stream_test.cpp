// Hand-shaped RAR 2.0 streams: each code kind, table redefinitions, the multimedia mode and
// solid continuation decode to the bytes an independent model of the format predicts.
#include <gtest/gtest.h>

#include <string>

#include "stream_cases.h"

namespace {

std::optional<Bytes> ExtractOne(Rar20Encoder::Entry entry) {
  RarWriter writer;
  writer.AddEncoded("s", std::move(entry));
  return Extracted(writer.Bytes(), "s");
}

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

INSTANTIATE_TEST_SUITE_P(Decoder, StreamTest, ::testing::ValuesIn(StreamCases()),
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

// The stream may define the next entry's tables after this entry's last byte; the decoder reads
// them at the entry's end, and the solid next entry starts with them. (unar 1.10 does not read
// them there, so only this reader checks it.)
void TablesAfterEntry(RarWriter& writer, Bytes& first, Bytes& second) {
  Rar20Encoder& e = writer.Encoder();
  first = TestData::Text(5000);
  second = Bytes(100, 0);
  e.BeginEntry();
  e.Compress(first.data(), first.size());
  e.StartBlock(0, false);  // nothing follows in this entry: literal 0 and 269 make the tables
  writer.AddEncoded("first", e.EndEntry());
  e.BeginEntry();
  for (uint8_t b : second) e.Literal(b);
  writer.AddEncoded("second", e.EndEntry());
}

TEST(SolidStreamTest, TablesDefinedAfterAnEntryServeTheNext) {
  RarPackOptions options;
  options.solid = true;
  RarWriter writer(options);
  Bytes first, second;
  TablesAfterEntry(writer, first, second);
  EXPECT_EQ(Extracted(writer.Bytes(), "second"), second);
  EXPECT_EQ(Extracted(writer.Bytes(), "first"), first);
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
