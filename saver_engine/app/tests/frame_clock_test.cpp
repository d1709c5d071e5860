#include "frame_clock.h"

#include <gtest/gtest.h>

TEST(FrameElapsedMs, KeepsMillisecondsHoursIntoARun) {
  // Nine hours after boot a float of the clock value itself only resolves 4 ms steps.
  const uint32_t start = 9u * 3600u * 1000u + 1u;
  EXPECT_FLOAT_EQ(1.0f, FrameElapsedMs(start + 1, start));
  EXPECT_FLOAT_EQ(17.0f, FrameElapsedMs(start + 17, start));
  // Forty days in, the float of each reading is off by up to 128 ms.
  const uint32_t late = 40u * 86400u * 1000u + 3u;
  EXPECT_FLOAT_EQ(16.0f, FrameElapsedMs(late + 16, late));
}

TEST(FrameElapsedMs, CrossesTheClockWrap) {
  EXPECT_FLOAT_EQ(20.0f, FrameElapsedMs(10u, 0xFFFFFFF6u));
}

TEST(FrameElapsedMs, ABackwardReadingGivesZero) {
  EXPECT_FLOAT_EQ(0.0f, FrameElapsedMs(1000u, 1005u));
  EXPECT_FLOAT_EQ(0.0f, FrameElapsedMs(5u, 5u));
}
