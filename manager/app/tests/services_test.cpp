// The Win32 backings of the core's services, against the real registry and file system.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "manager_app.h"
#include "registry_path.h"
#include "test_support.h"

using namespace rotaver_test;

// The application object of this test program, as the manager's program has one.
CManagerApp theApp;

namespace {

const char kTestKey[] = "Software\\Rotaver Services Test";

TEST(Win32RegistryTest, ValuesRoundTripUnderAnExistingKey) {
  RegistryValueGuard text(HKEY_CURRENT_USER, kTestKey, "Text");
  RegistryValueGuard number(HKEY_CURRENT_USER, kTestKey, "Number");
  Win32Registry registry;
  EXPECT_TRUE(registry.WriteString(RegistryRoot::CurrentUser, kTestKey, "Text", "hello"));
  EXPECT_TRUE(registry.WriteDword(RegistryRoot::CurrentUser, kTestKey, "Number", 0xDEADBEEF));
  std::string read;
  std::uint32_t value = 0;
  EXPECT_TRUE(registry.ReadString(RegistryRoot::CurrentUser, kTestKey, "Text", read));
  EXPECT_EQ("hello", read);
  EXPECT_TRUE(registry.ReadDword(RegistryRoot::CurrentUser, kTestKey, "Number", value));
  EXPECT_EQ(0xDEADBEEFu, value);
  EXPECT_EQ("hello", text.ReadString());
}

TEST(Win32RegistryTest, MissingKeysAreNeverCreatedAndReadsFail) {
  Win32Registry registry;
  const std::string missing = std::string(kTestKey) + "\\Missing";
  EXPECT_FALSE(registry.WriteString(RegistryRoot::CurrentUser, missing, "Text", "x"));
  EXPECT_FALSE(registry.WriteDword(RegistryRoot::CurrentUser, missing, "Number", 1));
  HKEY key = nullptr;
  EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, missing.c_str(), 0, KEY_READ, &key));
  std::string read = "unchanged";
  std::uint32_t value = 7;
  EXPECT_FALSE(registry.ReadString(RegistryRoot::CurrentUser, missing, "Text", read));
  EXPECT_FALSE(registry.ReadDword(RegistryRoot::CurrentUser, missing, "Number", value));
}

TEST(Win32RegistryTest, StringsUpTo255BytesReadAndLongerOnesFail) {
  RegistryValueGuard text(HKEY_CURRENT_USER, kTestKey, "Text");
  Win32Registry registry;
  const struct {
    size_t length;
    bool reads;
  } cases[] = {{0, true}, {254, true}, {255, false}, {300, false}};
  for (const auto& c : cases) {
    // The stored data is the text and its terminating zero.
    text.SetString(std::string(c.length, 'x'));
    std::string read;
    EXPECT_EQ(c.reads, registry.ReadString(RegistryRoot::CurrentUser, kTestKey, "Text", read)) << c.length;
    if (c.reads) {
      EXPECT_EQ(c.length, read.size());
    }
  }
}

TEST(Win32RegistryTest, PathHelpersReachTheRealRegistryWithEitherPrefix) {
  RegistryValueGuard number(HKEY_CURRENT_USER, kTestKey, "Number");
  Win32Registry registry;
  RegWriteDword(registry, std::string("HKCU\\") + kTestKey + "\\Number", 5);
  EXPECT_EQ(5u, RegReadDword(registry, std::string("HKEY_CURRENT_USER\\") + kTestKey + "\\Number"));
  EXPECT_EQ(0u, RegReadDword(registry, std::string("hkcu\\") + kTestKey + "\\Number"));
}

TEST(Win32RegistryTest, InstalledVersionIsWrittenWhenMissingThenCompared) {
  RegistryValueGuard version(HKEY_CURRENT_USER, kTestKey, "Version");
  version.Delete();
  Win32Registry registry;
  TiXmlElement entry("Screensaver");
  entry.SetAttribute("register_path", (std::string("HKCU\\") + kTestKey).c_str());
  entry.SetAttribute("version", "1.10");
  EXPECT_FALSE(IsUpdateAvailable(entry, registry));
  EXPECT_EQ("1.10", version.ReadString());
  EXPECT_FALSE(IsUpdateAvailable(entry, registry));
  version.SetString("1.9");
  EXPECT_TRUE(IsUpdateAvailable(entry, registry));
}

