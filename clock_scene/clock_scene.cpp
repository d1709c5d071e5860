#include "clock_scene.h"

#include "text_platform.h"

// Built by static initialisation, before WinMain: the engine reaches it through TheSaverApp.
ClockScene TheClockScene;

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
