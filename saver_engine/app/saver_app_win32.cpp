/*
 * Takes a screensaver from program start to exit. Startup turns the command line into a mode,
 * opens the log, looks for another running copy and makes the window; it leaves the outcome in ok,
 * without which RunByMode does nothing. For the saver modes RunByMode settles the settings and
 * display mode, then RunSaver loads the scene and loops over messages and frames. Each way out of
 * RunSaver goes through ShutdownSaver. The hooks defined here are plain defaults for a derived
 * class to override.
 */
#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>

#include "caption_table.h"
#include "def_settings.h"
#include "registry_settings.h"
#include "saver_app.h"
#include "saver_cmdline.h"

SaverApp* TheSaverApp = nullptr;

SaverApp::SaverApp() {
  LoadDefSettings();
  ApplyDefSettings();
  // The derived part of the object does not exist yet, so a derived ResetSettings cannot run from
  // here.
  SaverApp::ResetSettings();
  settings = BuiltInDefaults;
  TheSaverApp = this;
  displaySetup.log = &log;
}

SaverApp::~SaverApp() = default;

void SaverApp::SetDefaults() {}
void SaverApp::ReadSettings() {}
void SaverApp::WriteSettings() {}
void SaverApp::ResetSettings() {}
void SaverApp::OnSettingsInit(HWND) {}
INT_PTR SaverApp::OnSettingsCommand(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}
LRESULT SaverApp::OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}
void SaverApp::StartSound() {}
void SaverApp::StopSound() {}
void SaverApp::QueryDeviceCaps() {}
HRESULT SaverApp::LoadScene(IDirect3DDevice8*, int) {
  return 0;
}
HRESULT SaverApp::AfterLoad(IDirect3DDevice8*, int) {
  return 0;
}
HRESULT SaverApp::ReleaseScene(int) {
  return 0;
}
void SaverApp::InvalidateDeviceObjects() {}
void SaverApp::RestoreDeviceObjects(IDirect3DDevice8*) {}

namespace {

bool IsSaverMode(SaverMode mode) {
  return mode == SaverMode::Preview || mode == SaverMode::Full || mode == SaverMode::Test;
}

}  // namespace

void SaverApp::Startup(HINSTANCE instanceHandle) {
  LoadCaptionTable();
  // Must come before the mode and the log are settled: windowed and logSwitch, which a derived
  // class sets in this hook, are read just below.
  SetDefaults();
  InitCommonControls();
  instance = instanceHandle;
  mode = ParseCommandLine(GetCommandLineA());
  // Overrides whatever the command line asked for, so even /c runs the saver when windowed is set.
  if (windowed) mode = SaverMode::Full;

  log.enabled = logSwitch;
  if (IsSaverMode(mode)) log.OpenLog("Saver_Log.txt");
  if (mode == SaverMode::Config) log.OpenLog("Config_Log.txt");

  ok = displaySetup.CreateD3D() == 0;
  // One copy at a time: a running saver or an open settings dialog keeps a second one from starting.
  const std::wstring& settingsTitle = TheCaptions().settingsTitle;
  // Searched before this copy makes its own window, which would otherwise be found here.
  if (FindWindowW(kSaverWindowClass, nullptr) ||
      (!settingsTitle.empty() && FindWindowW(nullptr, settingsTitle.c_str())))
    ok = 0;
  if (!ok) return;

  QueryDeviceCaps();
  EnumerateMonitors();
  if (!IsSaverMode(mode)) return;

  if (FAILED(CreateSaverWindow())) log.WriteLog("Cannot create Saver Window!");
  log.WriteLog("Create Saver Window complete");
  // Without a window (a preview whose parent is missing or already gone, or a window the system
  // refused) nothing could end the run loop: the program ends here instead.
  if (!mainWindow) {
    ok = 0;
    return;
  }

  if (mode == SaverMode::Preview) {
    previewWaiting = 1;
    PostMessageW(mainWindow, WM_USER, 0, 0);
    MSG msg;
    // Handles only this window's messages until a handler clears previewWaiting; RunSaver's own
    // loop does not start before that.
    while (previewWaiting) {
      const BOOL got = GetMessageW(&msg, mainWindow, 0, 0);
      if (got == 0) {
        // GetMessageW has already taken WM_QUIT off the queue, so it is posted again for the loop
        // in RunSaver to see.
        PostQuitMessage(0);
        break;
      }
      if (got == -1) break;  // the window went with its parent
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!IsWindow(mainWindow)) ok = 0;
  }
}

