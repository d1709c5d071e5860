#include <tinyxml.h>

#include "fixture.h"
#include "registry_path.h"

namespace {

TEST_F(ManagerTest, InstalledListIsSortedByOrderWithTiesInDocumentOrder) {
  DocumentFields fields;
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

TEST_F(ManagerTest, LeadingZerosAreRewritten) {
  DocumentFields fields;
  fields.screensavers = Entry("a", "007");
  Install("a.scr");
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_EQ(Attr("a", "order"), "1");
  EXPECT_NE(SavedDocument().find("order=\"1\""), std::string::npos);
}

TEST_F(ManagerTest, DownloadableEntriesAreNormalised) {
  DocumentFields fields;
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
  EXPECT_FALSE(GetScreensaverPath(*config.FindScreensaver("up"), kSystem, path));
}

TEST(IsPlainFileName, KeepsNamesInsideTheirFolder) {
  for (const char* name :
       {"zentrel.scr", "a b.jpg", "x.y.z", "\xFF.scr", "-.scr", "console.scr", "COM10.scr", "LPT0", "nul_x"})
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  for (const char* name :
       {"", "..", ".", "...", " . ", "..\\x.scr", "a\\b.scr", "a/b.scr", "C:x.scr", "C:\\x.scr",
        "\\\\server\\x", "x..scr", "a\tb", "a\nb", "CON", "nul.jpg", "Com1.scr", "lpt9", "aux .txt"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
}

// Names that Windows reads as another file (it drops trailing dots and blanks), as a pattern, or
// as a device: the superscript digits come from "&#185;" and the like in a catalog reply.
TEST(IsPlainFileName, RefusesWhatWindowsTakesForAnotherNameOrADevice) {
  for (const char* name :
       {"COM\xB9", "com\xB2.scr", "LPT\xB3.jpg", "lpt\xB9 .x", "COM\xC2\xB9.scr", "CONIN$", "conout$.scr",
        "a<b.scr", "a>b.scr", "a\"b.scr", "a|b.scr", "a?.scr", "*.scr", "x.scr.", "x.scr ", "x. "})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST(IsScreensaverFileName, TakesOnlyPlainNamesOfScreensavers) {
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
  Screenshot("pad.jpg");
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_TRUE(installed.empty());
  EXPECT_TRUE(downloadable.empty());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("`notepad.exe'"), std::string::npos) << log[0];
  std::string path;
  EXPECT_FALSE(GetScreensaverPath(*config.FindScreensaver("pad"), kSystem, path));
  EXPECT_FALSE(IsScreensaverInstalled(*config.FindScreensaver("pad"), kSystem, files));
}

struct CurrentCase {
  const char* current;
  bool firstActive;
  bool bInstalled;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const CurrentCase& c) {
  return out << c.current << (c.firstActive ? " first active" : " first disabled")
             << (c.bInstalled ? " b installed" : " b not installed");
}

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

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentRepairTest,
    testing::Values(CurrentCase{"b", true, true, "b"}, CurrentCase{"b", true, false, "a"},
                    CurrentCase{"b", false, false, "b"}, CurrentCase{"", true, true, "a"},
                    CurrentCase{"nobody", true, true, "a"}, CurrentCase{"nobody", false, true, "nobody"},
                    CurrentCase{"a", false, true, "a"}));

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
  EXPECT_EQ(CompareVersions(c.b, c.a), -c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareVersionsTest,
                         testing::Values(VersionCase{"1.10", "1.9", 1}, VersionCase{"1.9", "1.9", 0},
                                         VersionCase{"1.0", "1", 0}, VersionCase{"1.0.1", "1.0", 1},
                                         VersionCase{"2", "10", -1}, VersionCase{"01.2", "1.2", 0},
                                         VersionCase{"1.2b", "1.2a", 1}, VersionCase{"1.2", "1.2a", -1},
                                         VersionCase{"99999999999999999999.1", "99999999999999999998.9", 1},
                                         VersionCase{"", "0", 0}, VersionCase{"", "0.1", -1},
                                         VersionCase{"1..2", "1.0.2", 0}));

class UpdateTest : public testing::Test {
 protected:
  TiXmlElement EntryWith(const char* registerPath, const char* version) {
    TiXmlElement entry("Screensaver");
    entry.SetAttribute("version", version);
    if (registerPath) entry.SetAttribute("register_path", registerPath);
    return entry;
  }
  MemoryRegistry registry;
};

TEST_F(UpdateTest, MissingVersionIsWrittenAndIsNoUpdate) {
  registry.CreateKey(RegistryRoot::LocalMachine, "Software\\Maker\\Saver");
  const TiXmlElement entry = EntryWith("HKLM\\Software\\Maker\\Saver", "1.9");
  EXPECT_FALSE(IsUpdateAvailable(entry, registry));
  EXPECT_EQ(RegReadString(registry, "HKLM\\Software\\Maker\\Saver\\Version"), "1.9");
  EXPECT_FALSE(IsUpdateAvailable(entry, registry));
  EXPECT_TRUE(IsUpdateAvailable(EntryWith("HKLM\\Software\\Maker\\Saver", "1.10"), registry));
  EXPECT_FALSE(IsUpdateAvailable(EntryWith("HKLM\\Software\\Maker\\Saver", "1.8"), registry));
}

TEST_F(UpdateTest, MissingKeyIsNotCreated) {
  EXPECT_FALSE(IsUpdateAvailable(EntryWith("HKCU\\Software\\Nobody", "1.0"), registry));
  EXPECT_TRUE(registry.strings.empty());
}

TEST_F(UpdateTest, RegisterPathOutsideSoftwareIsNeitherReadNorWritten) {
  for (const char* path :
       {"HKLM\\System\\CurrentControlSet", "HKCU\\Software", "HKCU\\Softwarex\\A", "HKCR\\Software\\A",
        "HKLM\\Software\\\\A", "HKLM\\Software\\A\\", "Software\\A"}) {
    MemoryRegistry local;
    RegistryPath split;
    if (SplitRegistryPath(std::string(path) + "\\Version", split)) {
      local.CreateKey(split.root, split.key);
      local.strings[{{split.root, split.key}, "Version"}] = std::string("0.1") + '\0';
    }
    const auto before = local.strings;
    EXPECT_FALSE(IsUpdateAvailable(EntryWith(path, "2.0"), local)) << path;
    EXPECT_EQ(local.strings, before) << path;
  }
  EXPECT_FALSE(IsUpdateAvailable(EntryWith(nullptr, "2.0"), registry));
}

}  // namespace
