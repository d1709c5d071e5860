// The Windows path of the text tables: FindResource/LoadResource on the program's own resources.
#include "caption_table.h"
#include "def_settings.h"
#include "text_platform.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(TextResources, CaptionTableComesFromResource487) {
  const ResourceSpan bytes = ResourceBytes(kCustomDataType, kCaptionResourceId);
  ASSERT_NE(nullptr, bytes.data);
  // More than three bytes means there is text after the byte-order mark, which is three bytes long
  // in UTF-8.
  ASSERT_GT(bytes.size, 3u);
  EXPECT_EQ(0xEF, bytes.data[0]);  // the UTF-8 byte-order mark the text starts with

  LoadCaptionTable();
  EXPECT_EQ(L"Zentrel 3D Screensaver Configuration", TheCaptions().settingsTitle);
  EXPECT_EQ(L"Zentrel 3D Screensaver", GetCaption(L"screensaver_name"));
  EXPECT_EQ(L"Video Mode Selection", GetCaption(L"VIDEO_MODE_SELECTION"));
  EXPECT_EQ(L"Gamma Control:", GetCaption(L"gamma_control:"));
  EXPECT_FALSE(TheCaptions().aboutLines[0].empty());
}

// The settings are loaded first and applied second; the checks then compare the applied values
// with the loaded text.
TEST(TextResources, DefaultsComeFromResource488) {
  ASSERT_NE(nullptr, ResourceBytes(kCustomDataType, kDefSettingsResourceId).data);
  LoadDefSettings();
  ApplyDefSettings();
  EXPECT_EQ(WebSiteAddress(), GetDefSetting("main_web_site_url"));
  // rfind from position 0 can match only at the very start, so 0 means the address begins with the
  // scheme.
  EXPECT_EQ(0u, WebSiteAddress().rfind("http://", 0));
  EXPECT_GE(BuiltInDefaults.MusicVolume, 1);
  EXPECT_LE(BuiltInDefaults.MusicVolume, 100);
}

// An id without a resource has to come back as null and size 0.
TEST(TextResources, MissingResourceGivesNothing) {
  const ResourceSpan bytes = ResourceBytes(kCustomDataType, 9999);
  EXPECT_EQ(nullptr, bytes.data);
  EXPECT_EQ(0u, bytes.size);
}
