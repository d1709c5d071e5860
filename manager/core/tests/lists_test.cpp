/*
 * Checks how a stored catalog becomes the lists of installed and downloadable screensavers, and
 * how the registry tells whether an update is available. The list tests put programs and
 * screenshots among the in-memory files, load a document and build the lists, then look at the
 * lists, the rewritten attributes, the log and the Current element. Separate tests pin down the
 * rules for file names, picture data and version texts on which those results rest. The update
 * tests work on an in-memory registry and compare its contents before and after a call, since
 * asking about an update may also write a value.
 */
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "fixture.h"
#include "registry_path.h"

namespace {

TEST_F(ManagerTest, InstalledListIsSortedByOrderWithTiesInDocumentOrder) {
  DocumentFields fields;
  // Read as numbers the orders are 3, 3, 2 and 7: z comes first, x stays before y as in the
  // document, and w is last. The places 1 to 4 then replace the old orders.
  fields.screensavers = Entry("x", "3") + Entry("y", "3") + Entry("z", "2") + Entry("w", "007");
  for (const char* name : {"x.scr", "y.scr", "z.scr", "w.scr"}) Install(name);
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_EQ(Idents(installed), (std::vector<std::string>{"z", "x", "y", "w"}));
  EXPECT_EQ(Attr("z", "order"), "1");
  EXPECT_EQ(Attr("x", "order"), "2");
  EXPECT_EQ(Attr("y", "order"), "3");
  EXPECT_EQ(Attr("w", "order"), "4");
  EXPECT_TRUE(downloadable.empty());
}

// A web update gives every new entry the order 0, so in a large catalog ties are the rule.
TEST_F(ManagerTest, ALargeListIsSortedByOrderWithTiesInDocumentOrder) {
  // A text that is no number reads as 0, a leading blank is skipped, and a number too large for 32
  // bits reads as the largest one instead of wrapping round to a negative.
  const struct {
    const char* text;
    int number;  // as the order is read
  } orders[] = {{"0", 0}, {"3", 3}, {"-1", -1}, {"007", 7}, {" 2", 2}, {"x", 0}, {"99999999999", INT32_MAX},
                {"1", 1}, {"0", 0}};
  const int count = 2000;
  DocumentFields fields;
  std::vector<std::pair<int, int>> expected;  // the order read, the place in the document
  for (int i = 0; i < count; ++i) {
    // 7 and the 9 rows share no factor, so the index runs 0, 7, 5, 3, 1, 8, 6, 4, 2 and uses every
    // row before it repeats, with equal orders spread over the document.
    const auto& order = orders[i * 7 % std::size(orders)];
    fields.screensavers += Entry("e" + std::to_string(i), order.text);
    Install("e" + std::to_string(i) + ".scr");
    expected.push_back({order.number, i});
  }
  LoadValid(Document(fields));
  BuildLists();
  // Pairs compare by order first and by place in the document second, so even an unstable sort
  // gives the one sequence a stable sort by order would.
  std::sort(expected.begin(), expected.end());
  // The loop below steps through installed by the length of expected; a shorter list has to stop
  // the test here.
  ASSERT_EQ(installed.size(), expected.size());
  auto entry = installed.begin();
  for (std::size_t k = 0; k < expected.size(); ++k, ++entry) {
    ASSERT_EQ(CConfiguration::AttributeText(*entry, "ident"), "e" + std::to_string(expected[k].second))
        << "place " << k + 1;
    EXPECT_EQ(CConfiguration::AttributeText(*entry, "order"), std::to_string(k + 1));
  }
}

// A catalog names one program for many entries and one screenshot for many more, in any letter
// case: a start looks at each such file once, and finds the programs offered for download and the
// screenshots in one listing of their folders rather than one look an entry.
TEST_F(ManagerTest, AStartLooksAtEachFileOnceHoweverManyEntriesNameIt) {
  const int count = 400;
  DocumentFields fields;
  fields.current = "e0";
  for (int i = 0; i < count; ++i) {
    const std::string ident = "e" + std::to_string(i);
    std::string entry = Entry(ident, "0");
    std::string program = i % 2 ? "SAME.SCR" : "same.scr";
    // The first half of the entries shares one installed program in two spellings; each entry of
    // the second half names a program of its own that is not there and so can only be offered for
    // download.
    if (i >= count / 2) program = "later" + std::to_string(i) + ".scr";
    entry.replace(entry.find(ident + ".scr"), ident.size() + 4, program);
    entry.replace(entry.find(ident + ".jpg"), ident.size() + 4, i % 2 ? "Shot.JPG" : "shot.jpg");
    fields.screensavers += entry;
  }
  // Every spelling opens the one file, as on Windows.
  Install("same.scr");
  files.links[kSystem + "\\SAME.SCR"] = kSystem + "\\same.scr";
  Screenshot("shot.jpg");
  files.links[kInstall + "Screenshots\\Shot.JPG"] = kInstall + "Screenshots\\shot.jpg";
  // Made before the counters are set to zero, so that looks spent on finding the manager's own
  // program are not counted.
  const ProgramFolder programs = Programs();
  files.existsCalls = files.identifyCalls = 0;
  LoadValid(Document(fields));
  EXPECT_EQ(files.existsCalls, 0);
  BuildScreensaverLists(config, programs, installed, downloadable, modified);
  // The 200 installed entries name one file in two spellings, and it is identified once for all of
  // them.
  EXPECT_EQ(files.identifyCalls, 1);
  EXPECT_EQ(files.existsCalls, 0);
  ASSERT_EQ(installed.size(), static_cast<std::size_t>(count / 2));
  EXPECT_EQ(CConfiguration::AttributeText(installed.front(), "ident"), "e0");
  EXPECT_EQ(CConfiguration::AttributeText(installed.back(), "ident"), "e" + std::to_string(count / 2 - 1));
  ASSERT_EQ(downloadable.size(), static_cast<std::size_t>(count / 2));
  EXPECT_EQ(CConfiguration::AttributeText(downloadable.front(), "ident"), "e" + std::to_string(count / 2));
}

// Windows folds letters beyond A to Z by tables of its own: a name with one is asked of the disk
// when the listing does not hold it as it stands.
TEST_F(ManagerTest, FolderNamesAnswerFromOneListingInAnyLetterCaseOfAToZ) {
  Screenshot("shot.jpg");
  files.links[kInstall + "Screenshots\\SHOT~1.JPG"] = kInstall + "Screenshots\\shot.jpg";
  // The folder is listed here. The two files added below are missing from the listing, which shows
  // whether an answer comes from it or from the disk.
  const FolderNames names = ScreenshotNames(kInstall, files);
  Screenshot("late.jpg");
  Screenshot("\xE9t\xE9.jpg");
  // "late.jpg" is on the disk by now but has only plain letters, so the listing alone answers,
  // with no. The two names with accented letters go to the disk, where the in-memory files know
  // only the exact spelling: the small letters are found, the capitals are not.
  const struct {
    const char* name;
    bool found;
  } cases[] = {{"shot.jpg", true},  {"SHOT.JPG", true},      {"shot~1.jpg", true},    {"none.jpg", false},
               {"late.jpg", false}, {"\xE9t\xE9.jpg", true}, {"\xC9T\xC9.jpg", false}};
  for (const auto& c : cases) EXPECT_EQ(names.Has(c.name), c.found) << c.name;
  // One look for each of the two accented names.
  EXPECT_EQ(files.existsCalls, 2);
}

TEST_F(ManagerTest, LeadingZerosAreRewritten) {
  DocumentFields fields;
  fields.screensavers = Entry("a", "007");
  Install("a.scr");
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_EQ(Attr("a", "order"), "1");
  // The new order has reached the stored file as well, not just the elements in memory.
  EXPECT_NE(SavedDocument().find("order=\"1\""), std::string::npos);
}

TEST_F(ManagerTest, DownloadableEntriesAreNormalised) {
  DocumentFields fields;
  // d1 and d2 have a screenshot but no program, so both are offered for download, d1 with its
  // order 4 set to 0 and its active flag turned to "true". The entry between them has neither
  // file.
  fields.screensavers = Entry("d1", "4", "false") + Entry("gone", "2") + Entry("d2", "0", "true");
  Screenshot("d1.jpg");
  Screenshot("d2.jpg");
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_TRUE(installed.empty());
  EXPECT_EQ(Idents(downloadable), (std::vector<std::string>{"d1", "d2"}));
  EXPECT_EQ(Attr("d1", "order"), "0");
  EXPECT_EQ(Attr("d1", "active"), "true");
  // Neither installed nor with a screenshot: kept in the document, shown nowhere.
  EXPECT_EQ(Attr("gone", "order"), "2");
  // Its order is left alone, but its LMD is now the reset stamp.
  EXPECT_EQ(Attr("gone", "LMD"), kResetStamp);
}

TEST_F(ManagerTest, UnsafeFileNamesLeaveTheEntryOutAndAreLogged) {
  DocumentFields fields;
  fields.screensavers =
      "<Screensaver LMD=\"x\" version=\"1\" order=\"1\" active=\"true\" ident=\"up\" title=\"t\" "
      "filename=\"..\\up.scr\" install_href=\"h\" install_size=\"1\" screenshot_filename=\"up.jpg\" "
      "screenshot_href=\"h\"/>"
      "<Screensaver LMD=\"x\" version=\"1\" order=\"1\" active=\"true\" ident=\"shot\" title=\"t\" "
      "filename=\"shot.scr\" install_href=\"h\" install_size=\"1\" screenshot_filename=\"C:shot.jpg\" "
      "screenshot_href=\"h\"/>" +
      Entry("ok");
  // The files are put exactly where the bad names lead, so the entries are left out for their
  // names and not because a file is missing.
  files.files[kSystem + "\\..\\up.scr"] = "MZ";
  Install("shot.scr");
  Install("ok.scr");
  Screenshot("up.jpg");
  files.files[kInstall + "Screenshots\\C:shot.jpg"] = "JPG";
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_EQ(Idents(installed), (std::vector<std::string>{"ok"}));
  EXPECT_TRUE(downloadable.empty());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("`up'"), std::string::npos);
  EXPECT_NE(log[1].find("`shot'"), std::string::npos);
  // The Current repair does not pick a skipped entry.
  EXPECT_EQ(Current(), "ok");
  std::string path;
  // The path lookup refuses the name by itself, for a caller that takes an entry from the document
  // and not from a list.
  EXPECT_FALSE(GetScreensaverPath(*config.FindScreensaver("up"), Programs(), files, path));
}

