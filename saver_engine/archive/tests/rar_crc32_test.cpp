// The CRC-32 of zlib and PKZIP, table and folded paths alike, at every length and alignment,
// and across split updates.
#include <gtest/gtest.h>

#include <algorithm>

#include "archive_fixture.h"
#include "rar_crc32.h"

namespace {

// The reference for the fast code: one bit at a time with the reflected polynomial, starting from
// all ones and inverted at the end.
uint32_t BitwiseCrc(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFF;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return ~c;
}

// 0xCBF43926 is the published check value of this CRC for the digits 1 to 9. Empty input gives 0,
// since the all-ones start is simply inverted, and the null pointer must not be read.
TEST(Crc32Test, KnownCheckValue) {
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

TEST(Crc32Test, EveryLengthAndAlignment) {
  const Bytes data = TestData::Random(1200, 17);
  for (size_t offset = 0; offset < 16; ++offset)
    for (size_t n = 0; n + offset <= 1100; n += (n < 200 ? 1 : 37))
      ASSERT_EQ(Crc32(data.data() + offset, n), BitwiseCrc(data.data() + offset, n)) << offset << " " << n;
}

TEST(Crc32Test, SplitUpdatesChain) {
  const Bytes data = TestData::Random(5000, 3);
  // The update function takes and returns the raw register, so the caller supplies the all-ones
  // start and inverts once at the end, not between the parts.
  for (size_t cut : {0u, 1u, 63u, 64u, 65u, 1000u, 4999u}) {
    uint32_t crc = Crc32Update(0xFFFFFFFFu, data.data(), cut);
    crc = Crc32Update(crc, data.data() + cut, data.size() - cut);
    EXPECT_EQ(~crc, BitwiseCrc(data.data(), data.size())) << cut;
  }
}

TEST(Crc32Test, CopyingUpdateCopiesAndChecks) {
  const Bytes data = TestData::Random(3000, 5);
  for (size_t n : {0u, 15u, 64u, 100u, 2999u, 3000u}) {
    // The one extra byte is a guard: it must still hold 0xEE after n bytes were copied.
    Bytes out(n + 1, 0xEE);
    EXPECT_EQ(~Crc32Copy(0xFFFFFFFFu, out.data(), data.data(), n), BitwiseCrc(data.data(), n)) << n;
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n), out.begin())) << n;
    EXPECT_EQ(out[n], 0xEE) << n;
  }
}

}  // namespace