// Copies the selected mode back into settings, because the selection may differ from the size and
// depth that were asked for.
void SaverApp::TakeChosenMode() {
  const ChosenDisplayMode& chosen = displaySetup.chosenMode;
  settings.Width = chosen.width;
  settings.Height = chosen.height;
  settings.BitCount = ChosenBitCount(chosen);
}

int SaverApp::RunByMode() {
  if (!ok) return 0;
  switch (mode) {
    case SaverMode::Config:
      ShowSettingsDialog();
      break;
    case SaverMode::ChangePassword:
      ChangePassword();
      break;
    case SaverMode::Preview:
    case SaverMode::Full:
    case SaverMode::Test:
      // The registry values are read first, so a derived ReadSettings sees them and can replace
      // them before the display mode is selected.
      ReadRegistrySettings(settings);
      ReadSettings();
      displaySetup.SelectDisplayMode(settings.Width, settings.Height, settings.BitCount, settings.FSAA);
      TakeChosenMode();
      settings.FSAA = displaySetup.chosenMode.multisampleType;
      RunSaver();
      // Windows expects a window's properties to be removed before the window is destroyed.
      RemovePropW(mainWindow, kFramesPresentedProperty);
      DestroyWindow(mainWindow);
      break;
  }
  return 0;
}

int SaverApp::RunSaver() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);
  isWindows9x = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
  if (mode == SaverMode::Full && isWindows9x) LoadPasswordCheck();

  // A preview gets no device and no scene; its loop below only handles messages.
  if (mode != SaverMode::Preview) {
    const int created = CreateDevice3D(mainWindow);
    if (created == 1) {
      MessageBoxA(mainWindow, "Cant get Desktop DisplayMode.", "Error!", MB_ICONERROR);
      ShutdownSaver();
      return 0;
    }
    if (created == 2) {
      MessageBoxA(mainWindow, "Could not find any compatible Direct3D\ndevices.", "Error!", MB_ICONERROR);
      ShutdownSaver();
      return 0;
    }
    LoadDigitTextures(device);
    LoadScene(device, 0);
    AfterLoad(device, 0);
    StartSound();
    log.WriteLog("All Data Was Loaded.");
  }

  SetTimer(mainWindow, kFrameRateTimer, 1000, nullptr);
  quit = 0;
  // Set after loading, so that the load time does not count as part of the first frame.
  lastFrameTime = timeGetTime();
  MSG msg = {};
  // One message is handled per pass, and a frame is drawn only when the queue is empty, so input
  // is not held up by drawing.
  while (msg.message != WM_QUIT && !quit) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else if (mode != SaverMode::Preview) {
      StepFrame();
    }
    // Gives up the processor on each pass; without it an idle preview would spin.
    Sleep(2);
  }
  // Closing or destroying a window, and WM_QUIT, end the loop without user input: the sound,
  // the gamma ramp and the device are put back here all the same.
  ShutdownSaver();
  return 0;
}

void SaverApp::ShutdownSaver() {
  if (shutDown_) return;
  // Set before any work, so that a call arriving from within a hook or a message handler returns
  // at once.
  shutDown_ = true;
  StopSound();
  // Needs the device, so it runs before ReleaseDevice; the device is null in a preview or after a
  // failed creation.
  if (device) SetGamma(100);
  ReleaseTextures();
  ReleaseScene(0);
  ReleaseDevice();
  KillTimer(mainWindow, kFrameRateTimer);
  if (passwordLibrary) {
    FreeLibrary(passwordLibrary);
    passwordLibrary = nullptr;
    passwordCheck = nullptr;
  }
  quit = 1;
  log.CloseLog();
}

// Sets parentWindow as well as returning the mode: /p 1234 gives Preview with window 1234, and a
// line without a number makes parentWindow null.
SaverMode SaverApp::ParseCommandLine(const char* commandLine) {
  const SaverCommand command = ParseSaverCommandLine(commandLine);
  parentWindow = reinterpret_cast<HWND>(command.window);
  switch (command.mode) {
    case SaverSwitch::Settings:
      return SaverMode::Config;
    case SaverSwitch::Preview:
      return SaverMode::Preview;
    case SaverSwitch::Test:
      return SaverMode::Test;
    case SaverSwitch::ChangePassword:
      return SaverMode::ChangePassword;
    case SaverSwitch::Run:
      break;
  }
  return SaverMode::Full;
}