// Whatever the installer left as "Version", the catalog's version never replaces it: a DWORD whose
// first byte is 0 and a text longer than a read takes once read as missing and were written over.
TEST(Win32RegistryTest, AnInstalledVersionOfAnyKindIsNeverWrittenOver) {
  RegistryValueGuard version(HKEY_CURRENT_USER, kTestKey, "Version");
  Win32Registry registry;
  TiXmlElement entry("Screensaver");
  entry.SetAttribute("register_path", (std::string("HKCU\\") + kTestKey).c_str());
  entry.SetAttribute("version", "2.0");
  const std::string path = std::string("HKCU\\") + kTestKey + "\\Version";
  const struct {
    const char* what;
    void (*put)(RegistryValueGuard&);
  } cases[] = {
      {"a DWORD whose first byte is 0", [](RegistryValueGuard& v) { v.SetDword(0x100); }},
      {"a text of 300 bytes", [](RegistryValueGuard& v) { v.SetString(std::string(300, '1')); }},
      {"an empty text", [](RegistryValueGuard& v) { v.SetString(""); }},
  };
  for (const auto& c : cases) {
    c.put(version);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &key));
    BYTE before[512] = {}, after[512] = {};
    DWORD typeBefore = 0, sizeBefore = sizeof before, typeAfter = 0, sizeAfter = sizeof after;
    RegQueryValueExA(key, "Version", nullptr, &typeBefore, before, &sizeBefore);
    EXPECT_TRUE(RegValueExists(registry, path)) << c.what;
    EXPECT_FALSE(IsUpdateAvailable(entry, registry)) << c.what;
    RegQueryValueExA(key, "Version", nullptr, &typeAfter, after, &sizeAfter);
    RegCloseKey(key);
    EXPECT_EQ(typeBefore, typeAfter) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(before), sizeBefore),
              std::string(reinterpret_cast<char*>(after), sizeAfter))
        << c.what;
  }
  // A DWORD is no text.
  version.SetDword(0x312E32);
  std::string read;
  EXPECT_FALSE(registry.ReadString(RegistryRoot::CurrentUser, kTestKey, "Version", read));
  version.Delete();
  EXPECT_FALSE(RegValueExists(registry, path));
}

class Win32FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeScratchFolder("rotaver_files_test");
    target_ = folder_ + "configuration.xml";
  }
  void TearDown() override { RemoveTree(folder_.substr(0, folder_.size() - 1)); }
  // "old document" saved as configuration.xml, and "new document" in a temporary file beside it.
  void SaveOldWriteNew() {
    WriteFileText(target_, "old document");
    ASSERT_TRUE(files_.WriteTemporary(folder_, "new document", temp_));
  }
  std::string folder_;
  std::string target_;
  std::string temp_;
  Win32FileSystem files_;
};

TEST_F(Win32FileSystemTest, TemporaryFileReplacesTheTargetWhole) {
  ASSERT_NO_FATAL_FAILURE(SaveOldWriteNew());
  EXPECT_EQ(folder_, temp_.substr(0, folder_.size()));
  EXPECT_EQ("new document", ReadFileText(temp_));
  EXPECT_EQ("old document", ReadFileText(target_));
  ASSERT_TRUE(files_.Replace(temp_, target_));
  EXPECT_EQ("new document", ReadFileText(target_));
  EXPECT_FALSE(files_.Exists(temp_));
  EXPECT_EQ(std::vector<std::string>{"configuration.xml"}, FolderFiles(folder_));
}

// On Windows a reader that has the document open without sharing its deletion (a virus scanner, the
// search indexer, another program reading it) makes the rename fail for as long as it holds it; a
// save that meets such a reader waits for it a little rather than being lost.
TEST_F(Win32FileSystemTest, AReaderHoldingTheTargetBrieflyDelaysTheReplaceButDoesNotFailIt) {
  ASSERT_NO_FATAL_FAILURE(SaveOldWriteNew());
  FILE* reader = std::fopen(target_.c_str(), "rb");
  ASSERT_NE(nullptr, reader);
  // Held for a tenth of a second from just before the replace begins, the reader meets the replace's
  // first try and lets go more than a second before its last (the tries span 1.4 s).
  std::thread release([reader] {
    Sleep(100);
    std::fclose(reader);
  });
  const bool replaced = files_.Replace(temp_, target_);
  release.join();
  ASSERT_TRUE(replaced);
  EXPECT_EQ("new document", ReadFileText(target_));
  EXPECT_EQ(std::vector<std::string>{"configuration.xml"}, FolderFiles(folder_));
}

