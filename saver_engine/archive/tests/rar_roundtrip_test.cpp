// Archives from our writer in every mode extract to the bytes that went in.
#include <gtest/gtest.h>

#include <string>

#include "archive_fixture.h"
#include "rar_writer.h"

namespace {

// Holds a function and not the bytes, so the large contents are built when a test runs and not
// while the program starts.
struct DataCase {
  const char* label;
  Bytes (*make)();
};

struct ModeCase {
  const char* label;
  bool compress;
  bool solid;
  const char* password;
};

const DataCase kData[] = {
    {"text", [] { return TestData::Text(100000); }},
    {"binary", [] { return TestData::Binary(60000, 5); }},
    {"runs", [] { return TestData::Runs(120000); }},
    {"incompressible", [] { return TestData::Random(70000, 9); }},
    {"empty", [] { return Bytes{}; }},
    {"one_byte", [] { return Bytes{0x5A}; }},
    {"beyond_window", TestData::BeyondWindow},
};

// An empty password means no encryption; the tests turn it into a null pointer for the reader.
const ModeCase kModes[] = {
    {"stored", false, false, ""},
    {"compressed", true, false, ""},
    {"solid", true, true, ""},
    {"stored_encrypted", false, false, "password"},
    {"compressed_encrypted", true, false, "QV"},
    {"solid_encrypted", true, true, "MV R8K PD"},
};

RarPackOptions OptionsFor(const ModeCase& mode) {
  RarPackOptions options;
  options.compress = mode.compress;
  options.solid = mode.solid;
  options.password = mode.password;
  return options;
}

class RoundTripTest : public ::testing::TestWithParam<std::tuple<DataCase, ModeCase>> {};

// The file under test sits between two others. In the solid modes the last entry can be decoded
// only after those before it have filled the window, so a mistake in the middle one also spoils
// the one behind it. Names are requested with other case and separators than they were added with.
TEST_P(RoundTripTest, EveryEntryExtractsToItsBytes) {
  const auto& [data, mode] = GetParam();
  const Bytes file = data.make();
  const Bytes before = TestData::Text(3000);
  const Bytes after = TestData::Binary(5000, 1);
  RarWriter writer(OptionsFor(mode));
  writer.AddFile("Media\\before.txt", before);
  writer.AddFile("Media/file.bin", file);
  writer.AddFile("after.bin", after);
  const Bytes& archive = writer.Bytes();
  const char* password = mode.password[0] ? mode.password : nullptr;

  // The helper opens the archive afresh on each call, so the entries can be asked for in any
  // order.
  EXPECT_EQ(Extracted(archive, "media\\file.bin", password), file);
  EXPECT_EQ(Extracted(archive, "after.bin", password), after);
  EXPECT_EQ(Extracted(archive, "MEDIA/BEFORE.TXT", password), before);
  // Without its password an encrypted archive must refuse even a stored entry, instead of handing
  // out the encrypted bytes.
  if (password) {
    EXPECT_EQ(Extracted(archive, "after.bin", nullptr), std::nullopt);
  }
}

// Test names may hold only letters, digits and underscores, so the labels keep to those and are
// joined like "runs_solid".
std::string CaseName(const ::testing::TestParamInfo<std::tuple<DataCase, ModeCase>>& info) {
  return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
}

// Seven contents in six modes make 42 tests.
INSTANTIATE_TEST_SUITE_P(Writer, RoundTripTest, ::testing::Combine(::testing::ValuesIn(kData), ::testing::ValuesIn(kModes)),
                         CaseName);

struct AudioCase {
  int channels;
  bool solid;
  const char* password;
};

class AudioRoundTripTest : public ::testing::TestWithParam<AudioCase> {};

// The text between the two waves makes the decoder leave the multimedia mode and enter it again.
// In a solid archive this happens within one continuing stream, so state left over from the first
// wave or the text would show in the second.
TEST_P(AudioRoundTripTest, MultimediaEntriesExtract) {
  const AudioCase& c = GetParam();
  RarPackOptions options;
  options.solid = c.solid;
  options.compress = true;
  options.password = c.password;
  // The size is given in frames: four channels make 160000 bytes.
  const Bytes wave = TestData::Audio(40000, c.channels);
  const Bytes text = TestData::Text(20000);
  RarWriter writer(options);
  writer.AddAudioFile("wave.raw", wave, c.channels);
  writer.AddFile("notes.txt", text);
  writer.AddAudioFile("wave2.raw", wave, c.channels);
  const char* password = c.password[0] ? c.password : nullptr;
  EXPECT_EQ(Extracted(writer.Bytes(), "wave.raw", password), wave);
  EXPECT_EQ(Extracted(writer.Bytes(), "notes.txt", password), text);
  EXPECT_EQ(Extracted(writer.Bytes(), "wave2.raw", password), wave);
  // The predictor should beat plain bytes on a smooth wave by far.
  EXPECT_LT(writer.Bytes().size(), wave.size());
}

// One to four channels are covered, and both solid and separate entries appear with and without a
// password.
INSTANTIATE_TEST_SUITE_P(Writer, AudioRoundTripTest,
                         ::testing::Values(AudioCase{1, false, ""}, AudioCase{2, false, ""}, AudioCase{3, true, ""},
                                           AudioCase{4, true, ""}, AudioCase{2, true, "password"},
                                           AudioCase{4, false, "password"}));

TEST(WriterTest, CompressesTextAndFolders) {
  const Bytes text = TestData::Text(200000);
  RarPackOptions options;
  options.compress = true;
  RarWriter writer(options);
  writer.AddFolder("Texture");
  writer.AddFile("Texture\\moon.tga", text);
  // The text is built from 14 words, so a working compressor must at least halve it; a round trip
  // alone would also pass if the writer stored the data.
  EXPECT_LT(writer.Bytes().size(), text.size() / 2);
  EXPECT_EQ(Extracted(writer.Bytes(), "texture\\moon.tga"), text);
  // The folder's name is also the start of the file's path, yet it must give the folder's empty
  // buffer.
  EXPECT_EQ(Extracted(writer.Bytes(), "Texture"), Bytes{});
}

}  // namespace
