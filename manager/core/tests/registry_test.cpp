/*
 * Checks how a one-string registry path is split into root, key and value name, which key names
 * count as a screensaver's own, and how values are read and written through such paths. The split
 * and key tests feed literals to plain functions. The value tests share a fixture whose in-memory
 * registry starts with one key; they either write through a path and read back, or plant entries
 * straight in the registry's maps. Reading never reports a failure as such: a refused path and a
 * missing value both come back as empty text or zero.
 */
#include <gtest/gtest.h>

#include "memory_services.h"
#include "registry_path.h"

namespace {

// root, key and name are compared only when ok is true; in the refused cases they are fillers.
struct SplitCase {
  const char* path;
  bool ok;
  RegistryRoot root;
  const char* key;
  const char* name;
};

// GoogleTest finds this operator through the namespace of SplitCase and prints the path for a
// failing case instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const SplitCase& c) {
  return out << c.path;
}

class SplitRegistryPathTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitRegistryPathTest, GivesRootKeyAndValueName) {
  const SplitCase& c = GetParam();
  RegistryPath split;
  // ASSERT ends the case when the results disagree, so the fields of a path that was not split are
  // never compared.
  ASSERT_EQ(SplitRegistryPath(c.path, split), c.ok);
  if (!c.ok) return;
  EXPECT_EQ(split.root, c.root);
  EXPECT_EQ(split.key, c.key);
  EXPECT_EQ(split.valueName, c.name);
}

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

// The last backslash parts key from value name: "HKLM\Key\" gives the key "Key" and an empty name,
// while "HKLM\Value" leaves nothing for the key and is refused. Root prefixes must match exactly,
// so lower case, a leading blank or another root fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRegistryPathTest,
    testing::Values(
        SplitCase{"HKCU\\Control Panel\\Desktop\\SCRNSAVE.EXE", true, kUser, "Control Panel\\Desktop",
                  "SCRNSAVE.EXE"},
        SplitCase{"HKEY_CURRENT_USER\\Control Panel\\Desktop\\SCRNSAVE.EXE", true, kUser,
                  "Control Panel\\Desktop", "SCRNSAVE.EXE"},
        SplitCase{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmark Software\\Screensaver Manager\\InstallPath", true,
                  kMachine, "SOFTWARE\\Quillmark Software\\Screensaver Manager", "InstallPath"},
        SplitCase{"HKLM\\SOFTWARE\\Q\\IsLockedPreview", true, kMachine, "SOFTWARE\\Q", "IsLockedPreview"},
        SplitCase{"HKLM\\Key\\", true, kMachine, "Key", ""},
        SplitCase{"HKLM\\Value", false, kMachine, "", ""},
        SplitCase{"hklm\\SOFTWARE\\Q\\V", false, kMachine, "", ""}, SplitCase{"HKCU", false, kUser, "", ""},
        SplitCase{"", false, kUser, "", ""}, SplitCase{" HKCU\\A\\B", false, kUser, "", ""},
        SplitCase{"HKEY_CLASSES_ROOT\\A\\B", false, kUser, "", ""}));

// Both sides of the limit are tried with the same short key, so only the length of the name can
// make the difference between 255 and 256.
TEST(SplitRegistryPath, ValueNameIsAtMost255Characters) {
  RegistryPath split;
  EXPECT_TRUE(SplitRegistryPath("HKCU\\K\\" + std::string(255, 'v'), split));
  EXPECT_FALSE(SplitRegistryPath("HKCU\\K\\" + std::string(256, 'v'), split));
}

// Names are compared without regard to case and as whole components: "Microsoft Games" is not
// "Microsoft", and "Microsoft" or "Classes" further down, below a maker's key, is harmless to the
// result. A Wow6432Node component is passed over, and what follows it is judged by the same rules.
TEST(IsScreensaverKey, OnlyPrintableKeysBelowSoftwareOutsideThoseOfTheSystem) {
  for (const char* key :
       {"Software\\A", "SOFTWARE\\Quillmark Software\\Screensaver Manager", "software\\a\\b",
        "Software\\Wow6432Node\\Maker\\Saver", "Software\\Microsoft Games\\Saver",
        "Software\\Maker\\Microsoft", "Software\\Classic\\Saver", "Software\\Maker\\Classes\\Run",
        // Where Windows' own screensavers and many others keep their settings.
        "Software\\Microsoft\\Windows\\CurrentVersion\\Screensavers\\Bubbles",
        "SOFTWARE\\microsoft\\WINDOWS\\currentversion\\ScreenSavers\\ssText3d\\Options",
        "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Screensavers\\Mystify"})
    EXPECT_TRUE(IsScreensaverKey(key)) << key;
  // Empty components and a trailing backslash are refused too, so a doubled separator cannot hide
  // the component that decides. Some literals are broken after \xFD and \xB1 because a hex escape
  // takes every hex digit that follows, and the c of "crosoft" is one.
  for (const char* key :
       {"Software", "Software\\", "Softwar\\A", "System\\A", "Software\\\\A", "Software\\A\\",
        "\\Software\\A", "",
        // Keys whose values Windows acts on: commands run at logon, file types, policies.
        "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
        "software\\MICROSOFT\\Windows NT\\CurrentVersion\\Winlogon", "Software\\Microsoft",
        "Software\\Classes\\exefile\\shell\\open\\command", "Software\\classes",
        "Software\\Policies\\Microsoft\\Windows\\System",
        "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run",
        "Software\\WOW6432NODE\\Classes\\CLSID", "Software\\Wow6432Node\\Policies\\X",
        "Software\\Wow6432Node", "Software\\Wow6432Node\\", "Software\\\\Microsoft\\Windows",
        // The screensavers' key itself, its neighbours, and keys that only look like it.
        "Software\\Microsoft\\Windows\\CurrentVersion\\Screensavers",
        "Software\\Microsoft\\Windows\\CurrentVersion\\Screensavers\\",
        "Software\\Microsoft\\Windows\\CurrentVersion\\Screensavers\\\\Run",
        "Software\\Microsoft\\Windows\\CurrentVersion\\ScreensaversRun\\X",
        "Software\\Microsoft\\Windows\\Screensavers\\X", "Software\\Microsoft\\Screensavers\\X",
        // Letters that Windows may read as the i or s of a key of the system: dotless i in the Turkish
        // code page and in UTF-8, long s in UTF-8; and bytes that are no printable text.
        "Software\\M\xFD"
        "crosoft\\Windows\\CurrentVersion\\Run",
        "Software\\M\xC4\xB1"
        "crosoft\\Windows\\CurrentVersion\\Run",
        "Software\\Cla\xC5\xBF"
        "ses\\exefile\\shell\\open\\command",
        "Software\\Maker\\Sav\xE9", "Software\\Maker\tTab", "Software\\Maker\x7F"})
    EXPECT_FALSE(IsScreensaverKey(key)) << key;
}

