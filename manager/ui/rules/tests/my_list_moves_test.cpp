/*
 * Checks that enabling or disabling an entry reorders the installed list, renumbers the orders
 * from 1 and reports which rows must move. The tests describe entries as short texts, change the
 * list and compare State with the expected texts. Enabled entries stand before disabled ones;
 * slots count from 0 but orders from 1, so slot 2 goes with order 3.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "my_list_moves.h"
#include "screensaver_entry.h"

namespace {

class MyListMovesTest : public ManagerTest {
 protected:
  // Installs entries given as "ident:order:active" in document order and builds the lists.
  void Setup(const std::vector<std::string>& entries, const std::string& current = "a") {
    DocumentFields fields;
    fields.current = current;
    for (const std::string& e : entries) {
      // "a:1:true" has colons at 1 and 3, giving ident "a", order "1" and active "true"; an ident
      // must not hold a colon itself.
      const auto colon1 = e.find(':'), colon2 = e.find(':', colon1 + 1);
      const std::string ident = e.substr(0, colon1);
      fields.screensavers += Entry(ident, e.substr(colon1 + 1, colon2 - colon1 - 1), e.substr(colon2 + 1));
      Install(ident + ".scr");
    }
    LoadValid(Document(fields));
    BuildLists();
  }
  TiXmlElement* E(const std::string& ident) { return config.FindScreensaver(ident); }
  // "ident:order:active" for each entry of the installed list.
  std::vector<std::string> State() {
    // The result follows the list's own sequence, so a comparison checks positions as well as
    // stored values.
    std::vector<std::string> state;
    for (TiXmlElement* e : installed) {
      ScreensaverEntry entry(e);
      state.push_back(entry.Ident() + ":" + entry.OrderText() + ":" + (entry.IsActive() ? "true" : "false"));
    }
    return state;
  }
  static std::vector<std::string> Moved(const ListMove& move) {
    std::vector<std::string> moved;
    for (const RowMove& m : move.others)
      moved.push_back(ScreensaverEntry(m.entry).Ident() + ">" + std::to_string(m.slot));
    return moved;
  }
};

TEST_F(MyListMovesTest, DisablingTheSecondOfThreeMovesTheThirdUp) {
  Setup({"a:1:true", "b:2:true", "c:3:true", "d:4:false"});
  const ListMove move = DisableEntry(installed, E("b"));
  EXPECT_EQ((std::vector<std::string>{"a:1:true", "c:2:true", "b:3:false", "d:4:false"}), State());
  // b lands first among the disabled, at the slot equal to the new active count. a and d keep
  // slots 0 and 3, so c, going from 2 to 1, is the lone other move.
  EXPECT_EQ(2, move.slot);
  EXPECT_EQ(2, move.activeCount);
  EXPECT_EQ((std::vector<std::string>{"c>1"}), Moved(move));
}

TEST_F(MyListMovesTest, DisablingTheOnlyActiveEntryLeavesNoneActive) {
  Setup({"a:1:true", "b:2:false"});
  const ListMove move = DisableEntry(installed, E("a"));
  EXPECT_EQ((std::vector<std::string>{"a:1:false", "b:2:false"}), State());
  // The entry stays in slot 0, so no row moves although its active value changed.
  EXPECT_EQ(0, move.slot);
  EXPECT_EQ(0, move.activeCount);
  EXPECT_TRUE(move.others.empty());
}

TEST_F(MyListMovesTest, EnablingTheThirdDisabledMovesTheTwoAboveItDown) {
  Setup({"a:1:true", "b:2:false", "c:3:false", "d:4:false"});
  const ListMove move = EnableEntry(installed, E("d"));
  EXPECT_EQ((std::vector<std::string>{"a:1:true", "d:2:true", "b:3:false", "c:4:false"}), State());
  // d joins at the end of the enabled entries, at slot 1, the old active count; b and c give way
  // by one slot each.
  EXPECT_EQ(1, move.slot);
  EXPECT_EQ(2, move.activeCount);
  EXPECT_EQ((std::vector<std::string>{"b>2", "c>3"}), Moved(move));
}

TEST_F(MyListMovesTest, EnablingWithNoActiveEntryPutsItFirst) {
  Setup({"a:1:false", "b:2:false"});
  const ListMove move = EnableEntry(installed, E("b"));
  EXPECT_EQ((std::vector<std::string>{"b:1:true", "a:2:false"}), State());
  EXPECT_EQ(0, move.slot);
  EXPECT_EQ(1, move.activeCount);
}

TEST_F(MyListMovesTest, DuplicateAndStrayOrdersAreRenumberedBeforeAMove) {
  // Two entries share order 1 and a merged one carries -1: the slots must still be 0, 1, 2.
  Setup({"a:1:true", "b:1:true", "c:2:true"});
  ScreensaverEntry(E("a")).SetOrder(1);
  ScreensaverEntry(E("b")).SetOrder(1);
  ScreensaverEntry(E("c")).SetOrder(-1);
  // List position decides, not the stray orders: b and c close up to 1 and 2, and a ends in slot
  // 2.
  const ListMove move = DisableEntry(installed, E("a"));
  EXPECT_EQ((std::vector<std::string>{"b:1:true", "c:2:true", "a:3:false"}), State());
  EXPECT_EQ(2, move.slot);
  for (const RowMove& m : move.others) EXPECT_GE(m.slot, 0);
}

TEST_F(MyListMovesTest, ArrangeKeepsEnabledEntriesFirstInTheirOrder) {
  Setup({"a:1:false", "b:2:true", "c:3:false", "d:4:true"});
  // The result is the number of enabled entries. Within each group the sequence is kept: b before
  // d, a before c.
  EXPECT_EQ(2, ArrangeMyList(installed));
  EXPECT_EQ((std::vector<std::string>{"b:1:true", "d:2:true", "a:3:false", "c:4:false"}), State());
  // An order text that already matches is left as written.
  ScreensaverEntry(E("b")).Element()->SetAttribute("order", "1");
  ArrangeMyList(installed);
  EXPECT_STREQ("1", E("b")->Attribute("order"));
}

TEST_F(MyListMovesTest, AnEntryNotInTheListMovesNothing) {
  Setup({"a:1:true"});
  // This element belongs to no document and is not in the list; slot -1 says so, while activeCount
  // still counts the unchanged list.
  TiXmlElement stranger("Screensaver");
  const ListMove move = DisableEntry(installed, &stranger);
  EXPECT_EQ(-1, move.slot);
  EXPECT_EQ(1, move.activeCount);
  EXPECT_EQ((std::vector<std::string>{"a:1:true"}), State());
}

}  // namespace
