#include "caption_table.h"

#include "text_platform.h"

namespace {

// How many bytes follow the lead byte of a UTF-8 form that the table reads.
size_t TrailCount(uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  return 0;
}

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

template <typename Text>
Text LowerAsciiOf(Text text) {
  for (auto& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<typename Text::value_type>(ch - 'A' + 'a');
  return text;
}

}  // namespace

wchar_t DecodeUtf8Char(const uint8_t** cursor, const uint8_t* end) {
  const uint8_t* p = *cursor;
  if (p >= end) return 0;
  const size_t left = static_cast<size_t>(end - p);
  const uint8_t a = p[0];
  if (left >= 3 && a == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    *cursor = p + 3;
    return 0;
  }
  if (a < 0x80) {
    *cursor = p + 1;
    return a;
  }
  const size_t trail = TrailCount(a);
  if (trail == 0) {
    // Out-of-place continuation bytes and the longer forms never occur in the shipped text;
    // a longer form is stepped over whole so it reads as one character.
    size_t used = 1;
    if (a >= 0xF0 && a <= 0xF7)
      while (used < 4 && used < left && IsContinuation(p[used])) ++used;
    *cursor = p + used;
    return kReplacementChar;
  }
  if (left <= trail) {
    *cursor = end;
    return kReplacementChar;
  }
  *cursor = p + 1 + trail;
  if (trail == 1) return static_cast<wchar_t>(((a & 0x1F) << 6) | (p[1] & 0x3F));
  return static_cast<wchar_t>(((a & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
}

std::wstring ReadUtf8Line(const uint8_t** cursor, const uint8_t* end) {
  std::wstring line;
  while (*cursor < end) {
    const wchar_t ch = DecodeUtf8Char(cursor, end);
    if (ch == L'\n') break;
    if (ch != 0 && ch != L'\r') line.push_back(ch);
  }
  return line;
}

std::string LowerAscii(const std::string& text) {
  return LowerAsciiOf(text);
}
std::wstring LowerAscii(const std::wstring& text) {
  return LowerAsciiOf(text);
}

void ParseCaptionTable(CaptionTable& table, const uint8_t* data, size_t size) {
  table.lines.clear();
  if (!data) return;
  const uint8_t* cursor = data;
  const uint8_t* end = data + size;
  while (cursor < end && table.lines.size() < kMaxCaptionLines) {
    std::wstring line = ReadUtf8Line(&cursor, end);
    if (line.size() >= 2 && line[0] == L'#') {
      for (size_t i = 1; i + 1 < line.size(); ++i)
        if (line[i] >= L'A' && line[i] <= L'Z') line[i] = static_cast<wchar_t>(line[i] - L'A' + L'a');
    }
    table.lines.push_back(std::move(line));
  }
}

std::wstring GetCaption(const CaptionTable& table, const std::wstring& key) {
  const std::wstring lowered = LowerAscii(key);
  // The last line has no text after it, so it is never a key line. A key line may close with one
  // '#' or none: its length is the key's plus one or two.
  for (size_t i = 0; i + 1 < table.lines.size(); ++i) {
    const std::wstring& line = table.lines[i];
    if (line.empty() || line[0] != L'#') continue;
    if (line.size() < lowered.size() + 1 || line.size() > lowered.size() + 2) continue;
    if (line.compare(1, lowered.size(), lowered) == 0) return table.lines[i + 1];
  }
  if (TextMessageBoxW) TextMessageBoxW(lowered.c_str(), L"");
  return std::wstring();
}

void SplitAboutText(const std::wstring& text, std::array<std::wstring, kAboutLineCount>& lines) {
  for (auto& line : lines) line.clear();
  size_t index = 0;
  for (const wchar_t ch : text) {
    if (ch == L'%') {
      // The About dialog has seven lines; a text with more pieces loses the surplus.
      if (++index == kAboutLineCount) return;
      continue;
    }
    lines[index].push_back(ch);
  }
}

Captions& TheCaptions() {
  // Built on first use: the tables may be asked for while other globals are still being built.
  static Captions captions;
  return captions;
}

void LoadCaptionTable() {
  Captions& captions = TheCaptions();
  const ResourceSpan resource = ResourceBytes(kCustomDataType, kCaptionResourceId);
  ParseCaptionTable(captions.table, resource.data, resource.size);
  captions.settingsTitle = GetCaption(captions.table, L"screensaver_configuration");
  SplitAboutText(GetCaption(captions.table, L"about_window_text"), captions.aboutLines);
}

std::wstring GetCaption(const std::wstring& key) {
  return GetCaption(TheCaptions().table, key);
}
