// ClockScene: the clock landscape screensaver's application class; TheClockScene, its one object.
#pragma once

#include "saver_app.h"
#include "sound_sys.h"

// Resources of the scene's sound: the looping music (Ogg Vorbis) and the clock effect (PCM WAVE).
constexpr int kMusicResourceId = 468;
constexpr int kEffectResourceId = 475;
// A 3-D sample that may take over the channel furthest from the listener.
constexpr DWORD kEffectSampleFlags = BASS_SAMPLE_OVER_DIST | BASS_SAMPLE_3D;

// Only the sound hooks are the scene's so far; the others still run the engine's base versions.
class ClockScene : public SaverApp {
 public:
  // The music and the looping 3-D effect, each only when its setting is on.
  void StartSound() override;
  void StopSound() override;

  // Index of the looping 3-D effect sample in the sound layer; -1 until StartSound loads it.
  ItemHandle EffectChannel = -1;
  SoundSys sound;
  // Index of the music stream in the sound layer; -1 until StartSound loads it.
  ItemHandle MusicStream = -1;
};

extern ClockScene TheClockScene;
