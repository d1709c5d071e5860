// The test program doubles as its own child: started with "child <what>", it plays the part of a
// program under test (exit with a code, show a message box, paint a window).
#include "uidriver.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// RGB puts red in the low byte, so this is 0x60C020 as a number, while the test below expects
// 0x20C060 from ScreenPixel, which puts red on top.
const COLORREF kPaint = RGB(0x20, 0xC0, 0x60);

// Fills the client area through the DC that WM_ERASEBKGND carries in wParam; returning 1 tells
// Windows the background is done. The quit message posted on WM_DESTROY ends the loop in RunChild.
LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(kPaint);
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    DeleteObject(brush);
    return 1;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

// What it returns becomes the child's exit code: the button's id for the message box, 2 for an
// unknown word.
int RunChild(const char* what) {
  if (!std::strcmp(what, "exit42")) return 42;
  if (!std::strcmp(what, "msgbox"))
    return MessageBoxW(nullptr, L"Hello from the child", L"Harness", MB_OKCANCEL);
  if (!std::strcmp(what, "window")) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HarnessPaint";
    RegisterClassW(&wc);
    // A popup without a border is client area throughout, so (200, 175) is the centre of its 200 x
    // 150 pixels at (100, 100).
    CreateWindowExW(WS_EX_TOPMOST, L"HarnessPaint", L"Painted", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150,
                    nullptr, nullptr, wc.hInstance, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
  }
  return 2;
}

std::wstring SelfPath() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

}  // namespace

TEST(WineHarness, ChildExitCodeComesBack) {
  uidriver::Process child = uidriver::Launch(SelfPath(), L"child exit42");
  ASSERT_TRUE(child.Started());
  DWORD code = 0;
  ASSERT_TRUE(child.WaitExit(20000, &code));
  EXPECT_EQ(42u, code);
}

TEST(WineHarness, MessageBoxIsReadAndAnswered) {
  uidriver::Process child = uidriver::Launch(SelfPath(), L"child msgbox");
  HWND box = uidriver::WaitForMessageBox(L"Harness", 20000, child.Id());
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(L"Hello from the child", uidriver::MessageBoxText(box));
  uidriver::Click(box, IDCANCEL);
  DWORD code = 0;
  ASSERT_TRUE(child.WaitExit(20000, &code));
  EXPECT_EQ(static_cast<DWORD>(IDCANCEL), code);
}

TEST(WineHarness, PaintedWindowIsOnScreenAndInScreenshot) {
  uidriver::Process child = uidriver::Launch(SelfPath(), L"child window");
  HWND window = uidriver::WaitForWindow(L"HarnessPaint", L"Painted", 20000, child.Id());
  ASSERT_NE(nullptr, window);
  COLORREF pixel = 0;
  // A window can be visible before it has painted, so the pixel is polled for up to 100 x 50 ms.
  for (int i = 0; i < 100 && pixel != 0x20C060; ++i) {
    Sleep(50);
    pixel = uidriver::ScreenPixel(200, 175);
  }
  EXPECT_EQ(0x20C060u, pixel);
  const std::wstring shot = uidriver::ScreenshotDir() + L"harness_window.png";
  EXPECT_TRUE(uidriver::SaveScreenshot(shot, window));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(shot.c_str()));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(child.WaitExit(20000));
}

int main(int argc, char** argv) {
  // Has to come before the tests start, or a child would run the whole suite and launch children
  // itself.
  if (argc == 3 && !std::strcmp(argv[1], "child")) return RunChild(argv[2]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
