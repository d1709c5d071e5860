// ClockScene: the clock landscape screensaver's application class; TheClockScene, its one object;
// ReadLocalTime.
#pragma once

#include <cstdint>

#include "clock_scene_core.h"
#include "saver_app.h"
#include "sound_sys.h"

// Resources of the scene's sound: the looping music (Ogg Vorbis) and the clock effect (PCM WAVE).
constexpr int kMusicResourceId = 468;
constexpr int kEffectResourceId = 475;
// A 3-D sample that may take over the channel furthest from the listener.
constexpr DWORD kEffectSampleFlags = BASS_SAMPLE_OVER_DIST | BASS_SAMPLE_3D;
// The settings dialog's check box of the scene's own setting, when a dialog carries one.
constexpr int kUseBumpWaterControl = 1112;
constexpr const wchar_t* kUseBumpWaterValue = L"UseBumpWater";

// The local date and time of this moment, from one call, so that nothing drawn in one frame can
// disagree about it (the hands, the date and the year at a midnight).
LocalTime ReadLocalTime();

class ClockScene : public SaverApp {
 public:
  void SetDefaults() override;
  // UseBumpWater, stored as a 4-byte DWORD 2 (on) or 1 (off); any other stored value, type or
  // length keeps what is set.
  void ReadSettings() override;
  void WriteSettings() override;
  void ResetSettings() override;
  // Control 1112 toggles UseBumpWater and its check box; every message returns 0.
  INT_PTR OnSettingsCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The music and the looping 3-D effect, each only when its setting is on.
  void StartSound() override;
  void StopSound() override;
  // Asks for the HAL device's capabilities and keeps nothing.
  void QueryDeviceCaps() override;
  void SetupDeviceState(IDirect3DDevice8* device) override;
  HRESULT LoadScene(IDirect3DDevice8* device, int unused) override;
  HRESULT FrameMove(IDirect3DDevice8* device, float elapsedMs, int unused) override;
  HRESULT Render(IDirect3DDevice8* device, int unused) override;
  // The scene's device objects made for the run, before the device goes.
  HRESULT ReleaseScene(int unused) override;
  void InvalidateDeviceObjects() override;
  void RestoreDeviceObjects(IDirect3DDevice8* device) override;

  ClockSceneCore scene;
  // Index of the looping 3-D effect sample in the sound layer; -1 until StartSound loads it.
  ItemHandle EffectChannel = -1;
  SoundSys sound;
  // Index of the music stream in the sound layer; -1 until StartSound loads it.
  ItemHandle MusicStream = -1;
  // The scene's own setting; nothing in the drawing reads it.
  uint8_t UseBumpWater = 0;
};

extern ClockScene TheClockScene;
