// Starts zentrel.scr in each of its modes, as the system and a user would, and checks what it
// shows and what ends it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uidriver.h"
#include "zentrel_launch.h"

namespace {

constexpr const wchar_t* kSaverClass = L"Zentrel 3D SS";
constexpr const wchar_t* kSettingsTitle = L"Zentrel 3D Screensaver Configuration";

BOOL CALLBACK CountMonitor(HMONITOR, HDC, LPRECT, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}

int MonitorCount() {
  int count = 0;
  EnumDisplayMonitors(nullptr, nullptr, CountMonitor, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The display's gamma ramp; false when the display has none.
bool ReadGamma(WORD (&ramp)[3][256]) {
  HDC screen = GetDC(nullptr);
  const BOOL got = GetDeviceGammaRamp(screen, ramp);
  ReleaseDC(nullptr, screen);
  return got;
}

bool IdentityGamma() {
  WORD ramp[3][256];
  if (!ReadGamma(ramp)) return true;  // a display without gamma control cannot have been left changed
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i)
      if (ramp[c][i] != 256 * i) return false;
  return true;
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
  EXPECT_TRUE(saver.StillRuns(700));
  for (int move = 1; move <= 30; ++move) uidriver::PostMouseMove(window, 10 + move, 20);
  EXPECT_TRUE(saver.StillRuns(700));
  uidriver::PostMouseMove(window, 50, 50);
  EXPECT_TRUE(saver.EndsCleanly(10000));
}

TEST_F(SaverModes, ClosingTheTestWindowEndsTheRunInOrder) {
  ASSERT_TRUE(SetSettingsValue(L"GmCntrl", 150));
  RunningZentrel saver(L"/t");
  HWND window = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, saver.process.Id());
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(WaitUntil([&] { return FramesPresented(window) > 0; }, 10000));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(saver.EndsCleanly(10000));
  EXPECT_TRUE(IdentityGamma());
}

enum class Ending { Key, Click, MouseMoves };

struct FullScreenCase {
  const wchar_t* args;
  Ending ending;
};

class FullScreen : public SaverModes, public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreen, OneTopmostWindowPerMonitorUntilTheUserComesBack) {
  ASSERT_TRUE(SetSettingsValue(L"GmCntrl", 150));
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
  WORD ramp[3][256];
  // A display without gamma control (a virtual X display) shows nothing either way.
  if (ReadGamma(ramp)) {
    EXPECT_FALSE(IdentityGamma());  // the user's 150% is in force
  }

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
  EXPECT_TRUE(IdentityGamma());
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
    EXPECT_TRUE(saver.StillRuns(1000));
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
  EXPECT_TRUE(saver.StillRuns(700));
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
  // not looked at here; its place and size are.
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
