/*
 * Checks the file wrapper on real files in the user's temporary folder, and the cutting of
 * exception messages. The fixture offers two paths, with nothing at either when a test starts, so
 * tests for missing files can rely on that. Tests that reopen a file put the first CFile in an
 * inner block, which ends its life before the next open.
 */
#include "file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    path_ = std::string(folder) + "classlib_file_test.bin";
    other_ = path_ + ".moved";
    // Clears what an interrupted earlier run may have left; failure for a missing file does not
    // matter.
    DeleteFileA(path_.c_str());
    DeleteFileA(other_.c_str());
  }
  void TearDown() override {
    DeleteFileA(path_.c_str());
    DeleteFileA(other_.c_str());
  }
  std::string path_, other_;
};

TEST_F(CFileTest, WrittenBytesReadBackWithLength) {
  {
    CFile file;
    ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::osWriteThrough));
    file.Write("hello, file", 11);
    file.Flush();
  }
  CFile file;
  ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeRead));
  EXPECT_EQ(11u, file.GetLength());
  // Zero-filled because Read adds no terminator: 11 bytes arrive and the twelfth is already 0 for
  // the string comparison.
  char buffer[32] = {};
  EXPECT_EQ(11u, file.Read(buffer, sizeof buffer));
  EXPECT_STREQ("hello, file", buffer);
  EXPECT_EQ(0u, file.Read(buffer, sizeof buffer));
}

TEST_F(CFileTest, CreateTruncatesUnlessNoTruncate) {
  const struct {
    UINT flags;
    ULONGLONG length;
  } cases[] = {{CFile::modeCreate | CFile::modeWrite, 0},
               {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, 5}};
  for (const auto& c : cases) {
    {
      CFile file;
      // Rebuilt in each round, since the first case empties the file: reopening gives length 0
      // there and 5 with modeNoTruncate.
      ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite));
      file.Write("12345", 5);
    }
    CFile file;
    ASSERT_TRUE(file.Open(path_.c_str(), c.flags));
    EXPECT_EQ(c.length, file.GetLength());
  }
}

TEST_F(CFileTest, OpenOfMissingFileFailsWithCause) {
  CFile file;
  // Begins with no cause and no name, so the values checked below must come from Open.
  CFileException error(CFileException::none, 0, "");
  EXPECT_FALSE(file.Open(path_.c_str(), CFile::modeRead, &error));
  EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
  EXPECT_EQ(path_, error.m_strFileName);
  EXPECT_EQ(INVALID_HANDLE_VALUE, file.m_hFile);
}

TEST_F(CFileTest, WriteToReadOnlyHandleThrows) {
  {
    CFile file;
    ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite));
  }
  CFile file;
  ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeRead));
  // Opening for reading succeeds; the missing write access shows up at the write itself.
  EXPECT_THROW(file.Write("x", 1), CFileException);
}

TEST_F(CFileTest, RenameAndRemoveThrowForMissingFiles) {
  // These two report failure by exception, unlike Open, which returns FALSE.
  EXPECT_THROW(CFile::Rename(path_.c_str(), other_.c_str()), CFileException);
  EXPECT_THROW(CFile::Remove(path_.c_str()), CFileException);
  {
    CFile file;
    ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite));
  }
  CFile::Rename(path_.c_str(), other_.c_str());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path_.c_str()));
  CFile::Remove(other_.c_str());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(other_.c_str()));
}

TEST(CExceptionTest, MessageIsCutToTheBuffer) {
  CException error("abcdef");
  // Room for three characters and the terminator, so "abcdef" becomes "abc" and the call still
  // succeeds.
  char buffer[4];
  EXPECT_TRUE(error.GetErrorMessage(buffer, sizeof buffer));
  EXPECT_STREQ("abc", buffer);
  // With size 0 not even a terminator fits, so the call reports failure.
  EXPECT_FALSE(error.GetErrorMessage(buffer, 0));
}

}  // namespace
