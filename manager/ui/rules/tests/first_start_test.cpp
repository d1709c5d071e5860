/*
 * Drives the web update and activation questions and the warning about an empty active list, the
 * questions against an in-memory registry and, for web update, a fixed clock. The tests store
 * flags and times, pass Answer in place of the question box and a lambda that counts the follow-up
 * action, then check what was asked, what ran and what was written back. The answers are
 * QuestionResult's codes.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "first_start.h"
#include "fixture.h"
#include "question_rules.h"
#include "registry_path.h"

namespace {

const std::time_t kNow = 1200000000;
const std::time_t kDay = 86400;

class FirstStartTest : public ManagerTest {
 protected:
  FirstStartTest() {
    registry.CreateKey(RegistryRoot::LocalMachine, "SOFTWARE\\Quillmark Software\\Screensaver Manager");
  }
  std::string Path(const char* name) { return std::string(kManagerKeyPath) + "\\" + name; }
  std::uint32_t Read(const char* name) { return RegReadDword(registry, Path(name)); }
  void Write(const char* name, std::uint32_t value) { RegWriteDword(registry, Path(name), value); }
  // An answer to every question asked, recording the questions.
  AskFunction Answer(int result) {
    // The returned function writes to this fixture's asked, so it must not outlive the test.
    return [this, result](const char* question) {
      asked.push_back(question);
      return result;
    };
  }

  MemoryRegistry registry;
  std::vector<std::string> asked;
  int updates = 0;
  int madeDefault = 0;
};

TEST_F(FirstStartTest, TheFirstOpeningOnlyRecordsItself) {
  // WasFirstConfigure is not stored beforehand, so even with the flag set and a time 30 days old
  // nothing is asked, and the old time must survive.
  Write("IsAskWebUpdate", 1);
  Write("LastUpdateTime", static_cast<std::uint32_t>(kNow - 30 * kDay));
  AskWebUpdate(registry, kNow, Answer(QuestionResult(true, false)), [this] { ++updates; });
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(1u, Read("WasFirstConfigure"));
  EXPECT_EQ(static_cast<std::uint32_t>(kNow - 30 * kDay), Read("LastUpdateTime"));
}

TEST_F(FirstStartTest, WebUpdateQuestionFollowsItsPeriodAndAnswers) {
  // The limit is strict: 14 days, 1209600 seconds, stays quiet and one second more asks. A stored
  // time of 0 asks nothing but starts the period now, and a cleared flag leaves the time alone.
  const struct {
    std::time_t age;        // since LastUpdateTime; 0: none stored
    std::uint32_t askFlag;  // IsAskWebUpdate
    int answer;
    bool asks;
    int updates;
    std::uint32_t askFlagAfter;
    bool stampsNow;
  } cases[] = {
      {0, 1, 1, false, 0, 1, true},
      {14 * kDay, 1, 1, false, 0, 1, false},
      {14 * kDay + 1, 1, 1, true, 1, 1, true},
      {15 * kDay, 1, 2, true, 0, 1, true},
      {15 * kDay, 1, 6, true, 0, 0, true},
      {15 * kDay, 1, 5, true, 1, 0, true},
      {15 * kDay, 0, 1, false, 0, 0, false},
  };
  // The cases share one registry, so each pass rewrites the three values and resets the counters
  // that the case before it may have changed.
  for (const auto& c : cases) {
    asked.clear();
    updates = 0;
    Write("WasFirstConfigure", 1);
    Write("IsAskWebUpdate", c.askFlag);
    Write("LastUpdateTime", c.age ? static_cast<std::uint32_t>(kNow - c.age) : 0);
    AskWebUpdate(registry, kNow, Answer(c.answer), [this] { ++updates; });
    EXPECT_EQ(c.asks, asked.size() == 1) << c.age << " " << c.answer;
    if (c.asks) {
      EXPECT_EQ(kWebUpdateQuestion, asked[0]);
    }
    EXPECT_EQ(c.updates, updates) << c.age << " " << c.answer;
    EXPECT_EQ(c.askFlagAfter, Read("IsAskWebUpdate")) << c.age << " " << c.answer;
    EXPECT_EQ(c.stampsNow, Read("LastUpdateTime") == static_cast<std::uint32_t>(kNow)) << c.age;
  }
}

TEST_F(FirstStartTest, ANoIsAskedAgainFourteenDaysLater) {
  Write("WasFirstConfigure", 1);
  Write("IsAskWebUpdate", 1);
  Write("LastUpdateTime", static_cast<std::uint32_t>(kNow - 15 * kDay));
  // This No stamps kNow, so the period counts from the answer and the next call, exactly 14 days
  // on, is silent. asked is not cleared in between, so its size is a running total.
  AskWebUpdate(registry, kNow, Answer(2), [this] { ++updates; });
  AskWebUpdate(registry, kNow + 14 * kDay, Answer(2), [this] { ++updates; });
  EXPECT_EQ(1u, asked.size());
  AskWebUpdate(registry, kNow + 14 * kDay + 1, Answer(2), [this] { ++updates; });
  EXPECT_EQ(2u, asked.size());
}

TEST_F(FirstStartTest, ActivationIsAskedUntilYesOrDoNotAskAgain) {
  // No time is passed here: being the default or a cleared flag is what silences the question. A
  // plain Yes leaves the flag at 1; of the answers tried, only the ticked 5 and 6 clear it.
  const struct {
    bool isDefault;
    std::uint32_t askFlag;
    int answer;
    bool asks;
    int made;
    std::uint32_t askFlagAfter;
  } cases[] = {
      {true, 1, 1, false, 0, 1}, {false, 0, 1, false, 0, 0}, {false, 1, 2, true, 0, 1},
      {false, 1, 1, true, 1, 1}, {false, 1, 6, true, 0, 0},  {false, 1, 5, true, 1, 0},
  };
  for (const auto& c : cases) {
    asked.clear();
    madeDefault = 0;
    Write("IsAskActivate", c.askFlag);
    AskActivate(registry, c.isDefault, Answer(c.answer), [this] { ++madeDefault; });
    EXPECT_EQ(c.asks, asked.size() == 1) << c.isDefault << c.answer;
    if (c.asks) {
      EXPECT_EQ(kActivateQuestion, asked[0]);
    }
    EXPECT_EQ(c.made, madeDefault) << c.isDefault << c.answer;
    EXPECT_EQ(c.askFlagAfter, Read("IsAskActivate")) << c.isDefault << c.answer;
  }
}

TEST_F(FirstStartTest, WarningOnlyWhenEntriesExistAndNoneIsEnabled) {
  DocumentFields fields;
  fields.screensavers = Entry("a", "1", "false") + Entry("b", "2", "false");
  Install("a.scr");
  Install("b.scr");
  LoadValid(Document(fields));
  BuildLists();
  EXPECT_TRUE(ShouldWarnNoActive(installed));
  // installed points into the document, so the change shows without building the lists again.
  config.FindScreensaver("a")->SetAttribute("active", "true");
  EXPECT_FALSE(ShouldWarnNoActive(installed));
  installed.clear();
  EXPECT_FALSE(ShouldWarnNoActive(installed));
  EXPECT_EQ(
      std::string(kNoActiveWarning),
      "There are no screensavers in your 'Currently Showing' list.\nIt is highly recommended to select at "
      "least one screensaver.\nYou can do so by pressing the \"Enable\" button to the right from the "
      "appropriate screensaver.");
}

}  // namespace
