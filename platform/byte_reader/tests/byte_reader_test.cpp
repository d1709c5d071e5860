/*
 * Checks the little-endian loads and stores, ByteReader and CheckedSize with bytes and sums worked
 * out by hand. The ByteReader tests go from a full chain of reads to empty reads, then run a table
 * of reads that are each too long for the bytes given. Outputs are often preset to a value the
 * read would not produce, so that a missing write, or an unwanted one, shows up.
 */
#include "byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

TEST(LoadLe, ReadsLowByteFirst) {
  // 0x82 and 0xF4 have their top bit set, so a load that extended the sign would give a wrong
  // result.
  const uint8_t bytes[] = {0x01, 0x82, 0x03, 0xF4};
  EXPECT_EQ(LoadLe16(bytes), 0x8201u);
  EXPECT_EQ(LoadLe32(bytes), 0xF4038201u);
}

TEST(StoreLe, WritesWhatLoadLeReads) {
  uint8_t bytes[6] = {};
  StoreLe16(bytes, 0xBEEF);
  // Offset 2 is directly behind the 16-bit field, so a store that wrote too many or too few bytes
  // would spoil the comparison below.
  StoreLe32(bytes + 2, 0x80402010u);
  const uint8_t expected[6] = {0xEF, 0xBE, 0x10, 0x20, 0x40, 0x80};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
  EXPECT_EQ(LoadLe16(bytes), 0xBEEFu);
  EXPECT_EQ(LoadLe32(bytes + 2), 0x80402010u);
}

TEST(ByteReader, ReadsFieldsInOrder) {
  // 16-bit 0x0102, 32-bit -2, float 1.5, 3 raw bytes, text "ab".
  const uint8_t bytes[] = {0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0,
                           0x3F, 'x',  'y',  'z',  'a',  'b',  0x00, 0x7F};
  ByteReader in(bytes, sizeof bytes);
  uint16_t u16 = 0;
  int32_t i32 = 0;
  float f32 = 0;
  char raw[3] = {};
  const char* text = nullptr;
  size_t length = 99;
  ASSERT_TRUE(in.U16(&u16));
  ASSERT_TRUE(in.I32(&i32));
  ASSERT_TRUE(in.F32(&f32));
  ASSERT_TRUE(in.Bytes(raw, 3));
  ASSERT_TRUE(in.Text(&text, &length));
  EXPECT_EQ(u16, 0x0102u);
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(f32, 1.5f);
  EXPECT_EQ(std::memcmp(raw, "xyz", 3), 0);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(std::memcmp(text, "ab", 2), 0);
  // The reads take 2 + 4 + 4 + 3 + 3 = 16 of the 17 bytes, the text's terminator included. The
  // last byte, 0x7F, shows that Text stops there.
  EXPECT_EQ(in.Left(), 1u);
  EXPECT_FALSE(in.Failed());
}

TEST(ByteReader, EmptyTextAndZeroBytesRead) {
  const uint8_t bytes[] = {0x00};
  ByteReader in(bytes, sizeof bytes);
  const char* text = nullptr;
  size_t length = 99;
  // A read of zero bytes needs no buffer: nothing is copied, so a null pointer is fine. It is
  // repeated below on the exhausted reader, where it still succeeds because 0 is not more than
  // what is left.
  EXPECT_TRUE(in.Bytes(nullptr, 0));
  ASSERT_TRUE(in.Text(&text, &length));
  // The only byte is the terminator, so the text is empty, yet the byte still counts as read.
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(in.Left(), 0u);
  EXPECT_TRUE(in.Bytes(nullptr, 0));
}

// Each case: bytes available, then one read that needs more than that.
struct ShortCase {
  const char* name;
  size_t size;
  // Returns true if the read succeeded or changed its output, so a single EXPECT_FALSE covers both
  // rules.
  bool (*read)(ByteReader&);
};

class ByteReaderShortTest : public testing::TestWithParam<ShortCase> {};

TEST_P(ByteReaderShortTest, FailsWithoutReadingAndStaysFailed) {
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The array is always 8 bytes long but the reader is told only `size`, so reading too far would
  // give a visible value.
  ByteReader in(bytes, GetParam().size);
  EXPECT_FALSE(GetParam().read(in));
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Left(), 0u);
  // Even a read that the bytes left could have served fails now.
  uint8_t one = 0xAA;
  EXPECT_FALSE(in.Bytes(&one, 1));
  EXPECT_EQ(one, 0xAA);
}

