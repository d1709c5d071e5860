// zentrel.scr /s full screen at the display's mode, started at the local time ctest sets for the
// run (cmake's zentrel_clock: the whole clock under 64-bit Wine, the hour by the time zone under
// 32-bit Wine). At each of 06:30, 12:00, 19:30 and 00:30 the first shot that shows the whole clock
// under the sky is saved as a screenshot named for its hour, once zentrel reports that its frames
// show that hour, and the sky and the dial in that picture show the hour's colour and light; and
// at a cut the snapshot of the last picture covers the new shot at first and fades out over it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "asked_clock.h"
#include "scene_signal.h"
#include "zentrel_launch.h"

namespace {

using scene_signal::CameraCuts;
using scene_signal::CameraTrack;
using scene_signal::CutAge;
using scene_signal::CutAlpha;

// The mean difference of two captures of one size, per pixel and channel (0 ... 255).
double MeanDifference(const uidriver::Capture& a, const uidriver::Capture& b) {
  if (a.bgrx.size() != b.bgrx.size() || a.bgrx.empty()) return -1;
  double sum = 0;
  for (size_t i = 0; i < a.bgrx.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) sum += std::abs(a.bgrx[i + c] - b.bgrx[i + c]);
  return sum / (a.bgrx.size() / 4 * 3);
}

// The shots that show the whole dial in its landscape with the sky over it as they begin: the
// crane, still low in front of the dial, and the low dolly from the side of 6, the sky over the
// hills behind the dial.
bool ShowsTheClockUnderTheSky(int track) {
  return track == 14 || track == 18;
}

// The snapshot's fade: from 255 to 0 in 850 ms of the scene's frames, longer with its pauses.
constexpr double kFadePerMs = 255.0 / 850;

// Waits for the next cut and checks its fade: the captures before it, right after it and once the
// snapshot has gone. A loaded machine draws fewer and longer frames, each of which moves the fade
// on further, so the checks go by zentrel's frames and not by when the test looks.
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
  // Fully opaque at the cut, and faded since by no more than the frames after it allow.
  const int alphaAtCut = CutAlpha(window), age = CutAge(window);
  EXPECT_GE(alphaAtCut, 255 - kFadePerMs * age - 1) << age << " ms after the cut";
  // A frame presented after the cut's move, the snapshot over the new shot. The screen shows it at
  // an alpha no lower than the one read after the capture, which may already be the next frame's.
  const UINT_PTR seen = FramesPresented(window);
  ASSERT_TRUE(WaitUntil([&] { return FramesPresented(window) > seen; }, 5000));
  const uidriver::Capture covered = uidriver::CaptureScreen();
  const int coveredAlpha = CutAlpha(window);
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
  EXPECT_TRUE(falling);
  // The new shot shows another picture. Under the snapshot the screen moved by the new shot's share
  // of that jump, and in the snapshot's share by the old shot's last motion, at most half the jump.
  const double jump = MeanDifference(before, after), hidden = MeanDifference(before, covered);
  std::printf(
      "cut from track %d to %d: alpha %d %d ms after the cut, at least %d over the covered picture; the "
      "screen moved %.1f under the snapshot, %.1f after\n",
      from, CameraTrack(window), alphaAtCut, age, coveredAlpha, hidden, jump);
  EXPECT_GT(jump, 8.0);
  EXPECT_LT(hidden, jump * (1 - coveredAlpha / 255.0 / 2));
}

struct Colour {
  double r = 0, g = 0, b = 0;
  double Sum() const { return r + g + b; }
};

// The median of each channel over a rectangle of screen fractions, every third pixel: a robust
// colour of the area, which a small bright sun or moon in it does not move.
Colour MedianColour(const uidriver::Capture& capture, float x, float y, float w, float h) {
  std::vector<int> channels[3];
  for (int py = static_cast<int>(y * capture.height); py < static_cast<int>((y + h) * capture.height);
       py += 3)
    for (int px = static_cast<int>(x * capture.width); px < static_cast<int>((x + w) * capture.width);
         px += 3)
      for (int c = 0; c < 3; ++c)
        channels[c].push_back(capture.bgrx[(static_cast<size_t>(py) * capture.width + px) * 4 + 2 - c]);
  double median[3] = {};
  for (int c = 0; c < 3; ++c) {
    if (channels[c].empty()) return Colour{};
    std::nth_element(channels[c].begin(), channels[c].begin() + channels[c].size() / 2, channels[c].end());
    median[c] = channels[c][channels[c].size() / 2];
  }
  return Colour{median[0], median[1], median[2]};
}

// What each hour looks like in the picture: the sky (the middle half of the top sixteenth, sky in
// both shots the test shows) in its set's colour, and the dial at the centre, lit by the hour's
// light. Brightness is the sum of the channels' medians (0 ... 765). Morning: a pale blue, cloudy
// sky over a dimmed dial; day: a bright blue sky over a bright dial; dusk: a red-purple sky, red
// over green, over a dial still in full light; night: a dark blue sky over a dark dial.
struct HourLook {
  int hour;
  double skyLow, skyHigh, dialLow, dialHigh;
  bool (*skyHue)(const Colour& sky);
};
const HourLook kHourLooks[] = {
    {6, 300, 560, 330, 560,
     [](const Colour& sky) { return sky.b > sky.r && sky.b < 200 && sky.r < sky.g + 8; }},
    {12, 450, 765, 580, 765, [](const Colour& sky) { return sky.b >= 200 && sky.b >= sky.r + 15; }},
    {19, 150, 420, 580, 765, [](const Colour& sky) { return sky.r >= sky.g + 8 && sky.b > sky.g; }},
    {0, 0, 160, 0, 380, [](const Colour& sky) { return sky.b >= sky.r + 12; }},
};

