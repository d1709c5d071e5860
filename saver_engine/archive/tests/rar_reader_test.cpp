// The archive walk: name matching, folders, CRC and version checks, listing, and damaged or
// hostile archives, which must yield 0 with no buffer, never crash and never hang.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "archive_fixture.h"
#include "byte_reader.h"
#include "memory_archive.h"
#include "rar_writer.h"

namespace {

const Bytes kMoon = TestData::Binary(777, 2);

// Builds three entries whose order the tests rely on: 0 is the folder, 1 is the moon file that
// gets damaged, 2 is the shader whose offset marks the end of the moon's data.
Bytes MediaArchive(bool compress = false, const std::string& password = "") {
  RarPackOptions options;
  options.compress = compress;
  options.password = password;
  RarWriter writer(options);
  writer.AddFolder("Texture");
  writer.AddFile("Texture\\moon.tga", kMoon);
  writer.AddFile("shaders\\grass.vsh", TestData::Text(900));
  return writer.Bytes();
}

struct NameCase {
  const char* request;
  bool found;
};

class NameTest : public ::testing::TestWithParam<NameCase> {};

// An underscore in the request also matches the backslash. The whole path has to match: a name one
// letter short, one letter long or without its folder finds nothing.
TEST_P(NameTest, MatchesWithoutCaseAndWithAnySeparator) {
  const Bytes archive = MediaArchive();
  auto got = Extracted(archive, GetParam().request);
  EXPECT_EQ(got.has_value(), GetParam().found);
  if (got) {
    EXPECT_EQ(*got, kMoon);
  }
}

INSTANTIATE_TEST_SUITE_P(Reader, NameTest,
                         ::testing::Values(NameCase{"Texture\\moon.tga", true}, NameCase{"TEXTURE/MOON.TGA", true},
                                           NameCase{"texture_Moon.Tga", true}, NameCase{"Texture\\moon.tg", false},
                                           NameCase{"Texture\\moon.tga2", false}, NameCase{"moon.tga", false},
                                           NameCase{"", false}));

// A folder counts as found: the expected value is an empty vector, not the nullopt of a refusal.
TEST(ReaderTest, FolderEntryYieldsEmptyBuffer) {
  EXPECT_EQ(Extracted(MediaArchive(), "texture"), Bytes{});
}

// The two names differ in case alone, so both match the request and the walk must stop at the
// first.
TEST(ReaderTest, FirstOfTwoEqualNamesIsTaken) {
  RarWriter writer;
  writer.AddFile("a.txt", {'1'});
  writer.AddFile("A.TXT", {'2'});
  EXPECT_EQ(Extracted(writer.Bytes(), "a.txt"), Bytes{'1'});
}

TEST(ReaderTest, UniqueMarkerIsAccepted) {
  Bytes archive = MediaArchive();
  // The other marker is also 7 bytes long, so the blocks after it keep their offsets.
  std::memcpy(archive.data(), "UniquE!", 7);
  EXPECT_EQ(Extracted(archive, "Texture\\moon.tga"), kMoon);
}

TEST(ReaderTest, PasswordForPlainEntryChangesNothing) {
  EXPECT_EQ(Extracted(MediaArchive(true), "Texture\\moon.tga", "QV"), kMoon);
  // A 1000-character password must do no harm even where the entry does not need it.
  EXPECT_EQ(Extracted(MediaArchive(false), "Texture\\moon.tga", std::string(1000, 'p').c_str()), kMoon);
}

TEST(ReaderTest, EncryptedEntryNeedsItsPassword) {
  for (bool compress : {false, true}) {
    const Bytes archive = MediaArchive(compress, "MV R8K PD");
    EXPECT_EQ(Extracted(archive, "Texture\\moon.tga", "MV R8K PD"), kMoon);
    EXPECT_EQ(Extracted(archive, "Texture\\moon.tga"), std::nullopt);
    EXPECT_EQ(Extracted(archive, "Texture\\moon.tga", "MV R8K PE"), std::nullopt);
  }
}

// The packed data of an encrypted stored entry run to the end of its last 16-byte block, past
// the unpacked size; only the file's own bytes may reach the output.
TEST(ReaderTest, EncryptedStoredEntryFillsOnlyItsSize) {
  // The sizes sit around the block edge: 15 bytes are padded to 16, 16 fill a block exactly, and
  // 17 take two blocks, leaving 15 bytes of padding that must not be written.
  for (size_t size : {1u, 15u, 16u, 17u, 1000u}) {
    RarPackOptions options;
    options.password = "password";
    RarWriter writer(options);
    const Bytes file = TestData::Random(size, static_cast<uint32_t>(size));
    writer.AddFile("f", file);
    EXPECT_EQ(Extracted(writer.Bytes(), "f", "password"), file) << size;
  }
}

// Writer and reader have to cut at the same place. The first 254 characters alone open an archive
// made with 300, so nothing after them may enter the key.
TEST(ReaderTest, PasswordsAreCutAtTheirLimit) {
  RarPackOptions options;
  options.compress = true;
  options.password = std::string(300, 'k');
  RarWriter writer(options);
  writer.AddFile("f", kMoon);
  EXPECT_EQ(Extracted(writer.Bytes(), "f", options.password.c_str()), kMoon);
  EXPECT_EQ(Extracted(writer.Bytes(), "f", std::string(254, 'k').c_str()), kMoon);
}

// A stored name counts up to its first 259 characters: that prefix finds the entry, while the full
// 300-character request does not. The entry behind it must still be found, so the walk has to step
// by the header's real size and not by the cut name.
TEST(ReaderTest, LongNamesNeverOverflow) {
  const std::string longName(300, 'n');
  RarWriter writer;
  writer.AddFile(longName, kMoon);
  writer.AddFile("short", {'s'});
  EXPECT_EQ(Extracted(writer.Bytes(), longName.c_str()), std::nullopt);
  EXPECT_EQ(Extracted(writer.Bytes(), "short"), Bytes{'s'});
  EXPECT_EQ(Extracted(writer.Bytes(), std::string(259, 'n').c_str()), kMoon);
}

// The list comes back in archive order, linked through next, with the number of entries as the
// result. The caller owns it and releases the whole chain with one call on its first entry.
TEST(ReaderTest, ListsFilesAndFolders) {
  Bytes archive = MediaArchive();
  MemoryArchive a;
  a.data = archive.data();
  a.size = static_cast<uint32_t>(archive.size());
  RarEntry* first = nullptr;
  ASSERT_EQ(RarList(&a, &first), 3);
  EXPECT_STREQ(first->name, "Texture");
  EXPECT_EQ(first->attributes, 0x10u);
  EXPECT_STREQ(first->next->name, "Texture\\moon.tga");
  EXPECT_EQ(first->next->unpackedSize, kMoon.size());
  EXPECT_EQ(first->next->unpackVersion, 20);
  EXPECT_STREQ(first->next->next->name, "shaders\\grass.vsh");
  RarFreeList(first);
}

// Damage applied to the file header of "Texture\moon.tga" (entry 1) of a stored or packed archive.
struct DamageCase {
  const char* label;
  bool compress;
  void (*damage)(Bytes& archive, size_t entry);
};

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTest, YieldsNothing) {
  Bytes archive = MediaArchive(GetParam().compress);
  // The offset is found while the headers are still intact; the damage may make the archive
  // impossible to walk.
  GetParam().damage(archive, EntryAt(archive, 1));
  EXPECT_EQ(Extracted(archive, "Texture\\moon.tga"), std::nullopt);
}

