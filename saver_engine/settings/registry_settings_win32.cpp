#include <windows.h>

#include "registry_settings.h"

namespace {

// Owns an open key of HKEY_CURRENT_USER.
class RegKey {
 public:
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

void ReadRegistrySettings(SaverSettings& settings, const wchar_t* keyPath) {
  RegKey key(keyPath, KEY_READ);
  if (!key.get()) return;
  StoredSettings stored{};
  stored.ShowFPS = key.ReadDword(L"ShowFPS");
  stored.DigClock_24H = key.ReadDword(L"DigClock_24H");
  stored.GmCntrl = key.ReadDword(L"GmCntrl");
  stored.ShowTime = key.ReadDword(L"ShowTime");
  stored.ExitOnMouseMove = key.ReadDword(L"ExitOnMouseMove");
  stored.SFX = key.ReadDword(L"SFX");
  stored.Music = key.ReadDword(L"Music");
  stored.MusicVolume = key.ReadDword(L"MusicVolume");
  stored.UseDesktopSettings = key.ReadDword(L"UseDesktopSettings");
  stored.Height = key.ReadDword(L"Height");
  stored.Width = key.ReadDword(L"Width");
  stored.BitCount = key.ReadDword(L"BitCount");
  stored.FSAA = key.ReadDword(L"FSAA");
  ApplyStoredSettings(settings, stored);
}

void WriteRegistrySettings(const SaverSettings& settings, const wchar_t* keyPath) {
  RegKey key(keyPath, KEY_WRITE);
  if (!key.get()) return;
  const StoredSettings stored = ToStoredSettings(settings);
  key.WriteDword(L"ShowFPS", stored.ShowFPS);
  key.WriteDword(L"DigClock_24H", stored.DigClock_24H);
  key.WriteDword(L"ShowTime", stored.ShowTime);
  key.WriteDword(L"ExitOnMouseMove", stored.ExitOnMouseMove);
  key.WriteDword(L"SFX", stored.SFX);
  key.WriteDword(L"Music", stored.Music);
  key.WriteDword(L"UseDesktopSettings", stored.UseDesktopSettings);
  key.WriteDword(L"GmCntrl", stored.GmCntrl);
  key.WriteDword(L"Height", stored.Height);
  key.WriteDword(L"Width", stored.Width);
  key.WriteDword(L"BitCount", stored.BitCount);
  key.WriteDword(L"FSAA", stored.FSAA);
  key.WriteDword(L"MusicVolume", stored.MusicVolume);
  RegFlushKey(key.get());
}
