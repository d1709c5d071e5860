#include "picture.h"

#include <gtest/gtest.h>

#include "byte_reader.h"

namespace {

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return LoadLe32(&b[at]);
}

}  // namespace

TEST(BmpBytes, HeaderAndPaddedRowsBottomUp) {
  Picture picture(3, 2);
  picture.at(0, 0) = {1, 0, 0, 1};  // top left red
  picture.at(2, 1) = {0, 0, 1, 1};  // bottom right blue
  const std::vector<uint8_t> bmp = BmpBytes(picture);
  const size_t rowBytes = 12;  // 9 bytes padded to 4
  ASSERT_EQ(54 + 2 * rowBytes, bmp.size());
  EXPECT_EQ('B', bmp[0]);
  EXPECT_EQ('M', bmp[1]);
  EXPECT_EQ(bmp.size(), Read32(bmp, 2));
  EXPECT_EQ(54u, Read32(bmp, 10));
  EXPECT_EQ(3u, Read32(bmp, 18));
  EXPECT_EQ(2u, Read32(bmp, 22));
  EXPECT_EQ(24, bmp[28]);
  // First stored row is the bottom one: its last pixel is blue (B, G, R order).
  EXPECT_EQ(255, bmp[54 + 6]);
  EXPECT_EQ(0, bmp[54 + 8]);
  // Second stored row is the top one: its first pixel is red.
  EXPECT_EQ(255, bmp[54 + rowBytes + 2]);
}

TEST(IcoBytes, DirectoryPointsAtEachImage) {
  const std::vector<uint8_t> ico = IcoBytes({DrawClockFace(32, false), DrawClockFace(16, false)});
  EXPECT_EQ(1, ico[2]);
  EXPECT_EQ(2, ico[4]);
  EXPECT_EQ(32, ico[6]);
  const uint32_t firstSize = Read32(ico, 6 + 8), firstOffset = Read32(ico, 6 + 12);
  EXPECT_EQ(6u + 32u, firstOffset);
  EXPECT_EQ(32u * 32u * 4u + 4u * 32u + 40u, firstSize);
  EXPECT_EQ(40u, Read32(ico, firstOffset));
  EXPECT_EQ(64u, Read32(ico, firstOffset + 8));  // height covers colour and mask
  EXPECT_EQ(firstOffset + firstSize, Read32(ico, 6 + 16 + 12));
  EXPECT_EQ(Read32(ico, 6 + 16 + 12) + Read32(ico, 6 + 16 + 8), ico.size());
}

TEST(DrawClockFace, CornersAreClearOnTheIconAndCentreIsOpaque) {
  const Picture icon = DrawClockFace(32, false);
  EXPECT_EQ(0.0f, icon.at(0, 0).a);
  EXPECT_EQ(1.0f, icon.at(16, 16).a);
  const Picture sky = DrawClockFace(32, true);
  EXPECT_EQ(1.0f, sky.at(0, 0).a);
}
