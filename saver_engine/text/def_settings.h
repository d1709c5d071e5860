// ReadCrLine, StripSettingLine, DefSettings, ParseDefSettings, GetDefSetting(Int), ApplyDefSettings,
// the process-wide defaults (TheDefSettings, WebSiteAddress, BuiltInDefaults, DefaultUseBumpWater),
// LoadDefSettings.
//
// The defaults resource is single-byte text of lines "key = value;" ended by CR, CR LF or the end of
// the data. Call ParseDefSettings with its bytes and size, then GetDefSetting with a key. Limits: 100
// pairs are kept and later lines are ignored. Bad input: a line without '=' shows a box and serves as
// both key and value; numbers too large for an int saturate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "saver_settings.h"

constexpr int kDefSettingsResourceId = 488;
constexpr size_t kMaxDefSettings = 100;

// One line up to the next CR or the end of the data; the cursor steps over one CR and one LF after it.
std::string ReadCrLine(const uint8_t** cursor, const uint8_t* end);
// Drops every byte 0x00 to 0x20 and 0x80 to 0xFF (blanks, tabs, Cyrillic), then cuts before ';'.
void StripSettingLine(std::string& line);

struct DefSetting {
  std::string key;  // as written
  std::string value;
};

struct DefSettings {
  std::vector<DefSetting> pairs;  // resource order
};

void ParseDefSettings(DefSettings& table, const uint8_t* data, size_t size);
// The lowered value of the first pair whose key equals key without regard to case; a missing key
// shows a box (titled with the lowered key) and gives the empty text.
std::string GetDefSetting(const DefSettings& table, const std::string& key);
// 1 for "true", 0 for "false", else the leading decimal number of the value (0 when there is none).
int GetDefSettingInt(const DefSettings& table, const std::string& key);
void ApplyDefSettings(const DefSettings& table, SaverSettings& block, uint8_t& useBumpWater);

DefSettings& TheDefSettings();
// The maker's web site that the settings dialog's "Visit..." button opens.
std::string& WebSiteAddress();
// Fresh and restored settings are copies of this block.
extern SaverSettings BuiltInDefaults;
extern uint8_t DefaultUseBumpWater;

// Reads the defaults resource through ResourceBytes and keeps the web-site address.
void LoadDefSettings();
std::string GetDefSetting(const std::string& key);
int GetDefSettingInt(const std::string& key);
// Fills BuiltInDefaults and DefaultUseBumpWater from the process-wide table.
void ApplyDefSettings();
