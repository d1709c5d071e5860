// The terrain file: what the writer puts out reads back to the same grid and bytes, and what breaks
// the format's limits is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "land_file.h"
#include "scene_fixtures.h"

namespace {

// The bytes of the small fixture with one field changed at its byte offset.
std::vector<uint8_t> WithInt(size_t offset, int32_t value) {
  std::vector<uint8_t> bytes = WriteLand(SmallLand());
  // Copied bytewise because the fields after the names are not aligned: kSizeX is 4 + 19 = 23. The
  // offset must leave four bytes before the end.
  std::memcpy(&bytes[offset], &value, 4);
  return bytes;
}

std::vector<uint8_t> WithFloat(size_t offset, float value) {
  std::vector<uint8_t> bytes = WriteLand(SmallLand());
  std::memcpy(&bytes[offset], &value, 4);
  return bytes;
}

// Names "grass.jpg" and "soil.jpg" take 19 bytes after the count.
constexpr size_t kSizeX = 4 + 19, kSizeZ = kSizeX + 4, kNX = kSizeX + 8, kNZ = kSizeX + 12,
                 kFirst = kSizeX + 16;

TEST(LandFile, WritesTheLayoutAndReadsItBackByteForByte) {
  const std::vector<uint8_t> bytes = WriteLand(SmallLand());
  // The header takes 4 + 19 + 16 = 39 bytes and the 12 vertices 16 bytes each, 231 in all.
  EXPECT_EQ(kFirst + 12 * 16, bytes.size());
  EXPECT_EQ(0, std::memcmp(&bytes[4], "grass.jpg\0soil.jpg\0", 19));
  LandFile land;
  ASSERT_EQ(kLandFileOk, ReadLand(bytes.data(), bytes.size(), &land));
  EXPECT_EQ(2u, land.names.size());
  EXPECT_EQ(4, land.nX);
  EXPECT_EQ(3, land.nZ);
  EXPECT_EQ(40.0f, land.sizeX);
  ASSERT_EQ(12u, land.vertices.size());
  // Vertex 11 is column 3 of row 2 (2 x 4 + 3). Index 2 is valid with two names because entry 0 is
  // the black texture and names count from 1.
  EXPECT_EQ(2, land.vertices[11].texture);
  EXPECT_EQ(-10.0f, land.vertices[11].z);
  // Texture, x, y and z at offsets 0, 4, 8 and 12 fill a record, so the shade does not come from
  // the file.
  EXPECT_EQ(255, land.vertices[5].shade);
  // Writing the result again also covers the fields not compared one by one, such as sizeZ.
  EXPECT_EQ(bytes, WriteLand(land));
}

TEST(LandFile, TrailingBytesAreIgnored) {
  std::vector<uint8_t> bytes = WriteLand(SmallLand());
  bytes.push_back(7);
  LandFile land;
  EXPECT_EQ(kLandFileOk, ReadLand(bytes.data(), bytes.size(), &land));
}

TEST(LandFile, HostileFilesAreRefusedWhole) {
  // The cut cases are prefixes of these bytes: the first 10 hold the count and "grass." without a
  // terminating zero, and the first kNZ stop just before the row count.
  const std::vector<uint8_t> good = WriteLand(SmallLand());
  LandFile fifty = SmallLand();
  fifty.names.assign(50, "a.jpg");
  LandFile longName = SmallLand();
  longName.names[0] = std::string(128, 'n');
  LandFile huge = SmallLand();
  // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits: a size check multiplying at that width
  // would find the twelve records plenty.
  huge.nX = 65536;
  huge.nZ = 65536;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"a negative name count", WithInt(0, -1)},
      {"more names than fit", WriteLand(fifty)},
      {"a name over 127 characters", WriteLand(longName)},
      {"a name without its end", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"a zero extent", WithFloat(kSizeX, 0)},
      {"a negative extent", WithFloat(kSizeZ, -400)},
      {"an extent that is not a number", WithFloat(kSizeX, std::numeric_limits<float>::quiet_NaN())},
      {"an infinite extent", WithFloat(kSizeZ, std::numeric_limits<float>::infinity())},
      {"one column", WithInt(kNX, 1)},
      {"no rows", WithInt(kNZ, 0)},
      {"a negative grid", WithInt(kNX, -4)},
      {"a grid larger than the data", WithInt(kNZ, 4)},
      {"a grid whose record count overflows", WriteLand(huge)},
      {"a texture index below 0", WithInt(kFirst, -1)},
      {"a texture index past the names", WithInt(kFirst + 16 * 5, 3)},
      {"a position that is not a number",
       WithFloat(kFirst + 16 * 4 + 4, std::numeric_limits<float>::quiet_NaN())},
      {"an infinite height", WithFloat(kFirst + 16 * 7 + 8, std::numeric_limits<float>::infinity())},
      {"an infinite depth", WithFloat(kFirst + 16 * 11 + 12, -std::numeric_limits<float>::infinity())},
      {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + kNZ)},
      {"cut inside the last record", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so that a reader which stores some fields and then fails is caught by the
    // comparison below.
    LandFile land = SmallLand();
    EXPECT_EQ(kLandFileFail, ReadLand(c.bytes.data(), c.bytes.size(), &land)) << c.what;
    EXPECT_EQ(WriteLand(SmallLand()), WriteLand(land)) << c.what << ": the output was touched";
  }
}

TEST(LandFile, LimitsThemselvesAreRead) {
  LandFile most = SmallLand();
  most.names.assign(49, std::string(127, 'n'));
  // With 49 names the highest index is 49, not 48, as entry 0 has no name.
  for (TerrainVertex& v : most.vertices) v.texture = 49;
  const std::vector<uint8_t> bytes = WriteLand(most);
  LandFile land;
  ASSERT_EQ(kLandFileOk, ReadLand(bytes.data(), bytes.size(), &land));
  EXPECT_EQ(bytes, WriteLand(land));
}

}  // namespace
