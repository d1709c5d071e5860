// zentrel.scr /t as a user sees it: the loading screen, then frames of the clock landscape with the
// time (and the frame rate) in glyphs where the overlay layout puts them, until mouse movement
// ends it. Test mode draws into the 600 x 400 client area of its window; each check reads one
// capture of the screen there, and screenshots of the screen are saved. The test runs at dusk
// (ctest sets the clock, and zentrel must report that its frames show that time), when little of
// the scene is as white as the glyphs, and nothing of it as white in strokes as thick: the glyphs'
// ink tells them from the picture under them, whatever shot the camera flies.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asked_clock.h"
#include "clock_scene_core.h"
#include "zentrel_launch.h"

namespace {

constexpr const wchar_t* kKey = L"Software\\Orvane Studio\\Zentrel 3D Screensaver";
// Every channel this bright: the glyphs' white, which little of the dusk scene reaches.
constexpr int kGlyphWhite = 240;

void StoreSettings(DWORD clock24, DWORD showFps) {
  RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
  HKEY key;
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
  // Booleans are stored as 2 (on) and 1 (off); the mode is the screen's own.
  const struct {
    const wchar_t* name;
    DWORD value;
  } values[] = {{L"ShowTime", 2},           {L"ShowFPS", showFps}, {L"DigClock_24H", clock24},
                {L"UseDesktopSettings", 1}, {L"Width", 1024},      {L"Height", 768},
                {L"BitCount", 32},          {L"Music", 1},         {L"SFX", 1}};
  for (const auto& v : values)
    RegSetValueExW(key, v.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.value), sizeof v.value);
  RegCloseKey(key);
}

int Brightness(COLORREF c) {
  return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
}

bool GlyphWhite(COLORREF c) {
  return static_cast<int>(c >> 16 & 0xFF) >= kGlyphWhite && static_cast<int>(c >> 8 & 0xFF) >= kGlyphWhite &&
         static_cast<int>(c & 0xFF) >= kGlyphWhite;
}

// The saver window's client area, the device's viewport in test mode, as one capture of the
// screen: every check of a frame reads the same picture.
struct Screen {
  explicit Screen(HWND window) : capture(uidriver::CaptureScreen()) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    left = origin.x;
    top = origin.y;
    width = client.right;
    height = client.bottom;
  }
  uidriver::Capture capture;
  int left = 0, top = 0, width = 0, height = 0;

  // 0xRRGGBB; black outside the screen.
  COLORREF Pixel(int x, int y) const {
    const int sx = left + x, sy = top + y;
    if (sx < 0 || sy < 0 || sx >= capture.width || sy >= capture.height) return 0;
    const BYTE* p = &capture.bgrx[(static_cast<size_t>(sy) * capture.width + sx) * 4];
    return static_cast<COLORREF>(p[2]) << 16 | p[1] << 8 | p[0];
  }
  // Glyph ink: a pixel whose 3 x 3 neighbourhood is all glyph-white. The glyphs' strokes are
  // thicker than that; the polished edges of the hands, which catch the light as brightly at
  // times, are thinner.
  bool Ink(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (!GlyphWhite(Pixel(x + dx, y + dy))) return false;
    return true;
  }

  // The brightest pixel and the pixels of glyph ink in a rectangle of viewport fractions.
  struct Area {
    int brightest = 0;
    int ink = 0;
  };
  Area Inspect(float x, float y, float w, float h, int step = 2) const {
    Area area;
    const int x0 = static_cast<int>(x * width), x1 = std::min(width, static_cast<int>((x + w) * width));
    const int y0 = static_cast<int>(y * height), y1 = std::min(height, static_cast<int>((y + h) * height));
    for (int py = y0; py < y1; py += step)
      for (int px = x0; px < x1; px += step) {
        area.brightest = std::max(area.brightest, Brightness(Pixel(px, py)));
        area.ink += Ink(px, py);
      }
    return area;
  }
  // The brightest pixel near a point given as a fraction of a glyph cell.
  int Near(float cellX, float cellY, float w, float h, float fx, float fy) const {
    return Inspect(cellX + (fx - 0.03f) * w, cellY + (fy - 0.03f) * h, 0.06f * w, 0.06f * h, 1).brightest;
  }
  bool Save(const wchar_t* name) const {
    return uidriver::WritePng(uidriver::ScreenshotDir() + name, capture.bgrx.data(), capture.width,
                              capture.height);
  }
};

