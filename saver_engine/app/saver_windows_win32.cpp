/*
 * Lists the monitors, creates the saver's windows for the current mode, answers their messages and
 * deals with the Windows 9x screensaver password. Full mode creates its windows from the monitor
 * records, so EnumerateMonitors has to run before CreateSaverWindow. Messages arrive through the
 * static procedure; input, loss of activation and some system commands lead to InterruptSaver,
 * which decides by mode and password whether ShutdownSaver runs. The password function it asks is
 * there only if LoadPasswordCheck found one. What the window procedure does not answer itself goes
 * on to OnWindowMessage.
 */
#include <windows.h>
#include <mmsystem.h>

#include <cwchar>

#include "saver_app.h"

namespace {

// Windows 95 and NT 4 lack the multi-monitor functions, so they are looked up by name. A function
// pointer of any type converts through void (*)() without a cast-function-type warning.
template <typename Fn>
Fn LookUp(HMODULE module, const char* name) {
  // A missing module or export gives null, which has to be tested before the call. Nothing checks
  // Fn against the real export, so its signature and WINAPI convention must match exactly.
  if (!module) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

using EnumDisplayDevicesFn = BOOL(WINAPI*)(LPCWSTR, DWORD, PDISPLAY_DEVICEW, DWORD);
using MonitorFromRectFn = HMONITOR(WINAPI*)(LPCRECT, DWORD);
using PwdChangePasswordFn = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);

// The handle the system's single-monitor stand-ins give the one display.
const HMONITOR kPrimaryMonitor = reinterpret_cast<HMONITOR>(static_cast<LONG_PTR>(0x12340042));

// Copies at most 127 characters and never writes the last element, so the target must be cleared
// beforehand for a full-length text to end in a zero.
void CopyDescription(wchar_t (&to)[128], const wchar_t* from) { wcsncpy(to, from, 127); }

}  // namespace

void SaverApp::EnumerateMonitors() {
  monitorCount = 0;
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto enumDevices = LookUp<EnumDisplayDevicesFn>(user32, "EnumDisplayDevicesW");
  const auto monitorFromRect = LookUp<MonitorFromRectFn>(user32, "MonitorFromRect");

  // Without the enumeration function the primary screen becomes the only record, sized from the
  // system metrics.
  if (!enumDevices) {
    MonitorRecord& record = monitors[0];
    record = MonitorRecord{};
    record.rectangle = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    record.monitor = monitorFromRect ? monitorFromRect(&record.rectangle, MONITOR_DEFAULTTOPRIMARY) : kPrimaryMonitor;
    monitorCount = 1;
    return;
  }

  DISPLAY_DEVICEW adapter = {};
  adapter.cb = sizeof(adapter);
  // The index counts adapters while monitorCount counts kept records, so they part once one is
  // skipped: with a mirroring driver at index 1, adapter 2 fills record 1. The limit is tested
  // first, so a full table ends the loop before another record is touched.
  for (DWORD index = 0; monitorCount < kMaxMonitors && enumDevices(nullptr, index, &adapter, 0); ++index) {
    if (adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) continue;
    DISPLAY_DEVICEW monitor = {};
    monitor.cb = sizeof(monitor);
    enumDevices(adapter.DeviceName, 0, &monitor, 0);

    MonitorRecord& record = monitors[monitorCount];
    record = MonitorRecord{};
    CopyDescription(record.adapterDescription, adapter.DeviceString);
    CopyDescription(record.monitorDescription, monitor.DeviceString);
    // An adapter that is not part of the desktop still takes a record with its descriptions, but
    // gets no rectangle or monitor handle here.
    if (adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) {
      DEVMODEW current = {};
      current.dmSize = sizeof(current);
      EnumDisplaySettingsW(adapter.DeviceName, ENUM_CURRENT_SETTINGS, &current);
      POINT topLeft = {0, 0};
      // The primary display has its corner at 0,0 by definition; the others take theirs from the
      // desktop layout. A 1280x1024 screen placed at 1920,0 gets the rectangle 1920,0 to
      // 3200,1024.
      if (!(adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE)) topLeft = {current.dmPosition.x, current.dmPosition.y};
      record.rectangle = {topLeft.x, topLeft.y, topLeft.x + static_cast<LONG>(current.dmPelsWidth),
                          topLeft.y + static_cast<LONG>(current.dmPelsHeight)};
      // MONITOR_DEFAULTTONULL gives null for a rectangle that touches no monitor, and
      // CreateSaverWindow then passes that record over.
      record.monitor = monitorFromRect ? monitorFromRect(&record.rectangle, MONITOR_DEFAULTTONULL)
                                       : (adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE ? kPrimaryMonitor : nullptr);
    }
    ++monitorCount;
    adapter = DISPLAY_DEVICEW{};
    adapter.cb = sizeof(adapter);
  }
}

