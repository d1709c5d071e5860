/*
 * Connects the screensaver's application hooks to the clock landscape: settings, sound, loading,
 * each frame and teardown are handled here or passed on to the members scene and sound. LoadScene
 * and FrameMove each read the local time once and hand it down. After a frame its results are
 * published as properties of the main window, which ReleaseScene takes down again. StartSound and
 * StopSound test the same two settings, so those must not change between the two calls.
 */
#include "clock_scene.h"

#include <cstdlib>
#include <ctime>

#include <mmsystem.h>

#include "scene_signal.h"
#include "def_settings.h"
#include "registry_settings.h"
#include "scene_media.h"
#include "text_platform.h"

// Built by static initialisation, before WinMain: the engine reaches it through TheSaverApp.
ClockScene TheClockScene;

LocalTime ReadLocalTime() {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  LocalTime time;
  time.year = now.wYear;
  time.month = now.wMonth;
  time.day = now.wDay;
  time.hour = now.wHour;
  time.minute = now.wMinute;
  time.second = now.wSecond;
  return time;
}

void ClockScene::SetDefaults() {
  overlay.colour[0] = overlay.colour[1] = overlay.colour[2] = 255;
  overlay.layout = ClockOverlayLayout();
  hasSoundEffects = 1;
  windowed = 0;
  logSwitch = 0;
  UseBumpWater = DefaultUseBumpWater;
}

// A stored 2 means on and 1 means off, so a read of 0 matches neither test and leaves UseBumpWater
// as it was.
void ClockScene::ReadSettings() {
  const uint32_t value = ReadSettingsDword(kUseBumpWaterValue);
  if (value == 2) UseBumpWater = 1;
  if (value == 1) UseBumpWater = 0;
}

void ClockScene::WriteSettings() {
  HKEY key;
  // This call opens the key, or creates it when it does not exist yet; on failure there is no
  // handle to close and nothing is written.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  const DWORD value = UseBumpWater ? 2 : 1;
  RegSetValueExW(key, kUseBumpWaterValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegFlushKey(key);
  RegCloseKey(key);
}

void ClockScene::ResetSettings() {
  UseBumpWater = DefaultUseBumpWater;
}

INT_PTR ClockScene::OnSettingsCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == kUseBumpWaterControl) {
    // The flag is kept at exactly 0 or 1, which are also the unchecked and checked states that
    // BM_SETCHECK takes.
    UseBumpWater = UseBumpWater ? 0 : 1;
    SendMessageW(GetDlgItem(dialog, kUseBumpWaterControl), BM_SETCHECK, UseBumpWater, 0);
  }
  return 0;
}

void ClockScene::StartSound() {
  if (settings.Music || settings.SFX) {
    sound.SetLog(&log);
    sound.masterVolume = static_cast<BYTE>(settings.MusicVolume);
    sound.InitSound(mainWindow);
  }
  // The library reads both resources in place while they play: they stay mapped until the end.
  if (settings.Music) {
    const ResourceSpan music = ResourceBytes(L"SOUND", kMusicResourceId);
    if (music.size) MusicStream = sound.LoadStream(music.data, static_cast<DWORD>(music.size), 0);
    sound.PlayStream(MusicStream, true);
  }
  if (settings.SFX) {
    const ResourceSpan effect = ResourceBytes(L"WAVE", kEffectResourceId);
    if (effect.size) {
      EffectChannel = sound.LoadSample(effect.data, static_cast<DWORD>(effect.size), kEffectSampleFlags);
      sound.PlaySample(EffectChannel, true);
      sound.SetSample3DAttributes(EffectChannel, 10.0f, 0.0f, 360, 360, 0);
    }
  }
  log.WriteLog("SoundSys Init Comlete.");
}

void ClockScene::StopSound() {
  if (settings.Music || settings.SFX) sound.ShutdownSound();
}

void ClockScene::QueryDeviceCaps() {
  D3DCAPS8 caps;
  if (displaySetup.direct3D) displaySetup.direct3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
}

void ClockScene::SetupDeviceState(IDirect3DDevice8*) {
  // The state is set through the member renderDevice, not through the raw device passed in.
  SetupClockDeviceState(renderDevice);
}

HRESULT ClockScene::LoadScene(IDirect3DDevice8*, int) {
  // Seeded before the load, so that whatever is drawn from rand() while loading differs from run
  // to run.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  scene.log = &log;
  scene.LoadScene(sceneContext, LoadSceneMedia(), ReadLocalTime(), presentParameters.BackBufferFormat,
                  presentParameters.AutoDepthStencilFormat);
  const D3DXVECTOR3 heard = scene.EffectPosition();
  sound.SetSample3DPosition(EffectChannel, heard.x, heard.y, heard.z, 0, 60, 0);
  return 0;
}

HRESULT ClockScene::FrameMove(IDirect3DDevice8*, float elapsedMs, int) {
  const int32_t result = scene.FrameMove(sceneContext, elapsedMs, ReadLocalTime());
  // While the device waits for a reset, lastFrameTime is moved up to now, so that a later
  // difference from it does not include the wait.
  if (result == kErrDeviceNotReset) lastFrameTime = timeGetTime();
  if (mainWindow) {
    using namespace scene_signal;
    const LocalTime& shown = scene.current;
    // Minutes since midnight: 23:59 gives 23 * 60 + 59 = 1439.
    SetSceneSignal(mainWindow, kSceneTimeProperty, shown.hour * 60 + shown.minute);
    // Year, month and day as decimal digits: 31 December 2026 gives 20261231.
    SetSceneSignal(mainWindow, kSceneDateProperty, shown.year * 10000 + shown.month * 100 + shown.day);
    // A reader of another process may look between two of these: the count of cuts goes last, so
    // that whoever sees a new cut finds the rest of its frame, and the age before the alpha, so
    // that an alpha read first never belongs to a later frame than the age read after it.
    SetSceneSignal(mainWindow, kCameraTrackProperty, scene.tracks.currentTrack);
    SetSceneSignal(mainWindow, kCutAgeProperty, static_cast<int>(scene.sinceCutMs));
    SetSceneSignal(mainWindow, kCutAlphaProperty, static_cast<int>(scene.cutOverlay.alpha));
    SetSceneSignal(mainWindow, kCameraCutsProperty, scene.cuts);
  }
  return result;
}

HRESULT ClockScene::Render(IDirect3DDevice8*, int) {
  return scene.Render(sceneContext, [this] { DrawClockOverlay(device); });
}

// Removes the six properties that FrameMove sets; Windows expects a window's properties to be
// removed before the window is destroyed. The count of cuts goes first, the reverse of FrameMove
// where it is written last, so that it never stands without the rest of its frame.
HRESULT ClockScene::ReleaseScene(int) {
  scene.ReleaseScene(sceneContext);
  if (mainWindow)
    for (const wchar_t* property : {scene_signal::kCameraCutsProperty, scene_signal::kCameraTrackProperty,
                                    scene_signal::kCutAlphaProperty, scene_signal::kCutAgeProperty,
                                    scene_signal::kSceneTimeProperty, scene_signal::kSceneDateProperty})
      RemovePropW(mainWindow, property);
  return 0;
}

void ClockScene::InvalidateDeviceObjects() {
  scene.InvalidateDeviceObjects(sceneContext);
}

void ClockScene::RestoreDeviceObjects(IDirect3DDevice8*) {
  scene.RestoreDeviceObjects(sceneContext);
}
