// The map file and its text form: what the writers put out reads back to the same map and bytes,
// and what breaks the format's limits is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "map_file.h"
#include "scene_fixtures.h"

namespace {

// The size adds up to 4 + 31 + 4 + 280 = 319 bytes. The two fields are read straight from the
// bytes, not through ReadMap, so a writer and a reader that misplace a field in the same way still
// fail here.
TEST(MapFile, WritesTheLayoutAndReadsItBackByteForByte) {
  const std::vector<uint8_t> bytes = WriteMap(SmallMap());
  // Count, "box.emd" "none" "wing.emd" "wing.esa", count, two records of 140 bytes.
  EXPECT_EQ(4u + 8 + 5 + 9 + 9 + 4 + 2 * 140, bytes.size());
  int32_t model, track;
  // The first record starts at 4 + 31 + 4 = 39 and the second at 179. Its track index is at 179 +
  // 120 = 299 and its model index at 179 + 136 = 315, the last four bytes of the 319.
  std::memcpy(&track, &bytes[4 + 31 + 4 + 140 + 120], 4);
  std::memcpy(&model, &bytes[4 + 31 + 4 + 140 + 136], 4);
  EXPECT_EQ(1, track);
  EXPECT_EQ(1, model);
  MapFile map;
  ASSERT_EQ(kMapFileOk, ReadMap(bytes.data(), bytes.size(), &map));
  ASSERT_EQ(2u, map.models.size());
  EXPECT_EQ("none", map.models[0].animation);
  EXPECT_EQ("wing.esa", map.models[1].animation);
  // The byte count above leaves no room for an alpha reference, so this 50 is supplied by the
  // reader.
  EXPECT_EQ(50, map.models[1].alphaReference);
  ASSERT_EQ(2u, map.instances.size());
  EXPECT_EQ(2.0f, map.instances[0].y);
  EXPECT_EQ(-1.0f, map.instances[0].fogStart);
  EXPECT_EQ(1.0f, map.instances[0].orientation._11);
  EXPECT_EQ(2, map.instances[1].startSegment);
  EXPECT_EQ(-5.0f, map.instances[1].offsetY);
  EXPECT_EQ(120.0f, map.instances[1].animationTime);
  // Writing the map again covers the record fields that have no check of their own.
  EXPECT_EQ(bytes, WriteMap(map));
}

// Each count and length goes just past its limit: 51 models, 201 instances, a name of 100
// characters, which with its end would need 101 bytes. The cuts fall inside the first name (byte
// 9), right before the instance count (4 + 31 = 35) and inside the last record.
TEST(MapFile, HostileFilesAreRefusedWhole) {
  const std::vector<uint8_t> good = WriteMap(SmallMap());
  MapFile manyModels, manyInstances, longName = SmallMap();
  manyModels.models.resize(51, MapModel{"a.emd", "none", 50});
  manyInstances.instances.resize(201);
  longName.models[1].animation = std::string(100, 'a');
  std::vector<uint8_t> negative = good;
  // Four 0xFF bytes read as a signed 32-bit count give -1; taken as unsigned they would be a huge
  // count instead.
  negative[0] = negative[1] = negative[2] = negative[3] = 0xFF;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"a negative model count", negative},
      {"more models than slots", WriteMap(manyModels)},
      {"more instances than fit", WriteMap(manyInstances)},
      {"a name over 99 characters", WriteMap(longName)},
      {"a name without its end", std::vector<uint8_t>(good.begin(), good.begin() + 9)},
      {"no instance count", std::vector<uint8_t>(good.begin(), good.begin() + 35)},
      {"cut inside a record", std::vector<uint8_t>(good.begin(), good.end() - 70)},
      {"cut at the last byte", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  for (const Case& c : cases) {
    // The output starts out filled, so a reader that clears it or stores part of the map before it
    // finds the damage is caught by the comparison below.
    MapFile map = SmallMap();
    EXPECT_EQ(kMapFileFail, ReadMap(c.bytes.data(), c.bytes.size(), &map)) << c.what;
    EXPECT_EQ(WriteMap(SmallMap()), WriteMap(map)) << c.what << ": the output was touched";
  }
}

TEST(MapFile, FloatsThatAreNotNumbersAreRefusedWhole) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float InstanceRecord::*field;
    float value;
  } cases[] = {
      {"a fog end that is not a number", &InstanceRecord::fogEnd, nan},
      {"an infinite fog end", &InstanceRecord::fogEnd, inf},
      {"a fog start below every depth", &InstanceRecord::fogStart, -inf},
      {"a position that is not a number", &InstanceRecord::x, nan},
      {"an infinite size", &InstanceRecord::size, inf},
      {"an infinite track offset", &InstanceRecord::offsetY, -inf},
      {"an infinite distance limit", &InstanceRecord::maxDistance, inf},
  };
  for (const Case& c : cases) {
    MapFile damaged = SmallMap();
    // The pointer to member lets one loop damage a different float each time; the second record is
    // hit, so the reader has to check beyond the first.
    damaged.instances[1].*c.field = c.value;
    const std::vector<uint8_t> bytes = WriteMap(damaged);
    MapFile map = SmallMap();
    EXPECT_EQ(kMapFileFail, ReadMap(bytes.data(), bytes.size(), &map)) << c.what;
    EXPECT_EQ(WriteMap(SmallMap()), WriteMap(map)) << c.what << ": the output was touched";
    MapFile read;
    EXPECT_EQ(kMapFileFail, ReadMapText(WriteMapText(damaged), &read)) << c.what << " in the text form";
  }
  MapFile turned = SmallMap();
  // The orientation is a matrix, not a float member, so it does not fit the table above and gets a
  // case of its own.
  turned.instances[0].orientation._32 = nan;
  const std::vector<uint8_t> bytes = WriteMap(turned);
  MapFile map;
  EXPECT_EQ(kMapFileFail, ReadMap(bytes.data(), bytes.size(), &map)) << "an orientation that is not a number";
}

