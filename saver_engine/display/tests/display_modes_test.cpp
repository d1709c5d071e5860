/*
 * Checks the rules for listing and choosing display modes, depth formats, multisample types and
 * gamma ramps on hand-made data, so no Direct3D device is needed. The mode list and the mode
 * selection are driven by tables of cases, each run as its own test; the other tests build their
 * input in place. AdapterWith supplies an adapter with a known set of multisample types for the
 * tests that choose from one.
 */
#include "display_modes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kX8 = kFormatX8R8G8B8;
constexpr int kR5 = kFormatR5G6B5;

// Types 0, 2 and 4 are supported, which leaves gaps at 1 and 3 for the tests to ask for. The modes
// are taken over as given, so a test that relies on sorted order must list them sorted.
AdapterModes AdapterWith(std::vector<DisplayModeEntry> modes) {
  AdapterModes adapter;
  adapter.modes = std::move(modes);
  adapter.multisampleSupported[MultisampleIndex(0)] = 1;
  adapter.multisampleSupported[MultisampleIndex(2)] = 1;
  adapter.multisampleSupported[MultisampleIndex(4)] = 1;
  return adapter;
}

// Compares position by position, so a right set of modes in the wrong order fails too.
bool Same(const std::vector<DisplayModeEntry>& a, const std::vector<DisplayModeEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].width != b[i].width || a[i].height != b[i].height || a[i].format != b[i].format) return false;
  return true;
}

}  // namespace

TEST(BitClass, OnlyTheTwo32BitFormatsCountAs32) {
  EXPECT_EQ(32, BitClass(kFormatA8R8G8B8));
  EXPECT_EQ(32, BitClass(kFormatX8R8G8B8));
  EXPECT_EQ(16, BitClass(kFormatR5G6B5));
  EXPECT_EQ(16, BitClass(kFormatR8G8B8));  // 24-bit modes are listed and chosen as "16 bits"
}

struct ModeListCase {
  const char* name;
  std::vector<DisplayModeEntry> listed;
  std::vector<int> usable;
  std::vector<DisplayModeEntry> expected;
};

class ModeListTable : public ::testing::TestWithParam<ModeListCase> {};

TEST_P(ModeListTable, FiltersDedupesAndSorts) {
  const ModeListCase& c = GetParam();
  EXPECT_TRUE(Same(c.expected, BuildModeList(c.listed, c.usable))) << c.name;
}

// The first case tests each limit on its own: 640 x 399 fails by height alone and 639 x 480 by
// width alone, while 640 x 400 passes, so both limits are inclusive. The generated names are just
// "case" and a number because GoogleTest does not accept spaces in test names; the readable name
// is printed on failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModeListTable,
    ::testing::Values(
        ModeListCase{"too narrow or too low is dropped",
                     {{320, 240, kX8}, {640, 399, kX8}, {639, 480, kX8}, {640, 400, kX8}},
                     {kX8},
                     {{640, 400, kX8}}},
        ModeListCase{"two refresh rates give one entry",
                     {{800, 600, kX8}, {800, 600, kX8}, {800, 600, kR5}},
                     {kX8, kR5},
                     {{800, 600, kX8}, {800, 600, kR5}}},
        ModeListCase{"sorted by width then height, formats of one size in listed order",
                     {{1024, 768, kR5}, {800, 600, kR5}, {1024, 768, kX8}, {1024, 600, kX8}, {640, 480, kX8}},
                     {kX8, kR5},
                     {{640, 480, kX8}, {800, 600, kR5}, {1024, 600, kX8}, {1024, 768, kR5}, {1024, 768, kX8}}},
        ModeListCase{"unusable formats are left out",
                     {{800, 600, kFormatR8G8B8}, {800, 600, kX8}},
                     {kX8},
                     {{800, 600, kX8}}},
        ModeListCase{"nothing usable gives an empty list", {{320, 200, kX8}}, {kX8}, {}}),
    [](const ::testing::TestParamInfo<ModeListCase>& info) { return "case" + std::to_string(info.index); });

