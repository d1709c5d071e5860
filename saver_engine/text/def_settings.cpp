/*
 * Turns the "key=value" text of a resource into a list of pairs and answers lookups from it as
 * text or as numbers. LoadDefSettings fills the process-wide table and the web site address;
 * ApplyDefSettings then copies the numbers into BuiltInDefaults and DefaultUseBumpWater. Load has
 * to come first, since on an empty table each lookup shows a box and gives empty text or 0.
 */
#include "def_settings.h"

#include <climits>

#include "caption_table.h"
#include "text_platform.h"

namespace {

// Code page 1251 texts of the two boxes.
const char kBadFormatText[] =
    "\xED\xE5\xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xFB\xE9 \xF4\xEE\xF0\xEC\xE0\xF2 \xF4\xE0\xE9\xEB\xE0 "
    "def_settings.txt";
const char kMissingKeyText[] =
    "\xCD\xE5 \xED\xE0\xE9\xE4\xE5\xED \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0 \xE2 \xF4\xE0\xE9\xEB\xE5 "
    "def_settings.txt";

// Without a box function the message is dropped and the caller carries on as usual.
void ShowBox(const char* text, const char* caption) {
  if (TextMessageBoxA) TextMessageBoxA(text, caption);
}

// An optional sign and the leading digits, saturating at the limits of int.
int LeadingInt(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stops one above INT_MAX, so that "-2147483648" can still be negated exactly and a long row
    // of digits cannot overflow value.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

// Only a CR ends a line, and an LF right after it is skipped. A bare LF stays in the line.
std::string ReadCrLine(const uint8_t** cursor, const uint8_t* end) {
  const uint8_t* p = *cursor;
  std::string line;
  while (p < end && *p != '\r') line.push_back(static_cast<char>(*p++));
  if (p < end && *p == '\r') ++p;
  if (p < end && *p == '\n') ++p;
  *cursor = p;
  return line;
}

// Keeps only bytes 0x21 to 0x7F, since bytes from 0x80 up are negative as signed char; spaces
// inside a value go too. " MW = 800 ; x" becomes "MW=800".
void StripSettingLine(std::string& line) {
  std::string kept;
  for (const char ch : line)
    if (static_cast<signed char>(ch) > 0x20) kept.push_back(ch);
  const size_t comment = kept.find(';');
  if (comment != std::string::npos) kept.resize(comment);
  line = std::move(kept);
}

void ParseDefSettings(DefSettings& table, const uint8_t* data, size_t size) {
  table.pairs.clear();
  if (!data) return;
  const uint8_t* cursor = data;
  const uint8_t* end = data + size;
  // The limit counts stored pairs, so blank and comment lines do not use it up.
  while (cursor < end && table.pairs.size() < kMaxDefSettings) {
    std::string line = ReadCrLine(&cursor, end);
    StripSettingLine(line);
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      ShowBox(kBadFormatText, "");
      table.pairs.push_back({line, line});
    } else {
      // Splits at the first '=', so a value may hold more of them.
      table.pairs.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
  }
}

// The first of several equal keys wins. The value comes back lower-cased too, which lets
// GetDefSettingInt match "True" or "TRUE".
std::string GetDefSetting(const DefSettings& table, const std::string& key) {
  const std::string lowered = LowerAscii(key);
  for (const DefSetting& pair : table.pairs)
    if (LowerAscii(pair.key) == lowered) return LowerAscii(pair.value);
  ShowBox(kMissingKeyText, lowered.c_str());
  return std::string();
}

int GetDefSettingInt(const DefSettings& table, const std::string& key) {
  const std::string value = GetDefSetting(table, key);
  if (value == "true") return 1;
  if (value == "false") return 0;
  return LeadingInt(value);
}

void ApplyDefSettings(const DefSettings& table, SaverSettings& block, uint8_t& useBumpWater) {
  useBumpWater = GetDefSettingInt(table, "UseBumpWater") != 0;
  block.DigClock_24H = GetDefSettingInt(table, "DigClock_24H") != 0;
  block.ExitOnMouseMove = GetDefSettingInt(table, "ExitOnMouseMove");
  block.FSAA = GetDefSettingInt(table, "FSAA");
  // Keeps the low byte only: 300 would be stored as 44.
  block.GmCntrl = static_cast<uint8_t>(GetDefSettingInt(table, "GammControl") & 0xFF);
  block.BitCount = GetDefSettingInt(table, "MBitCount");
  block.Height = GetDefSettingInt(table, "MH");
  block.Width = GetDefSettingInt(table, "MW");
  block.Music = GetDefSettingInt(table, "Music");
  block.SFX = GetDefSettingInt(table, "SFX");
  block.MusicVolume = GetDefSettingInt(table, "MusicVolume");
  block.ShowFPS = GetDefSettingInt(table, "ShowFPS");
  block.ShowTime = GetDefSettingInt(table, "ShowTime");
  block.UseDesktopSettings = GetDefSettingInt(table, "UseDktpSet");
}

// Built on first use: the SaverApp constructor loads the defaults while globals are still being built.
DefSettings& TheDefSettings() {
  static DefSettings table;
  return table;
}

std::string& WebSiteAddress() {
  static std::string address;
  return address;
}

SaverSettings BuiltInDefaults = {};
uint8_t DefaultUseBumpWater = 0;

void LoadDefSettings() {
  const ResourceSpan resource = ResourceBytes(kCustomDataType, kDefSettingsResourceId);
  ParseDefSettings(TheDefSettings(), resource.data, resource.size);
  // Needs the table parsed just above.
  WebSiteAddress() = GetDefSetting("main_web_site_url");
}

std::string GetDefSetting(const std::string& key) {
  return GetDefSetting(TheDefSettings(), key);
}

int GetDefSettingInt(const std::string& key) {
  return GetDefSettingInt(TheDefSettings(), key);
}

void ApplyDefSettings() {
  ApplyDefSettings(TheDefSettings(), BuiltInDefaults, DefaultUseBumpWater);
}
