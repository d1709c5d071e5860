/*
 * Runs the defaults text through its whole path: bytes are split into lines, stripped, parsed into
 * pairs, looked up by key and copied into a settings block. BoxRecorder and FakeResources swap
 * process-wide function pointers, so each must be alive while the code under test runs. Tests on a
 * local table are independent of each other, but the load tests share one process-wide table and
 * web address, which each load replaces.
 */
#include "def_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "text_test_support.h"

namespace {

// Written as byte escapes so that the comparison does not depend on the encoding the compiler
// assumes for this source.
const char kBadFormatText[] =
    "\xED\xE5\xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xFB\xE9 \xF4\xEE\xF0\xEC\xE0\xF2 \xF4\xE0\xE9\xEB\xE0 "
    "def_settings.txt";
const char kMissingKeyText[] =
    "\xCD\xE5 \xED\xE0\xE9\xE4\xE5\xED \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0 \xE2 \xF4\xE0\xE9\xEB\xE5 "
    "def_settings.txt";

// Relies on ReadCrLine moving the cursor on every call, or the loop would not end. Empty input
// gives no lines at all, not one empty line.
std::vector<std::string> ReadAllCrLines(std::string_view text) {
  const std::vector<uint8_t> data = Bytes(text);
  const uint8_t* cursor = data.data();
  const uint8_t* end = data.data() + data.size();
  std::vector<std::string> lines;
  while (cursor < end) lines.push_back(ReadCrLine(&cursor, end));
  return lines;
}

// After "d" the cursor steps over one CR only, because the next byte is another CR and not an LF.
// That second CR, with its LF, then ends an empty line. The last line ends with the data.
TEST(ReadCrLine, EndsLinesAtCrCrLfOrTheEndButNotAtALoneLf) {
  EXPECT_EQ(ReadAllCrLines("a\rb\r\nc\nd\r\r\ne"), (std::vector<std::string>{"a", "b", "c\nd", "", "e"}));
}

struct StripCase {
  std::string line;
  std::string expected;
};

class StripSettingLineTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripSettingLineTest, KeepsVisibleAsciiBeforeTheComment) {
  // StripSettingLine edits its argument in place and the parameter is const, so the test works on
  // a copy.
  std::string line = GetParam().line;
  StripSettingLine(line);
  EXPECT_EQ(line, GetParam().expected);
}

// The explicit length 7 keeps the NUL inside the string; without it the literal would end after
// "a". Byte 0x7F stays because it lies between the dropped ranges, while 0x01 goes. In "k=v;w;x"
// the first ';' makes the cut.
INSTANTIATE_TEST_SUITE_P(
    Lines, StripSettingLineTest,
    ::testing::Values(StripCase{"MusicVolume\t\t= 75;", "MusicVolume=75"},
                      StripCase{"ShowFPS\t= false; \xCA\xEE\xEC\xEC\xE5\xED\xF2", "ShowFPS=false"},
                      StripCase{"; \xCE\xE1\xF9\xE8\xE5 \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8", ""},
                      StripCase{"\xCE\xE1\xF9\xE8\xE5 \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8", ""},
                      StripCase{std::string("a\0b\x7F\x01=c", 7), "ab\x7F=c"}, StripCase{"k=v;w;x", "k=v"},
                      StripCase{"", ""}));

// The byte copy dies on return, which is fine because the pairs own their strings.
DefSettings TableOf(std::string_view text) {
  DefSettings table;
  const std::vector<uint8_t> data = Bytes(text);
  ParseDefSettings(table, data.data(), data.size());
  return table;
}

void ExpectPairs(const DefSettings& table, const std::vector<std::pair<std::string, std::string>>& expected) {
  // A failed ASSERT leaves only this helper, which is enough to keep the loop from indexing past
  // the shorter list.
  ASSERT_EQ(table.pairs.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table.pairs[i].key, expected[i].first);
    EXPECT_EQ(table.pairs[i].value, expected[i].second);
  }
}

// Comment lines and lines made of high bytes alone strip to nothing and are skipped silently,
// unlike a visible line without '='. "last = a=b;" shows that the split is at the first '=', and
// "FALSE" that parsing keeps the case.
TEST(ParseDefSettings, ReadsPairsAndSkipsCommentsWithoutABox) {
  BoxRecorder recorder;
  const DefSettings table = TableOf(
      "; \xCE\xE1\xF9\xE8\xE5\r\n\xCE\xE1\xF9\xE8\xE5 \xED\xE0\r\n\r\nMusicVolume\t= 75;\r\n"
      "ShowFPS\t\t= FALSE;\r\nlast = a=b;");
  ExpectPairs(table, {{"MusicVolume", "75"}, {"ShowFPS", "FALSE"}, {"last", "a=b"}});
  EXPECT_TRUE(BoxRecorder::boxes().empty());
}