HRESULT SaverApp::CreateSaverWindow() {
  WNDCLASSW windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = StaticWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kSaverIconId));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kSaverWindowClass;
  RegisterClassW(&windowClass);

  switch (mode) {
    case SaverMode::Preview: {
      RECT area = {};
      // A missing parent, or a number that names no window, leaves mainWindow unset here, and the
      // check after the switch turns a null into E_FAIL.
      if (!parentWindow || !GetClientRect(parentWindow, &area)) break;
      const DWORD style = WS_CHILD | WS_VISIBLE;
      AdjustWindowRect(&area, style, FALSE);
      mainWindow = CreateWindowExW(0, kSaverWindowClass, kSaverWindowClass, style, area.left, area.top,
                                   area.right - area.left, area.bottom - area.top, parentWindow, nullptr, instance,
                                   nullptr);
      break;
    }
    case SaverMode::Test: {
      // This is the client area wanted, 600 by 400. AdjustWindowRect grows it outwards by the
      // caption and borders, so the frame starts left of and above 50,50.
      RECT area = {50, 50, 650, 450};
      const DWORD style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
      AdjustWindowRect(&area, style, FALSE);
      mainWindow = CreateWindowExW(0, kSaverWindowClass, kSaverWindowClass, style, area.left, area.top,
                                   area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, nullptr);
      break;
    }
    case SaverMode::Full:
      // Clearing this first makes the first window created the main one; each later window then
      // gets it as owner.
      mainWindow = nullptr;
      for (int i = 0; i < monitorCount; ++i) {
        MonitorRecord& record = monitors[i];
        if (!record.monitor) continue;
        const RECT& r = record.rectangle;
        record.window = CreateWindowExW(WS_EX_TOPMOST, kSaverWindowClass, kSaverWindowClass, WS_POPUP | WS_VISIBLE,
                                        r.left, r.top, r.right - r.left, r.bottom - r.top, mainWindow, nullptr,
                                        instance, nullptr);
        if (!record.window) return E_FAIL;
        if (!mainWindow) mainWindow = record.window;
      }
      break;
    default:
      break;
  }
  if (!mainWindow) return E_FAIL;
  // Hides the pointer for now. Only full mode keeps it hidden, by answering WM_SETCURSOR itself.
  SetCursor(nullptr);
  return 0;
}

LRESULT CALLBACK SaverApp::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return TheSaverApp->SaverWindowProc(window, message, wParam, lParam);
}

