// LoadMediaData finds the archives among the program's own resources, and RarExtract reads them
// there, in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "media_data.h"

namespace {

// Folds a refusal into the text "(none)", so that one string comparison covers both outcomes. The
// text is copied out before the buffer is freed.
std::string ExtractText(int resource, const char* name, const char* password) {
  MemoryArchive archive;
  LoadMediaData(&archive, resource);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!RarExtract(&data, &size, name, &archive, password)) return "(none)";
  std::string text(reinterpret_cast<char*>(data), size);
  std::free(data);
  return text;
}

TEST(MediaDataTest, ExtractsFromResources) {
  EXPECT_EQ(ExtractText(452, "file1.txt", "MV R8K PD"), "file1\r\n");
  EXPECT_EQ(ExtractText(453, "FILE2.TXT", "password"), "file2\r\n");
  // The same entry with another password is refused, which shows that the line above really
  // depended on its password.
  EXPECT_EQ(ExtractText(453, "FILE2.TXT", "QV"), "(none)");
}

TEST(MediaDataTest, MissingResourceLeavesArchiveEmpty) {
  MemoryArchive archive;
  // A stale position shows that loading resets it even when the resource is not found.
  archive.position = 5;
  LoadMediaData(&archive, 454);
  EXPECT_EQ(archive.data, nullptr);
  EXPECT_EQ(archive.size, 0u);
  EXPECT_EQ(archive.position, 0u);
  EXPECT_EQ(ExtractText(454, "file1.txt", nullptr), "(none)");
}

}  // namespace
