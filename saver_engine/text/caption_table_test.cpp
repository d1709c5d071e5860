/*
 * Pins down the caption code from the bottom up: one decoded character, one line, a parsed table,
 * a key lookup, the split About text and the resource load. The smaller tests build their tables
 * in memory, while the load tests set up FakeResources first and then call LoadCaptionTable, which
 * refills the process-wide TheCaptions. That table outlives a test, so a test that reads it has to
 * load it first. BoxRecorder is set up where a lookup may miss, so that the boxes can be counted.
 * The last tests put the shipped caption file through the same load and compare it with a list of
 * keys and texts.
 */
#include "caption_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "text_test_support.h"

namespace {

struct DecodeCase {
  const char* name;
  // Built from a plain literal, so a case's bytes would end at the first NUL; none of the cases
  // holds one.
  std::string bytes;
  wchar_t expected;
  // Bytes the cursor must move. It is checked apart from the character, because a wrong step would
  // garble everything read after it.
  size_t advance;
};

class DecodeUtf8CharTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8CharTest, DecodesOneCharacterWithinTheData) {
  const DecodeCase& c = GetParam();
  const std::vector<uint8_t> data = Bytes(c.bytes);
  const uint8_t* cursor = data.data();
  EXPECT_EQ(DecodeUtf8Char(&cursor, data.data() + data.size()), c.expected);
  EXPECT_EQ(static_cast<size_t>(cursor - data.data()), c.advance);
}