TEST(BuildModeList, CapKeepsTheLargestModesWhateverTheListedOrder) {
  // The adapter lists its many small 16-bit modes before the large 32-bit ones; a cap taken while
  // listing would have lost every large mode.
  std::vector<DisplayModeEntry> listed;
  // The widths run from 640 to 789, so none of the 150 entries is a duplicate. With the two large
  // modes that makes 152, and the assertion below needs at least kMaxDisplayModes of them; a
  // higher cap needs a longer list here.
  for (int w = 0; w < 150; ++w) listed.push_back({640 + w, 480, kR5});
  listed.push_back({2560, 1440, kX8});
  listed.push_back({1920, 1080, kX8});
  const std::vector<DisplayModeEntry> modes = BuildModeList(listed, {kR5, kX8});
  ASSERT_EQ(static_cast<size_t>(kMaxDisplayModes), modes.size());
  EXPECT_EQ(2560, modes.back().width);
  EXPECT_EQ(1920, modes[modes.size() - 2].width);
  // CompareDisplayModes acts as "sorts before", so this says that no entry belongs ahead of its
  // predecessor. Neighbours of equal size pass.
  for (size_t i = 1; i < modes.size(); ++i) EXPECT_FALSE(CompareDisplayModes(modes[i], modes[i - 1]));
}

TEST(DistinctFormats, FirstSeenOrderOfLargeEnoughModesCappedAtTwenty) {
  std::vector<DisplayModeEntry> listed = {{320, 200, 99}, {800, 600, kR5}, {640, 480, kX8}, {800, 600, kR5}};
  // These 30 formats join kR5 and kX8, giving 32 candidates. With a cap of twenty, the two and 100
  // to 117 remain. Format 99 is absent because its only mode is too small, and the second kR5 adds
  // nothing.
  for (int f = 100; f < 130; ++f) listed.push_back({800, 600, f});
  const std::vector<int> formats = DistinctFormats(listed);
  ASSERT_EQ(static_cast<size_t>(kMaxModeFormats), formats.size());
  EXPECT_EQ(kR5, formats[0]);
  EXPECT_EQ(kX8, formats[1]);
  EXPECT_EQ(100, formats[2]);
}

// expectedMode is an index into the five modes that the test body lists, so changing that list
// means changing these numbers.
struct SelectCase {
  const char* name;
  int width, height, bits, multisample;
  int expectedMode;
  int expectedMultisample;
};

class SelectTable : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectTable, PicksFirstMatchingModeAndSupportedMultisample) {
  const SelectCase& c = GetParam();
  // Entries 2 and 3 are both 800 x 600 in a 32-bit format, so a 32-bit request has two matches and
  // must settle on index 2.
  AdapterModes adapter =
      AdapterWith({{640, 480, kR5}, {800, 600, kR5}, {800, 600, kX8}, {800, 600, kFormatA8R8G8B8}, {1024, 768, kX8}});
  SelectDisplayMode(adapter, c.width, c.height, c.bits, c.multisample);
  EXPECT_EQ(c.expectedMode, adapter.chosenMode) << c.name;
  EXPECT_EQ(c.expectedMultisample, adapter.multisampleType) << c.name;
}

// The last three cases refuse a multisample type for different reasons: 3 has a flag that is not
// set, 1 has no flag at all, and 17 lies beyond the highest type, 16. Each falls back to 0 while
// the mode is still found.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectTable,
    ::testing::Values(SelectCase{"32-bit 800x600 is the first 32-bit entry", 800, 600, 32, 2, 2, 2},
                      SelectCase{"16-bit 800x600", 800, 600, 16, 4, 1, 4},
                      SelectCase{"unlisted size keeps the smallest mode", 1280, 1024, 32, 0, 0, 0},
                      SelectCase{"unsupported multisample keeps none", 1024, 768, 32, 3, 4, 0},
                      SelectCase{"type 1 is never offered", 1024, 768, 32, 1, 4, 0},
                      SelectCase{"out of range multisample", 640, 480, 16, 17, 0, 0}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return "case" + std::to_string(info.index); });

