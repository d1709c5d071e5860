// Archives made by other tools: every entry extracts to its known bytes, the encrypted one only
// with its password.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "memory_archive.h"

namespace {

// The sample's bytes; a sample that is missing or empty fails the test that asked for it, by name.
std::vector<uint8_t> ReadSample(const std::string& file) {
  // The samples are found by joining the file name to a directory fixed when the test is built, so
  // the working directory does not matter.
  const std::string path = std::string(RAR_SAMPLES_DIR) + "/" + file;
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this line from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions that
  // return void. Callers therefore check for an empty result again before they use it.
  EXPECT_FALSE(bytes.empty()) << "the sample archive " << path << " could not be read";
  return bytes;
}

struct SampleCase {
  const char* archive;
  const char* entry;
  const char* password;
  std::string content;
};

class SampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleTest, ExtractsKnownBytes) {
  const SampleCase& c = GetParam();
  std::vector<uint8_t> bytes = ReadSample(c.archive);
  ASSERT_FALSE(bytes.empty());
  MemoryArchive archive;
  // The archive points into the vector's storage, so bytes must stay alive and unchanged until
  // extraction is done.
  archive.data = bytes.data();
  archive.size = static_cast<uint32_t>(bytes.size());
  uint8_t* data = nullptr;
  uint32_t size = 0;
  // A failed extraction ends the test here, before data and size are read.
  ASSERT_EQ(RarExtract(&data, &size, c.entry, &archive, c.password), 1);
  // The string is built with the explicit size, so a wrong length fails as surely as a wrong byte.
  // EXPECT lets the test go on to the free below.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), c.content);
  std::free(data);
}

// The file2.txt row asks for the entry that the list test sees as FILE2.TXT, so names must match
// without regard to case. It also passes a password where none is needed, which must do no harm.
INSTANTIATE_TEST_SUITE_P(
    PublicSamples, SampleTest,
    ::testing::Values(
        SampleCase{"multimember-v20.rar", "a.txt", nullptr, "This is a.txt, the first member.\n"},
        SampleCase{"multimember-v20.rar", "B.TXT", nullptr, "And this is b.txt, the second one.\n"},
        SampleCase{"rar2-unix-owner.rar", "file.txt", nullptr, "foo\n"},
        SampleCase{"rar202-comment-nopsw.rar", "FILE1.TXT", nullptr, "file1\r\n"},
        SampleCase{"rar202-comment-nopsw.rar", "file2.txt", "unused", "file2\r\n"},
        SampleCase{"rar202-comment-psw.rar", "FILE1.TXT", "password", "file1\r\n"},
        SampleCase{"rar202-comment-psw.rar", "FILE2.TXT", "password", "file2\r\n"}));

struct RefusedCase {
  const char* archive;
  const char* entry;
  const char* password;
};

class SampleRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SampleRefusedTest, YieldsNothing) {
  const RefusedCase& c = GetParam();
  std::vector<uint8_t> bytes = ReadSample(c.archive);
  ASSERT_FALSE(bytes.empty());
  MemoryArchive archive;
  archive.data = bytes.data();
  archive.size = static_cast<uint32_t>(bytes.size());
  // Both outputs start with values a refusal must not leave behind, a non-null pointer and 99, so
  // the checks below show that RarExtract resets them itself. The pointer is only a marker and is
  // not read through.
  uint8_t* data = reinterpret_cast<uint8_t*>(&archive);
  uint32_t size = 99;
  EXPECT_EQ(RarExtract(&data, &size, c.entry, &archive, c.password), 0);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

// The rows cover a missing password, one that differs only in the case of its first letter, a name
// that is just a prefix of a.txt, and a name that matches no entry.
INSTANTIATE_TEST_SUITE_P(
    PublicSamples, SampleRefusedTest,
    ::testing::Values(RefusedCase{"rar202-comment-psw.rar", "FILE1.TXT", nullptr},
                      RefusedCase{"rar202-comment-psw.rar", "FILE2.TXT", "Password"},
                      RefusedCase{"multimember-v20.rar", "a.tx", nullptr},
                      RefusedCase{"multimember-v20.rar", "c.txt", nullptr}));

TEST(SampleListTest, ListsEveryFileHeader) {
  std::vector<uint8_t> bytes = ReadSample("rar202-comment-nopsw.rar");
  ASSERT_FALSE(bytes.empty());
  MemoryArchive archive;
  archive.data = bytes.data();
  archive.size = static_cast<uint32_t>(bytes.size());
  RarEntry* first = nullptr;
  ASSERT_EQ(RarList(&archive, &first), 2);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->name, "FILE1.TXT");
  // The content file1 plus a carriage return and a line feed makes 5 + 2 = 7 bytes.
  EXPECT_EQ(first->unpackedSize, 7u);
  EXPECT_EQ(first->method, 0x30);
  ASSERT_NE(first->next, nullptr);
  EXPECT_STREQ(first->next->name, "FILE2.TXT");
  EXPECT_EQ(first->next->next, nullptr);
  // This comes last because the checks above still read the nodes.
  RarFreeList(first);
}

}  // namespace
