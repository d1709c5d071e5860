/*
 * Checks when the current screensaver moves on to the next entry, by number of runs or by elapsed
 * time, and what is written back to the configuration. Start builds a document with three entries,
 * installs their files, loads it and fills the interval table; RunAt then plays one run at a
 * chosen time. Results are read from the attributes of the configuration's XML, so each test sees
 * the stored state and not a return value. Tests that need other entries do the same steps by
 * hand.
 */
#include <tinyxml.h>

#include "fixture.h"

namespace {

class RotationTest : public ManagerTest {
 protected:
  // Entries a, b (enabled) and c (disabled), all installed, in that order.
  void Start(DocumentFields fields) {
    // The entries are set here whatever the caller passed, so tests vary only the other fields.
    fields.screensavers = Entry("a", "1") + Entry("b", "2") + Entry("c", "3", "false");
    for (const char* name : {"a.scr", "b.scr", "c.scr"}) Install(name);
    LoadValid(Document(fields));
    BuildLists();
    FillIntervals(intervals);
  }
  // One run takes both steps in this order whatever the rotation type, so a test also shows that
  // the step for the other type leaves the configuration alone.
  void RunAt(std::time_t now) {
    clock.now = now;
    CheckRotationByTime(config, installed, intervals, clock);
    CountRotationRun(config, installed, intervals);
  }
  // Looks the element up afresh on each call, so the text is the one stored after the latest run.
  std::string ByTime(const char* name) {
    return CConfiguration::AttributeText(config.CyclingElement()->FirstChildElement("ByTime"), name);
  }
  std::string Already() {
    return CConfiguration::AttributeText(config.CyclingElement()->FirstChildElement("ByRuns"), "already");
  }

