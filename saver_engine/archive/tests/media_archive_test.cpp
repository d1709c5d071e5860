// MediaArchive and MediaFile: a file read whole with the archive's password, nothing for what the
// archive lacks or refuses, and a buffer that frees itself or is handed to a loader that frees it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "media_archive.h"
#include "rar_writer.h"

namespace {

const std::vector<uint8_t> kMoon = {'m', 'o', 'o', 'n'};

// An empty password leaves the entry unencrypted, so the tests can read it with some other
// password or with none.
std::vector<uint8_t> Packed(const char* password) {
  RarPackOptions options;
  options.password = password;
  RarWriter writer(options);
  writer.AddFile("Texture\\moon.tga", kMoon);
  return writer.Bytes();
}

// The result points into the bytes, so the vector must outlive it. Reading starts at position 0.
MediaArchive Over(const std::vector<uint8_t>& bytes, const char* password) {
  return MediaArchive{{bytes.data(), static_cast<uint32_t>(bytes.size()), 0}, password};
}

std::vector<uint8_t> Contents(const MediaFile& file) {
  return std::vector<uint8_t>(file.data(), file.data() + file.size());
}

TEST(MediaArchive, ReadsAFileWholeByAnyOfItsNames) {
  const std::vector<uint8_t> bytes = Packed("");
  const MediaArchive media = Over(bytes, "any");
  for (const char* name : {"Texture\\moon.tga", "texture/MOON.TGA"}) {
    const MediaFile file = media.Read(name);
    ASSERT_TRUE(file) << name;
    EXPECT_EQ(kMoon, Contents(file)) << name;
  }
  // Reading walks a copy: the archive reads the same again.
  EXPECT_EQ(0u, media.archive.position);
  // A second read from the same object would miss the file if the first had moved the shared
  // position.
  EXPECT_EQ(kMoon, Contents(media.Read("Texture\\moon.tga")));
}

// Four causes must look alike to the caller: false, a null pointer and size 0. The wrong password
// differs from the right one in its last letter alone.
TEST(MediaArchive, WhatItLacksOrRefusesIsAnEmptyFile) {
  const std::vector<uint8_t> locked = Packed("MV R8K PD");
  struct Case {
    const char* what;
    MediaArchive media;
    const char* name;
  } cases[] = {
      {"a name it lacks", Over(locked, "MV R8K PD"), "Texture\\sun.tga"},
      {"a wrong password", Over(locked, "MV R8K PE"), "Texture\\moon.tga"},
      {"no password", Over(locked, nullptr), "Texture\\moon.tga"},
      {"no archive", MediaArchive(), "Texture\\moon.tga"},
  };
  for (const Case& c : cases) {
    const MediaFile file = c.media.Read(c.name);
    EXPECT_FALSE(file) << c.what;
    EXPECT_EQ(nullptr, file.data()) << c.what;
    EXPECT_EQ(0u, file.size()) << c.what;
  }
  // The same archive opens with the right name and password, so the empty results above come from
  // the requests and not from a bad archive.
  EXPECT_EQ(kMoon, Contents(Over(locked, "MV R8K PD").Read("Texture\\moon.tga")));
}

// After Release the caller owns the buffer and the file object must report itself empty, or its
// destructor would free the memory a second time. The buffer has to suit std::free, which the
// loader's side uses here.
TEST(MediaFile, HandsItsBufferToALoaderThatFreesIt) {
  const std::vector<uint8_t> bytes = Packed("");
  MediaFile file = Over(bytes, nullptr).Read("Texture\\moon.tga");
  ASSERT_EQ(4u, file.size());
  uint8_t* image = file.Release();
  ASSERT_NE(nullptr, image);
  EXPECT_EQ('n', image[3]);
  EXPECT_FALSE(file);
  EXPECT_EQ(0u, file.size());
  std::free(image);
}

}  // namespace