TEST(ParseDefSettings, LoneLineFeedJoinsTwoEntries) {
  const DefSettings table = TableOf("MW = 800;\nMH = 600;\r\n");
  // The ';' of the first entry cuts the joined line.
  ExpectPairs(table, {{"MW", "800"}});
  // The LF is stripped like other control bytes. With no ';' to cut the joined line, the first '='
  // splits it and the rest, second '=' included, becomes the value.
  ExpectPairs(TableOf("MW = 800\nMH = 600;"), {{"MW", "800MH=600"}});
}

// The malformed line does not stop the parse: the pair after it is still read. The box is a narrow
// one with an empty caption.
TEST(ParseDefSettings, LineWithoutEqualsShowsABoxAndServesAsKeyAndValue) {
  BoxRecorder recorder;
  const DefSettings table = TableOf("broken;\r\nMW = 800;");
  ExpectPairs(table, {{"broken", "broken"}, {"MW", "800"}});
  ASSERT_EQ(BoxRecorder::boxes().size(), 1u);
  EXPECT_EQ(BoxRecorder::boxes()[0].text, kBadFormatText);
  EXPECT_EQ(BoxRecorder::boxes()[0].caption, "");
  EXPECT_FALSE(BoxRecorder::boxes()[0].wide);
}

// Indexes 0 to 99 fill the table, so key99 is the last one kept. Looking up key100 shows a
// missing-key box, which the recorder catches.
TEST(ParseDefSettings, KeepsOneHundredPairsAndIgnoresTheRest) {
  std::string text;
  for (int i = 0; i < 130; ++i) text += "key" + std::to_string(i) + " = " + std::to_string(i) + ";\r\n";
  BoxRecorder recorder;
  const DefSettings table = TableOf(text);
  EXPECT_EQ(table.pairs.size(), kMaxDefSettings);
  EXPECT_EQ(GetDefSetting(table, "key99"), "99");
  EXPECT_EQ(GetDefSetting(table, "key100"), "");
}

// The table starts with one pair, so this also proves that parsing clears earlier contents. A null
// pointer is accepted when the size is 0.
TEST(ParseDefSettings, NoDataGivesAnEmptyTable) {
  DefSettings table = TableOf("a=b");
  ParseDefSettings(table, nullptr, 0);
  EXPECT_TRUE(table.pairs.empty());
}

// Lowering applies to the whole value, a web address included. Of the duplicate keys "mw" and "MW"
// the first in the text wins, giving 1 and not 2.
TEST(GetDefSetting, ComparesKeysWithoutCaseAndLowersTheValue) {
  BoxRecorder recorder;
  const DefSettings table = TableOf("Main_Web_Site_URL = HTTP://Example.ORG/;\r\nmw = 1;\r\nMW = 2;");
  EXPECT_EQ(GetDefSetting(table, "main_web_site_url"), "http://example.org/");
  EXPECT_EQ(GetDefSetting(table, "MW"), "1");
  EXPECT_TRUE(BoxRecorder::boxes().empty());
}

// Both lookups miss, and the integer one shows its own box before giving 0, hence two boxes for
// one key.
TEST(GetDefSetting, MissingKeyShowsABoxTitledWithTheKey) {
  BoxRecorder recorder;
  const DefSettings table = TableOf("MW = 800;");
  EXPECT_EQ(GetDefSetting(table, "UseBumpWater"), "");
  EXPECT_EQ(GetDefSettingInt(table, "UseBumpWater"), 0);
  ASSERT_EQ(BoxRecorder::boxes().size(), 2u);
  EXPECT_EQ(BoxRecorder::boxes()[0].text, kMissingKeyText);
  EXPECT_EQ(BoxRecorder::boxes()[0].caption, "usebumpwater");
  EXPECT_FALSE(BoxRecorder::boxes()[0].wide);
}

struct IntCase {
  std::string value;
  int expected;
};

class GetDefSettingIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(GetDefSettingIntTest, ReadsBooleansAndLeadingNumbers) {
  // The value passes through stripping and parsing first, so the empty case is a key that exists
  // with an empty value, not a missing key.
  const DefSettings table = TableOf("v = " + GetParam().value + ";");
  EXPECT_EQ(GetDefSettingInt(table, "v"), GetParam().expected);
}

// "TRUE" counts as 1 because the lookup lowers the value before the comparison. "truex" is neither
// boolean word nor a number, so it gives 0, and "-12abc" stops at the first letter. The
// eleven-digit values lie outside the int range and saturate.
INSTANTIATE_TEST_SUITE_P(Values, GetDefSettingIntTest,
                         ::testing::Values(IntCase{"true", 1}, IntCase{"TRUE", 1}, IntCase{"false", 0},
                                           IntCase{"75", 75}, IntCase{"-12abc", -12}, IntCase{"+7", 7},
                                           IntCase{"", 0}, IntCase{"abc", 0}, IntCase{"-", 0},
                                           IntCase{"truex", 0}, IntCase{"99999999999", INT_MAX},
                                           IntCase{"-99999999999", INT_MIN}));