class ZentrelOverlay : public ::testing::Test {
 protected:
  void Start(DWORD clock24, DWORD showFps) {
    StoreSettings(clock24, showFps);
    child_ = uidriver::Launch(ZentrelPath(), L"/t");
    ASSERT_TRUE(child_.Started());
    window_ = uidriver::WaitForWindow(L"Zentrel 3D SS", nullptr, 60000, child_.Id());
    ASSERT_NE(nullptr, window_);
  }
  // Polls the window until it has presented a frame of the asked time; true when it did. The
  // loading screen before it is saved when the poll catches it.
  bool WaitForFirstFrame(bool* sawLoadingScreen) {
    AskedClock asked;
    EXPECT_TRUE(ReadAskedClock(&asked)) << "ctest starts this test at a set time (ZENTREL_CLOCK)";
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 60000) {
      if (FramesPresented(window_) > 0) {
        ExpectShowsAskedClock(window_, asked);
        return true;
      }
      RECT client = {};
      GetClientRect(window_, &client);
      POINT origin = {client.right / 2, 2};
      ClientToScreen(window_, &origin);
      const COLORREF top = uidriver::ScreenPixel(origin.x, origin.y);
      // The loading screen's sky: dark and blue, but not the clear colour.
      if (!*sawLoadingScreen && (top & 0xFF) > (top >> 16 & 0xFF) && (top & 0xFF) < 0xC0 &&
          (top & 0xFF) > 0x10) {
        *sawLoadingScreen = true;
        Screen(window_).Save(L"zentrel_loading.png");
      }
      Sleep(2);
    }
    return false;
  }
  void TearDown() override {
    // Mouse movement ends test mode after the tolerated count of moves.
    for (int i = 0; i < 40 && window_; ++i) uidriver::PostMouseMove(window_, 10 + i * 7, 10 + i * 5);
    DWORD code = 1;
    EXPECT_TRUE(child_.WaitExit(15000, &code));
    EXPECT_EQ(0u, code);
    child_.Kill();
  }
  uidriver::Process child_;
  HWND window_ = nullptr;
};

TEST_F(ZentrelOverlay, TwentyFourHourTimeAndFrameRate) {
  Start(2, 2);
  bool sawLoading = false;
  ASSERT_TRUE(WaitForFirstFrame(&sawLoading));
  // The frame-rate timer ticks once a second; wait for a count.
  Sleep(2500);
  const Screen screen(window_);
  screen.Save(L"zentrel_frame_24h.png");
  const OverlayLayout layout = ClockOverlayLayout();
  const float advance = layout.glyphWidth * layout.spacing;
  // Every one of the eight characters of HH:MM:SS is drawn, whatever the time.
  for (int p = 0; p < 8; ++p)
    EXPECT_GT(
        screen.Inspect(layout.clockX + p * advance, layout.clockY, layout.glyphWidth, layout.glyphHeight)
            .brightest,
        600)
        << p;
  // Colons at positions 2 and 5: two dots with the picture, however bright, between them.
  for (int p : {2, 5}) {
    const float x = layout.clockX + p * advance;
    EXPECT_GT(screen.Near(x, layout.clockY, layout.glyphWidth, layout.glyphHeight, 0.5f, 0.34f), 600) << p;
    EXPECT_EQ(0, screen
                     .Inspect(x + 0.47f * layout.glyphWidth, layout.clockY + 0.49f * layout.glyphHeight,
                              0.06f * layout.glyphWidth, 0.06f * layout.glyphHeight, 1)
                     .ink)
        << p;
  }
  // Nothing in front of the time, the frame rate's first digit in its corner, and no glyph over
  // the middle of the picture.
  EXPECT_EQ(
      0, screen.Inspect(layout.clockX - advance, layout.clockY, layout.glyphWidth, layout.glyphHeight).ink);
  EXPECT_GT(screen.Inspect(layout.fpsX, layout.fpsY, layout.glyphWidth, layout.glyphHeight).brightest, 600);
  EXPECT_EQ(0, screen.Inspect(0.2f, 0.2f, 0.6f, 0.6f, 4).ink);
}

TEST_F(ZentrelOverlay, TwelveHourTimeWithSuffixAndNoFrameRate) {
  Start(1, 1);
  bool sawLoading = false;
  ASSERT_TRUE(WaitForFirstFrame(&sawLoading));
  // Two frames more: the screen the picture is read from shows a whole frame.
  const UINT_PTR first = FramesPresented(window_);
  ASSERT_TRUE(WaitUntil([&] { return FramesPresented(window_) > first + 1; }, 20000));
  SYSTEMTIME now;
  GetLocalTime(&now);
  const Screen screen(window_);
  screen.Save(L"zentrel_frame_12h.png");
  const OverlayLayout layout = ClockOverlayLayout();
  const float advance = layout.glyphWidth * layout.spacing;
  const float x0 = layout.clockX - 2 * advance;
  const float w = layout.glyphWidth, h = layout.glyphHeight;
  const int shown = now.wHour % 12 == 0 ? 12 : now.wHour % 12;
  // A leading zero of the hour is not drawn.
  if (shown < 10)
    EXPECT_EQ(0, screen.Inspect(x0, layout.clockY, w, h).ink);
  else
    EXPECT_GT(screen.Inspect(x0, layout.clockY, w, h).brightest, 600);
  for (int p = 1; p < 10; ++p)
    EXPECT_GT(screen.Inspect(x0 + p * advance, layout.clockY, w, h).brightest, 600) << p;
  // P has its stem at the upper left where A has none; noon and after are P.
  const float stemX = x0 + 8 * advance + (0.26f - 0.03f) * w, stemY = layout.clockY + (0.3f - 0.03f) * h;
  if (now.wHour >= 12)
    EXPECT_GT(screen.Near(x0 + 8 * advance, layout.clockY, w, h, 0.26f, 0.3f), 600);
  else
    EXPECT_EQ(0, screen.Inspect(stemX, stemY, 0.06f * w, 0.06f * h, 1).ink);
  EXPECT_EQ(0, screen.Inspect(layout.fpsX, layout.fpsY, w * 3, h).ink);
}

}  // namespace
