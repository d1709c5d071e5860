// kSettingsKeyPath, ReadSettingsDword, WriteSettingsDword, ReadRegistrySettings, WriteRegistrySettings:
// the user's settings under HKEY_CURRENT_USER.
#pragma once

#include <cstdint>

#include "saver_settings.h"

constexpr const wchar_t* kSettingsKeyPath = L"Software\\Orvane Studio\\Zentrel 3D Screensaver";

// One DWORD value of the key; 0 (not set) when the key or the value is missing, or the value is
// not a 4-byte REG_DWORD.
uint32_t ReadSettingsDword(const wchar_t* name, const wchar_t* keyPath = kSettingsKeyPath);
// Creates the key when missing; false when it cannot be opened or written.
bool WriteSettingsDword(const wchar_t* name, uint32_t value, const wchar_t* keyPath = kSettingsKeyPath);

// Changes only the fields whose values are set and usable (see ApplyStoredSettings); a key that
// cannot be opened leaves the record as it is.
void ReadRegistrySettings(SaverSettings& settings, const wchar_t* keyPath = kSettingsKeyPath);
// Stores all thirteen values (booleans as 2 or 1) and flushes the key.
void WriteRegistrySettings(const SaverSettings& settings, const wchar_t* keyPath = kSettingsKeyPath);