TEST(UpdateChosenMode, CopiesTheChoiceAndTellsWhetherItChanged) {
  AdapterModes adapter = AdapterWith({{640, 480, kR5}, {1024, 768, kX8}});
  adapter.chosenMode = 1;
  adapter.multisampleType = 2;
  adapter.depthFormat = kFormatD24X8;
  ChosenDisplayMode chosen;
  UpdateChosenMode(chosen, adapter);
  EXPECT_EQ(1, chosen.changed);
  EXPECT_EQ(1024, chosen.width);
  EXPECT_EQ(768, chosen.height);
  EXPECT_EQ(kX8, chosen.format);
  EXPECT_EQ(2, chosen.multisampleType);
  EXPECT_EQ(kFormatD24X8, chosen.depthFormat);
  EXPECT_EQ(32, ChosenBitCount(chosen));
  // Nothing differs from the first call, so changed drops back to 0: it describes the latest call
  // and does not stay set.
  UpdateChosenMode(chosen, adapter);
  EXPECT_EQ(0, chosen.changed);
}

TEST(ChooseDepthFormat, PrefersD32ThenD24X8ThenD16) {
  AdapterModes adapter;
  // D16 comes back although no flag is set, so it is the fallback. The flags added below are not
  // cleared in between, which shows each better format winning over the earlier ones.
  EXPECT_EQ(kFormatD16, ChooseDepthFormat(adapter));
  adapter.d24x8Supported = 1;
  EXPECT_EQ(kFormatD24X8, ChooseDepthFormat(adapter));
  adapter.d32Supported = 1;
  EXPECT_EQ(kFormatD32, ChooseDepthFormat(adapter));
}

TEST(Multisample, ListPositionsCountOnlySupportedTypes) {
  AdapterModes adapter = AdapterWith({});
  EXPECT_EQ((std::vector<int>{0, 2, 4}), SupportedMultisampleTypes(adapter));
  // Positions 0, 1 and 2 stand for types 0, 2 and 4; position 3 is past the end and gives -1, as a
  // negative one does.
  EXPECT_EQ(0, MultisampleTypeAt(adapter, 0));
  EXPECT_EQ(4, MultisampleTypeAt(adapter, 2));
  EXPECT_EQ(-1, MultisampleTypeAt(adapter, 3));
  EXPECT_EQ(-1, MultisampleTypeAt(adapter, -1));
  EXPECT_EQ(-1, MultisampleIndex(1));
  EXPECT_EQ(15, MultisampleIndex(16));
}

TEST(BuildGammaRamp, NeutralDarkAndBright) {
  uint16_t ramp[256];
  BuildGammaRamp(100, ramp);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(256 * i, ramp[i]);
  BuildGammaRamp(10, ramp);
  EXPECT_EQ(76 * 255, ramp[255]);
  EXPECT_EQ(76, ramp[1]);
  BuildGammaRamp(200, ramp);
  // Above 100 the top entry is 65355 and the dark end rises: at 200 the step is 106, so entry 0 is
  // 65355 - 27030 = 38325; at 101 the step is 254 and entry 0 is 585.
  EXPECT_EQ(65355, ramp[255]);
  EXPECT_EQ(65355 - 106 * 255, ramp[0]);
  BuildGammaRamp(101, ramp);
  EXPECT_EQ(65355 - 254 * 255, ramp[0]);
  // A 16-bit overflow anywhere in the ramp would show up as a drop between neighbours.
  for (int i = 1; i < 256; ++i) ASSERT_GT(ramp[i], ramp[i - 1]);
}

TEST(BuildGammaRamp, OutOfRangeValuesTakeTheNearestEnd) {
  uint16_t low[256], high[256], ends[256];
  BuildGammaRamp(0, low);
  BuildGammaRamp(10, ends);
  // The dark side is compared at its last entry and the bright side at its first, since those are
  // the ends that move with the value. This check must come before ends is filled again.
  EXPECT_EQ(ends[255], low[255]);
  BuildGammaRamp(255, high);
  BuildGammaRamp(200, ends);
  EXPECT_EQ(ends[0], high[0]);
}