TEST_F(Win32FileSystemTest, AReaderThatKeepsTheTargetOpenFailsTheReplaceAndLeavesTheTarget) {
  ASSERT_NO_FATAL_FAILURE(SaveOldWriteNew());
  FILE* reader = std::fopen(target_.c_str(), "rb");
  ASSERT_NE(nullptr, reader);
  EXPECT_FALSE(files_.Replace(temp_, target_));
  std::fclose(reader);
  // The reason is the system's own text, for the user who is told that the save failed.
  EXPECT_FALSE(files_.LastFailure().empty());
  EXPECT_EQ(std::string::npos, files_.LastFailure().rfind("system error", 0)) << files_.LastFailure();
  EXPECT_EQ("old document", ReadFileText(target_));
  EXPECT_EQ("new document", ReadFileText(temp_));
}

TEST_F(Win32FileSystemTest, TemporaryFileInAMissingFolderFailsAndLeavesNothing) {
  std::string temp;
  EXPECT_FALSE(files_.WriteTemporary(folder_ + "missing\\", "bytes", temp));
  EXPECT_TRUE(FolderFiles(folder_).empty());
}

TEST_F(Win32FileSystemTest, ReadListExistsAndRemove) {
  WriteFileText(folder_ + "a.xml", std::string("a\0b", 3));
  WriteFileText(folder_ + "b.txt", "b");
  CreateDirectoryA((folder_ + "c.xml").c_str(), nullptr);
  std::string bytes;
  ASSERT_EQ(ReadResult::Read, files_.ReadWhole(folder_ + "a.xml", 3, bytes));
  EXPECT_EQ(std::string("a\0b", 3), bytes);
  bytes.clear();
  EXPECT_EQ(ReadResult::TooLarge, files_.ReadWhole(folder_ + "a.xml", 2, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ReadResult::Unreadable, files_.ReadWhole(folder_ + "none.xml", 3, bytes));
  EXPECT_EQ(std::vector<std::string>{"a.xml"}, files_.ListFiles(folder_ + "*.xml"));
  EXPECT_TRUE(files_.ListFiles(folder_ + "none\\*.xml").empty());
  EXPECT_TRUE(files_.Exists(folder_ + "b.txt"));
  EXPECT_TRUE(files_.Remove(folder_ + "b.txt"));
  EXPECT_FALSE(files_.Exists(folder_ + "b.txt"));
  EXPECT_FALSE(files_.Remove(folder_ + "b.txt"));
}

// An entry may name a program by either name, and both open it.
TEST_F(Win32FileSystemTest, ListNamesGivesEachPlainFileByItsOwnAndItsShortName) {
  WriteFileText(folder_ + "A Long Screensaver Name.scr", "MZ");
  WriteFileText(folder_ + "short.scr", "MZ");
  WriteFileText(folder_ + "other.txt", "x");
  CreateDirectoryA((folder_ + "folder.scr").c_str(), nullptr);
  std::vector<std::string> expected;
  for (const std::string name : {"A Long Screensaver Name.scr", "short.scr"}) {
    expected.push_back(name);
    char path[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameA((folder_ + name).c_str(), path, MAX_PATH)) << name;
    // A volume may keep no short names, and a name that is short already has no other.
    const std::string shortName = std::strrchr(path, '\\') + 1;
    if (shortName != name) expected.push_back(shortName);
  }
  std::vector<std::string> names = files_.ListNames(folder_ + "*.scr");
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, names);
  EXPECT_EQ(3u, expected.size()) << "Wine makes a short name of a long one";
  EXPECT_TRUE(files_.ListNames(folder_ + "none\\*.scr").empty());
}

TEST(SystemScreensaverTest, SettingNamesTheManagerInAnyLetterCase) {
  RegistryValueGuard setting(HKEY_CURRENT_USER, "Control Panel\\Desktop", "SCRNSAVE.EXE");
  RegistryValueGuard active(HKEY_CURRENT_USER, "Control Panel\\Desktop", "ScreenSaveActive");
  CManagerApp& app = theApp;
  app.m_ownPath = SystemFolderA() + "\\QUILLM~1.SCR";
  setting.Delete();
  EXPECT_FALSE(app.IsDefaultScreensaver());
  setting.SetString("c:\\other\\saver.scr");
  EXPECT_FALSE(app.IsDefaultScreensaver());
  // Made the system screensaver, the manager is also turned on: named alone, it would never run.
  active.SetString("0");
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_UPDATEINIFILE);
  EXPECT_TRUE(app.SetDefaultScreensaver());
  EXPECT_EQ(app.m_ownPath, setting.ReadString());
  EXPECT_TRUE(app.IsDefaultScreensaver());
  EXPECT_EQ("1", active.ReadString());
  std::string lower = app.m_ownPath;
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  setting.SetString(lower);
  EXPECT_TRUE(app.IsDefaultScreensaver());
}

}  // namespace
