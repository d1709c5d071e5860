// Every kind of archive our writer makes extracts with unar, an independent RAR reader, to the
// same bytes: the writer, and through the round trips the reader, follow the format itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

#include "stream_cases.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, Bytes>;

// The fill function puts entries into the writer and records in the map what each must extract to.
// The label becomes both the test name and part of the directory name, so it is kept to letters,
// digits and underscores.
struct UnarCase {
  const char* label;
  RarPackOptions options;
  std::function<void(RarWriter&, Files&)> fill;
};

void Add(RarWriter& w, Files& files, const std::string& name, const Bytes& data) {
  w.AddFile(name, data);
  files[name] = data;
}

// The mix includes the edge sizes of zero and one byte, random data that hardly compresses, and a
// name with a directory in it.
void AddCommon(RarWriter& w, Files& f) {
  Add(w, f, "text.txt", TestData::Text(150000));
  Add(w, f, "sub/binary.bin", TestData::Binary(80000, 3));
  Add(w, f, "runs.bin", TestData::Runs(100000));
  Add(w, f, "empty.bin", {});
  Add(w, f, "random.bin", TestData::Random(30000, 4));
  Add(w, f, "one.bin", {'1'});
}

// An empty password means no encryption. Null is not allowed, since the option is a std::string.
RarPackOptions Options(bool compress, bool solid, const char* password) {
  RarPackOptions o;
  o.compress = compress;
  o.solid = solid;
  o.password = password;
  return o;
}

// Each wave is followed by a text, so in the solid case entries of different kinds share one
// continued stream. With three channels, 20000 bytes leave a remainder of 2, so that wave ends
// partway through a sample group.
void AddAudio(RarWriter& w, Files& f) {
  for (int channels = 1; channels <= 4; ++channels) {
    const std::string name = "wave" + std::to_string(channels) + ".raw";
    f[name] = TestData::Audio(20000, channels);
    w.AddAudioFile(name, f[name], channels);
    Add(w, f, "between" + std::to_string(channels) + ".txt", TestData::Text(3000));
  }
}

const UnarCase kCases[] = {
    {"stored", Options(false, false, ""), AddCommon},
    {"compressed", Options(true, false, ""),
     [](RarWriter& w, Files& f) {
       AddCommon(w, f);
       Add(w, f, "beyond_window.bin", TestData::BeyondWindow());
     }},
    {"solid", Options(true, true, ""), AddCommon},
    {"stored_encrypted", Options(false, false, "password"), AddCommon},
    {"compressed_encrypted", Options(true, false, "QV"), AddCommon},
    {"solid_encrypted", Options(true, true, "MV R8K PD"), AddCommon},
    {"audio", Options(true, false, ""), AddAudio},
    {"audio_solid", Options(true, true, ""), AddAudio},
    {"shaped_streams", Options(true, false, ""),
     [](RarWriter& w, Files& f) {
       // Each case gets a fresh encoder and model, and the block opened here is the LZ block the
       // case expects to start in. The expected bytes come from the model, not from the encoder
       // being tested.
       for (const StreamCase& c : StreamCases()) {
         Rar20Encoder e;
         Model m;
         e.BeginEntry();
         e.StartBlock(0, false);
         c.build(e, m);
         f[c.label] = m.out;
         w.AddEncoded(c.label, e.EndEntry());
       }
     }},
};

// A file that cannot be opened reads as empty.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class UnarTest : public ::testing::TestWithParam<UnarCase> {};

TEST_P(UnarTest, ExtractsOurArchives) {
  const UnarCase& c = GetParam();
  RarWriter writer(c.options);
  Files files;
  c.fill(writer, files);

  // The destructor removes the directory even when an ASSERT below returns early. The process id
  // and label keep parallel runs apart.
  struct TempDir {
    fs::path path;
    ~TempDir() { fs::remove_all(path); }
  } temp{fs::temp_directory_path() / ("rar_unar_" + std::to_string(::getpid()) + "_" + c.label)};
  const fs::path& dir = temp.path;
  // Clears what an earlier run with the same process id may have left.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path archive = dir / "test.rar";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // unar opens the file.
  std::ofstream(archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(writer.Bytes().data()), static_cast<std::streamsize>(writer.Bytes().size()));
  // The single quotes keep paths and passwords with spaces whole, as in the solid_encrypted case,
  // so neither may contain a single quote. -D stops unar from adding an enclosing folder, which
  // would shift the paths compared below.
  std::string command = std::string(UNAR_PROGRAM) + " -q -f -D -o '" + (dir / "out").string() + "'";
  if (!c.options.password.empty()) command += " -p '" + c.options.password + "'";
  command += " '" + archive.string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // EXPECT lets the loop go on, so every differing entry is reported by name.
  for (const auto& [name, data] : files) EXPECT_EQ(ReadFile(dir / "out" / name), data) << name;
}

INSTANTIATE_TEST_SUITE_P(Writer, UnarTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
