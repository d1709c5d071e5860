/*
 * Checks how rotation settings are read from and written to the Cycling part of the configuration
 * XML, which controls they enable, and how a run count is parsed. The document tests load a fresh
 * configuration through the fixture, call one setter after another on it and read the attributes
 * back as text. A setter's result tells whether it changed anything, so the order of calls within
 * a test matters: each one starts from what the last one left.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "fixture.h"
#include "rotation_options.h"

namespace {

class RotationOptionsTest : public ManagerTest {
 protected:
  // Can be called again within a test to replace the loaded document. The progress values differ
  // from their reset texts ("2" against "0", "true" against "false", a real date against zeros),
  // so a reset shows up in the checks.
  void Setup(const std::string& enabled, const std::string& type) {
    DocumentFields fields;
    fields.screensavers = Entry("a");
    fields.enabled = enabled;
    fields.type = type;
    fields.n = "3";
    fields.already = "2";
    fields.interval = "Every day";
    fields.first = "true";
    fields.firsttime = "2006-05-01 10:00:00";
    LoadValid(Document(fields));
  }
  std::string Cycling(const char* name) {
    return CConfiguration::AttributeText(config.CyclingElement(), name);
  }
  std::string Child(const char* child, const char* name) {
    return CConfiguration::AttributeText(config.CyclingElement()->FirstChildElement(child), name);
  }
};

TEST_F(RotationOptionsTest, EnableMatrixFollowsTheCheckBoxAndTheType) {
  // The radios follow the check box alone; the interval list and the run count also need it
  // ticked, and then the type picks just one of the two.
  const struct {
    bool enabled, byRuns;
    bool radios, list, runs;
  } cases[] = {
      {false, false, false, false, false},
      {false, true, false, false, false},
      {true, false, true, true, false},
      {true, true, true, false, true},
  };
  for (const auto& c : cases) {
    RotationSettings settings;
    settings.enabled = c.enabled;
    settings.byRuns = c.byRuns;
    const OptionsEnable enable = OptionsEnableFor(settings);
    EXPECT_EQ(c.radios, enable.radios) << c.enabled << c.byRuns;
    EXPECT_EQ(c.list, enable.intervalList) << c.enabled << c.byRuns;
    EXPECT_EQ(c.runs, enable.runCount) << c.enabled << c.byRuns;
  }
}

TEST_F(RotationOptionsTest, SettingsReadOnlyExactTexts) {
  // Only the letter case differs from the accepted texts, so this fails if the comparison ever
  // ignores case.
  Setup("TRUE", "byruns");
  RotationSettings settings = ReadRotationSettings(config);
  EXPECT_FALSE(settings.enabled);
  EXPECT_FALSE(settings.byRuns);
  EXPECT_EQ("3", settings.runs);
  EXPECT_EQ("Every day", settings.interval);
  Setup("true", "ByRuns");
  settings = ReadRotationSettings(config);
  EXPECT_TRUE(settings.enabled && settings.byRuns);
}

TEST_F(RotationOptionsTest, TickingAndUntickingWriteTrueAndTheEmptyText) {
  Setup("", "ByTime");
  EXPECT_TRUE(SetRotationEnabled(config, true));
  EXPECT_EQ("true", Cycling("enabled"));
  EXPECT_FALSE(SetRotationEnabled(config, true));
  EXPECT_TRUE(SetRotationEnabled(config, false));
  EXPECT_EQ("", Cycling("enabled"));
  // Unticking must leave the attribute in place with an empty value, not remove it.
  EXPECT_NE(nullptr, config.CyclingElement()->Attribute("enabled"));
}

TEST_F(RotationOptionsTest, TheSelectedTypeOrIntervalAgainWritesNothing) {
  Setup("true", "ByTime");
  EXPECT_FALSE(SetRotationByRuns(config, false));
  EXPECT_TRUE(SetRotationByRuns(config, true));
  EXPECT_EQ("ByRuns", Cycling("type"));
  EXPECT_FALSE(SetRotationByRuns(config, true));
  // Choosing the same interval must not touch first and firsttime, or the running period would
  // start over.
  EXPECT_FALSE(SetRotationInterval(config, "Every day"));
  EXPECT_EQ("true", Child("ByTime", "first"));
  EXPECT_EQ("2006-05-01 10:00:00", Child("ByTime", "firsttime"));
}

TEST_F(RotationOptionsTest, ANewIntervalRestartsItsClockAndANewCountItsCount) {
  Setup("true", "ByTime");
  EXPECT_TRUE(SetRotationInterval(config, "Every week"));
  EXPECT_EQ("Every week", Child("ByTime", "interval"));
  EXPECT_EQ("false", Child("ByTime", "first"));
  EXPECT_EQ("0000-00-00 00:00:00", Child("ByTime", "firsttime"));
  // The count goes from 3 to 4 and already from 2 to 0, although the type is still ByTime.
  EXPECT_TRUE(SetRunCount(config, 4));
  EXPECT_EQ("4", Child("ByRuns", "n"));
  EXPECT_EQ("0", Child("ByRuns", "already"));
  EXPECT_FALSE(SetRunCount(config, 4));
}

TEST(RunCountTest, OnlyOneToThirtyInDigitsIsACount) {
  const struct {
    const char* text;
    bool ok;
    int runs;
  } cases[] = {{"1", true, 1},   {"30", true, 30}, {"07", true, 7},  {"0", false, 0},
               {"31", false, 0}, {"45", false, 0}, {"", false, 0},   {"-1", false, 0},
               {" 5", false, 0}, {"5a", false, 0}, {"100", false, 0}};
  for (const auto& c : cases) {
    // A value no valid text can give, so the failing cases prove that the output is left
    // untouched.
    int runs = -99;
    EXPECT_EQ(c.ok, ParseRunCount(c.text, runs)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.runs, runs) << c.text;
    } else {
      EXPECT_EQ(-99, runs) << c.text;
    }
  }
  EXPECT_STREQ("Every run", kIntervalNames[0]);
  EXPECT_STREQ("Every week", kIntervalNames[3]);
}

}  // namespace
