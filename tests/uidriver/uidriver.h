// uidriver: Process, Launch, window finding, texts, clicks, keys, mouse, message boxes, screen
// captures (Capture) and screenshots.
// Windows test programs use it to start our programs and drive their windows as a user would,
// so a dialog or message box opened by a test is always answered by the test, never by a timeout.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace uidriver {

// "Z:\path\to\file" for a Unix path: Wine maps Z: to the root of the host's file system.
std::wstring WinePath(const std::string& unixPath);

// The folder for screenshots (ZENTREL_SCREENSHOT_DIR, which ctest sets to <build>/screenshots),
// made when missing, as a Windows path ending in a backslash.
std::wstring ScreenshotDir();

// An owned child process; its handles close with the object.
class Process {
 public:
  Process() = default;
  Process(HANDLE process, DWORD id) : handle_(process), id_(id) {}
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  bool Started() const { return handle_ != nullptr; }
  HANDLE Handle() const { return handle_; }
  DWORD Id() const { return id_; }
  // True with the exit code when the process ended within the time; false while it still runs.
  bool WaitExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
  void Kill();

 private:
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

// Starts `exe` with `args` (the command line is "\"exe\" args"); an empty process on failure.
Process Launch(const std::wstring& exe, const std::wstring& args, const std::wstring& workDir = L"");

// Top-level windows whose class and title match (null matches anything), optionally of one process.
std::vector<HWND> FindWindows(const wchar_t* className, const wchar_t* title, DWORD processId = 0);
// Polls for the first such window until the time runs out; null when none appeared.
HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs, DWORD processId = 0);
// Polls until no such window is left; false when one is still there at the end.
bool WaitForNoWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs, DWORD processId = 0);

std::wstring Text(HWND window);
std::wstring ClassName(HWND window);
HWND Item(HWND dialog, int id);
std::wstring ItemText(HWND dialog, int id);
std::vector<HWND> Children(HWND window);

// Input is posted, not sent, so a click that opens a modal dialog never blocks the test.
void Click(HWND dialog, int id);
void PostKey(HWND window, UINT vk);
void PostMouseMove(HWND window, int x, int y);
void PostMouseClick(HWND window, int x, int y);
// Real input through the system's input queue (XTest under Wine), to whatever window has focus.
void SendKey(UINT vk);
void SendMouseMoveBy(int dx, int dy);
void SendMouseClick();

// A standard message box (class "#32770") with the caption, and its message text.
HWND WaitForMessageBox(const wchar_t* caption, DWORD timeoutMs, DWORD processId = 0);
std::wstring MessageBoxText(HWND box);

// Writes 32-bit BGRX pixels, top row first, as an RGB PNG.
bool WritePng(const std::wstring& pngPath, const BYTE* bgrx, int width, int height);
// The screen (window null) or a window's rectangle on the screen: 32-bit BGRX pixels, top row first;
// empty when it cannot be read.
struct Capture {
  std::vector<BYTE> bgrx;
  int width = 0, height = 0;
};
Capture CaptureScreen(HWND window = nullptr);
// Writes the screen (window null) or a window's rectangle on the screen as an RGB PNG.
bool SaveScreenshot(const std::wstring& pngPath, HWND window = nullptr);
// Reads one screen pixel as 0xRRGGBB (after the window has been drawn).
COLORREF ScreenPixel(int x, int y);
// A bitmap resource of a program file as 0xRRGGBB pixels, top row first; empty when it cannot be
// read.
std::vector<COLORREF> ResourceBitmap(const std::wstring& program, int id, int* width, int* height);

}  // namespace uidriver
