/*
 * Converts between the settings record the program uses and the form kept in the registry. Reading
 * starts from a record that already holds values and overwrites just the fields whose stored value
 * passes its check, so defaults must be in place first. Writing turns flags into the two stored
 * codes and copies numbers unchanged.
 */
#include "saver_settings.h"

namespace {

// A template because the flags are int32_t except for one uint8_t. Zero or an unknown code such as
// 3 matches neither test and leaves the field alone.
template <typename Field>
void ApplyStoredBool(Field& field, uint32_t stored) {
  if (stored == kStoredOn) field = 1;
  if (stored == kStoredOff) field = 0;
}

// The registry is anyone's to edit: a gamma or volume far out of range would build a broken
// gamma ramp or an out-of-range volume.
uint32_t Clamp(uint32_t value, uint32_t low, uint32_t high) {
  return value < low ? low : value > high ? high : value;
}

uint32_t StoredBool(int32_t field) {
  return field ? kStoredOn : kStoredOff;
}

}  // namespace

void ApplyStoredSettings(SaverSettings& settings, const StoredSettings& stored) {
  ApplyStoredBool(settings.ShowFPS, stored.ShowFPS);
  ApplyStoredBool(settings.DigClock_24H, stored.DigClock_24H);
  ApplyStoredBool(settings.ShowTime, stored.ShowTime);
  ApplyStoredBool(settings.ExitOnMouseMove, stored.ExitOnMouseMove);
  ApplyStoredBool(settings.SFX, stored.SFX);
  ApplyStoredBool(settings.Music, stored.Music);
  ApplyStoredBool(settings.UseDesktopSettings, stored.UseDesktopSettings);
  // Clamping comes before the narrowing cast: 300 becomes 200, where a bare cast to a byte would
  // give 44.
  if (stored.GmCntrl) settings.GmCntrl = static_cast<uint8_t>(Clamp(stored.GmCntrl, 10, 200));
  // The comparison is unsigned, so 0xFFFFFFFF ends at 100 and not at -1.
  if (stored.MusicVolume) settings.MusicVolume = static_cast<int32_t>(Clamp(stored.MusicVolume, 1, 100));
  // A size that no display mode has is harmless: the mode choice keeps its current mode.
  if (stored.Width) settings.Width = static_cast<int32_t>(stored.Width);
  if (stored.Height) settings.Height = static_cast<int32_t>(stored.Height);
  if (stored.BitCount == 16 || stored.BitCount == 32)
    settings.BitCount = static_cast<int32_t>(stored.BitCount);
  if (stored.FSAA >= 2 && stored.FSAA <= 16) settings.FSAA = static_cast<int32_t>(stored.FSAA);
}

StoredSettings ToStoredSettings(const SaverSettings& settings) {
  StoredSettings stored{};
  // Off must be stored as 1, because 0 would read back as not set.
  stored.ShowFPS = StoredBool(settings.ShowFPS);
  stored.ExitOnMouseMove = StoredBool(settings.ExitOnMouseMove);
  stored.ShowTime = StoredBool(settings.ShowTime);
  stored.Music = StoredBool(settings.Music);
  stored.SFX = StoredBool(settings.SFX);
  stored.MusicVolume = static_cast<uint32_t>(settings.MusicVolume);
  stored.Width = static_cast<uint32_t>(settings.Width);
  stored.Height = static_cast<uint32_t>(settings.Height);
  stored.BitCount = static_cast<uint32_t>(settings.BitCount);
  stored.FSAA = static_cast<uint32_t>(settings.FSAA);
  stored.UseDesktopSettings = StoredBool(settings.UseDesktopSettings);
  stored.DigClock_24H = StoredBool(settings.DigClock_24H);
  stored.GmCntrl = settings.GmCntrl;
  return stored;
}
