// zentrel.scr /s full screen at the display's mode, its clock stopped by a file that libfaketime
// reads (ctest points it there; this test rewrites it). The first shot that shows the clock well
// shows the whole scene at 06:30, 12:00, 19:30 and 00:30, saved as screenshots; and at a cut the
// snapshot of the last picture covers the new shot at first and fades out over it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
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

// The shots that show the whole dial in its landscape: high round the front, across the front, the
// crane, high and wide, and the three fixed views from the side of 6.
bool ShowsTheClockWell(int track) {
  for (int good : {5, 13, 14, 16, 17, 18, 19})
    if (track == good) return true;
  return false;
}

// Waits for the next cut and checks its fade: the captures before it, right after it and once the
// snapshot has gone.
void WatchACut(HWND window) {
  const int cuts = CameraCuts(window), from = CameraTrack(window);
  // The last capture taken before the cut is the picture the shot left.
  uidriver::Capture before;
  ASSERT_TRUE(WaitUntil(
      [&] {
        uidriver::Capture capture = uidriver::CaptureScreen();
        if (CameraCuts(window) != cuts) return true;
        before = std::move(capture);
        return false;
      },
      60000));
  EXPECT_EQ(cuts + 1, CameraCuts(window));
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
      from, CameraTrack(window), alphaAtCut, hidden, jump);
  EXPECT_GT(jump, 8.0);
  EXPECT_LT(hidden, jump / 2);
}

// Moves the mouse over the saver until it ends; true when it ended cleanly.
bool EndByMouse(RunningZentrel& zentrel, HWND window) {
  for (int i = 0; i < 40; ++i) uidriver::PostMouseMove(window, 10 + i * 7, 10 + i * 5);
  return zentrel.EndsCleanly(15000);
}

TEST(ZentrelScene, ShowsTheWholeSceneThroughTheDayAndCutsWithAFade) {
  ResetSettingsKey();
  // The picture alone: no time over it, no sound.
  for (const wchar_t* off : {L"ShowTime", L"Music", L"SFX"}) SetSettingsValue(off, 1);
  // The playlist's order comes from the clock at loading: the program is started again, a second
  // later each time, until its first shot shows the whole clock.
  std::unique_ptr<RunningZentrel> zentrel;
  HWND window = nullptr;
  for (int second = 0; second < 8; ++second) {
    char clock[32];
    std::snprintf(clock, sizeof clock, "2026-06-01 12:00:%02d", second);
    SetClock(clock);
    zentrel = std::make_unique<RunningZentrel>(L"/s");
    ASSERT_TRUE(zentrel->process.Started());
    window = uidriver::WaitForWindow(L"Zentrel 3D SS", nullptr, 60000, zentrel->process.Id());
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitUntil([&] { return FramesPresented(window) > 0; }, 90000));
    EXPECT_EQ(0, CameraCuts(window));
    EXPECT_GE(CameraTrack(window), 5);  // tracks 0 to 4 are the butterflies'
    std::printf("started at %s: track %d\n", clock, CameraTrack(window));
    if (ShowsTheClockWell(CameraTrack(window))) break;
    ASSERT_TRUE(EndByMouse(*zentrel, window));
  }
  // Failing that, shot after shot until one does, each cut watched.
  const DWORD start = GetTickCount();
  while (!ShowsTheClockWell(CameraTrack(window))) {
    WatchACut(window);
    if (HasFatalFailure() || GetTickCount() - start > 150000) break;
  }
  ASSERT_TRUE(ShowsTheClockWell(CameraTrack(window)));

  const int cuts = CameraCuts(window);
  const struct {
    const char* clock;
    const wchar_t* screenshot;
  } hours[] = {{"2026-06-01 06:30:00", L"zentrel_scene_0630.png"},
               {"2026-06-01 12:00:00", L"zentrel_scene_1200.png"},
               {"2026-06-01 19:30:00", L"zentrel_scene_1930.png"},
               {"2026-06-01 00:30:00", L"zentrel_scene_0030.png"}};
  for (const auto& hour : hours) {
    SetClock(hour.clock);
    // The clock file is read again at most once a second, though not at once by every part of
    // Wine; then a few frames of the new hour, without a snapshot over them.
    Sleep(2500);
    const UINT_PTR frames = FramesPresented(window);
    ASSERT_TRUE(
        WaitUntil([&] { return FramesPresented(window) > frames + 2 && CutAlpha(window) == 0; }, 20000));
    EXPECT_TRUE(uidriver::SaveScreenshot(uidriver::ScreenshotDir() + hour.screenshot, nullptr));
  }
  // All four from that one shot, which then ends in a cut.
  EXPECT_EQ(cuts, CameraCuts(window));
  std::printf("the day from track %d\n", CameraTrack(window));
  WatchACut(window);
  EXPECT_TRUE(EndByMouse(*zentrel, window));
}

}  // namespace
