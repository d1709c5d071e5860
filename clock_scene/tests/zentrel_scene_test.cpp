// zentrel.scr /s full screen at the display's mode, its clock stopped by a file that libfaketime
// reads (ctest points it there; this test rewrites it). The camera plays its first shot to the end
// and cuts: the snapshot of the last picture covers the new shot at first and fades out over it.
// Then one shot's camera shows the whole scene at 06:30, 12:00, 19:30 and 00:30, saved as
// screenshots.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "camera_signal.h"
#include "zentrel_launch.h"

namespace {

// Sets the wall clock every program of the test sees, stopped at that time.
void SetClock(const char* time) {
  FILE* file = _wfopen(uidriver::WinePath(ZENTREL_CLOCK_FILE).c_str(), L"w");
  ASSERT_NE(nullptr, file);
  std::fprintf(file, "%s\n", time);
  std::fclose(file);
}

// The mean difference of two captures of one size, per pixel and channel (0 ... 255).
double MeanDifference(const uidriver::Capture& a, const uidriver::Capture& b) {
  if (a.bgrx.size() != b.bgrx.size() || a.bgrx.empty()) return -1;
  double sum = 0;
  for (size_t i = 0; i < a.bgrx.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) sum += std::abs(a.bgrx[i + c] - b.bgrx[i + c]);
  return sum / (a.bgrx.size() / 4 * 3);
}

TEST(ZentrelScene, CutsWithAFadeAndShowsTheWholeSceneThroughTheDay) {
  ResetSettingsKey();
  SetSettingsValue(L"ShowTime", 1);
  SetClock("2026-06-01 12:00:00");
  RunningZentrel zentrel(L"/s");
  ASSERT_TRUE(zentrel.process.Started());
  const HWND window = uidriver::WaitForWindow(L"Zentrel 3D SS", nullptr, 60000, zentrel.process.Id());
  ASSERT_NE(nullptr, window);
  ASSERT_TRUE(WaitUntil([&] { return FramesPresented(window) > 0; }, 90000));
  ASSERT_EQ(0, CameraCuts(window));
  const int firstTrack = CameraTrack(window);
  EXPECT_GE(firstTrack, 5);  // tracks 0 to 4 are the butterflies'

  // The first shot to its end; the last capture taken before the cut is the picture it left.
  uidriver::Capture before;
  ASSERT_TRUE(WaitUntil(
      [&] {
        uidriver::Capture capture = uidriver::CaptureScreen();
        if (CameraCuts(window) != 0) return true;
        before = std::move(capture);
        return false;
      },
      60000));
  EXPECT_EQ(1, CameraCuts(window));
  EXPECT_NE(firstTrack, CameraTrack(window));
  const int alphaAtCut = CutAlpha(window);
  const uidriver::Capture covered = uidriver::CaptureScreen();
  // The snapshot fades out without coming back, within about a second.
  int alpha = alphaAtCut;
  bool falling = true;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int now = CutAlpha(window);
        falling = falling && now <= alpha;
        alpha = now;
        return now == 0;
      },
      5000));
  const UINT_PTR faded = FramesPresented(window);
  ASSERT_TRUE(WaitUntil([&] { return FramesPresented(window) > faded + 1; }, 5000));
  const uidriver::Capture after = uidriver::CaptureScreen();
  EXPECT_GT(alphaAtCut, 150);
  EXPECT_TRUE(falling);
  // The new shot shows another picture; while the snapshot covered it, the screen still showed
  // much the last one.
  const double jump = MeanDifference(before, after), hidden = MeanDifference(before, covered);
  std::printf(
      "cut from track %d to %d: alpha %d at the cut; the screen moved %.1f under the snapshot, %.1f after\n",
      firstTrack, CameraTrack(window), alphaAtCut, hidden, jump);
  EXPECT_GT(jump, 12.0);
  EXPECT_LT(hidden, jump / 2);

  // The whole scene by the hour from the shot that began at the cut, some way into it, where the
  // camera has turned to the dial.
  Sleep(3000);
  const struct {
    const char* clock;
    const wchar_t* screenshot;
  } hours[] = {{"2026-06-01 06:30:00", L"zentrel_scene_0630.png"},
               {"2026-06-01 12:00:00", L"zentrel_scene_1200.png"},
               {"2026-06-01 19:30:00", L"zentrel_scene_1930.png"},
               {"2026-06-01 00:30:00", L"zentrel_scene_0030.png"}};
  for (const auto& hour : hours) {
    SetClock(hour.clock);
    // The clock file is read again at most once a second; then a few frames of the new hour,
    // without a snapshot over them.
    Sleep(1300);
    const UINT_PTR frames = FramesPresented(window);
    ASSERT_TRUE(
        WaitUntil([&] { return FramesPresented(window) > frames + 2 && CutAlpha(window) == 0; }, 20000));
    std::printf("%s: track %d\n", hour.clock, CameraTrack(window));
    EXPECT_TRUE(uidriver::SaveScreenshot(uidriver::ScreenshotDir() + hour.screenshot, nullptr));
  }

  for (int i = 0; i < 40; ++i) uidriver::PostMouseMove(window, 10 + i * 7, 10 + i * 5);
  EXPECT_TRUE(zentrel.EndsCleanly(15000));
}

}  // namespace
