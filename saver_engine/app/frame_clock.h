// FrameElapsedMs: the time between two frames from two millisecond clock readings.
#pragma once

#include <cstdint>

// The readings are subtracted as 32-bit counts before the difference becomes a float: a float
// holds a clock value of several hours only to within whole hundreds of milliseconds, so two such
// readings would differ by 0 or by a large jump. The unsigned difference also crosses the clock's
// wrap after 49.7 days; a reading earlier than the last one gives 0.
inline float FrameElapsedMs(uint32_t now, uint32_t last) {
  const uint32_t difference = now - last;
  if (difference >= 0x80000000u) return 0.0f;
  return static_cast<float>(difference);
}
