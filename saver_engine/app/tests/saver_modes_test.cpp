// Starts zentrel.scr in each of its modes, as the system and a user would, and checks what it
// shows and what ends it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "uidriver.h"
#include "zentrel_launch.h"

namespace {

constexpr const wchar_t* kSaverClass = L"Zentrel 3D SS";
constexpr const wchar_t* kSettingsTitle = L"Zentrel 3D Screensaver Configuration";
constexpr int kPreviewBitmapId = 432;

BOOL CALLBACK CountMonitor(HMONITOR, HDC, LPRECT, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}

int MonitorCount() {
  int count = 0;
  EnumDisplayMonitors(nullptr, nullptr, CountMonitor, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The gamma ramps that a zentrel.scr started from now on asks its Direct3D device for, in order,
// each channel as its first and last entry ("19200->65355"). The device hands each ramp to the
// display, whose calls Wine traces into the file that cmake/wine-run names WINE_RUN_TRACE; the
// display itself (a virtual X display) has no gamma to read back.
class GammaRequests {
 public:
  GammaRequests() {
    const char* file = std::getenv("WINE_RUN_TRACE");
    if (file && *file) path_ = uidriver::WinePath(file);
    from_ = Read().size();
    wchar_t old[256] = {};
    if (GetEnvironmentVariableW(L"WINEDEBUG", old, 256)) oldDebug_ = old;
    SetEnvironmentVariableW(L"WINEDEBUG", L"-all,+pid,trace+dc");
  }
  ~GammaRequests() { SetEnvironmentVariableW(L"WINEDEBUG", oldDebug_.empty() ? nullptr : oldDebug_.c_str()); }
  GammaRequests(const GammaRequests&) = delete;
  GammaRequests& operator=(const GammaRequests&) = delete;

  std::vector<std::string> Of(const uidriver::Process& process) const {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%04lx:", process.Id());
    constexpr const char* kRamp = "analyzing gamma ramp (";
    std::vector<std::string> ramps;
    std::istringstream lines(Read().substr(from_));
    for (std::string line; std::getline(lines, line);) {
      const size_t at = line.find(kRamp);
      if (line.rfind(prefix, 0) != 0 || at == std::string::npos) continue;
      const size_t start = at + std::strlen(kRamp);
      ramps.push_back(line.substr(start, line.find(')', start) - start));
    }
    return ramps;
  }

 private:
  std::string Read() const {
    std::ifstream file(path_.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  std::wstring path_;
  size_t from_ = 0;
  std::wstring oldDebug_;
};

// Each ramp as red, green and blue give it, in order.
std::vector<std::string> Ramps(std::initializer_list<const char*> each) {
  std::vector<std::string> ramps;
  for (const char* ramp : each) ramps.insert(ramps.end(), 3, ramp);
  return ramps;
}
// Gamma 150% starts at 65355 - 181 x 255 and ends at 65355; the identity is 256 x i.
constexpr const char* kGamma150 = "19200->65355";
constexpr const char* kIdentity = "0->65280";

// True once the saver has handled everything posted to it so far and still shows its window: its
// loop draws a frame only when its queue is empty, so the second frame from now comes after them.
bool HandledAndStillShows(HWND window) {
  const UINT_PTR frames = FramesPresented(window);
  return WaitUntil([&] { return FramesPresented(window) > frames + 1; }, 20000) && IsWindow(window);
}

// Handles what other processes send to the test's own windows while it waits.
void Pump(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  } while (GetTickCount() - start < ms);
}

class SaverModes : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettingsKey(); }
};

}  // namespace

TEST_F(SaverModes, TestWindowDrawsIntoItsClientAndEndsOnlyAtThe31stMouseMove) {
  SetCursorPos(1000, 700);  // off the window, so that only the test's moves reach it
  RunningZentrel saver(L"/t");
  HWND window = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, saver.process.Id());
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(1u, uidriver::FindWindows(kSaverClass, nullptr, saver.process.Id()).size());
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(600, client.right);
  EXPECT_EQ(400, client.bottom);
  // A few frames in, the picture has reached the screen the screenshot is read from.
  EXPECT_TRUE(WaitUntil([&] { return FramesPresented(window) > 10; }, 20000));
  EXPECT_TRUE(uidriver::SaveScreenshot(uidriver::ScreenshotDir() + L"zentrel_test_window.png", window));

  // Keys and clicks belong to the test window's user.
  uidriver::PostKey(window, VK_SPACE);
  uidriver::PostMouseClick(window, 100, 100);
  EXPECT_TRUE(HandledAndStillShows(window));
  for (int move = 1; move <= 30; ++move) uidriver::PostMouseMove(window, 10 + move, 20);
  EXPECT_TRUE(HandledAndStillShows(window));
  uidriver::PostMouseMove(window, 50, 50);
  EXPECT_TRUE(saver.EndsCleanly(10000));
}