// Moves the mouse over the saver until it ends; true when it ended cleanly.
bool EndByMouse(RunningZentrel& zentrel, HWND window) {
  for (int i = 0; i < 40; ++i) uidriver::PostMouseMove(window, 10 + i * 7, 10 + i * 5);
  return zentrel.EndsCleanly(15000);
}

class ZentrelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ReadAskedClock(&asked_)) << "ctest starts this test at a set time (ZENTREL_CLOCK)";
    ResetSettingsKey();
    // The picture alone: no time over it, no sound.
    for (const wchar_t* off : {L"ShowTime", L"Music", L"SFX"}) SetSettingsValue(off, 1);
  }
  // zentrel.scr started, up to its first frame.
  void Start() {
    zentrel_ = std::make_unique<RunningZentrel>(L"/s");
    ASSERT_TRUE(zentrel_->process.Started());
    window_ = uidriver::WaitForWindow(L"Zentrel 3D SS", nullptr, 60000, zentrel_->process.Id());
    ASSERT_NE(nullptr, window_);
    ASSERT_TRUE(WaitUntil([&] { return FramesPresented(window_) > 0; }, 90000));
    EXPECT_EQ(0, CameraCuts(window_));
    EXPECT_GE(CameraTrack(window_), 5);  // tracks 0 to 4 are the butterflies'
  }
  void TearDown() override {
    if (zentrel_ && window_) {
      EXPECT_TRUE(EndByMouse(*zentrel_, window_));
    }
  }

  AskedClock asked_;
  std::unique_ptr<RunningZentrel> zentrel_;
  HWND window_ = nullptr;
};

TEST_F(ZentrelScene, ShowsTheWholeSceneAtItsHour) {
  // The playlist's order comes from the clock at loading: the program is started again, a second
  // or more later each time, until its first shot shows the whole clock under the sky.
  for (int start = 0; start < 40; ++start) {
    ASSERT_NO_FATAL_FAILURE(Start());
    std::printf("start %d: track %d\n", start, CameraTrack(window_));
    if (ShowsTheClockUnderTheSky(CameraTrack(window_))) break;
    ASSERT_TRUE(EndByMouse(*zentrel_, window_));
    zentrel_.reset();
  }
  if (!zentrel_) {
    ASSERT_NO_FATAL_FAILURE(Start());
  }
  // Failing that, shot after shot until one does.
  const DWORD start = GetTickCount();
  while (!ShowsTheClockUnderTheSky(CameraTrack(window_)) && GetTickCount() - start < 150000) {
    const int cuts = CameraCuts(window_);
    ASSERT_TRUE(WaitUntil([&] { return CameraCuts(window_) != cuts; }, 60000));
  }
  ASSERT_TRUE(ShowsTheClockUnderTheSky(CameraTrack(window_)));

  // A few frames of the shot without the snapshot of a cut over them.
  const UINT_PTR frames = FramesPresented(window_);
  ASSERT_TRUE(
      WaitUntil([&] { return FramesPresented(window_) > frames + 2 && CutAlpha(window_) == 0; }, 20000));
  ExpectShowsAskedClock(window_, asked_);
  const uidriver::Capture picture = uidriver::CaptureScreen();
  ASSERT_FALSE(picture.bgrx.empty());
  wchar_t name[64];
  std::swprintf(name, 64, L"zentrel_scene_%02d%02d.png", asked_.hour, asked_.minute);
  EXPECT_TRUE(uidriver::WritePng(uidriver::ScreenshotDir() + name, picture.bgrx.data(), picture.width,
                                 picture.height));
  const Colour sky = MedianColour(picture, 0.25f, 0, 0.5f, 1 / 16.0f);
  const Colour dial = MedianColour(picture, 0.4f, 0.4f, 0.2f, 0.2f);
  std::printf("%02d:%02d from track %d: sky %.0f %.0f %.0f, dial %.0f %.0f %.0f\n", asked_.hour,
              asked_.minute, CameraTrack(window_), sky.r, sky.g, sky.b, dial.r, dial.g, dial.b);
  const HourLook* look = nullptr;
  for (const HourLook& each : kHourLooks)
    if (each.hour == asked_.hour) look = &each;
  ASSERT_NE(nullptr, look) << "no look known for " << asked_.hour << ":" << asked_.minute;
  EXPECT_GE(sky.Sum(), look->skyLow);
  EXPECT_LE(sky.Sum(), look->skyHigh);
  EXPECT_TRUE(look->skyHue(sky)) << "the sky's colour at " << asked_.hour << ":" << asked_.minute;
  EXPECT_GE(dial.Sum(), look->dialLow);
  EXPECT_LE(dial.Sum(), look->dialHigh);
}

TEST_F(ZentrelScene, CutsWithAFade) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ExpectShowsAskedClock(window_, asked_);
  WatchACut(window_);
}

}  // namespace
