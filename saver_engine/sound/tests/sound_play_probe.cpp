// sound_play_probe [MS]: plays the music through the sound layer for MS milliseconds (default
// 4000) and shuts it down; exit code 0 when the layer was on and the music stream loaded.
#include <cstdio>
#include <cstdlib>

#include "sound_sys.h"

int main(int argc, char** argv) {
  const DWORD ms = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 4000;
  SoundSys sound;
  sound.masterVolume = 100;
  sound.InitSound(nullptr);
  HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(468), L"SOUND");
  HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
  if (!data) {
    std::printf("no music resource\n");
    return 1;
  }
  const ItemHandle music = sound.LoadStream(LockResource(data), SizeofResource(nullptr, res), 0);
  sound.PlayStream(music, true);
  const bool playing = sound.enabled && SoundSys::Streams()[music].ok;
  std::printf("sound %s, 3D %s, music %s\n", sound.enabled ? "on" : "off", sound.available3D ? "on" : "off",
              playing ? "playing" : "not playing");
  std::fflush(stdout);
  Sleep(ms);
  sound.ShutdownSound();
  return playing ? 0 : 1;
}
