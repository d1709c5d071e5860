/*
 * Tests the registry settings against the real registry, under a key that belongs to the test
 * process. Raw values are put in with the Windows calls themselves, so that types and numbers the
 * writer never produces can be tried too. Most checks start from one known record, read the key
 * into it and compare all thirteen fields.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "registry_settings.h"

namespace {

SaverSettings Defaults() {
  SaverSettings s{};
  s.ShowFPS = 0;
  s.ExitOnMouseMove = 1;
  s.ShowTime = 1;
  s.Music = 1;
  s.SFX = 1;
  s.MusicVolume = 75;
  s.Width = 800;
  s.Height = 600;
  s.BitCount = 32;
  s.FSAA = 0;
  s.UseDesktopSettings = 1;
  s.DigClock_24H = 0;
  s.GmCntrl = 100;
  return s;
}

// Each test gets a key of its own, removed afterwards, so the saver's real key is never touched.
class RegistrySettings : public ::testing::Test {
 protected:
  // The process id in the name keeps test programs running at the same time apart. The key is also
  // deleted beforehand, in case an earlier run with the same id ended before its TearDown.
  void SetUp() override {
    path_ = L"Software\\Zentrel Tests\\registry_settings_" + std::to_wstring(GetCurrentProcessId());
    RegDeleteKeyW(HKEY_CURRENT_USER, path_.c_str());
  }
  void TearDown() override { RegDeleteKeyW(HKEY_CURRENT_USER, path_.c_str()); }

  void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                             &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
  }
  void SetDword(const wchar_t* name, DWORD value) { SetRaw(name, REG_DWORD, &value, sizeof(value)); }

  const wchar_t* path() const { return path_.c_str(); }

 private:
  std::wstring path_;
};

bool Same(const SaverSettings& a, const SaverSettings& b) {
  return a.ShowFPS == b.ShowFPS && a.ExitOnMouseMove == b.ExitOnMouseMove && a.ShowTime == b.ShowTime &&
         a.Music == b.Music && a.SFX == b.SFX && a.MusicVolume == b.MusicVolume && a.Width == b.Width &&
         a.Height == b.Height && a.BitCount == b.BitCount && a.FSAA == b.FSAA &&
         a.UseDesktopSettings == b.UseDesktopSettings && a.DigClock_24H == b.DigClock_24H && a.GmCntrl == b.GmCntrl;
}

}  // namespace

// No value exists, so each one reads as 0, which means "not set" and changes no field.
TEST_F(RegistrySettings, FreshUserKeepsTheDefaults) {
  SaverSettings settings = Defaults();
  ReadRegistrySettings(settings, path());
  EXPECT_TRUE(Same(Defaults(), settings));
}

// A true boolean is stored as 2 and a false one as 1, which leaves 0 free for "not set": ShowFPS 1
// gives 2, Music 0 gives 1. Numbers are stored as they are.
TEST_F(RegistrySettings, WriteStoresAllThirteenValuesWithBooleansAsTwoOrOne) {
  SaverSettings settings = Defaults();
  settings.ShowFPS = 1;
  settings.Music = 0;
  settings.GmCntrl = 150;
  settings.FSAA = 4;
  WriteRegistrySettings(settings, path());
  EXPECT_EQ(2u, ReadSettingsDword(L"ShowFPS", path()));
  EXPECT_EQ(1u, ReadSettingsDword(L"Music", path()));
  EXPECT_EQ(1u, ReadSettingsDword(L"DigClock_24H", path()));
  EXPECT_EQ(2u, ReadSettingsDword(L"UseDesktopSettings", path()));
  EXPECT_EQ(150u, ReadSettingsDword(L"GmCntrl", path()));
  EXPECT_EQ(75u, ReadSettingsDword(L"MusicVolume", path()));
  EXPECT_EQ(800u, ReadSettingsDword(L"Width", path()));
  EXPECT_EQ(600u, ReadSettingsDword(L"Height", path()));
  EXPECT_EQ(32u, ReadSettingsDword(L"BitCount", path()));
  EXPECT_EQ(4u, ReadSettingsDword(L"FSAA", path()));
  EXPECT_EQ(2u, ReadSettingsDword(L"ShowTime", path()));
  EXPECT_EQ(2u, ReadSettingsDword(L"ExitOnMouseMove", path()));
  EXPECT_EQ(2u, ReadSettingsDword(L"SFX", path()));

  // The record read into starts from the defaults, which differ in ShowFPS, Music, GmCntrl and
  // FSAA, so it can only match if those four really came from the key.
  SaverSettings back = Defaults();
  ReadRegistrySettings(back, path());
  EXPECT_TRUE(Same(settings, back));
}

TEST_F(RegistrySettings, ZeroAndUnknownValuesLeaveFieldsAlone) {
  SetDword(L"ShowTime", 0);
  // A stored boolean is 1 or 2, so 3 is ignored and Music stays on.
  SetDword(L"Music", 3);
  SetDword(L"Width", 0);
  SetDword(L"MusicVolume", 0);
  SaverSettings settings = Defaults();
  ReadRegistrySettings(settings, path());
  EXPECT_TRUE(Same(Defaults(), settings));
}

// GmCntrl is held to 10 through 200 and MusicVolume to at most 100: 300 becomes 200, 1000 becomes
// 100 and 3 becomes 10.
TEST_F(RegistrySettings, OutOfRangeValuesAreClamped) {
  SetDword(L"GmCntrl", 300);
  SetDword(L"MusicVolume", 1000);
  SaverSettings settings = Defaults();
  ReadRegistrySettings(settings, path());
  EXPECT_EQ(200, settings.GmCntrl);
  EXPECT_EQ(100, settings.MusicVolume);
  SetDword(L"GmCntrl", 3);
  ReadRegistrySettings(settings, path());
  EXPECT_EQ(10, settings.GmCntrl);
}

TEST_F(RegistrySettings, ValuesOfAnotherTypeCountAsMissing) {
  // With its terminator this text is 4 bytes long, exactly the size of a DWORD, so only the type
  // tells them apart. The same holds for the binary value below.
  const wchar_t text[] = L"2";
  SetRaw(L"ShowFPS", REG_SZ, text, sizeof(text));
  const DWORD binary = 2;
  SetRaw(L"DigClock_24H", REG_BINARY, &binary, sizeof(binary));
  // This one is 8 bytes long. Its 150 would be a usable GmCntrl, so the field staying at 100 shows
  // that it was refused.
  const unsigned long long wide = 150;
  SetRaw(L"GmCntrl", REG_QWORD, &wide, sizeof(wide));
  SaverSettings settings = Defaults();
  ReadRegistrySettings(settings, path());
  EXPECT_TRUE(Same(Defaults(), settings));
  EXPECT_EQ(0u, ReadSettingsDword(L"GmCntrl", path()));
}