// Offsets from the block start: header size at 5, packed size at 7, unpacked size at 11, file CRC
// at 16, version at 24, name at 32. The name has 16 characters, so the data begin at 32 + 16. The
// sizes near 2^32 try 32-bit sums: 0xFFFFFFF9 added to a header of 39 bytes would wrap to 32 and
// step back into the same header. The cases that ignore their second argument damage something
// before the wanted entry, which must then not be reached.
INSTANTIATE_TEST_SUITE_P(
    Reader, DamageTest,
    ::testing::Values(
        DamageCase{"crc", false, [](Bytes& a, size_t e) { a[e + 16] ^= 1; }},
        DamageCase{"crc_packed", true, [](Bytes& a, size_t e) { a[e + 16] ^= 1; }},
        DamageCase{"data", true, [](Bytes& a, size_t e) { a[e + 32 + 16 + 20] ^= 0x10; }},
        DamageCase{"version_29", false, [](Bytes& a, size_t e) { a[e + 24] = 29; }},
        DamageCase{"version_12", true, [](Bytes& a, size_t e) { a[e + 24] = 12; }},
        DamageCase{"unpacked_huge_stored", false, [](Bytes& a, size_t e) { Put32At(a, e + 11, 0xFFFFFFFF); }},
        DamageCase{"unpacked_huge_packed", true, [](Bytes& a, size_t e) { Put32At(a, e + 11, 0xFFFFFFFF); }},
        DamageCase{"unpacked_larger", false, [](Bytes& a, size_t e) { Put32At(a, e + 11, 778); }},
        DamageCase{"packed_past_end", true, [](Bytes& a, size_t e) { Put32At(a, e + 7, 0xFFFFFFF0); }},
        DamageCase{"header_size_6", false, [](Bytes& a, size_t e) { Put16At(a, e + 5, 6); }},
        DamageCase{"header_size_20", false, [](Bytes& a, size_t e) { Put16At(a, e + 5, 20); }},
        DamageCase{"header_size_huge", false, [](Bytes& a, size_t e) { Put16At(a, e + 5, 0xFFFF); }},
        DamageCase{"sub_block_first", false, [](Bytes& a, size_t) { a[EntryAt(a, 0) + 2] = 0x77; }},
        DamageCase{"previous_data_huge", false, [](Bytes& a, size_t) { Put32At(a, EntryAt(a, 0) + 7, 0xFFFFFFF9); }},
        DamageCase{"main_header_huge", false, [](Bytes& a, size_t) { Put16At(a, 7 + 5, 0xFFFF); }},
        DamageCase{"old_format", false, [](Bytes& a, size_t) { std::memcpy(a.data(), "RE~^", 4); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReaderTest, ShortAndEmptyInputsYieldNothing) {
  const Bytes archive = MediaArchive();
  // Six bytes are one short of the marker.
  EXPECT_EQ(Extracted(Bytes(archive.begin(), archive.begin() + 6), "Texture"), std::nullopt);
  EXPECT_EQ(Extracted(Bytes{}, "Texture"), std::nullopt);
  MemoryArchive empty;  // a missing resource
  uint8_t* data = nullptr;
  // Starts at 1 so that the check below sees the refusal write 0.
  uint32_t size = 1;
  EXPECT_EQ(RarExtract(&data, &size, "Texture", &empty, nullptr), 0);
  EXPECT_EQ(size, 0u);
}

// Every prefix of an archive is a truncated archive or a truncated entry: the wanted file
// comes out whole, or not at all.
TEST(ReaderTest, TruncatedAnywhereYieldsWholeFileOrNothing) {
  for (const std::string& password : {std::string(), std::string("pw")}) {
    for (bool compress : {false, true}) {
      const Bytes archive = MediaArchive(compress, password);
      // The third entry starts where the moon's data end, so a shorter prefix lacks part of the
      // wanted file.
      const size_t end = EntryAt(archive, 2);
      for (size_t n = 0; n < end; ++n) {
        auto got = Extracted(Bytes(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(n)),
                             "Texture\\moon.tga", password.empty() ? nullptr : password.c_str());
        EXPECT_EQ(got, std::nullopt) << n;
      }
      // Cut exactly at that point the file must come out whole, although the entry after it is
      // gone.
      EXPECT_EQ(Extracted(Bytes(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(end)),
                          "Texture\\moon.tga", password.empty() ? nullptr : password.c_str()),
                kMoon);
    }
  }
}

// Packed entries whose data are noise: code tables of random lengths, symbols that ask for new
// tables again and again, and streams that end early.
TEST(ReaderTest, GarbagePackedDataYieldsNothing) {
  const Bytes base = MediaArchive(true);
  const size_t e = EntryAt(base, 1);
  for (uint32_t seed = 1; seed <= 80; ++seed) {
    Bytes archive = base;
    // The low half of the packed size is enough, because the 777-byte file packs to far less than
    // 64 KB.
    const uint32_t packed = LoadLe16(&archive[e + 7]);
    // The noise has the same length as the data it replaces, so the headers stay consistent and
    // the walk reaches the decoder.
    const Bytes noise = TestData::Random(packed, seed);
    std::copy(noise.begin(), noise.end(), archive.begin() + static_cast<std::ptrdiff_t>(e + 32 + 16));
    // A third of the seeds also claim an unpacked size just over 1 MB, so decoding must end when
    // the input runs out and not wait for the promised size.
    if (seed % 3 == 0) Put32At(archive, e + 11, 0x100000 + seed);  // more than the data can give
    EXPECT_EQ(Extracted(archive, "Texture\\moon.tga"), std::nullopt) << seed;
  }
}

}  // namespace