// Each size is too small for its read. F32 starts with no bytes at all, and Bytes asks for 5 of 4.
INSTANTIATE_TEST_SUITE_P(Reads, ByteReaderShortTest,
                         testing::Values(ShortCase{"U16", 1,
                                                   [](ByteReader& in) {
                                                     uint16_t v = 7;
                                                     return in.U16(&v) || v != 7;
                                                   }},
                                         ShortCase{"U32", 3,
                                                   [](ByteReader& in) {
                                                     uint32_t v = 7;
                                                     return in.U32(&v) || v != 7;
                                                   }},
                                         ShortCase{"I32", 2,
                                                   [](ByteReader& in) {
                                                     int32_t v = 7;
                                                     return in.I32(&v) || v != 7;
                                                   }},
                                         ShortCase{"F32", 0,
                                                   [](ByteReader& in) {
                                                     float v = 7;
                                                     return in.F32(&v) || v != 7;
                                                   }},
                                         ShortCase{"Bytes", 4,
                                                   [](ByteReader& in) {
                                                     uint8_t v[5] = {};
                                                     return in.Bytes(v, 5) || v[0] != 0;
                                                   }},
                                         ShortCase{"TextWithoutTerminator", 8,
                                                   [](ByteReader& in) {
                                                     const char* text = nullptr;
                                                     size_t length = 7;
                                                     // None of the eight bytes is zero, so the search
                                                     // finds no terminator and both outputs must keep
                                                     // their preset values.
                                                     return in.Text(&text, &length) || text || length != 7;
                                                   }}),
                         [](const testing::TestParamInfo<ShortCase>& info) {
                           // The name becomes part of the test's name, so googletest needs it
                           // unique and made of letters and digits.
                           return std::string(info.param.name);
                         });

TEST(ByteReader, NullDataReadsAsNoBytes) {
  // The size of 100 is ignored when the pointer is null, so even the first read fails.
  ByteReader in(nullptr, 100);
  EXPECT_EQ(in.Left(), 0u);
  uint16_t v;
  EXPECT_FALSE(in.U16(&v));
  const char* text;
  size_t length;
  EXPECT_FALSE(ByteReader(nullptr, 5).Text(&text, &length));
}

TEST(CheckedSize, KeepsExactArithmetic) {
  // (2^32 - 1)^2 is 0xFFFFFFFE00000001, which needs the full 64 bits but does not overflow; adding
  // 1 gives the value below. The plain numbers convert to CheckedSize implicitly.
  const CheckedSize size = CheckedSize(0xFFFFFFFFu) * 0xFFFFFFFFu + 1;
  ASSERT_TRUE(size.Valid());
  EXPECT_EQ(size.Value(), 0xFFFFFFFE00000002u);
  // The limit is inclusive: the exact size fits, one byte less does not.
  EXPECT_TRUE(size.FitsIn(0xFFFFFFFE00000002u));
  EXPECT_FALSE(size.FitsIn(0xFFFFFFFE00000001u));
  EXPECT_TRUE((CheckedSize(0) * std::numeric_limits<uint64_t>::max()).FitsIn(0));
}

TEST(CheckedSize, AnOverflowFitsNowhereAndStays) {
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  // The first two cases pass 64 bits in the sum and in the product: 2^32 * 2^32 is 2^64, which
  // would wrap to 0. The others carry an invalid operand into a further step, on the left or, in
  // the last one, on the right.
  const CheckedSize cases[] = {
      CheckedSize(max) + 1,
      CheckedSize(1ull << 32) * (1ull << 32),
      (CheckedSize(1ull << 63) * 2) * 0,  // stays invalid even when the next step would shrink it
      (CheckedSize(max) + 1) + 0,
      CheckedSize(3) * (CheckedSize(max) * 2),
  };
  for (const CheckedSize& size : cases) {
    EXPECT_FALSE(size.Valid());
    // Even the largest limit must refuse, so the answer has to come from the valid flag; a wrapped
    // value of 0 would fit anywhere.
    EXPECT_FALSE(size.FitsIn(max));
  }
}

}  // namespace
