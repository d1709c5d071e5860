// SaverMode, MonitorRecord, SaverApp (the screensaver application base class and its hooks),
// TheSaverApp (the one application object).
//
// A screensaver derives from SaverApp, overrides the hooks it needs and defines exactly one global
// object of its class; the program's entry function runs Startup and then RunByMode of it.
#pragma once

#include <d3d8.h>
#include <windows.h>

#include <memory>

#include "buffer_pool.h"
#include "clock_overlay.h"
#include "display_setup.h"
#include "frame_signal.h"
#include "log_file.h"
#include "render_device_d3d8.h"
#include "saver_settings.h"
#include "texture_manager.h"

// The run mode from the screensaver command line; the same numbering in both programs.
enum class SaverMode : int { Config = 0, Preview = 1, Full = 2, Test = 3, ChangePassword = 4 };

constexpr int kMaxMonitors = 9;
// Class of every saver window and title of each; a second copy of the program looks for it.
constexpr const wchar_t* kSaverWindowClass = L"Zentrel 3D SS";
constexpr int kSaverIconId = 224;
constexpr int kPreviewBitmapId = 432;
constexpr UINT_PTR kPreviewStartTimer = 1;
constexpr UINT_PTR kFrameRateTimer = 7;
constexpr int kMouseMovesTolerated = 30;
// Resource id of the glyph archive, of type "MediaData".
constexpr int kGlyphArchiveId = 452;

struct MonitorRecord {
  wchar_t adapterDescription[128];
  wchar_t monitorDescription[128];
  HMONITOR monitor;  // null when the adapter is not part of the desktop
  RECT rectangle;    // desktop rectangle
  HWND window;       // full-screen saver window on this monitor
};

// VerifyScreenSavePwd of the Windows 9x password library.
using PasswordCheckFn = BOOL(WINAPI*)(HWND);

class SaverApp {
 public:
  SaverApp();
  SaverApp(const SaverApp&) = delete;
  SaverApp& operator=(const SaverApp&) = delete;

  // The hooks, in this order. Results marked "ignored" are not looked at by the engine.
  virtual void SetDefaults();
  virtual void ReadSettings();
  virtual void WriteSettings();
  virtual void ResetSettings();
  virtual void OnSettingsInit(HWND dialog);
  virtual INT_PTR OnSettingsCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void StartSound();
  virtual void StopSound();
  virtual void QueryDeviceCaps();
  virtual void SetupDeviceState(IDirect3DDevice8* device);
  virtual HRESULT DrawLoadingScreen(IDirect3DDevice8* device);
  virtual HRESULT LoadScene(IDirect3DDevice8* device, int unused);
  virtual HRESULT AfterLoad(IDirect3DDevice8* device, int unused);
  virtual HRESULT FrameMove(IDirect3DDevice8* device, float elapsedMs, int unused);
  // Returns what its Present returned: a frame counts as presented only when that succeeded.
  virtual HRESULT Render(IDirect3DDevice8* device, int unused);
  virtual HRESULT ReleaseScene(int unused);
  // Resources in the default pool die with a device reset: the scene drops them before the reset
  // and makes them again after a reset that succeeded (see ScenePiece).
  virtual void InvalidateDeviceObjects();
  virtual void RestoreDeviceObjects(IDirect3DDevice8* device);

  virtual ~SaverApp();

  void Startup(HINSTANCE instanceHandle);
  // The mode of a command line, and the window number it names (parent window).
  SaverMode ParseCommandLine(const char* commandLine);
  int RunByMode();
  int RunSaver();
  // The orderly end of a running saver; runs once, however often it is called.
  void ShutdownSaver();

  void EnumerateMonitors();
  HRESULT CreateSaverWindow();
  static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  int InterruptSaver();
  void LoadPasswordCheck();
  void ChangePassword();

  // 0; 1 when the desktop mode cannot be read; 2 when no device can be made.
  int CreateDevice3D(HWND window);
  // Empties the texture table and the buffer pool first, so that the device's last Release finds
  // nothing of the run alive.
  void ReleaseDevice();
  HRESULT StepFrame();
  HRESULT LoadDigitTextures(IDirect3DDevice8* device);
  // Between BeginScene and EndScene: the time and the frame rate in the glyph textures.
  HRESULT DrawClockOverlay(IDirect3DDevice8* device);
  HRESULT ReleaseTextures();

  // Modal, owned by the window the command line named (Display Properties) when there is one.
  INT_PTR ShowSettingsDialog();
  INT_PTR ShowAboutDialog();
  static INT_PTR CALLBACK StaticSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK StaticAboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  unsigned char quit = 0;
  // Set by the derived class's SetDefaults: run full screen in an 800 x 600 windowed device.
  unsigned char windowed = 0;
  unsigned char ok = 0;
  HWND parentWindow = nullptr;
  SaverMode mode = SaverMode::Config;
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  MonitorRecord monitors[kMaxMonitors] = {};
  int monitorCount = 0;
  HMODULE passwordLibrary = nullptr;
  int previewWaiting = 0;
  int isWindows9x = 0;
  PasswordCheckFn passwordCheck = nullptr;
  SaverSettings settings = {};
  int hasSoundEffects = 1;
  DisplaySetup displaySetup;
  IDirect3DDevice8* device = nullptr;
  // The device as every piece of drawing sees it.
  D3d8RenderDevice renderDevice;
  // The texture table and the buffer pool on that device (large: on the heap). They are the app's,
  // not the process's, so nothing they hold outlives the device that made it.
  std::unique_ptr<TextureManager> textures = std::make_unique<TextureManager>();
  std::unique_ptr<BufferPool> buffers = std::make_unique<BufferPool>();
  // What every piece is handed: that device, and the texture table and buffer pool on it.
  SceneContext sceneContext{renderDevice, *textures, *buffers};
  // The time and frame-rate overlay: its glyph colour, textures, quad and layout.
  ClockOverlay overlay;
  int frameParity = 1;
  int framesPerSecond = 0;
  int frameCount = 0;
  DWORD lastFrameTime = 0;  // timeGetTime of the last frame
  HBITMAP previewBitmap = nullptr;
  int mouseMoveCountdown = kMouseMovesTolerated;
  D3DPRESENT_PARAMETERS presentParameters = {};
  // Set by the derived class's SetDefaults: write the log file.
  unsigned char logSwitch = 0;
  LogFile log;

 private:
  void HandleLostDevice(HRESULT cooperativeLevel);
  void SetGamma(int gamma);
  void TakeChosenMode();
  void ShowSettingsControls(HWND dialog);
  void OnDisplayListChosen(HWND dialog, int listId);

  bool shutDown_ = false;
  UINT_PTR framesPresented_ = 0;
  bool deviceObjectsLost_ = false;
};

// Set by the SaverApp constructor; the static window and dialog procedures reach the object here.
extern SaverApp* TheSaverApp;