// The block and the flag start nonzero, so zeros afterwards prove that each field was written. The
// captions fix the order of the lookups: adding, dropping or moving one changes this list.
TEST(ApplyDefSettings, MissingKeysLeaveZeroAfterTheirBoxesInOrder) {
  BoxRecorder recorder;
  SaverSettings block{1, 1, 1, 1, 1, 75, 800, 600, 32, 4, 1, 1, 100};
  uint8_t bump = 7;
  ApplyDefSettings(DefSettings{}, block, bump);
  EXPECT_EQ(bump, 0);
  EXPECT_TRUE(SameSettings(block, SaverSettings{}));
  std::vector<std::string> titles;
  for (const RecordedBox& box : BoxRecorder::boxes()) titles.push_back(box.caption);
  EXPECT_EQ(titles, (std::vector<std::string>{"usebumpwater", "digclock_24h", "exitonmousemove", "fsaa",
                                              "gammcontrol", "mbitcount", "mh", "mw", "music", "sfx",
                                              "musicvolume", "showfps", "showtime", "usedktpset"}));
}

// 300 is 256 + 44, so the gamma byte ends up as 44. The flags become exactly 1, from 5 as well as
// from -1. Keys absent from this text raise boxes that the recorder holds back.
TEST(ApplyDefSettings, GammaTakesTheLowByteAndBooleansAnyNonzero) {
  BoxRecorder recorder;
  SaverSettings block{};
  uint8_t bump = 0;
  ApplyDefSettings(TableOf("GammControl=300;\rDigClock_24H=5;\rUseBumpWater=-1;"), block, bump);
  EXPECT_EQ(block.GmCntrl, 44);
  EXPECT_EQ(block.DigClock_24H, 1);
  EXPECT_EQ(bump, 1);
}

// The lookup without a table argument reads the process-wide table, so it must follow the load.
TEST(LoadDefSettings, KeepsTheLoweredWebSiteAddress) {
  BoxRecorder recorder;
  FakeResources resources({{kDefSettingsResourceId, Bytes("main_web_site_url = HTTP://WWW.Example.ORG/;")}});
  LoadDefSettings();
  EXPECT_EQ(WebSiteAddress(), "http://www.example.org/");
  EXPECT_EQ(GetDefSetting("MAIN_web_site_url"), "http://www.example.org/");
  EXPECT_TRUE(BoxRecorder::boxes().empty());
}

// Pairs left by an earlier load must not survive a missing resource. The single box comes from
// looking up the web address in the empty table.
TEST(LoadDefSettings, MissingResourceGivesAnEmptyTableAndOneBox) {
  BoxRecorder recorder;
  FakeResources resources({});
  LoadDefSettings();
  EXPECT_TRUE(TheDefSettings().pairs.empty());
  EXPECT_EQ(WebSiteAddress(), "");
  ASSERT_EQ(BoxRecorder::boxes().size(), 1u);
  EXPECT_EQ(BoxRecorder::boxes()[0].caption, "main_web_site_url");
}

// The 15 pairs are the 14 keys that ApplyDefSettings reads plus the web address, and no box means
// that none is missing. Loading has to come first, because applying reads the table that it fills.
TEST(ShippedDefSettings, FillsTheBuiltInDefaultsWithoutABox) {
  BoxRecorder recorder;
  FakeResources resources({{kDefSettingsResourceId, ReadFileBytes(ZENTREL_DEF_SETTINGS_FILE)}});
  LoadDefSettings();
  ApplyDefSettings();
  EXPECT_EQ(TheDefSettings().pairs.size(), 15u);
  EXPECT_EQ(WebSiteAddress(), "http://www.zentrel-screensaver.example/");
  // ShowFPS, ExitOnMouseMove, ShowTime, Music, SFX, MusicVolume, Width, Height, BitCount, FSAA,
  // UseDesktopSettings, DigClock_24H, GmCntrl.
  EXPECT_TRUE(SameSettings(BuiltInDefaults, SaverSettings{0, 1, 1, 1, 1, 75, 800, 600, 32, 0, 1, 0, 100}));
  EXPECT_EQ(DefaultUseBumpWater, 1);
  EXPECT_TRUE(BoxRecorder::boxes().empty());
}

// A bare LF would not end a line for the parser and would merge two entries into one. The final
// ';' shows that the last entry ends with the data and not with a line end.
TEST(ShippedDefSettings, IsSingleByteTextWithCommentsAndNoFinalLineEnd) {
  const std::vector<uint8_t> data = ReadFileBytes(ZENTREL_DEF_SETTINGS_FILE);
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(data.front(), ';');
  EXPECT_EQ(data.back(), ';');
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\n') {
      EXPECT_EQ(data[i - 1], '\r') << "bare LF at byte " << i;
    }
  }
}

}  // namespace
