/*
 * Reads and writes the user's settings as DWORD values of one registry key. Each public function
 * opens the key for the length of its own call through RegKey, whose destructor closes it on every
 * way out. A whole record passes through StoredSettings: reading fills it from the value table and
 * hands it to ApplyStoredSettings, and writing goes the other way through ToStoredSettings. A
 * value of 0 stands for "not set" throughout, so a failed read needs no separate report.
 */
#include <windows.h>

#include "registry_settings.h"

namespace {

// Owns an open key of HKEY_CURRENT_USER.
class RegKey {
 public:
  // The key is created when it is missing, with read access too. After a failure the handle is
  // null, which callers test through get().
  RegKey(const wchar_t* path, REGSAM access) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, access, nullptr, &key_, nullptr) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  ~RegKey() {
    if (key_) RegCloseKey(key_);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  HKEY get() const { return key_; }

  uint32_t ReadDword(const wchar_t* name) const {
    DWORD type = 0, value = 0, size = sizeof(value);
    // `size` goes in as the room available and comes back as the length stored. An 8-byte value
    // does not fit in 4, so the call itself fails and the result is 0.
    if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
      return 0;
    // A value of another type or length is someone else's: it counts as not set.
    if (type != REG_DWORD || size != sizeof(value)) return 0;
    return value;
  }

  bool WriteDword(const wchar_t* name, uint32_t value) const {
    const DWORD data = value;
    return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) ==
           ERROR_SUCCESS;
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

uint32_t ReadSettingsDword(const wchar_t* name, const wchar_t* keyPath) {
  RegKey key(keyPath, KEY_READ);
  return key.get() ? key.ReadDword(name) : 0;
}

bool WriteSettingsDword(const wchar_t* name, uint32_t value, const wchar_t* keyPath) {
  RegKey key(keyPath, KEY_WRITE);
  return key.get() && key.WriteDword(name, value);
}

// Every stored value by its registry name; reading and writing walk the same list.
struct StoredValue {
  const wchar_t* name;
  uint32_t StoredSettings::*field;
};

// A new setting needs one line here to be both read and written.
constexpr StoredValue kStoredValues[] = {
    {L"ShowFPS", &StoredSettings::ShowFPS},
    {L"DigClock_24H", &StoredSettings::DigClock_24H},
    {L"GmCntrl", &StoredSettings::GmCntrl},
    {L"ShowTime", &StoredSettings::ShowTime},
    {L"ExitOnMouseMove", &StoredSettings::ExitOnMouseMove},
    {L"SFX", &StoredSettings::SFX},
    {L"Music", &StoredSettings::Music},
    {L"MusicVolume", &StoredSettings::MusicVolume},
    {L"UseDesktopSettings", &StoredSettings::UseDesktopSettings},
    {L"Height", &StoredSettings::Height},
    {L"Width", &StoredSettings::Width},
    {L"BitCount", &StoredSettings::BitCount},
    {L"FSAA", &StoredSettings::FSAA},
};

void ReadRegistrySettings(SaverSettings& settings, const wchar_t* keyPath) {
  RegKey key(keyPath, KEY_READ);
  if (!key.get()) return;
  StoredSettings stored{};
  // A missing value leaves 0 in its field, so the record is complete before it is applied.
  for (const StoredValue& value : kStoredValues) stored.*value.field = key.ReadDword(value.name);
  ApplyStoredSettings(settings, stored);
}

void WriteRegistrySettings(const SaverSettings& settings, const wchar_t* keyPath) {
  RegKey key(keyPath, KEY_WRITE);
  if (!key.get()) return;
  const StoredSettings stored = ToStoredSettings(settings);
  // A value that fails to write does not stop the others.
  for (const StoredValue& value : kStoredValues) key.WriteDword(value.name, stored.*value.field);
  // Flushing makes the changes reach the disk before the function returns.
  RegFlushKey(key.get());
}