class RegistryValuesTest : public testing::Test {
 protected:
  // This is the only key that exists at the start; tests of other keys depend on that.
  void SetUp() override { registry.CreateKey(kMachine, "SOFTWARE\\Q"); }
  MemoryRegistry registry;
};

TEST_F(RegistryValuesTest, ShortAndLongPrefixesNameTheSameValue) {
  RegWriteDword(registry, "HKLM\\SOFTWARE\\Q\\IsLockedPreview", 1);
  EXPECT_EQ(RegReadDword(registry, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\IsLockedPreview"), 1u);
  RegWriteString(registry, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\InstallPath", "C:\\Q\\");
  EXPECT_EQ(RegReadString(registry, "HKLM\\SOFTWARE\\Q\\InstallPath"), "C:\\Q\\");
  // The value was written just above, so the empty result comes from the lower-case prefix alone.
  EXPECT_EQ(RegReadString(registry, "hklm\\SOFTWARE\\Q\\InstallPath"), "");
}

TEST_F(RegistryValuesTest, MissingValuesReadAsEmptyAndZero) {
  EXPECT_EQ(RegReadDword(registry, "HKLM\\SOFTWARE\\Q\\Missing"), 0u);
  EXPECT_EQ(RegReadString(registry, "HKLM\\SOFTWARE\\Q\\Missing"), "");
  EXPECT_EQ(RegReadString(registry, "HKLM\\SOFTWARE\\Nowhere\\Missing"), "");
  EXPECT_EQ(RegReadDword(registry, "NoRoot"), 0u);
}

// The three writes fail for different reasons: a missing key, a key that exists only under the
// other root, and a path that cannot be split.
TEST_F(RegistryValuesTest, WritesNeverCreateKeys) {
  RegWriteString(registry, "HKLM\\SOFTWARE\\Nowhere\\V", "x");
  RegWriteDword(registry, "HKCU\\SOFTWARE\\Q\\V", 3);
  RegWriteDword(registry, "bad path", 3);
  EXPECT_TRUE(registry.strings.empty());
  EXPECT_TRUE(registry.dwords.empty());
  // The one remaining key is the one SetUp made.
  EXPECT_EQ(registry.keys.size(), 1u);
}

TEST_F(RegistryValuesTest, AValueExistsWhateverItHolds) {
  const MemoryRegistry::Key key{kMachine, "SOFTWARE\\Q"};
  // Existence must not depend on content: the text is long, the number is zero, which is also what
  // a missing number reads as, and the third entry is neither text nor number.
  registry.strings[{key, "Text"}] = std::string(300, 'x');
  registry.dwords[{key, "Number"}] = 0;
  registry.others.insert({key, "Binary"});
  for (const char* name : {"Text", "Number", "Binary"})
    EXPECT_TRUE(RegValueExists(registry, std::string("HKLM\\SOFTWARE\\Q\\") + name)) << name;
  EXPECT_FALSE(RegValueExists(registry, "HKLM\\SOFTWARE\\Q\\Missing"));
  EXPECT_FALSE(RegValueExists(registry, "HKLM\\SOFTWARE\\Nowhere\\Text"));
  EXPECT_FALSE(RegValueExists(registry, "hklm\\SOFTWARE\\Q\\Text"));
}

TEST_F(RegistryValuesTest, StringEndsAtItsFirstZeroByte) {
  // The explicit length of 8 keeps the zero byte and the "junk" behind it; built from the bare
  // literal, the string would already end after "1.2" and the test would prove nothing.
  registry.strings[{{kMachine, "SOFTWARE\\Q"}, "V"}] = std::string("1.2\0junk", 8);
  EXPECT_EQ(RegReadString(registry, "HKLM\\SOFTWARE\\Q\\V"), "1.2");
  // Without any zero byte the whole text is returned, so a terminator is not required.
  registry.strings[{{kMachine, "SOFTWARE\\Q"}, "W"}] = "no terminator";
  EXPECT_EQ(RegReadString(registry, "HKLM\\SOFTWARE\\Q\\W"), "no terminator");
}

}  // namespace