TEST(MapFile, LimitsThemselvesAreRead) {
  MapFile most;
  // Names of 99 characters still fit the 100-byte arrays of ModelSlot with their end. Together
  // with the refusals of 51, 201 and 100 this pins the limits from both sides.
  most.models.resize(50, MapModel{std::string(99, 'm'), "none", 50});
  most.instances.resize(200);
  const std::vector<uint8_t> bytes = WriteMap(most);
  MapFile map;
  ASSERT_EQ(kMapFileOk, ReadMap(bytes.data(), bytes.size(), &map));
  EXPECT_EQ(bytes, WriteMap(map));
}

TEST(MapFile, TextFormKeepsTheAlphaReferencesAndReadsBackExactly) {
  MapFile map = SmallMap();
  map.models[1].alphaReference = 90;
  map.instances[0].orientation._12 = 0.1f;
  const std::string text = WriteMapText(map);
  // Nine significant digits are enough to bring a float back exactly, hence 0.100000001 for 0.1f.
  // The 66 characters end after the first matrix row of instance 0.
  EXPECT_EQ("2\nbox.emd none 50\nwing.emd wing.esa 90\n2\n1 2 3 4 1 0.100000001 0 0", text.substr(0, 66));
  MapFile read;
  ASSERT_EQ(kMapFileOk, ReadMapText(text, &read));
  EXPECT_EQ(90, read.models[1].alphaReference);
  // The binary form carries no alpha reference, so this comparison cannot notice a lost one; the
  // check of 90 and the text comparison do that.
  EXPECT_EQ(WriteMap(map), WriteMap(read));
  EXPECT_EQ(text, WriteMapText(read));
}

TEST(MapFile, NamesThatAreNotOneWordHaveNoTextForm) {
  // Found by fuzzing: a name holding a line break read back as two words.
  const uint8_t bytes[] = {1, 0, 0, 0, 0x95, 0xFF, '\n', 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  MapFile map;
  // The binary form ends a name at a zero byte, so a name with a line break is valid there. Only
  // the text form, which separates its words by white space, has to turn it down.
  ASSERT_EQ(kMapFileOk, ReadMap(bytes, sizeof bytes, &map));
  EXPECT_FALSE(HasTextForm(map));
  for (const char* name : {"a b.emd", "", "tab\t.emd"}) {
    MapFile named = SmallMap();
    named.models[0].mesh = name;
    EXPECT_FALSE(HasTextForm(named)) << name;
  }
  MapFile bright = SmallMap();
  // 256 is one more than an 8-bit alpha can reach.
  bright.models[1].alphaReference = 256;
  EXPECT_FALSE(HasTextForm(bright));
  EXPECT_TRUE(HasTextForm(SmallMap()));
}

TEST(MapFile, HostileTextsAreRefused) {
  const std::string good = WriteMapText(SmallMap());
  // The texts stop or go wrong at successive stages: no count, a count out of range, a missing or
  // too large alpha reference, too many instances, a record that runs out of numbers, and one that
  // ends in a word instead of a number.
  const char* cases[] = {"",
                         "51",
                         "-1",
                         "1 a.emd none",
                         "1 a.emd none 300",
                         "1 a.emd none 50 201",
                         "0 1 1 2 3",
                         "0 1 1 2 3 4 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 1 0 0 0 x"};
  for (const char* text : cases) {
    MapFile read;
    EXPECT_EQ(kMapFileFail, ReadMapText(text, &read)) << text;
    // In some cases a model's names are read before the fault turns up; they must not reach the
    // output.
    EXPECT_TRUE(read.models.empty()) << text;
  }
  MapFile read;
  EXPECT_EQ(kMapFileFail, ReadMapText(good.substr(0, good.size() - 4), &read));
}

}  // namespace
