/*
 * Checks the conversions between the settings record and its registry form. A parameterised test
 * starts from one sample record, applies a stored block with few fields set and compares the whole
 * record, so an unwanted change in another field fails too. The remaining tests check the written
 * values and a full round trip.
 */
#include "saver_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "text_test_support.h"

namespace {

// The values are chosen so that accepted cases make a visible change: ShowFPS starts off for the
// case that turns it on, and the flags that cases turn off start on.
SaverSettings Sample() {
  return SaverSettings{0, 1, 1, 1, 1, 75, 800, 600, 32, 0, 1, 0, 100};
}

// One row of the table: store fills in an otherwise unset block, and expect makes the same change
// by hand on a copy of the sample.
struct StoredCase {
  const char* name;
  std::function<void(StoredSettings&)> store;
  std::function<void(SaverSettings&)> expect;  // the change from Sample(); none when the value is refused
};

class ApplyStoredSettingsTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(ApplyStoredSettingsTest, ChangesOnlyWhatTheStoredValueSets) {
  // Zeroed, so that each field the case does not touch counts as not set.
  StoredSettings stored{};
  GetParam().store(stored);
  SaverSettings actual = Sample();
  ApplyStoredSettings(actual, stored);
  SaverSettings expected = Sample();
  // A nullptr in the table makes an empty std::function, and calling that would throw. Skipping it
  // leaves the sample unchanged, which is what a refused value must give.
  if (GetParam().expect) GetParam().expect(expected);
  EXPECT_TRUE(SameSettings(actual, expected));
}

// Flags and listed values are refused when unknown, while gamma and volume are pulled to the
// nearest limit: gamma 300 gives 200 and 3 gives 10. The multisample cases sit on both sides of
// the range, 1 and 17 refused and 16 taken. The names become part of the test names, so they must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, ApplyStoredSettingsTest,
    ::testing::Values(StoredCase{"NothingStored", [](StoredSettings&) {}, nullptr},
                      StoredCase{"BoolTwoIsOn", [](StoredSettings& s) { s.ShowFPS = 2; },
                                 [](SaverSettings& e) { e.ShowFPS = 1; }},
                      StoredCase{"BoolOneIsOff", [](StoredSettings& s) { s.ExitOnMouseMove = 1; },
                                 [](SaverSettings& e) { e.ExitOnMouseMove = 0; }},
                      StoredCase{"BoolThreeIsRefused", [](StoredSettings& s) { s.Music = 3; }, nullptr},
                      StoredCase{"ByteBoolOn", [](StoredSettings& s) { s.DigClock_24H = 2; },
                                 [](SaverSettings& e) { e.DigClock_24H = 1; }},
                      StoredCase{"AllBoolsOff",
                                 [](StoredSettings& s) {
                                   s.ShowTime = s.SFX = s.Music = s.UseDesktopSettings = s.ExitOnMouseMove =
                                       1;
                                 },
                                 [](SaverSettings& e) {
                                   e.ShowTime = e.SFX = e.Music = e.UseDesktopSettings = e.ExitOnMouseMove =
                                       0;
                                 }},
                      StoredCase{"GammaInRange", [](StoredSettings& s) { s.GmCntrl = 150; },
                                 [](SaverSettings& e) { e.GmCntrl = 150; }},
                      StoredCase{"GammaAboveRange", [](StoredSettings& s) { s.GmCntrl = 300; },
                                 [](SaverSettings& e) { e.GmCntrl = 200; }},
                      StoredCase{"GammaBelowRange", [](StoredSettings& s) { s.GmCntrl = 3; },
                                 [](SaverSettings& e) { e.GmCntrl = 10; }},
                      StoredCase{"VolumeInRange", [](StoredSettings& s) { s.MusicVolume = 1; },
                                 [](SaverSettings& e) { e.MusicVolume = 1; }},
                      StoredCase{"VolumeAboveRange", [](StoredSettings& s) { s.MusicVolume = 0xFFFFFFFFu; },
                                 [](SaverSettings& e) { e.MusicVolume = 100; }},
                      StoredCase{"SizeTaken",
                                 [](StoredSettings& s) {
                                   // Width and height are set together here, but each is checked
                                   // and copied on its own.
                                   s.Width = 1024;
                                   s.Height = 768;
                                 },
                                 [](SaverSettings& e) {
                                   e.Width = 1024;
                                   e.Height = 768;
                                 }},
                      StoredCase{"BitCount16", [](StoredSettings& s) { s.BitCount = 16; },
                                 [](SaverSettings& e) { e.BitCount = 16; }},
                      StoredCase{"BitCount24Refused", [](StoredSettings& s) { s.BitCount = 24; }, nullptr},
                      StoredCase{"MultisampleTaken", [](StoredSettings& s) { s.FSAA = 16; },
                                 [](SaverSettings& e) { e.FSAA = 16; }},
                      StoredCase{"MultisampleOneRefused", [](StoredSettings& s) { s.FSAA = 1; }, nullptr},
                      StoredCase{"MultisampleAboveRefused", [](StoredSettings& s) { s.FSAA = 17; }, nullptr}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST(ToStoredSettings, StoresBooleansAsTwoOrOneAndNumbersAsTheyAre) {
  SaverSettings settings = Sample();
  // The sample holds 0 here, which would look the same as a field never written.
  settings.FSAA = 4;
  const StoredSettings stored = ToStoredSettings(settings);
  EXPECT_EQ(stored.ShowFPS, kStoredOff);
  EXPECT_EQ(stored.ExitOnMouseMove, kStoredOn);
  EXPECT_EQ(stored.DigClock_24H, kStoredOff);
  EXPECT_EQ(stored.UseDesktopSettings, kStoredOn);
  EXPECT_EQ(stored.GmCntrl, 100u);
  EXPECT_EQ(stored.MusicVolume, 75u);
  EXPECT_EQ(stored.Width, 800u);
  EXPECT_EQ(stored.Height, 600u);
  EXPECT_EQ(stored.BitCount, 32u);
  EXPECT_EQ(stored.FSAA, 4u);
}

// Each number is nonzero and inside its accepted range, since a 0 would read back as not set and
// an outside value would be clamped or refused. The target starts zeroed, so whatever matches a
// nonzero value was really carried over.
TEST(ToStoredSettings, ReadsBackTheSameRecord) {
  SaverSettings settings{1, 0, 0, 1, 0, 42, 1280, 1024, 16, 8, 0, 1, 180};
  SaverSettings readBack{};
  ApplyStoredSettings(readBack, ToStoredSettings(settings));
  EXPECT_TRUE(SameSettings(readBack, settings));
}

}  // namespace
