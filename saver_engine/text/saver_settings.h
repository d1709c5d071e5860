// SaverSettings: the user's settings record; StoredSettings: its registry values;
// ApplyStoredSettings / ToStoredSettings: the checked conversions between the two.
#pragma once

#include <cstdint>

struct SaverSettings {
  int32_t ShowFPS;
  int32_t ExitOnMouseMove;
  int32_t ShowTime;
  int32_t Music;
  int32_t SFX;
  int32_t MusicVolume;  // percent, 1 to 100
  int32_t Width;
  int32_t Height;
  int32_t BitCount;  // 16 or 32
  int32_t FSAA;      // multisample type: 0, or 2 to 16
  int32_t UseDesktopSettings;
  uint8_t DigClock_24H;
  uint8_t GmCntrl;  // gamma in percent, 10 to 200; 100 leaves the ramp unchanged
};

// The registry's DWORD values, named as they are stored. 0 means the value is not set (a missing
// value reads as 0); booleans are stored as 2 for on and 1 for off.
struct StoredSettings {
  uint32_t ShowFPS;
  uint32_t ExitOnMouseMove;
  uint32_t ShowTime;
  uint32_t Music;
  uint32_t SFX;
  uint32_t MusicVolume;
  uint32_t Width;
  uint32_t Height;
  uint32_t BitCount;
  uint32_t FSAA;
  uint32_t UseDesktopSettings;
  uint32_t DigClock_24H;
  uint32_t GmCntrl;
};

constexpr uint32_t kStoredOn = 2;
constexpr uint32_t kStoredOff = 1;

// Changes only the fields whose stored values are set and usable: a boolean other than 2 or 1, a bit
// count other than 16 or 32 and a multisample type outside 2 to 16 leave the field as it was;
// volume and gamma are clamped to the ranges the dialog offers.
void ApplyStoredSettings(SaverSettings& settings, const StoredSettings& stored);
StoredSettings ToStoredSettings(const SaverSettings& settings);