TEST_F(SaverModes, ClosingTheTestWindowEndsTheRunInOrder) {
  ASSERT_TRUE(SetSettingsValue(L"GmCntrl", 150));
  GammaRequests gamma;
  RunningZentrel saver(L"/t");
  HWND window = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, saver.process.Id());
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(WaitUntil([&] { return FramesPresented(window) > 0; }, 10000));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(saver.EndsCleanly(10000));
  EXPECT_EQ(Ramps({kGamma150, kIdentity}), gamma.Of(saver.process));
}

enum class Ending { Key, Click, MouseMoves };

struct FullScreenCase {
  const wchar_t* args;
  Ending ending;
};

class FullScreen : public SaverModes, public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreen, OneTopmostWindowPerMonitorUntilTheUserComesBack) {
  ASSERT_TRUE(SetSettingsValue(L"GmCntrl", 150));
  GammaRequests gamma;
  RunningZentrel saver(GetParam().args);
  HWND window = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, saver.process.Id());
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(WaitUntil([&] { return FramesPresented(window) > 0; }, 10000));
  const std::vector<HWND> windows = uidriver::FindWindows(kSaverClass, nullptr, saver.process.Id());
  EXPECT_EQ(static_cast<size_t>(MonitorCount()), windows.size());
  for (HWND each : windows) {
    EXPECT_TRUE(GetWindowLongPtrW(each, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT area;
    GetWindowRect(each, &area);
    HMONITOR monitor = MonitorFromWindow(each, MONITOR_DEFAULTTONULL);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    EXPECT_TRUE(EqualRect(&area, &info.rcMonitor));
  }
  // The user's 150% is in force.
  EXPECT_EQ(Ramps({kGamma150}), gamma.Of(saver.process));

  switch (GetParam().ending) {
    case Ending::Key:
      uidriver::PostKey(window, 'A');
      break;
    case Ending::Click:
      uidriver::PostMouseClick(window, 300, 300);
      break;
    case Ending::MouseMoves:
      // The window appeared under the pointer, which may have counted a move already; the exact
      // count is checked in the test window, away from the pointer.
      for (int move = 1; move <= 31; ++move) uidriver::PostMouseMove(window, 10 + move, 20);
      break;
  }
  EXPECT_TRUE(saver.EndsCleanly(10000));
  EXPECT_EQ(Ramps({kGamma150, kIdentity}), gamma.Of(saver.process));
}

INSTANTIATE_TEST_SUITE_P(Switches, FullScreen,
                         ::testing::Values(FullScreenCase{L"/s", Ending::Key},
                                           FullScreenCase{L"-S", Ending::Click},
                                           FullScreenCase{L"/s", Ending::MouseMoves}));

struct SystemMessageCase {
  const wchar_t* args;
  UINT message;
  WPARAM wParam;
  bool ends;
};

class SystemMessages : public SaverModes, public ::testing::WithParamInterface<SystemMessageCase> {};

TEST_P(SystemMessages, EndTheSaverOnlyWhereTheyShould) {
  SetCursorPos(1000, 700);
  RunningZentrel saver(GetParam().args);
  HWND window = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, saver.process.Id());
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(WaitUntil([&] { return FramesPresented(window) > 0; }, 10000));
  PostMessageW(window, GetParam().message, GetParam().wParam, 0);
  if (GetParam().ends) {
    EXPECT_TRUE(saver.EndsCleanly(10000));
  } else {
    EXPECT_TRUE(HandledAndStillShows(window));
    PostMessageW(window, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    EXPECT_TRUE(saver.EndsCleanly(10000));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemMessages,
                         ::testing::Values(SystemMessageCase{L"/s", WM_SYSCOMMAND, SC_SCREENSAVE, true},
                                           SystemMessageCase{L"/s", WM_SYSCOMMAND, SC_PREVWINDOW, true},
                                           SystemMessageCase{L"/s", WM_ACTIVATEAPP, 0, true},
                                           SystemMessageCase{L"/t", WM_ACTIVATEAPP, 0, false},
                                           SystemMessageCase{L"/t", WM_POWERBROADCAST, PBT_APMSUSPEND,
                                                             true}));

TEST_F(SaverModes, MouseMovesAreIgnoredWhenExitOnMouseMoveIsOff) {
  ASSERT_TRUE(SetSettingsValue(L"ExitOnMouseMove", 1));
  RunningZentrel saver(L"/s");
  HWND window = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, saver.process.Id());
  ASSERT_NE(nullptr, window);
  for (int move = 1; move <= 40; ++move) uidriver::PostMouseMove(window, 10 + move, 20);
  EXPECT_TRUE(HandledAndStillShows(window));
  uidriver::PostKey(window, VK_ESCAPE);
  EXPECT_TRUE(saver.EndsCleanly(10000));
}

TEST_F(SaverModes, ASecondCopyIsRefusedWhileOneRuns) {
  RunningZentrel first(L"/s");
  HWND window = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, first.process.Id());
  ASSERT_NE(nullptr, window);
  RunningZentrel second(L"/s");
  EXPECT_TRUE(second.EndsCleanly(15000));
  EXPECT_TRUE(uidriver::FindWindows(kSaverClass, nullptr, second.process.Id()).empty());
  EXPECT_TRUE(first.StillRuns(100));
  uidriver::PostKey(window, 'A');
  EXPECT_TRUE(first.EndsCleanly(10000));
}

