// AskedClock, ReadAskedClock, ExpectShowsAskedClock: the local time a Windows test of the scene
// was started at (cmake's zentrel_clock, which cmake/wine-run sets: the whole clock where
// libfaketime works, the hour and minute by the time zone elsewhere), and the check that zentrel's
// frames show it rather than the real time.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scene_signal.h"

struct AskedClock {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  // False where only the hour and minute could be set: the date is then the real one.
  bool dateSet = false;
  int MinuteOfDay() const { return hour * 60 + minute; }
  int Date() const { return year * 10000 + month * 100 + day; }
};

// False when the test was not started at a set time.
inline bool ReadAskedClock(AskedClock* clock) {
  char text[32] = {}, how[16] = {};
  if (!GetEnvironmentVariableA("ZENTREL_CLOCK", text, sizeof text) ||
      !GetEnvironmentVariableA("ZENTREL_CLOCK_SET", how, sizeof how))
    return false;
  clock->dateSet = std::strcmp(how, "clock") == 0;
  return std::sscanf(text, "%d-%d-%d %d:%d", &clock->year, &clock->month, &clock->day, &clock->hour,
                     &clock->minute) == 5;
}

// The clock runs on from the asked time, so the window's last frame may show a few minutes later,
// never earlier; the blossoms show the asked date wherever it could be set.
inline void ExpectShowsAskedClock(HWND window, const AskedClock& asked) {
  constexpr int kRunOnMinutes = 5;
  const int shown = scene_signal::SceneMinuteOfDay(window);
  const int late = (shown - asked.MinuteOfDay() + 24 * 60) % (24 * 60);
  EXPECT_LE(late, kRunOnMinutes) << "asked for " << asked.hour << ":" << asked.minute << ", the scene shows "
                                 << shown / 60 << ":" << shown % 60;
  if (asked.dateSet) {
    EXPECT_EQ(asked.Date(), scene_signal::SceneDate(window));
  }
}
