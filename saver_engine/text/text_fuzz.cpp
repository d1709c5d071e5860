// Feeds one input to both text parsers, as the caption resource and as the defaults resource, and
// reads every result back through the lookups.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "caption_table.h"
#include "def_settings.h"
#include "text_platform.h"

namespace {

// Boxes are read through like any other output, then dropped.
size_t boxChars = 0;

void ReadNarrowBox(const char* text, const char* caption) {
  boxChars += std::strlen(text) + std::strlen(caption);
}
void ReadWideBox(const wchar_t* text, const wchar_t* caption) {
  boxChars += std::wcslen(text) + std::wcslen(caption);
}

volatile size_t sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  TextMessageBoxA = ReadNarrowBox;
  TextMessageBoxW = ReadWideBox;

  CaptionTable captions;
  ParseCaptionTable(captions, data, size);
  size_t total = 0;
  for (const std::wstring& line : captions.lines) {
    // Every stored key line is asked for by its own name.
    if (line.size() >= 2 && line[0] == L'#')
      total += GetCaption(captions, line.substr(1, line.size() - 2)).size();
  }
  std::array<std::wstring, kAboutLineCount> about;
  SplitAboutText(GetCaption(captions, L"about_window_text"), about);
  for (const std::wstring& line : about) total += line.size();

  DefSettings defaults;
  ParseDefSettings(defaults, data, size);
  for (const DefSetting& pair : defaults.pairs)
    total += static_cast<size_t>(GetDefSettingInt(defaults, pair.key) & 1);
  SaverSettings block{};
  uint8_t bump = 0;
  ApplyDefSettings(defaults, block, bump);
  sink = total + boxChars + block.GmCntrl + static_cast<size_t>(block.MusicVolume) + bump;
  return 0;
}