// Three-byte forms join 4, 6 and 6 bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC, and E0 0A
// 41 gives 0 + 0x280 + 1 = 0x281. A lone four-byte lead moves one byte because 'z' is no
// continuation byte. A mark cut to two bytes fails the three-byte mark test, falls through to the
// three-byte form and uses up the data as one replacement character.
INSTANTIATE_TEST_SUITE_P(
    Forms, DecodeUtf8CharTest,
    ::testing::Values(DecodeCase{"ascii", "A", L'A', 1}, DecodeCase{"two_byte", "\xC3\xA9", 0xE9, 2},
                      DecodeCase{"three_byte", "\xE2\x82\xAC", 0x20AC, 3},
                      DecodeCase{"cyrillic", "\xD0\x96x", 0x416, 2},
                      DecodeCase{"byte_order_mark", "\xEF\xBB\xBFZ", 0, 3},
                      // Continuation bytes are taken as they come, top bits untested.
                      DecodeCase{"unchecked_continuation", "\xE0\x0A\x41", 0x281, 3},
                      DecodeCase{"stray_continuation", "\x80z", kReplacementChar, 1},
                      DecodeCase{"four_byte_form", "\xF0\x9F\x98\x80z", kReplacementChar, 4},
                      DecodeCase{"four_byte_lead_alone", "\xF0z", kReplacementChar, 1},
                      DecodeCase{"invalid_lead", "\xFFz", kReplacementChar, 1},
                      DecodeCase{"two_byte_cut_short", "\xC3", kReplacementChar, 1},
                      DecodeCase{"three_byte_cut_short", "\xE2\x82", kReplacementChar, 2},
                      DecodeCase{"mark_cut_short", "\xEF\xBB", kReplacementChar, 2},
                      DecodeCase{"four_byte_cut_short", "\xF0\x9F", kReplacementChar, 2}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(DecodeUtf8Char, AtTheEndReadsNothing) {
  const std::vector<uint8_t> data = Bytes("A");
  const uint8_t* cursor = data.data() + 1;
  // With the cursor already at the end, the result is 0 and the cursor stays, so a caller's loop
  // must test the cursor against the end and not wait for it to move.
  EXPECT_EQ(DecodeUtf8Char(&cursor, cursor), 0);
  EXPECT_EQ(cursor, data.data() + 1);
}

// Collects lines until the data runs out. A final LF leaves the cursor at the end, so no extra
// empty line follows it.
std::vector<std::wstring> ReadAllLines(std::string_view text) {
  const std::vector<uint8_t> data = Bytes(text);
  const uint8_t* cursor = data.data();
  const uint8_t* end = data.data() + data.size();
  std::vector<std::wstring> lines;
  while (cursor < end) lines.push_back(ReadUtf8Line(&cursor, end));
  return lines;
}

TEST(ReadUtf8Line, DropsCrNulAndByteOrderMarksWhereverTheyStand) {
  // The length of 26 is given because the text holds a NUL after the 'A'; without it the string
  // would stop there and the later lines would go untested.
  const std::string text("\xEF\xBB\xBF#OK#\r\nO\xEF\xBB\xBFK\r\nA\0B\r\r\nlast", 26);
  EXPECT_EQ(ReadAllLines(text), (std::vector<std::wstring>{L"#OK#", L"OK", L"AB", L"last"}));
}

TEST(ReadUtf8Line, StopsAfterTheLineFeed) {
  const std::vector<uint8_t> data = Bytes("ab\ncd");
  const uint8_t* cursor = data.data();
  EXPECT_EQ(ReadUtf8Line(&cursor, data.data() + data.size()), L"ab");
  EXPECT_EQ(cursor, data.data() + 3);
}

TEST(ReadUtf8Line, TruncatedCharacterAtTheEndStaysInBounds) {
  // The two leftover bytes become one replacement character, not two, because a cut-short form
  // moves the cursor straight to the end.
  EXPECT_EQ(ReadAllLines("ok\n\xE2\x82"),
            (std::vector<std::wstring>{L"ok", std::wstring(1, kReplacementChar)}));
}

TEST(LowerAscii, TouchesOnlyAsciiCapitals) {
  // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so they catch a range that is off by
  // one at either side.
  EXPECT_EQ(LowerAscii(std::string("Show_FPS:AZ@[")), "show_fps:az@[");
  // Both non-ASCII letters are capitals with lower-case forms, yet they must come back unchanged.
  EXPECT_EQ(LowerAscii(std::wstring(L"OK \x0416\x00C9")), std::wstring(L"ok \x0416\x00C9"));
}

// The bytes die when this returns; the table stays valid because its lines are strings of their
// own.
CaptionTable TableOf(std::string_view text) {
  CaptionTable table;
  const std::vector<uint8_t> data = Bytes(text);
  ParseCaptionTable(table, data.data(), data.size());
  return table;
}

TEST(ParseCaptionTable, LowersKeyLinesBetweenTheMarksOnly) {
  const CaptionTable table = TableOf("#Show_FPS#\r\nShow FPS\r\n--- Section ---\r\n#OK\r\n");
  // The last character of a key line is taken for the closing mark and is not lowered, so the
  // unclosed "#OK" turns into "#oK". Lines that do not start with '#' keep their case.
  EXPECT_EQ(table.lines, (std::vector<std::wstring>{L"#show_fps#", L"Show FPS", L"--- Section ---", L"#oK"}));
}

TEST(ParseCaptionTable, KeepsTwoHundredLinesAndIgnoresTheRest) {
  std::string text;
  // These fill indexes 0 to 196, which puts "#near_end#" at 197, its text at 198 and "#past_end#"
  // at 199, the last line kept.
  for (int i = 0; i < 197; ++i) text += "line\r\n";
  text += "#near_end#\r\nlast kept\r\n#past_end#\r\nnever stored\r\n";
  for (int i = 0; i < 50; ++i) text += "more\r\n";
  BoxRecorder recorder;
  const CaptionTable table = TableOf(text);
  EXPECT_EQ(table.lines.size(), kMaxCaptionLines);
  EXPECT_EQ(GetCaption(table, L"near_end"), L"last kept");
  // The key line itself is stored, but its text fell past the limit. A last line is not searched
  // as a key, so this lookup misses and accounts for the single box.
  EXPECT_EQ(GetCaption(table, L"past_end"), L"");
  EXPECT_EQ(BoxRecorder::boxes().size(), 1u);
}

TEST(ParseCaptionTable, NoDataGivesAnEmptyTable) {
  // Starts with lines in the table, so the test fails if null data returns before the old lines
  // are cleared.
  CaptionTable table = TableOf("a\nb\n");
  ParseCaptionTable(table, nullptr, 0);
  EXPECT_TRUE(table.lines.empty());
}

struct KeyCase {
  const wchar_t* key;
  const wchar_t* expected;
};

class GetCaptionTest : public ::testing::TestWithParam<KeyCase> {};

// Mixes the forms a lookup must cope with: a byte-order mark before the first key, capitals, a key
// line with no closing '#', a non-ASCII text and a closing key line with nothing after it.
const char kKeyTable[] =
    "\xEF\xBB\xBF#OK#\r\nOK\r\n#Show_FPS#\r\nShow FPS\r\n#cancel\r\nCancel\r\n"
    "#About_Window_Text#\r\nname%credits\r\n#none#\r\n\xD0\x9D\xD0\xB5\xD1\x82\r\n#restore_defaults#\r\n";

TEST_P(GetCaptionTest, AnswersKeysWithoutRegardToCase) {
  BoxRecorder recorder;
  const CaptionTable table = TableOf(kKeyTable);
  EXPECT_EQ(GetCaption(table, GetParam().key), GetParam().expected);
  // An expected text alone would not show that no miss was reported on the way.
  EXPECT_TRUE(BoxRecorder::boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, GetCaptionTest,
                         ::testing::Values(KeyCase{L"ok", L"OK"}, KeyCase{L"OK", L"OK"},
                                           KeyCase{L"Ok", L"OK"}, KeyCase{L"show_fps", L"Show FPS"},
                                           KeyCase{L"SHOW_FPS", L"Show FPS"}, KeyCase{L"cancel", L"Cancel"},
                                           KeyCase{L"about_window_text", L"name%credits"},
                                           KeyCase{L"none", L"\x041D\x0435\x0442"}));

TEST(GetCaption, MissingKeyShowsOneBoxPerRequestAndGivesEmptyText) {
  BoxRecorder recorder;
  const CaptionTable table = TableOf(kKeyTable);
  // A shorter key never answers a longer key line, and the last line is never a key line.
  for (const wchar_t* key : {L"About", L"Restore_Defaults", L"show"}) {
    // Emptied for each key, so that the count of one below belongs to this request alone.
    BoxRecorder::boxes().clear();
    // "show" allows lines of 5 or 6 characters, and "#show_fps#" has 10, so the length test
    // rejects it before the prefix could match.
    EXPECT_EQ(GetCaption(table, key), L"");
    ASSERT_EQ(BoxRecorder::boxes().size(), 1u);
    // Narrowing character by character works here because the keys are plain ASCII.
    EXPECT_EQ(BoxRecorder::boxes()[0].text, LowerAscii(std::string(key, key + std::wcslen(key))));
    EXPECT_EQ(BoxRecorder::boxes()[0].caption, "");
    EXPECT_TRUE(BoxRecorder::boxes()[0].wide);
  }
  BoxRecorder::boxes().clear();
  // Misses are not remembered: asking twice for the same key shows two boxes.
  GetCaption(table, L"missing");
  GetCaption(table, L"missing");
  EXPECT_EQ(BoxRecorder::boxes().size(), 2u);
}

TEST(GetCaption, KeyLineLastButOneGivesTheLastLine) {
  // The key sits at index 1 of three lines, the last place the search looks, and its text counts
  // as a line even without an LF.
  const CaptionTable table = TableOf("x\n#end#\nthe end");
  EXPECT_EQ(GetCaption(table, L"end"), L"the end");
  EXPECT_EQ(GetCaption(table, L"end"), L"the end");
}

TEST(SplitAboutText, SplitsAtPercentSigns) {
  std::array<std::wstring, kAboutLineCount> lines;
  // Old content shows whether pieces that get no text are really emptied.
  lines.fill(L"stale");
  SplitAboutText(L"a%b%%d%e%f%g", lines);
  EXPECT_EQ(lines, (std::array<std::wstring, kAboutLineCount>{L"a", L"b", L"", L"d", L"e", L"f", L"g"}));
  // Uses the filled array again: the five lines past the second piece must lose what the first
  // call left there.
  SplitAboutText(L"one%two", lines);
  EXPECT_EQ(lines, (std::array<std::wstring, kAboutLineCount>{L"one", L"two", L"", L"", L"", L"", L""}));
}

TEST(SplitAboutText, SurplusPiecesAreDropped) {
  std::array<std::wstring, kAboutLineCount> lines;
  // The seventh '%' ends the split, so "8" and "9" are never copied and do not run on into the
  // seventh line.
  SplitAboutText(L"1%2%3%4%5%6%7%8%9", lines);
  EXPECT_EQ(lines, (std::array<std::wstring, kAboutLineCount>{L"1", L"2", L"3", L"4", L"5", L"6", L"7"}));
}

TEST(LoadCaptionTable, PrefetchesTitleAndAboutLinesFromTheResource) {
  BoxRecorder recorder;
  // Must stand before LoadCaptionTable, which asks for the resource by this id.
  FakeResources resources(
      {{kCaptionResourceId, Bytes("#Screensaver_Configuration#\r\nTitle\r\n"
                                  "#about_window_text#\r\nN%1%2%3%4%5%6\r\n#ok#\r\nOK\r\n")}});
  LoadCaptionTable();
  EXPECT_EQ(TheCaptions().settingsTitle, L"Title");
  EXPECT_EQ(TheCaptions().aboutLines,
            (std::array<std::wstring, kAboutLineCount>{L"N", L"1", L"2", L"3", L"4", L"5", L"6"}));
  EXPECT_EQ(GetCaption(L"OK"), L"OK");
  EXPECT_TRUE(BoxRecorder::boxes().empty());
}

TEST(LoadCaptionTable, MissingResourceGivesEmptyTableAndBoxes) {
  BoxRecorder recorder;
  FakeResources resources({});
  LoadCaptionTable();
  EXPECT_TRUE(TheCaptions().table.lines.empty());
  EXPECT_EQ(TheCaptions().settingsTitle, L"");
  // One box for each text fetched at load, the title first and then the About text. The assertion
  // stops the test before the indexing below if there are fewer.
  ASSERT_EQ(BoxRecorder::boxes().size(), 2u);
  EXPECT_EQ(BoxRecorder::boxes()[0].text, "screensaver_configuration");
  EXPECT_EQ(BoxRecorder::boxes()[1].text, "about_window_text");
}

// Every key that the dialogs and the display lists ask for, with the text they show.
const std::vector<std::pair<const wchar_t*, const wchar_t*>> kShippedCaptions = {
    {L"screensaver_configuration", L"Zentrel 3D Screensaver Configuration"},
    {L"screensaver_name", L"Zentrel 3D Screensaver"},
    {L"video_mode_selection", L"Video Mode Selection"},
    {L"use_desktop_settings", L"Use Desktop Settings"},
    {L"sound_control", L"Sound Control"},
    {L"master_volume:", L"Master Volume"},
    {L"enable_music", L"Enable Music"},
    {L"enable_sfx", L"Enable SFX"},
    {L"graphics", L"Graphics"},
    {L"gamma_control:", L"Gamma Control:"},
    {L"fullscreen_antialiasing", L"Fullscreen antialiasing"},
    {L"none", L"None"},
    {L"samples", L"samples"},
    {L"products", L"Products"},
    {L"visit_our_official_web-site_for_more_great_3d_screensavers",
     L"Visit our official web-site for more great 3D screensavers"},
    {L"misc_options", L"Misc Options"},
    {L"show_fps", L"Show FPS"},
    {L"show_time", L"Show Time"},
    {L"24h_style", L"24h style"},
    {L"12h_style", L"12h style"},
    {L"exit_on_mouse_move", L"Exit on Mouse Move"},
    {L"visit...", L"Visit..."},
    {L"about", L"About"},
    {L"restore_defaults", L"Restore Defaults"},
    {L"ok", L"OK"},
    {L"cancel", L"Cancel"},
};

TEST(ShippedCaptions, IsUtf8WithMarkAndCrLfLineEnds) {
  const std::vector<uint8_t> data = ReadFileBytes(ZENTREL_CAPTIONS_FILE);
  // Three bytes of mark and two of line end are read below, so a shorter file has to stop the test
  // here.
  ASSERT_GE(data.size(), 5u);
  EXPECT_EQ(std::string(data.begin(), data.begin() + 3), "\xEF\xBB\xBF");
  EXPECT_EQ(std::string(data.end() - 2, data.end()), "\r\n");
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\n') {
      EXPECT_EQ(data[i - 1], '\r') << "bare LF at byte " << i;
    }
  }
}

TEST(ShippedCaptions, AnswersEveryKeyAskedFor) {
  BoxRecorder recorder;
  const std::vector<uint8_t> data = ReadFileBytes(ZENTREL_CAPTIONS_FILE);
  FakeResources resources({{kCaptionResourceId, data}});
  LoadCaptionTable();
  for (const auto& [key, text] : kShippedCaptions) EXPECT_EQ(GetCaption(key), text) << "key " << key;
  EXPECT_EQ(TheCaptions().settingsTitle, L"Zentrel 3D Screensaver Configuration");
  EXPECT_EQ(TheCaptions().aboutLines[0], L"Zentrel 3D Screensaver");
  // No empty line means at least seven pieces; the six '%' signs counted below mean no more than
  // seven, so nothing is dropped.
  for (const std::wstring& line : TheCaptions().aboutLines) EXPECT_FALSE(line.empty());
  const std::wstring about = GetCaption(L"about_window_text");
  EXPECT_EQ(std::count(about.begin(), about.end(), L'%'), 6);
  EXPECT_TRUE(BoxRecorder::boxes().empty());
}

}  // namespace