  IntervalTable intervals;
  TestClock clock;
};

TEST(FillIntervals, HoldsExactlyTheFourIntervals) {
  // The stale entry must vanish, which shows that filling replaces the table instead of adding to
  // it.
  IntervalTable intervals{{"stale", 5}};
  FillIntervals(intervals);
  EXPECT_EQ(intervals,
            (IntervalTable{
                {"Every run", 0}, {"Every 6 hours", 21600}, {"Every day", 86400}, {"Every week", 604800}}));
  // An unknown name gives 0, the same as "Every run". The size check after it makes sure that the
  // lookup did not insert the name, as operator[] on a map would.
  EXPECT_EQ(IntervalSeconds(intervals, "Every fortnight"), 0);
  EXPECT_EQ(intervals.size(), 4u);
}

TEST_F(RotationTest, AdvanceSkipsDisabledAndWrapsToTheFirst) {
  Start({});
  EXPECT_EQ(Current(), "a");
  AdvanceCurrent(config, installed);
  EXPECT_EQ(Current(), "b");
  AdvanceCurrent(config, installed);
  EXPECT_EQ(Current(), "a");
  // The current entry may itself be disabled: from c, the last one, the search wraps to a. An
  // ident that matches no entry also leads to the first enabled one.
  config.CurrentElement()->SetAttribute("ident", "c");
  AdvanceCurrent(config, installed);
  EXPECT_EQ(Current(), "a");
  config.CurrentElement()->SetAttribute("ident", "elsewhere");
  AdvanceCurrent(config, installed);
  EXPECT_EQ(Current(), "a");
}

TEST_F(RotationTest, AdvanceWithEveryEntryDisabledTakesTheFirst) {
  DocumentFields fields;
  fields.current = "y";
  fields.screensavers = Entry("x", "1", "false") + Entry("y", "2", "false");
  Install("x.scr");
  Install("y.scr");
  LoadValid(Document(fields));
  BuildLists();
  // From y the result is x, and from x it is x again: with nothing enabled the choice is the first
  // entry, not the next one.
  AdvanceCurrent(config, installed);
  EXPECT_EQ(Current(), "x");
  AdvanceCurrent(config, installed);
  EXPECT_EQ(Current(), "x");
}

// No file is installed and the lists are not built, so there is nothing to move to and the ident
// from the document stays.
TEST_F(RotationTest, AdvanceOnEmptyListChangesNothing) {
  LoadValid(Document({}));
  AdvanceCurrent(config, installed);
  EXPECT_EQ(Current(), "a");
}

TEST_F(RotationTest, ByRunsAdvancesAtTheThirdRun) {
  DocumentFields fields;
  fields.n = "3";
  Start(fields);
  // Pairs of current entry and run count after each run. With n = 3 the count goes 1, 2, and the
  // third run moves the entry and sets the count back to 0.
  const std::vector<std::pair<std::string, std::string>> expected = {{"a", "1"}, {"a", "2"}, {"b", "0"},
                                                                     {"b", "1"}, {"b", "2"}, {"a", "0"}};
  for (const auto& [current, already] : expected) {
    RunAt(0);
    EXPECT_EQ(Current(), current);
    EXPECT_EQ(Already(), already);
  }
}

TEST_F(RotationTest, OddRunCountsAdvanceEveryRun) {
  // Zero, negative, non-numeric and empty counts all act like 1: the first run already advances
  // and the count stays at 0.
  for (const char* n : {"0", "-4", "x", "1", ""}) {
    DocumentFields fields;
    fields.n = n;
    Start(fields);
    RunAt(0);
    EXPECT_EQ(Current(), "b") << n;
    EXPECT_EQ(Already(), "0") << n;
  }
}

TEST_F(RotationTest, RunCountAtTheTopOfIntDoesNotOverflow) {
  DocumentFields fields;
  // Adding one to a stored count of 2147483647 would overflow a 32-bit int, so the comparison has
  // to work without that sum.
  fields.n = "2147483647";
  fields.already = "2147483647";
  Start(fields);
  RunAt(0);
  EXPECT_EQ(Current(), "b");
  EXPECT_EQ(Already(), "0");
}

TEST_F(RotationTest, EveryRunAndUnknownIntervalsAdvanceEveryRun) {
  for (const char* interval : {"Every run", "Every fortnight"}) {
    DocumentFields fields;
    fields.type = "ByTime";
    fields.interval = interval;
    Start(fields);
    // The two runs are one second apart, yet both advance, because either interval amounts to 0
    // seconds. No start time is needed for that, so "first" stays false.
    RunAt(UtcTime(2006, 3, 5, 9, 7, 3));
    EXPECT_EQ(Current(), "b") << interval;
    RunAt(UtcTime(2006, 3, 5, 9, 7, 4));
    EXPECT_EQ(Current(), "a") << interval;
    EXPECT_EQ(ByTime("first"), "false") << interval;
  }
}

TEST_F(RotationTest, DisabledRotationChangesNothing) {
  // Matching is exact: "True" and "TRUE" leave rotation off just as "false" and an empty value do,
  // for both rotation types.
  for (const char* enabled : {"", "True", "TRUE", "false"}) {
    for (const char* type : {"ByRuns", "ByTime"}) {
      DocumentFields fields;
      fields.enabled = enabled;
      fields.type = type;
      fields.interval = "Every day";
      Start(fields);
      RunAt(UtcTime(2006, 3, 5, 9, 7, 3));
      EXPECT_EQ(Current(), "a");
      EXPECT_EQ(Already(), "0");
      EXPECT_EQ(ByTime("first"), "false");
    }
  }
}

TEST_F(RotationTest, NoCurrentEntryRotatesNothing) {
  DocumentFields fields;
  fields.type = "ByTime";
  fields.interval = "Every day";
  Start(fields);
  // The ident is changed after loading, so it names no entry when the run comes. Not even the
  // start time is recorded then.
  config.CurrentElement()->SetAttribute("ident", "nobody");
  RunAt(UtcTime(2006, 3, 5, 9, 7, 3));
  EXPECT_EQ(ByTime("first"), "false");
  EXPECT_EQ(Current(), "nobody");
}

TEST_F(RotationTest, ByTimeAdvancesOnlyAfterMoreThanTheInterval) {
  DocumentFields fields;
  fields.type = "ByTime";
  fields.interval = "Every day";
  Start(fields);
  const std::time_t start = UtcTime(2006, 3, 5, 9, 7, 3);
  // The first run only starts the clock; the entry stays.
  RunAt(start);
  EXPECT_EQ(Current(), "a");
  EXPECT_EQ(ByTime("first"), "true");
  EXPECT_EQ(ByTime("firsttime"), "2006-03-05 09:07:03");
  // Exactly 86400 seconds is not yet more than a day. One second later the entry moves, and the
  // new start is the time of that run, 09:07:04 on the next day.
  RunAt(start + 86400);
  EXPECT_EQ(Current(), "a");
  EXPECT_EQ(ByTime("firsttime"), "2006-03-05 09:07:03");
  RunAt(start + 86401);
  EXPECT_EQ(Current(), "b");
  EXPECT_EQ(ByTime("firsttime"), "2006-03-06 09:07:04");
  // However long the machine idled, one run moves one entry and the clock restarts from it.
  RunAt(start + 30 * 86400);
  // Only a and b take turns, so making up for the 28 whole days missed since the last move would
  // end on b again; a single step gives a.
  EXPECT_EQ(Current(), "a");
  EXPECT_EQ(ByTime("firsttime"), "2006-04-04 09:07:03");
  // Rotation by time leaves the run count alone.
  EXPECT_EQ(Already(), "0");
}

TEST_F(RotationTest, UnusableStartTimeRestartsTheClock) {
  for (const char* firsttime : {"0000-00-00 00:00:00", "garbage", "", "2006-13-01 00:00:00"}) {
    DocumentFields fields;
    fields.type = "ByTime";
    fields.interval = "Every 6 hours";
    // With "first" already true, the run has to use the stored time instead of treating itself as
    // the first one.
    fields.first = "true";
    fields.firsttime = firsttime;
    Start(fields);
    RunAt(UtcTime(2006, 3, 5, 9, 7, 3));
    // No elapsed time can be worked out from these texts, so the entry stays and the time of this
    // run becomes the new start.
    EXPECT_EQ(Current(), "a") << firsttime;
    EXPECT_EQ(ByTime("firsttime"), "2006-03-05 09:07:03") << firsttime;
  }
}

TEST_F(RotationTest, RunCurrentScreensaverRunsTheCurrentEntry) {
  Start({});
  std::vector<std::string> ran;
  const auto run = [&](TiXmlElement& entry) {
    ran.push_back(CConfiguration::AttributeText(&entry, "ident"));
  };
  EXPECT_TRUE(RunCurrentScreensaver(config, run));
  config.CurrentElement()->SetAttribute("ident", "");
  EXPECT_FALSE(RunCurrentScreensaver(config, run));
  config.CurrentElement()->SetAttribute("ident", "nobody");
  EXPECT_FALSE(RunCurrentScreensaver(config, run));
  // The callback was called once: an empty or unknown ident returns false without running
  // anything.
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
}

TEST(FormatLocalTime, WritesTheStoredForm) {
  TestClock clock;
  std::tm local{};
  // std::tm counts months from 0 and years from 1900, so 2 and 106 must come out as "03" and
  // "2006", with single digits padded to two.
  ASSERT_TRUE(clock.ToLocal(UtcTime(2006, 3, 5, 9, 7, 3), local));
  EXPECT_EQ(FormatLocalTime(local), "2006-03-05 09:07:03");
  ASSERT_TRUE(clock.ToLocal(UtcTime(1999, 12, 31, 23, 59, 59), local));
  EXPECT_EQ(FormatLocalTime(local), "1999-12-31 23:59:59");
}

}  // namespace
