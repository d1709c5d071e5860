// zentrel.scr /t through a day: one running program is moved from hour to hour by its faked
// clock (ctest points libfaketime at a file this test rewrites), and the sky it draws follows the
// sets: day blue and bright, dusk warm and darker, night darkest, morning between. Each hour's
// picture is saved as a screenshot.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "zentrel_launch.h"

namespace {

// Sets the wall clock every program of the test sees, stopped at that time.
void SetClock(const char* time) {
  FILE* file = _wfopen(uidriver::WinePath(ZENTREL_CLOCK_FILE).c_str(), L"w");
  ASSERT_NE(nullptr, file);
  std::fprintf(file, "%s\n", time);
  std::fclose(file);
}

struct Mean {
  double r = 0, g = 0, b = 0;
  double Sum() const { return r + g + b; }
};

// The mean colour of the middle half of the top sixteenth of the window's client area: the sky
// that the clock view shows above the meadow's far rim.
Mean SkyMean(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  Mean mean;
  int n = 0;
  for (int y = 2; y < client.bottom / 16; y += 3)
    for (int x = client.right / 4; x < client.right * 3 / 4; x += 6) {
      const COLORREF c = uidriver::ScreenPixel(origin.x + x, origin.y + y);
      mean.r += c >> 16 & 0xFF;
      mean.g += c >> 8 & 0xFF;
      mean.b += c & 0xFF;
      ++n;
    }
  mean.r /= n;
  mean.g /= n;
  mean.b /= n;
  return mean;
}

TEST(ZentrelScene, TheSkyFollowsTheHour) {
  ResetSettingsKey();
  SetSettingsValue(L"ShowTime", 1);
  SetSettingsValue(L"Music", 1);
  SetSettingsValue(L"SFX", 1);
  SetClock("2026-06-01 12:00:00");
  RunningZentrel zentrel(L"/t");
  ASSERT_TRUE(zentrel.process.Started());
  const HWND window = uidriver::WaitForWindow(L"Zentrel 3D SS", nullptr, 60000, zentrel.process.Id());
  ASSERT_NE(nullptr, window);
  ASSERT_TRUE(WaitUntil([&] { return FramesPresented(window) > 0; }, 90000));

  const struct {
    const char* clock;
    const wchar_t* screenshot;
  } hours[] = {{"2026-06-01 12:00:00", L"zentrel_scene_1200.png"},
               {"2026-06-01 19:30:00", L"zentrel_scene_1930.png"},
               {"2026-06-01 00:30:00", L"zentrel_scene_0030.png"},
               {"2026-06-01 06:30:00", L"zentrel_scene_0630.png"}};
  Mean seen[4];
  for (int i = 0; i < 4; ++i) {
    SetClock(hours[i].clock);
    // The clock file is read again at most once a second; then a few frames of the new hour.
    Sleep(2500);
    const UINT_PTR frames = FramesPresented(window);
    ASSERT_TRUE(WaitUntil([&] { return FramesPresented(window) > frames + 3; }, 20000));
    seen[i] = SkyMean(window);
    uidriver::SaveScreenshot(uidriver::ScreenshotDir() + hours[i].screenshot, nullptr);
  }
  const Mean &noon = seen[0], &dusk = seen[1], &night = seen[2], &morning = seen[3];
  // Noon: a bright blue sky.
  EXPECT_GT(noon.b, noon.r);
  EXPECT_GT(noon.Sum(), dusk.Sum());
  // Dusk: darker and warmer than noon.
  EXPECT_GT(dusk.r / dusk.b, noon.r / noon.b);
  // Night: the darkest, and blue.
  EXPECT_LT(night.Sum(), 0.5 * dusk.Sum());
  EXPECT_GT(night.b, night.r);
  // Morning: night fading into the morning set, brighter than night.
  EXPECT_GT(morning.Sum(), 2 * night.Sum());

  for (int i = 0; i < 40; ++i) uidriver::PostMouseMove(window, 10 + i * 7, 10 + i * 5);
  EXPECT_TRUE(zentrel.EndsCleanly(15000));
}

}  // namespace
