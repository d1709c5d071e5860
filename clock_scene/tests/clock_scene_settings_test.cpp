// The scene's own setting: UseBumpWater read in its 2/1 form (anything else keeps what is set),
// written as 2 or 1, reset to the built-in default, and toggled by control 1112.
#include <gtest/gtest.h>

#include <windows.h>

#include "clock_scene.h"
#include "def_settings.h"
#include "registry_settings.h"

namespace {

// The value as the registry holds it: its type and the first `size` bytes of `value`.
void Store(const DWORD* value, DWORD type = REG_DWORD, DWORD size = sizeof(DWORD)) {
  RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
  if (!value) return;
  HKEY key;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_WRITE,
                                           nullptr, &key, nullptr));
  RegSetValueExW(key, kUseBumpWaterValue, 0, type, reinterpret_cast<const BYTE*>(value), size);
  RegCloseKey(key);
}

DWORD Stored() {
  HKEY key;
  DWORD value = 0, size = sizeof value;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  RegQueryValueExW(key, kUseBumpWaterValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

TEST(ClockSceneSettings, UseBumpWaterIsReadInItsTwoOneFormOnly) {
  const struct {
    bool stored;
    DWORD value;
    uint8_t before, after;
    DWORD type = REG_DWORD, size = sizeof(DWORD);
  } cases[] = {{true, 2, 0, 1},
               {true, 1, 1, 0},
               {true, 0, 1, 1},
               {true, 3, 1, 1},
               {true, 7, 0, 0},
               {false, 0, 1, 1},
               {false, 0, 0, 0},
               // Values of another type or length are someone else's, like those of the engine.
               {true, 2, 0, 0, REG_BINARY, 1},
               {true, 1, 1, 1, REG_BINARY, 1},
               {true, 2, 0, 0, REG_BINARY, 4},
               {true, 1, 1, 1, REG_DWORD, 2},
               {true, 2, 0, 0, REG_DWORD_BIG_ENDIAN, 4}};
  for (const auto& c : cases) {
    Store(c.stored ? &c.value : nullptr, c.type, c.size);
    ClockScene scene;
    scene.UseBumpWater = c.before;
    scene.ReadSettings();
    EXPECT_EQ(c.after, scene.UseBumpWater) << c.value << " of type " << c.type << ", " << c.size << " bytes";
  }
  RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
}

TEST(ClockSceneSettings, WritingStoresTwoForOnAndOneForOff) {
  ClockScene scene;
  scene.UseBumpWater = 1;
  scene.WriteSettings();
  EXPECT_EQ(2u, Stored());
  scene.UseBumpWater = 0;
  scene.WriteSettings();
  EXPECT_EQ(1u, Stored());
  RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
}

TEST(ClockSceneSettings, DefaultsAndControl1112) {
  ClockScene scene;
  scene.UseBumpWater = !DefaultUseBumpWater;
  scene.ResetSettings();
  EXPECT_EQ(DefaultUseBumpWater, scene.UseBumpWater);
  scene.SetDefaults();
  EXPECT_EQ(0.06375f, scene.overlay.layout.glyphHeight);
  EXPECT_EQ(0, scene.windowed);
  EXPECT_EQ(1, scene.hasSoundEffects);

  // A dialog with an auto check box 1112 gets a working switch; other commands change nothing.
  const HWND dialog =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const HWND box =
      CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 5, 5, dialog,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kUseBumpWaterControl)), nullptr, nullptr);
  ASSERT_NE(nullptr, box);
  scene.UseBumpWater = 0;
  EXPECT_EQ(0, scene.OnSettingsCommand(dialog, WM_COMMAND, MAKEWPARAM(kUseBumpWaterControl, BN_CLICKED), 0));
  EXPECT_EQ(1, scene.UseBumpWater);
  EXPECT_EQ(BST_CHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
  EXPECT_EQ(0, scene.OnSettingsCommand(dialog, WM_COMMAND, MAKEWPARAM(1113, BN_CLICKED), 0));
  EXPECT_EQ(0, scene.OnSettingsCommand(dialog, WM_TIMER, kUseBumpWaterControl, 0));
  EXPECT_EQ(1, scene.UseBumpWater);
  scene.OnSettingsCommand(dialog, WM_COMMAND, kUseBumpWaterControl, 0);
  EXPECT_EQ(0, scene.UseBumpWater);
  EXPECT_EQ(BST_UNCHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
  DestroyWindow(dialog);
}

}  // namespace