TEST(IsPlainFileName, KeepsNamesInsideTheirFolder) {
  // A device name is COM or LPT with a single digit, so COM10 and LPT00 are ordinary names, as are
  // names that merely begin with a device's, such as "console.scr" and "nul_x".
  for (const char* name :
       {"zentrel.scr", "a b.jpg", "x.y.z", "\xFF.scr", "-.scr", "console.scr", "COM10.scr", "LPT00", "nul_x"})
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  // Two dots in a row are refused even inside a name, as in "x..scr". An extension does not hide a
  // device: "nul.jpg" still means NUL, and so does "aux .txt" mean AUX, with the blank before the
  // dot ignored.
  for (const char* name :
       {"", "..", ".", "...", " . ", "..\\x.scr", "a\\b.scr", "a/b.scr", "C:x.scr", "C:\\x.scr",
        "\\\\server\\x", "x..scr", "a\tb", "a\nb", "CON", "nul.jpg", "Com1.scr", "lpt9", "aux .txt"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
}

// Names that Windows reads as another file (it drops trailing dots and blanks), as a pattern, or
// as a device: the superscript digits come from "&#185;" and the like in a catalog reply.
TEST(IsPlainFileName, RefusesWhatWindowsTakesForAnotherNameOrADevice) {
  // The superscript one is refused both as the single byte B9 and as its UTF-8 form C2 B9.
  for (const char* name : {"COM\xB9", "com\xB2.scr", "LPT\xB3.jpg", "lpt\xB9 .x", "COM\xC2\xB9.scr", "CONIN$",
                           "conout$.scr", "a<b.scr", "a>b.scr", "a\"b.scr", "a|b.scr", "a?.scr", "*.scr",
                           "x.scr.", "x.scr ", "x. ", "COM0", "lpt0.jpg", "Com0 .scr"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
}

// Every path made of a name stays under MAX_PATH: a name past the bound would make each later
// update fail to move its screenshot into place.
TEST(IsPlainFileName, IsAtMostTheLengthThePathsMadeOfItAllow) {
  // ".scr" adds four characters, so this name has exactly the greatest length and the next one is
  // a character longer.
  EXPECT_TRUE(IsPlainFileName(std::string(kMaxPlainNameLength - 4, 'a') + ".scr"));
  EXPECT_FALSE(IsPlainFileName(std::string(kMaxPlainNameLength - 3, 'a') + ".scr"));
  EXPECT_FALSE(IsPlainFileName(std::string(300, 'a')));
  // The longest install folder an installer is expected to choose, its temporary files' names
  // included, leaves room in MAX_PATH (260 with its terminating zero).
  const std::size_t folder = 150 + std::string("Screenshots\\").size();
  // The folder comes to 150 + 12 = 162 characters, so raising kMaxPlainNameLength above 97 fails
  // here.
  EXPECT_LT(folder + kMaxPlainNameLength, 260u);
}

TEST(IsScreenshotFileName, TakesOnlyPlainNamesOfPicturesTheLoaderReads) {
  // The last extension decides, in any letter case: "a.png.jpg" passes, while "a.jpg.url" below
  // does not.
  for (const char* name : {"a.jpg", "A.JPG", "shot.jpeg", "x y.Gif", "z.bmp", "a.png.jpg"})
    EXPECT_TRUE(IsScreenshotFileName(name)) << name;
  // "a.png" is refused although it names a picture, and "con.jpg" although its extension is right,
  // because the rules for plain names hold here too.
  for (const char* name : {"a.url", "a.scf", "desktop.ini", "a.lnk", "a.wmf", "a.emf", "a.png", "a.jpg.url",
                           "jpg", ".jpgx", "a.jpg.", "..\\a.jpg", "con.jpg", ""})
    EXPECT_FALSE(IsScreenshotFileName(name)) << name;
}

TEST(IsPictureStart, KnowsTheFirstBytesOfJpegGifAndBmp) {
  // The JPEG bytes hold a zero, so their length is given; without it the string would end at that
  // zero. The GIF89a and BM texts have no length and do end there, which still leaves the letters
  // that are looked at.
  for (const std::string& bytes : {std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), std::string("GIF89a\x01\0"),
                                   std::string("GIF87a"), std::string("BM\x36\0\0\0")})
    EXPECT_TRUE(IsPictureStart(bytes)) << bytes;
  // The first two JPEG bytes alone are not enough, and of the GIF versions only 87a and 89a count.
  for (const std::string& bytes :
       {std::string(), std::string("\xFF\xD8"), std::string("\xD7\xCD\xC6\x9A\0\0", 6),
        std::string("\x01\0\0\0", 4), std::string("[InternetShortcut]\r\nURL=file:///c:/"),
        std::string("GIF88a"), std::string("MB"), std::string("<html>")})
    EXPECT_FALSE(IsPictureStart(bytes)) << bytes;
}

TEST(IsScreensaverFileName, TakesOnlyPlainNamesOfScreensavers) {
  // Only the last extension counts, so "x.exe.scr" is a screensaver's name and "zentrel.scr.exe"
  // below is not.
  for (const char* name : {"zentrel.scr", "ZENTREL.SCR", "QUILLM~1.SCR", "a b.Scr", "x.exe.scr", "\xFF.scr"})
    EXPECT_TRUE(IsScreensaverFileName(name)) << name;
  for (const char* name : {"notepad.exe", "zentrel.scr.exe", "zentrel", "scr", "zentrel.sc", "zentrel.scr.",
                           "zentrel.scr ", "..\\zentrel.scr", "C:zentrel.scr", "con.scr", "COM\xB9.scr", ""})
    EXPECT_FALSE(IsScreensaverFileName(name)) << name;
}

TEST_F(ManagerTest, AStoredEntryNamingAnotherProgramIsNeitherListedNorStarted) {
  DocumentFields fields;
  fields.current = "pad";
  fields.screensavers =
      "<Screensaver LMD=\"x\" version=\"1\" order=\"1\" active=\"true\" ident=\"pad\" title=\"t\" "
      "filename=\"notepad.exe\" install_href=\"h\" install_size=\"1\" screenshot_filename=\"pad.jpg\" "
      "screenshot_href=\"h\"/>";
  Install("notepad.exe");
  // With both files there, the entry would fit either list if its name were allowed.
  Screenshot("pad.jpg");
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_TRUE(installed.empty());
  EXPECT_TRUE(downloadable.empty());
  // One line in the log for the entry, although it is kept out of two lists.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("`notepad.exe'"), std::string::npos) << log[0];
  std::string path;
  // Being the stored Current does not help the entry: finding its path and asking whether it is
  // installed both refuse it without the lists.
  EXPECT_FALSE(GetScreensaverPath(*config.FindScreensaver("pad"), Programs(), files, path));
  EXPECT_FALSE(IsScreensaverInstalled(*config.FindScreensaver("pad"), Programs(), files));
}

// Started as a screensaver, the manager starts its current screensaver: itself, without end.
TEST_F(ManagerTest, AStoredEntryNamingTheManagerUnderAnyOfItsNamesIsNeitherListedNorStarted) {
  Install("QUILLM~1.SCR");
  // The long name is a second name of the same file, as a long and a short name are on Windows.
  files.links[kSystem + "\\Quillmark Screensaver Manager.scr"] = kSystem + "\\QUILLM~1.SCR";
  // The folder is told only the short path. The second name differs from it in letter case alone;
  // the third is unlike it and is recognised by opening the same file.
  for (const char* program : {"QUILLM~1.SCR", "quillm~1.scr", "Quillmark Screensaver Manager.scr"}) {
    DocumentFields fields;
    fields.current = "self";
    fields.screensavers = Entry("other") +
                          "<Screensaver LMD=\"x\" version=\"1\" order=\"1\" active=\"true\" ident=\"self\" "
                          "title=\"t\" filename=\"" +
                          std::string(program) +
                          "\" install_href=\"h\" install_size=\"1\" screenshot_filename=\"self.jpg\" "
                          "screenshot_href=\"h\"/>";
    Install("other.scr");
    Screenshot("self.jpg");
    // The log belongs to the fixture and would grow from pass to pass, while the count below is
    // for one document.
    log.clear();
    LoadValid(Document(fields));
    BuildLists();
    EXPECT_EQ(Idents(installed), (std::vector<std::string>{"other"})) << program;
    EXPECT_TRUE(downloadable.empty()) << program;
    EXPECT_EQ(log.size(), 1u) << program;
    // The rotation moves on to a screensaver that is there.
    EXPECT_EQ(Current(), "other") << program;
    std::string path;
    EXPECT_FALSE(GetScreensaverPath(*config.FindScreensaver("self"), Programs(), files, path)) << program;
    EXPECT_FALSE(IsScreensaverInstalled(*config.FindScreensaver("self"), Programs(), files)) << program;
  }
}

TEST_F(ManagerTest, TheRunningManagerIsNoScreensaverEitherWhereverItLies) {
  const std::string running = "C:\\Program Files\\Quillmark\\rotaver.scr";
  files.files[running] = "MZ";
  // A name in the system folder that opens the running program, though that lies in another folder
  // under another name.
  files.links[kSystem + "\\copy.scr"] = running;
  Install("saver.scr");
  // No file exists at the first of the two paths here; the second must be recognised all the same.
  const ProgramFolder programs = MakeProgramFolder(kSystem, {kSystem + "\\QUILLM~1.SCR", running}, files);
  TiXmlElement copy("Screensaver");
  copy.SetAttribute("filename", "copy.scr");
  TiXmlElement saver("Screensaver");
  saver.SetAttribute("filename", "saver.scr");
  std::string path;
  EXPECT_FALSE(GetScreensaverPath(copy, programs, files, path));
  EXPECT_TRUE(GetScreensaverPath(saver, programs, files, path));
  EXPECT_EQ(path, kSystem + "\\saver.scr");
  EXPECT_TRUE(IsManagerProgram(programs, kSystem + "\\copy.scr", files));
  EXPECT_FALSE(IsManagerProgram(programs, kSystem + "\\saver.scr", files));
  // A file that is not there cannot be the same file as the manager, so the answer is no and not
  // an error.
  EXPECT_FALSE(IsManagerProgram(programs, kSystem + "\\missing.scr", files));
}

TEST_F(ManagerTest, AScreenshotThatIsNoPictureIsNoScreenshot) {
  DocumentFields fields;
  fields.screensavers = Entry("url");
  // Both names are 7 characters long, and the first place "url.jpg" occurs is screenshot_filename;
  // the address behind it stays as it was.
  fields.screensavers.replace(fields.screensavers.find("url.jpg"), 7, "url.url");
  Screenshot("url.url");
  LoadValid(Document(fields));
  // The file exists under that name, so it is the extension that is refused. Without a screenshot
  // and without an installed program the entry then appears in neither list.
  EXPECT_FALSE(HasScreenshot(*config.FindScreensaver("url"), kInstall, files));
  BuildLists();
  EXPECT_TRUE(downloadable.empty());
}

// The stored Current, the state of the entries "a" and "b", and the Current expected once the
// lists are built. "a" is installed in every case, and "b" is enabled in every case.
struct CurrentCase {
  const char* current;
  bool firstActive;
  bool bInstalled;
  const char* expected;
};

// GoogleTest prints the parameter with this when a case fails; it has to stand in the namespace of
// CurrentCase to be found.
std::ostream& operator<<(std::ostream& out, const CurrentCase& c) {
  return out << c.current << (c.firstActive ? " first active" : " first disabled")
             << (c.bInstalled ? " b installed" : " b not installed");
}

// ManagerTest is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class CurrentRepairTest : public ManagerTest, public testing::WithParamInterface<CurrentCase> {};

TEST_P(CurrentRepairTest, PicksTheFirstInstalledWhenItIsEnabled) {
  const CurrentCase& c = GetParam();
  DocumentFields fields;
  fields.current = c.current;
  fields.screensavers = Entry("a", "1", c.firstActive ? "true" : "false") + Entry("b", "2");
  Install("a.scr");
  if (c.bInstalled) Install("b.scr");
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_EQ(Current(), c.expected);
}

// An installed Current stays, even when disabled, as "a" does in the last case. Otherwise the
// first installed entry takes over, but only if it is enabled: with "nobody" stored and "a"
// disabled Current stays "nobody", although "b" is installed and enabled, because the search does
// not go past the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentRepairTest,
    testing::Values(CurrentCase{"b", true, true, "b"}, CurrentCase{"b", true, false, "a"},
                    CurrentCase{"b", false, false, "b"}, CurrentCase{"", true, true, "a"},
                    CurrentCase{"nobody", true, true, "a"}, CurrentCase{"nobody", false, true, "nobody"},
                    CurrentCase{"a", false, true, "a"}));

// "a" has neither a program nor a screenshot, so there is nothing to move Current to and it keeps
// its value.
TEST_F(ManagerTest, NothingInstalledLeavesCurrent) {
  DocumentFields fields;
  fields.current = "a";
  fields.screensavers = Entry("a");
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_EQ(Current(), "a");
}

struct VersionCase {
  const char* a;
  const char* b;
  int expected;
};

std::ostream& operator<<(std::ostream& out, const VersionCase& c) {
  return out << c.a << " vs " << c.b;
}

class CompareVersionsTest : public testing::TestWithParam<VersionCase> {};

TEST_P(CompareVersionsTest, ComparesNumbersNumerically) {
  const VersionCase& c = GetParam();
  EXPECT_EQ(CompareVersions(c.a, c.b), c.expected);
  // Swapping the versions must turn the sign round, so each case also checks the opposite
  // direction, and the result is exactly 1, 0 or -1.
  EXPECT_EQ(CompareVersions(c.b, c.a), -c.expected);
}

// Missing and empty parts count as 0: "1.0" equals "1" and "1..2" equals "1.0.2". A comma
// separates like a dot, with blanks around the numbers ignored. The twenty-digit numbers do not
// fit in 64 bits, so they have to be compared without being converted to such an integer. A
// trailing letter makes a version newer than the bare number: "1.2a" comes after "1.2".
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareVersionsTest,
    testing::Values(VersionCase{"1.10", "1.9", 1}, VersionCase{"1.9", "1.9", 0}, VersionCase{"1.0", "1", 0},
                    VersionCase{"1.0.1", "1.0", 1}, VersionCase{"2", "10", -1}, VersionCase{"01.2", "1.2", 0},
                    VersionCase{"1.2b", "1.2a", 1}, VersionCase{"1.2", "1.2a", -1},
                    VersionCase{"99999999999999999999.1", "99999999999999999998.9", 1},
                    VersionCase{"", "0", 0}, VersionCase{"", "0.1", -1}, VersionCase{"1..2", "1.0.2", 0},
                    VersionCase{"1, 0, 0, 1", "1.0.0.1", 0}, VersionCase{"1, 0, 0, 10", "1, 0, 0, 9", 1},
                    VersionCase{"1,2", "1.3", -1}, VersionCase{" 1.2 ", "1.2", 0},
                    VersionCase{"1.0 beta", "1.0 alpha", 1}));

class UpdateTest : public testing::Test {
 protected:
  TiXmlElement EntryWith(const char* registerPath, const char* version) {
    TiXmlElement entry("Screensaver");
    entry.SetAttribute("version", version);
    // A null path leaves the attribute out altogether, which is not the same as an empty one.
    if (registerPath) entry.SetAttribute("register_path", registerPath);
    return entry;
  }
  MemoryRegistry registry;
};

TEST_F(UpdateTest, MissingVersionIsWrittenAndIsNoUpdate) {
  registry.CreateKey(RegistryRoot::LocalMachine, "Software\\Maker\\Saver");
  const TiXmlElement entry = EntryWith("HKLM\\Software\\Maker\\Saver", "1.9");
  // The key exists without a Version value, so this call stores the catalog's 1.9 and reports no
  // update. The calls after it compare with that stored value: 1.9 is the same, 1.10 is newer
  // because 10 is more than 9, and 1.8 is older.
  EXPECT_FALSE(IsUpdateAvailable(entry, registry));
  EXPECT_EQ(RegReadString(registry, "HKLM\\Software\\Maker\\Saver\\Version"), "1.9");
  EXPECT_FALSE(IsUpdateAvailable(entry, registry));
  EXPECT_TRUE(IsUpdateAvailable(EntryWith("HKLM\\Software\\Maker\\Saver", "1.10"), registry));
  EXPECT_FALSE(IsUpdateAvailable(EntryWith("HKLM\\Software\\Maker\\Saver", "1.8"), registry));
}

TEST_F(UpdateTest, MissingKeyIsNotCreated) {
  // The value is written only into a key that exists already; a screensaver that made no key gets
  // none from here.
  EXPECT_FALSE(IsUpdateAvailable(EntryWith("HKCU\\Software\\Nobody", "1.0"), registry));
  EXPECT_TRUE(registry.strings.empty());
}

TEST_F(UpdateTest, RegisterPathOutsideAScreensaversOwnKeyIsNeitherReadNorWritten) {
  for (const char* path :
       {"HKLM\\System\\CurrentControlSet", "HKCU\\Software", "HKCU\\Softwarex\\A", "HKCR\\Software\\A",
        "HKLM\\Software\\\\A", "HKLM\\Software\\A\\", "Software\\A",
        "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
        "HKCU\\Software\\Classes\\txtfile\\shell\\open\\command", "HKLM\\Software\\Policies\\Maker",
        "HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run"}) {
    MemoryRegistry local;
    RegistryPath split;
    // Where the path can be split, the key is made and given the old version 0.1, so that reading
    // it would report an update to 2.0. Where it cannot, the registry stays empty and the call
    // must still answer no.
    if (SplitRegistryPath(std::string(path) + "\\Version", split)) {
      local.CreateKey(split.root, split.key);
      local.strings[{{split.root, split.key}, "Version"}] = std::string("0.1") + '\0';
    }
    const auto before = local.strings;
    EXPECT_FALSE(IsUpdateAvailable(EntryWith(path, "2.0"), local)) << path;
    EXPECT_EQ(local.strings, before) << path;
    // Nor is the version written there where it is missing.
    local.strings.clear();
    // Clearing took away the value but left the key, so a write would have somewhere to go.
    EXPECT_FALSE(IsUpdateAvailable(EntryWith(path, "2.0"), local)) << path;
    EXPECT_TRUE(local.strings.empty()) << path;
  }
  EXPECT_FALSE(IsUpdateAvailable(EntryWith(nullptr, "2.0"), registry));
}

// A catalog's version is written into the screensaver's key: only a version text goes there.
TEST_F(UpdateTest, OnlyAVersionTextIsWritten) {
  registry.CreateKey(RegistryRoot::CurrentUser, "Software\\Maker\\Saver");
  // The last text has 33 characters, one more than is allowed; the others are empty or hold a
  // control character or a byte beyond ASCII.
  for (const char* version : {"", "1.0\r\n", "\t1", "1.0\xFF", "123456789012345678901234567890123"}) {
    EXPECT_FALSE(IsUpdateAvailable(EntryWith("HKCU\\Software\\Maker\\Saver", version), registry)) << version;
    EXPECT_TRUE(registry.strings.empty()) << version;
  }
  for (const char* version :
       {"1", "1.0.2", "2.0-beta-3", "12345678901234567890123456789012", "R2", "1.0 beta", "1, 0, 0, 1"}) {
    // The value has to be missing again for the next version to be written.
    registry.strings.clear();
    EXPECT_FALSE(IsUpdateAvailable(EntryWith("HKCU\\Software\\Maker\\Saver", version), registry)) << version;
    EXPECT_EQ(RegReadString(registry, "HKCU\\Software\\Maker\\Saver\\Version"), version);
  }
}

TEST(IsVersionText, IsPrintableTextUpToItsLength) {
  // Only the characters and the length are checked, not the form: "R2" passes, as do blanks at
  // either end. 32 characters are the most.
  for (const char* version : {"1", "0.102", "1.10", "2.0-beta-3", "R2", "12345678901234567890123456789012",
                              "1.0 beta", "1, 0, 0, 1", "1.0 ", " 1", "1_0", "v2.0 (build 17)"})
    EXPECT_TRUE(IsVersionText(version)) << version;
  for (const char* version :
       {"", "1.0\n", "1.0\r\n", "\t1", "1\x7F", "\xC2\xB9", "1.0\xFF", "123456789012345678901234567890123"})
    EXPECT_FALSE(IsVersionText(version)) << version;
}

// The installer's value is the installed version: whatever it holds, the catalog's never replaces it.
TEST_F(UpdateTest, AnInstalledVersionIsNeverWrittenOver) {
  const MemoryRegistry::Key key{RegistryRoot::LocalMachine, "Software\\Maker\\Saver"};
  // A row sets a text or a number; with neither, the value is stored as another type. Only a
  // readable older text gives an update. The empty, overlong and non-text values count as present
  // but unreadable, which must not be taken for missing, since a missing value is filled in.
  const struct {
    const char* what;
    std::optional<std::string> text;  // as stored, terminating zero included
    std::optional<std::uint32_t> number;
    bool update;
  } cases[] = {
      {"an older text", std::string("1.0", 4), {}, true},
      {"the same text", std::string("2.0", 4), {}, false},
      {"an empty text", std::string(1, '\0'), {}, false},
      {"a text over 255 bytes", std::string(300, '1'), {}, false},
      {"a DWORD whose first byte is 0", {}, 0x100, false},
      {"a DWORD", {}, 3, false},
      {"binary data", {}, {}, false},
  };
  for (const auto& c : cases) {
    MemoryRegistry local;
    local.CreateKey(key.first, key.second);
    if (c.text)
      local.strings[{key, "Version"}] = *c.text;
    else if (c.number)
      local.dwords[{key, "Version"}] = *c.number;
    else
      local.others.insert({key, "Version"});
    // The call may write to the registry, so a full copy is kept, and all three kinds of value are
    // compared to catch a value replaced by one of another type.
    const MemoryRegistry before = local;
    EXPECT_EQ(IsUpdateAvailable(EntryWith("HKLM\\Software\\Maker\\Saver", "2.0"), local), c.update) << c.what;
    EXPECT_EQ(local.strings, before.strings) << c.what;
    EXPECT_EQ(local.dwords, before.dwords) << c.what;
    EXPECT_EQ(local.others, before.others) << c.what;
  }
}

}  // namespace