// A case that returns keeps the message from OnWindowMessage; one that breaks passes it on.
// WM_CREATE arrives while CreateWindowExW is still running, before mainWindow is assigned, so use
// the window parameter here.
LRESULT SaverApp::SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (mode == SaverMode::Preview) previewBitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(kPreviewBitmapId));
      break;
    case WM_PAINT:
      if (mode == SaverMode::Preview) {
        PAINTSTRUCT paint;
        HDC target = BeginPaint(window, &paint);
        if (previewBitmap) {
          BITMAP size;
          GetObjectW(previewBitmap, sizeof(size), &size);
          HDC memory = CreateCompatibleDC(target);
          HGDIOBJ previous = SelectObject(memory, previewBitmap);
          // The picture is copied at its own size into the top left corner; the class's black
          // brush fills whatever lies beyond it.
          BitBlt(target, 0, 0, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
          // The bitmap must be out of the memory context before that is deleted, since
          // previewBitmap is selected again at the next paint.
          SelectObject(memory, previous);
          DeleteDC(memory);
        }
        EndPaint(window, &paint);
        return 0;
      }
      break;
    case WM_DESTROY:
    case WM_CLOSE:
      // Only the flag is set. Returning here keeps WM_CLOSE from default handling, which would
      // destroy the window at once.
      quit = 1;
      return 1;
    case WM_SETCURSOR:
      if (mode == SaverMode::Full) return 1;
      break;
    case WM_ACTIVATEAPP:
      if (wParam == 0 && mode != SaverMode::Test) return InterruptSaver();
      break;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (mode != SaverMode::Test) return InterruptSaver();
      break;
    case WM_MOUSEMOVE:
      if (mode != SaverMode::Preview && settings.ExitOnMouseMove) {
        // The count drops before the test, so a countdown of 30 lets thirty moves pass and the
        // 31st, reaching -1, interrupts.
        --mouseMoveCountdown;
        if (mouseMoveCountdown < 0) return InterruptSaver();
      }
      break;
    case WM_SYSCOMMAND:
      if (mode == SaverMode::Full &&
          (wParam == SC_SCREENSAVE || wParam == SC_CLOSE || wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW))
        return InterruptSaver();
      break;
    case WM_POWERBROADCAST:
      // With a password check loaded, a suspend does not interrupt the saver.
      if (wParam == PBT_APMSUSPEND && !passwordCheck) return InterruptSaver();
      break;
    case WM_USER:
      SetTimer(window, kPreviewStartTimer, 500, nullptr);
      break;
    case WM_TIMER:
      if (LOWORD(wParam) == kPreviewStartTimer) {
        // The timer repeats by nature, so it is killed at its first tick to act as a single
        // half-second delay.
        previewWaiting = 0;
        KillTimer(window, kPreviewStartTimer);
      } else if (LOWORD(wParam) == kFrameRateTimer) {
        // StepFrame adds to frameCount; each tick publishes the frames drawn since the last one
        // and starts again from zero.
        framesPerSecond = frameCount;
        frameCount = 0;
      }
      break;
    default:
      break;
  }
  return OnWindowMessage(window, message, wParam, lParam);
}

// Returns 1 once the saver has been shut down and 0 if it runs on; the window procedure returns
// this as its answer. Preview mode is not interrupted at all.
int SaverApp::InterruptSaver() {
  if (mode != SaverMode::Full && mode != SaverMode::Test) return 0;
  if (isWindows9x && mode == SaverMode::Full && passwordCheck) {
    if (frameParity == 0 && device) device->Present(nullptr, nullptr, nullptr, nullptr);
    if (!passwordCheck(mainWindow)) {
      // Wrong or cancelled: the saver runs on, and the next mouse move asks again.
      SetCursor(nullptr);
      mouseMoveCountdown = 0;
      // Right in both cases: from 0 the extra Present above has moved it on to 1, and from 1
      // nothing was presented.
      frameParity = 1;
      // Time spent in the password dialog must not count as animation time, or twenty seconds
      // there would reach FrameMove as one step of about 20000 ms.
      lastFrameTime = timeGetTime();
      return 0;
    }
  }
  ShutdownSaver();
  return 1;
}

void SaverApp::LoadPasswordCheck() {
  HKEY desktop;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &desktop) != ERROR_SUCCESS) return;
  DWORD usePassword = 0, type = 0, size = sizeof(usePassword);
  // The buffer holds four bytes: a longer value makes the query fail and a shorter one fails the
  // size test, so either counts as no password.
  const bool read = RegQueryValueExW(desktop, L"ScreenSaveUsePassword", nullptr, &type,
                                     reinterpret_cast<BYTE*>(&usePassword), &size) == ERROR_SUCCESS &&
                    size == sizeof(usePassword);
  if (read && usePassword) {
    // The library stays loaded because passwordCheck points into it.
    passwordLibrary = LoadLibraryW(L"PASSWORD.CPL");
    passwordCheck = LookUp<PasswordCheckFn>(passwordLibrary, "VerifyScreenSavePwd");
  }
  RegCloseKey(desktop);
}

void SaverApp::ChangePassword() {
  // Windows NT keeps the screensaver password itself and never asks a screensaver to change it;
  // its MPR.DLL (and Wine's) has at most an empty stand-in for the Windows 9x dialog.
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);
  if (version.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS) return;
  HMODULE mpr = LoadLibraryW(L"MPR.DLL");
  if (!mpr) return;
  // The library may be freed only after this call returns, as the function's code lives in it.
  if (const auto change = LookUp<PwdChangePasswordFn>(mpr, "PwdChangePasswordA"))
    change("SCRSAVE", parentWindow, 0, nullptr);
  FreeLibrary(mpr);
}
