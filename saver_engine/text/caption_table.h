// DecodeUtf8Char, ReadUtf8Line, LowerAscii, CaptionTable, ParseCaptionTable, GetCaption, SplitAboutText,
// Captions (the process-wide table and pre-fetched texts), LoadCaptionTable.
//
// The caption resource is UTF-8: a line "#key#" names the line after it. Call ParseCaptionTable with
// the resource's bytes and size, then GetCaption with a key. Limits: 200 lines are kept and the
// rest of the data is ignored; the About text gives seven lines and text past the seventh is dropped.
// Bad input: stray continuation bytes, four-byte forms and sequences cut short by the end of the data
// each read as one U+FFFD; no read goes past the end. Wide texts hold UTF-16 code units (one per
// wchar_t on every platform), so Windows calls take them as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kCaptionResourceId = 487;
constexpr size_t kMaxCaptionLines = 200;
constexpr size_t kAboutLineCount = 7;
constexpr wchar_t kReplacementChar = 0xFFFD;

// One 16-bit character from the bytes at *cursor, which moves past them; a byte-order mark reads as 0.
wchar_t DecodeUtf8Char(const uint8_t** cursor, const uint8_t* end);
// One line without its LF, CR and NUL characters; the cursor stands after the LF or at the end.
std::wstring ReadUtf8Line(const uint8_t** cursor, const uint8_t* end);

// 'A' to 'Z' become 'a' to 'z'; nothing else changes.
std::string LowerAscii(const std::string& text);
std::wstring LowerAscii(const std::wstring& text);

struct CaptionTable {
  std::vector<std::wstring> lines;  // resource order; key lines lower-cased between the '#'
};

void ParseCaptionTable(CaptionTable& table, const uint8_t* data, size_t size);
// The line after the first key line that answers key; a missing key shows a box (its text the
// lowered key, no title) and gives the empty text.
std::wstring GetCaption(const CaptionTable& table, const std::wstring& key);
// The About text's pieces between '%' signs; lines without a piece stay empty.
void SplitAboutText(const std::wstring& text, std::array<std::wstring, kAboutLineCount>& lines);

// The table and the texts fetched once at start-up, kept for the life of the process.
struct Captions {
  CaptionTable table;
  std::wstring settingsTitle;  // screensaver_configuration
  std::array<std::wstring, kAboutLineCount> aboutLines;
};

Captions& TheCaptions();
// Reads the caption resource through ResourceBytes and pre-fetches the title and the About lines.
void LoadCaptionTable();
std::wstring GetCaption(const std::wstring& key);