class SettingsSwitch : public SaverModes, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(SettingsSwitch, OpensTheSettingsDialog) {
  RunningZentrel saver(GetParam());
  HWND dialog = uidriver::WaitForWindow(L"#32770", kSettingsTitle, 20000, saver.process.Id());
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(uidriver::FindWindows(kSaverClass, nullptr, saver.process.Id()).empty());
  uidriver::Click(dialog, IDCANCEL);
  EXPECT_TRUE(saver.EndsCleanly(10000));
}

INSTANTIATE_TEST_SUITE_P(Switches, SettingsSwitch, ::testing::Values(L"", L"/c:1234"));

TEST_F(SaverModes, PreviewShowsItsPictureInTheGivenWindowUntilTheWindowGoes) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"PreviewHost";
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&windowClass);
  HWND host = CreateWindowExW(0, L"PreviewHost", L"Preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              200, 200, 155, 115, nullptr, nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(nullptr, host);

  RunningZentrel saver(L"/p " + std::to_wstring(reinterpret_cast<UINT_PTR>(host)));
  HWND child = nullptr;
  const DWORD start = GetTickCount();
  while (!child && GetTickCount() - start < 20000) {
    Pump(50);
    child = FindWindowExW(host, nullptr, kSaverClass, nullptr);
  }
  ASSERT_NE(nullptr, child);
  // Wine (8.0) does not show a child window of another process on the screen, so its picture is
  // looked at in a child of the desktop window (below); its place and size are here.
  RECT hostClient, childClient;
  GetClientRect(host, &hostClient);
  GetClientRect(child, &childClient);
  EXPECT_TRUE(EqualRect(&hostClient, &childClient));
  Pump(700);  // past the preview's half-second start
  EXPECT_TRUE(saver.StillRuns(100));

  DestroyWindow(host);
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {
    Pump(50);
    ended = !saver.StillRuns(0);
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(saver.EndsCleanly(1000));
}

// Wine shows a child window only on its own process's surfaces, so the picture is read from a
// preview whose parent is the desktop window, which Wine shows as a window of its own.
TEST_F(SaverModes, PreviewDrawsItsPictureAtItsOwnSizeOnTheBlackBrush) {
  int width = 0, height = 0;
  const std::vector<COLORREF> picture = uidriver::ResourceBitmap(ZentrelPath(), kPreviewBitmapId, &width, &height);
  ASSERT_FALSE(picture.empty());
  RunningZentrel saver(L"/p " + std::to_wstring(reinterpret_cast<UINT_PTR>(GetDesktopWindow())));
  HWND preview = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, saver.process.Id());
  ASSERT_NE(nullptr, preview);
  POINT origin = {0, 0};
  ClientToScreen(preview, &origin);
  const auto shown = [&](int x, int y) { return uidriver::ScreenPixel(origin.x + x, origin.y + y); };
  const auto carried = [&](int x, int y) { return picture[static_cast<size_t>(y) * width + x]; };
  EXPECT_TRUE(WaitUntil([&] { return shown(width / 2, height / 2) == carried(width / 2, height / 2); }, 10000));
  uidriver::SaveScreenshot(uidriver::ScreenshotDir() + L"zentrel_preview.png", preview);
  const POINT points[] = {{0, 0},         {width - 1, 0},          {0, height - 1},         {width - 1, height - 1},
                          {width / 4, height / 4}, {width * 3 / 4, height / 2}, {width / 3, height * 3 / 4}};
  for (const POINT& p : points) EXPECT_EQ(carried(p.x, p.y), shown(p.x, p.y)) << p.x << "," << p.y;
  // Beyond the picture the window shows its black class brush: the picture is not stretched.
  EXPECT_EQ(0u, shown(width, height / 2));
  EXPECT_EQ(0u, shown(width / 2, height));
  // A close in the preview's first half-second is forgotten when the run starts: asked until heard.
  EXPECT_TRUE(WaitUntil([&] { return PostMessageW(preview, WM_CLOSE, 0, 0) && !saver.StillRuns(200); }, 10000));
  EXPECT_TRUE(saver.EndsCleanly(1000));
}

class PreviewWithoutWindow : public SaverModes, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(PreviewWithoutWindow, EndsAtOnceWithoutWaiting) {
  RunningZentrel saver(GetParam());
  EXPECT_TRUE(saver.EndsCleanly(15000));
}

INSTANTIATE_TEST_SUITE_P(Switches, PreviewWithoutWindow, ::testing::Values(L"/p", L"/p 987654321"));

TEST_F(SaverModes, ChangePasswordIsTheSystemsOnWindowsNt) {
  RunningZentrel saver(L"/a 77");
  EXPECT_TRUE(saver.EndsCleanly(15000));
  EXPECT_TRUE(uidriver::FindWindows(kSaverClass, nullptr, saver.process.Id()).empty());
}
