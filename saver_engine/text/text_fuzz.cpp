// Feeds one input to both text parsers, as the caption resource and as the defaults resource, and
// reads every result back through the lookups: the tables keep to their sizes, a caption line holds
// no line end or NUL, a setting only printable ASCII before any ';', and every key stored in either
// table is found by its own name without a box.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "caption_table.h"
#include "def_settings.h"
#include "text_platform.h"

namespace {

// Boxes are counted and read through like any other output, then dropped.
size_t boxes = 0;
size_t boxChars = 0;

void ReadNarrowBox(const char* text, const char* caption) {
  ++boxes;
  boxChars += std::strlen(text) + std::strlen(caption);
}
void ReadWideBox(const wchar_t* text, const wchar_t* caption) {
  ++boxes;
  boxChars += std::wcslen(text) + std::wcslen(caption);
}

bool PlainSettingText(const std::string& text) {
  for (const char c : text)
    if (static_cast<signed char>(c) <= 0x20 || c == ';') return false;
  return true;
}

volatile size_t sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  TextMessageBoxA = ReadNarrowBox;
  TextMessageBoxW = ReadWideBox;

  CaptionTable captions;
  ParseCaptionTable(captions, data, size);
  if (captions.lines.size() > kMaxCaptionLines) std::abort();
  size_t total = 0;
  boxes = 0;
  for (size_t i = 0; i < captions.lines.size(); ++i) {
    const std::wstring& line = captions.lines[i];
    if (line.find_first_of(std::wstring(L"\r\n\0", 3)) != std::wstring::npos) std::abort();
    // Every key line but the last, which has no text after it, is asked for by its own name.
    if (i + 1 < captions.lines.size() && line.size() >= 2 && line[0] == L'#' && line.back() == L'#')
      total += GetCaption(captions, line.substr(1, line.size() - 2)).size();
  }
  if (boxes) std::abort();
  std::array<std::wstring, kAboutLineCount> about;
  SplitAboutText(GetCaption(captions, L"about_window_text"), about);
  for (const std::wstring& line : about) total += line.size();

  DefSettings defaults;
  ParseDefSettings(defaults, data, size);
  if (defaults.pairs.size() > kMaxDefSettings) std::abort();
  boxes = 0;
  for (const DefSetting& pair : defaults.pairs) {
    if (!PlainSettingText(pair.key) || !PlainSettingText(pair.value)) std::abort();
    total += static_cast<size_t>(GetDefSettingInt(defaults, pair.key) & 1);
  }
  if (boxes) std::abort();
  SaverSettings block{};
  uint8_t bump = 0;
  ApplyDefSettings(defaults, block, bump);
  sink = total + boxChars + block.GmCntrl + static_cast<size_t>(block.MusicVolume) + bump;
  return 0;
}
