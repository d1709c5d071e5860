// rotaver.scr started for settings, driven from outside: the pages, the rows and their buttons,
// the rotation options, the first-start questions, scrolling, preview, the web update and a
// download from a row against the loopback catalog server (ZENTREL_CATALOG_PORT), and a second
// start. Screenshots of what it shows go to the tree's screenshots folder.
#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "catalog_client.h"
#include "settings_install.h"

using namespace rotaver_test;

namespace {

// A system colour as the screen pixels read: 0xRRGGBB.
COLORREF ScreenColour(COLORREF colour) {
  return RGB(GetBValue(colour), GetGValue(colour), GetRValue(colour));
}

std::wstring Shot(const wchar_t* name) {
  return uidriver::ScreenshotDir() + name;
}

class SettingsWindowTest : public testing::Test {
 protected:
  void TearDown() override {
    if (process_.Started() && !process_.WaitExit(0)) {
      process_.Kill();
      process_.WaitExit(5000);
    }
    if (!catalogtest::Port().empty()) catalogtest::Scenario("update");
  }
  // Points the manager at the loopback catalog server, in the scenario; false without one.
  bool UseCatalog(const char* scenario = "update") {
    if (catalogtest::Port().empty()) return false;
    install_.SetString("CatalogServer", "127.0.0.1:" + catalogtest::Port());
    return catalogtest::Scenario(scenario);
  }

  // Starts rotaver for settings on the document and waits until its pane is painted; the test
  // fails when no window comes.
  HWND Open(const std::string& document) {
    install_.WriteDocument(document);
    process_ = install_.Start(L"/c");
    main_ = MainWindow(process_, 20000);
    EXPECT_NE(nullptr, main_) << "no configuration window";
    if (main_) {
      EXPECT_TRUE(WaitFor([&] { return IsPainted(); }, 20000));
    }
    return main_;
  }
  // The visible pane shows its white.
  bool IsPainted() const {
    HWND pane = VisiblePane(main_);
    return pane && PixelAt(pane, 2, 2) == 0xFFFFFF;
  }

  void CloseWithCancel() { EXPECT_TRUE(rotaver_test::CloseWithCancel(main_, process_)) << "still running"; }

  HWND Tab(int id) const { return GetDlgItem(main_, id); }
  // Selects a tab as a click does and waits for its page.
  void SelectTab(int id) {
    const std::wstring text = uidriver::Text(Tab(id));
    ClickCentre(Tab(id));
    EXPECT_TRUE(WaitFor([&] { return FrameCaption() == text; })) << id;
    Sync(main_);
  }
  // Clicks a button of the window or of a child dialog, waits until the check holds and then until
  // the click's handler has ended.
  template <typename Check>
  bool ClickAndWait(HWND dialog, int id, Check check) const {
    uidriver::Click(dialog, id);
    const bool held = WaitFor(check);
    Sync(main_);
    return held;
  }
  // Apply: it turns itself off, then saves; the file is read only after that, never while it is
  // being replaced.
  bool Apply() {
    return ClickAndWait(main_, 1002, [&] { return !IsWindowEnabled(GetDlgItem(main_, 1002)); }) &&
           !IsWindowEnabled(GetDlgItem(main_, 1002));
  }
  std::wstring FrameCaption() const { return uidriver::ItemText(main_, 1013); }

  // The attribute of the first element on the path below Configuration, as saved.
  std::string Saved(std::initializer_list<const char*> path, const char* attribute) const {
    TiXmlDocument document;
    if (!document.LoadFile(install_.DocumentPath().c_str())) return "<unreadable>";
    TiXmlElement* element = document.FirstChildElement("Configuration");
    for (const char* name : path) element = element ? element->FirstChildElement(name) : nullptr;
    const char* value = element ? element->Attribute(attribute) : nullptr;
    return value ? value : "<missing>";
  }
  // The saved attribute of the Screensaver entry with that ident.
  std::string SavedEntry(const std::string& ident, const char* attribute) const {
    TiXmlDocument document;
    if (!document.LoadFile(install_.DocumentPath().c_str())) return "<unreadable>";
    TiXmlElement* list = document.FirstChildElement("Configuration")->FirstChildElement("Screensavers");
    for (TiXmlElement* e = list->FirstChildElement("Screensaver"); e;
         e = e->NextSiblingElement("Screensaver"))
      if (e->Attribute("ident") && ident == e->Attribute("ident"))
        return e->Attribute(attribute) ? e->Attribute(attribute) : "<missing>";
    return "<no entry>";
  }

  // The rows of the visible pane by title, top to bottom.
  std::vector<std::wstring> RowTitles() const {
    std::vector<std::wstring> titles;
    for (HWND row : PaneRows(VisiblePane(main_))) titles.push_back(uidriver::ItemText(row, 1027));
    return titles;
  }
  HWND Row(const wchar_t* title) const { return RowTitled(VisiblePane(main_), title); }
  // Clicks a row's link the way the mouse does.
  static void ClickLink(HWND row, int id) { uidriver::PostMouseClick(GetDlgItem(row, id), 2, 2); }
  // Answers the standard box of the program with that caption; its text, or "<no box>".
  std::wstring AnswerBox(int button = IDOK, DWORD timeoutMs = 10000) const {
    HWND box = uidriver::WaitForMessageBox(kBoxCaption, timeoutMs, process_.Id());
    if (!box) return L"<no box>";
    const std::wstring text = uidriver::MessageBoxText(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    uidriver::WaitForNoWindow(L"#32770", kBoxCaption, 5000, process_.Id());
    return text;
  }
  // The question box of the program (it carries "Do not ask again", 1029), or null.
  HWND QuestionBox(DWORD timeoutMs = 10000) const {
    HWND box = uidriver::WaitForWindow(L"#32770", kBoxCaption, timeoutMs, process_.Id());
    return box && GetDlgItem(box, 1029) ? box : nullptr;
  }
  // Presses Web Update and waits for the summary of what the update brought; null when none came.
  HWND WebUpdateToItsSummary() const {
    uidriver::Click(main_, 1008);
    HWND results = nullptr;
    WaitFor(
        [&] {
          for (HWND w : uidriver::FindWindows(L"#32770", L"Web Update", process_.Id()))
            if (IsWindowVisible(GetDlgItem(w, 1082))) results = w;
          return results != nullptr;
        },
        30000);
    return results;
  }
  // Downloads from the row while another program holds the document without sharing, so that the
  // save after the download fails and the window stays; the box that says so is answered.
  void DownloadWhileTheDocumentIsHeld(const wchar_t* title) {
    HANDLE holder = CreateFileA(install_.DocumentPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    ClickLink(Row(title), 1046);
    const std::wstring told = AnswerBox(IDOK, 60000);
    CloseHandle(holder);
    EXPECT_EQ(0u, told.rfind(L"Your changes could not be saved:\n", 0)) << told;
  }
  // The lines of the web update's summary below its header, once the handler that lays them out
  // has placed them all.
  static std::vector<std::wstring> SummaryLines(HWND results) {
    SendMessageW(results, WM_NULL, 0, 0);
    std::vector<std::wstring> lines;
    for (HWND child : uidriver::Children(results))
      if (GetDlgCtrlID(child) == 0xFFFF) lines.push_back(uidriver::Text(child));
    return lines;
  }
  // Moves the real mouse onto a point of a window and a pixel further, so that the window sees it
  // arrive and then move over it.
  static void MoveMouseOver(HWND window, int x, int y) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    SetCursorPos(rect.left + x, rect.top + y);
    Sleep(100);
    SetCursorPos(rect.left + x + 1, rect.top + y + 1);
  }
  // The screen's pixel at a point of a window's client area.
  static COLORREF PixelAt(HWND window, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return uidriver::ScreenPixel(point.x, point.y);
  }

  SettingsInstall install_;
  FakeSavers savers_{{"uifake1.scr", "uifake2.scr", "uifake3.scr", "uifake4.scr"}};
  uidriver::Process process_;
  HWND main_ = nullptr;
};

// Three enabled, one disabled, and two to download.
std::vector<SaverEntry> Mixed() {
  return {{"a", "uifake1.scr", "1", "true", "sample_1.jpg"},
          {"b", "uifake2.scr", "2", "true", "sample_2.jpg"},
          {"c", "uifake3.scr", "3", "true", ""},
          {"d", "uifake4.scr", "4", "false", "sample_3.jpg"},
          {"e", "uinot1.scr", "0", "true", "sample_4.jpg"},
          {"f", "uinot2.scr", "0", "true", "sample_1.jpg"}};
}

TEST_F(SettingsWindowTest, OpensOnMyScreensaversAndSwitchesEveryPage) {
  ASSERT_NE(nullptr, Open(SettingsDocument(Mixed(), "a")));
  EXPECT_EQ(L"Quillmark Screensaver Manager \x2013 Your convenient tool for effective screensaver management",
            uidriver::Text(main_));
  EXPECT_EQ(L"My Screensavers", FrameCaption());
  HWND options = OptionsBar(main_);
  ASSERT_NE(nullptr, options);
  EXPECT_TRUE(IsWindowVisible(options));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main_, 1002)));
  EXPECT_EQ((std::vector<std::wstring>{L"Title a", L"Title b", L"Title c", L"Title d"}), RowTitles());
  uidriver::SaveScreenshot(Shot(L"rotaver_my_screensavers.png"), main_);

  const struct {
    int tab;
    const wchar_t* caption;
    const wchar_t* shot;
    bool options;
  } pages[] = {{1005, L"More Screensavers", L"rotaver_more_screensavers.png", false},
               {1006, L"News && Polls", L"rotaver_news_and_polls.png", false},
               {1007, L"Contact Us", L"rotaver_contact_us.png", false},
               {1004, L"My Screensavers", nullptr, true}};
  for (const auto& page : pages) {
    SelectTab(page.tab);
    EXPECT_EQ(page.options, IsWindowVisible(options) != FALSE) << page.tab;
    // The selected tab stays pushed; the others are released.
    for (int tab = 1004; tab <= 1007; ++tab)
      EXPECT_EQ(tab == page.tab, (SendMessageW(Tab(tab), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0) << tab;
    if (page.tab == 1005) {
      EXPECT_EQ((std::vector<std::wstring>{L"Title e", L"Title f"}), RowTitles());
      EXPECT_EQ(L"Download (1.5 MB)", uidriver::ItemText(Row(L"Title e"), 1046));
    }
    if (page.tab == 1006) {
      std::vector<std::wstring> headers;
      for (HWND header : PaneHeaders(VisiblePane(main_))) headers.push_back(uidriver::ItemText(header, 1042));
      EXPECT_EQ((std::vector<std::wstring>{L"Latest News", L"Current Poll"}), headers);
    }
    if (page.shot) {
      WaitFor([&] { return IsPainted(); });
      uidriver::SaveScreenshot(Shot(page.shot), main_);
    }
  }
  // The selected tab is drawn pressed: its border is sunken, shadow at the top left.
  EXPECT_TRUE(
      WaitFor([&] { return PixelAt(Tab(1004), 0, 0) == ScreenColour(GetSysColor(COLOR_BTNSHADOW)); }));
  EXPECT_EQ(ScreenColour(GetSysColor(COLOR_BTNFACE)), PixelAt(Tab(1005), 0, 0));

  // The mouse over a flat button raises its border.
  HWND webUpdate = GetDlgItem(main_, 1008);
  MoveMouseOver(webUpdate, 20, 20);
  const COLORREF raised = ScreenColour(GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_TRUE(WaitFor([&] { return PixelAt(webUpdate, 0, 0) == raised; }))
      << std::hex << PixelAt(webUpdate, 0, 0);
  uidriver::SaveScreenshot(Shot(L"rotaver_hover_web_update.png"), main_);
  SetCursorPos(2, 2);
  EXPECT_TRUE(WaitFor([&] { return PixelAt(webUpdate, 0, 0) != raised; }));

  // Escape reaches the focused control and never closes the window.
  uidriver::PostKey(Tab(1004), VK_ESCAPE);
  Settle();
  EXPECT_FALSE(process_.WaitExit(0));
  EXPECT_TRUE(IsWindowVisible(main_));

  // The system menu's About box.
  PostMessageW(main_, WM_SYSCOMMAND, 16, 0);
  HWND about =
      uidriver::WaitForWindow(L"#32770", L"About Quillmark Screensaver Manager", 10000, process_.Id());
  ASSERT_NE(nullptr, about);
  uidriver::Click(about, IDOK);
  EXPECT_TRUE(
      uidriver::WaitForNoWindow(L"#32770", L"About Quillmark Screensaver Manager", 5000, process_.Id()));
  CloseWithCancel();
}

TEST_F(SettingsWindowTest, EnableAndDisableMoveRowsAndChangeTheDocumentOnlyOnApply) {
  ASSERT_NE(nullptr, Open(SettingsDocument(Mixed(), "a")));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(Row(L"Title a"), 1044))) << "the current row's marker";
  const int rowB = RectInParent(Row(L"Title b")).top;

  HWND b = Row(L"Title b");
  ASSERT_TRUE(ClickAndWait(b, 1045, [&] { return uidriver::ItemText(b, 1045) == L"Enable"; }));
  // c moves up into b's place; b becomes the first row under "Currently Disabled".
  EXPECT_EQ((std::vector<std::wstring>{L"Title a", L"Title c", L"Title b", L"Title d"}), RowTitles());
  EXPECT_EQ(rowB, RectInParent(Row(L"Title c")).top);
  const std::vector<HWND> headers = PaneHeaders(VisiblePane(main_));
  ASSERT_EQ(2u, headers.size());
  EXPECT_LT(RectInParent(headers[1]).top, RectInParent(b).top);
  EXPECT_GT(RectInParent(headers[1]).top, RectInParent(Row(L"Title c")).top);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main_, 1002)));
  EXPECT_EQ("true", SavedEntry("b", "active")) << "nothing is saved before Apply";

  ASSERT_TRUE(Apply());
  EXPECT_EQ("false", SavedEntry("b", "active"));
  EXPECT_EQ("3", SavedEntry("b", "order"));
  EXPECT_EQ("2", SavedEntry("c", "order"));
  EXPECT_EQ("4", SavedEntry("d", "order"));
  WaitFor([&] { return IsPainted(); });
  uidriver::SaveScreenshot(Shot(L"rotaver_my_after_disable.png"), main_);

  // Enabled, d follows the last enabled entry; Cancel keeps the document as it was.
  HWND d = Row(L"Title d");
  ASSERT_TRUE(ClickAndWait(d, 1045, [&] { return uidriver::ItemText(d, 1045) == L"Disable"; }));
  EXPECT_EQ((std::vector<std::wstring>{L"Title a", L"Title c", L"Title d", L"Title b"}), RowTitles());
  const std::string applied = ReadFileText(install_.DocumentPath());
  CloseWithCancel();
  EXPECT_EQ(applied, ReadFileText(install_.DocumentPath()));
}

TEST_F(SettingsWindowTest, DisablingTheCurrentMovesTheMarkerAndTheCloseBoxAsksToSave) {
  ASSERT_NE(nullptr, Open(SettingsDocument(Mixed(), "a")));
  HWND a = Row(L"Title a"), b = Row(L"Title b"), c = Row(L"Title c");
  ASSERT_TRUE(ClickAndWait(a, 1045, [&] { return IsWindowVisible(GetDlgItem(b, 1044)) != FALSE; }));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(a, 1044)));
  // A click on an enabled row's screenshot makes it the current one.
  uidriver::PostMouseMove(c, 20, 20);
  uidriver::PostMouseClick(c, 20, 20);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(c, 1044)) != FALSE; }));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(b, 1044)));
  // Disabling every enabled row warns that none is left. A disabled row's screenshot ignores clicks.
  ASSERT_TRUE(ClickAndWait(b, 1045, [&] { return uidriver::ItemText(b, 1045) == L"Enable"; }));
  uidriver::PostMouseMove(b, 20, 20);
  uidriver::PostMouseClick(b, 20, 20);
  Settle();
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(b, 1044)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(c, 1044)));
  uidriver::Click(c, 1045);
  EXPECT_EQ(
      L"There are no screensavers in your 'Currently Showing' list.\nIt is highly recommended to select at "
      L"least one screensaver.\nYou can do so by pressing the \"Enable\" button to the right from the "
      L"appropriate screensaver.",
      AnswerBox());
  // The close box asks, since something changed; Yes saves.
  PostMessageW(main_, WM_CLOSE, 0, 0);
  EXPECT_EQ(L"Would you like to save your changes?", AnswerBox(IDYES));
  EXPECT_TRUE(process_.WaitExit(20000));
  EXPECT_EQ("", Saved({"Settings", "Current"}, "ident"));
  for (const char* ident : {"a", "b", "c", "d"}) EXPECT_EQ("false", SavedEntry(ident, "active")) << ident;
}

TEST_F(SettingsWindowTest, OptionsBarSetsRotationByTimeAndByRuns) {
  ASSERT_NE(nullptr, Open(SettingsDocument(Mixed(), "a")));
  HWND options = OptionsBar(main_);
  ASSERT_NE(nullptr, options);
  auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(options, id)) != FALSE; };
  for (int id : {1030, 1031, 1037, 1032}) EXPECT_FALSE(enabled(id)) << id;

  ASSERT_TRUE(ClickAndWait(options, 1029, [&] { return enabled(1031); }));
  EXPECT_TRUE(enabled(1037));
  EXPECT_FALSE(enabled(1032));
  // The interval list takes the arrow keys as a user's choice.
  HWND intervals = GetDlgItem(options, 1037);
  uidriver::PostKey(intervals, VK_DOWN);
  EXPECT_TRUE(WaitFor([&] { return uidriver::Text(intervals) == L"Every week"; }));
  uidriver::SaveScreenshot(Shot(L"rotaver_options_bar.png"), options);
  ASSERT_TRUE(Apply());
  EXPECT_EQ("true", Saved({"Settings", "Cycling"}, "enabled"));
  EXPECT_EQ("ByTime", Saved({"Settings", "Cycling"}, "type"));
  EXPECT_EQ("Every week", Saved({"Settings", "Cycling", "ByTime"}, "interval"));
  EXPECT_EQ("false", Saved({"Settings", "Cycling", "ByTime"}, "first"));

  ASSERT_TRUE(ClickAndWait(options, 1030, [&] { return enabled(1032); }));
  EXPECT_FALSE(enabled(1037));
  // The spin's up arrow: 3 runs become 4.
  HWND spin = GetDlgItem(options, 15000);
  ASSERT_NE(nullptr, spin);
  RECT arrows = {};
  GetClientRect(spin, &arrows);
  uidriver::PostMouseClick(spin, arrows.right / 2, arrows.bottom / 4);
  HWND runs = GetDlgItem(options, 1032);
  EXPECT_TRUE(WaitFor([&] { return uidriver::Text(runs) == L"4"; }));
  ASSERT_TRUE(Apply());
  EXPECT_EQ("ByRuns", Saved({"Settings", "Cycling"}, "type"));
  EXPECT_EQ("4", Saved({"Settings", "Cycling", "ByRuns"}, "n"));
  EXPECT_EQ("0", Saved({"Settings", "Cycling", "ByRuns"}, "already"));
  // A count out of range is not stored.
  SendMessageW(runs, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"45"));
  Settle();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main_, 1002)));
  uidriver::SaveScreenshot(Shot(L"rotaver_options_by_runs.png"), options);

  // Unticked, the rotation is off with the empty text; OK saves.
  ASSERT_TRUE(ClickAndWait(options, 1029, [&] { return !enabled(1030); }));
  uidriver::Click(main_, IDOK);
  EXPECT_TRUE(process_.WaitExit(20000));
  EXPECT_EQ("", Saved({"Settings", "Cycling"}, "enabled"));
}

TEST_F(SettingsWindowTest, FirstStartQuestionsAndTheirAnswersInTheRegistry) {
  install_.SetDword("WasFirstConfigure", 0);
  install_.SetDword("IsAskActivate", 1);
  install_.SetDword("LastUpdateTime", 0);
  install_.DesktopSaver().SetString("C:\\windows\\system32\\other.scr");
  install_.ScreenSaveActive().SetString("0");
  std::vector<SaverEntry> disabled = Mixed();
  for (SaverEntry& entry : disabled)
    if (entry.order != "0") entry.active = "false";
  install_.WriteDocument(SettingsDocument(disabled, "a"));
  process_ = install_.Start(L"/c");

  // The first opening asks no update question, only the activation question.
  HWND box = QuestionBox(20000);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(
      L"The manager is not set as your default selection. Would you like to change that to be able to "
      L"control your screensavers using this convenient tool?",
      uidriver::ItemText(box, 1077));
  EXPECT_EQ(L"Do not ask again", uidriver::ItemText(box, 1029));
  Settle(500);
  uidriver::SaveScreenshot(Shot(L"rotaver_question_box.png"), box);
  ASSERT_TRUE(
      ClickAndWait(box, 1029, [&] { return SendMessageW(GetDlgItem(box, 1029), BM_GETCHECK, 0, 0) == 1; }));
  uidriver::Click(box, 1074);
  // No enabled screensaver: the warning follows.
  EXPECT_EQ(0u, AnswerBox().rfind(L"There are no screensavers in your 'Currently Showing' list.", 0));
  main_ = MainWindow(process_, 5000);
  EXPECT_EQ(1u, install_.ReadDword("WasFirstConfigure"));
  EXPECT_EQ(0u, install_.ReadDword("IsAskActivate"));
  EXPECT_EQ(0u, install_.ReadDword("LastUpdateTime")) << "the first opening does not look at the time";
  const std::string desktop = install_.DesktopSaver().ReadString();
  EXPECT_EQ("\\QUILLM~1.SCR", desktop.substr(desktop.size() - 13)) << desktop;
  EXPECT_EQ("1", install_.ScreenSaveActive().ReadString());
  CloseWithCancel();

  // Fifteen days on, the update question comes; "Do not ask again" with No stops it for good.
  const DWORD fifteenDaysAgo = static_cast<DWORD>(std::time(nullptr) - 15 * 86400);
  install_.SetDword("LastUpdateTime", fifteenDaysAgo);
  install_.WriteDocument(SettingsDocument(Mixed(), "a"));
  process_ = install_.Start(L"/c");
  box = QuestionBox(20000);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(L"New screensavers may have been released. Would you like to check for updates?",
            uidriver::ItemText(box, 1077));
  ASSERT_TRUE(
      ClickAndWait(box, 1029, [&] { return SendMessageW(GetDlgItem(box, 1029), BM_GETCHECK, 0, 0) == 1; }));
  uidriver::Click(box, 1075);
  EXPECT_TRUE(uidriver::WaitForNoWindow(L"#32770", kBoxCaption, 10000, process_.Id()));
  main_ = MainWindow(process_, 5000);
  // The handler that asked writes the answer once the box is gone.
  Sync(main_);
  EXPECT_EQ(0u, install_.ReadDword("IsAskWebUpdate"));
  EXPECT_GT(install_.ReadDword("LastUpdateTime"), fifteenDaysAgo);
  CloseWithCancel();
}

// Forty screensavers to download, each with a screenshot.
std::vector<SaverEntry> Forty() {
  std::vector<SaverEntry> entries;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i < 10 ? 0 : i / 10) + std::to_string(i % 10);
    entries.push_back({"s" + n, "uinot" + n + ".scr", "0", "true",
                       "sample_" + std::to_string(i % 4 + 1) + ".jpg", std::to_string(1048576 + i * 104858)});
  }
  return entries;
}

// The index of a row of Forty() in its pane: its title is "Title s" and two digits.
int FortyIndex(HWND row) {
  return std::stoi(uidriver::ItemText(row, 1027).substr(7));
}

TEST_F(SettingsWindowTest, APaneOfFortyScrollsItsRowsScreenshotsAndHover) {
  ASSERT_NE(nullptr, Open(SettingsDocument(Forty(), "")));
  SelectTab(1005);
  HWND pane = VisiblePane(main_);
  // Only the rows near the view are made when the pane shows: the first ones, in their order.
  const std::vector<HWND> rows = PaneRows(pane);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_LT(rows.size(), 12u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(static_cast<int>(i), FortyIndex(rows[i]));
  const int first = RectInParent(rows[0]).top;
  const int step = RectInParent(rows[1]).top - first;
  EXPECT_EQ(RectInParent(rows[0]).bottom - first + 15, step);

  // Three wheel notches down: six lines of 12 pixels.
  RECT window = {};
  GetWindowRect(pane, &window);
  for (int notch = 0; notch < 3; ++notch)
    PostMessageW(main_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(window.left + 50, window.top + 50));
  EXPECT_TRUE(WaitFor([&] { return RectInParent(rows[0]).top == first - 72; })) << RectInParent(rows[0]).top;
  // A page and then the thumb far down; every row keeps its place relative to the others.
  PostMessageW(pane, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_TRUE(WaitFor([&] { return RectInParent(rows[0]).top < first - 72 - 200; }));
  PostMessageW(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20 * step), 0);
  EXPECT_TRUE(WaitFor([&] { return RectInParent(rows[0]).top == first - 20 * step; }))
      << RectInParent(rows[0]).top;
  Sync(main_);
  // Every row made so far, those the thumb brought into view among them, stands in its slot.
  for (HWND made : PaneRows(pane))
    EXPECT_EQ(RectInParent(rows[0]).top + FortyIndex(made) * step, RectInParent(made).top)
        << FortyIndex(made);

  // The row now at the top of the pane shows its screenshot, and reacts to the mouse at once.
  HWND row = RowTitled(pane, L"Title s20");
  ASSERT_NE(nullptr, row);
  EXPECT_TRUE(WaitFor([&] {
    const COLORREF sky = PixelAt(row, 40, 12);
    return sky != 0xFFFFFF && sky != 0xC8C8C8 && GetRValue(sky) < 0xC0;
  })) << std::hex
      << PixelAt(row, 40, 12);
  HWND link = GetDlgItem(row, 1046);
  RECT linkRect = {};
  GetWindowRect(link, &linkRect);
  MoveMouseOver(link, 5, 4);
  auto orange = [&] {
    for (int x = 0; x < linkRect.right - linkRect.left; ++x)
      for (int y = 0; y < linkRect.bottom - linkRect.top; ++y) {
        const COLORREF pixel = PixelAt(link, x, y);  // 0xRRGGBB
        if ((pixel >> 16 & 0xFF) > 0xB0 && (pixel >> 8 & 0xFF) < 0x80 && (pixel & 0xFF) < 0x40) return true;
      }
    return false;
  };
  EXPECT_TRUE(WaitFor(orange)) << "the link under the mouse turns orange";
  uidriver::SaveScreenshot(Shot(L"rotaver_scrolled_forty.png"), main_);
  // Over the screenshot its tooltip comes up.
  RECT rowRect = {};
  GetWindowRect(row, &rowRect);
  MoveMouseOver(row, 30, 30);
  auto tip = [&] {
    for (HWND window : uidriver::FindWindows(L"tooltips_class32", nullptr, process_.Id())) {
      RECT rect = {};
      GetWindowRect(window, &rect);
      if (IsWindowVisible(window) && rect.top >= rowRect.top && rect.top < rowRect.bottom + 40) return window;
    }
    return static_cast<HWND>(nullptr);
  };
  EXPECT_TRUE(WaitFor([&] { return tip() != nullptr; }, 5000)) << "the tooltip of the screenshot";
  uidriver::SaveScreenshot(Shot(L"rotaver_row_tooltip.png"));
  SetCursorPos(2, 2);
  // From the top page by page to the end: by then all forty rows are made, each in its slot, the
  // last one showing its screenshot at the bottom of the pane.
  PostMessageW(pane, WM_VSCROLL, SB_TOP, 0);
  for (int page = 0; page < 20; ++page) PostMessageW(pane, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_TRUE(WaitFor([&] { return PaneRows(pane).size() == 40; }));
  Sync(main_);
  const std::vector<HWND> all = PaneRows(pane);
  ASSERT_EQ(40u, all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(static_cast<int>(i), FortyIndex(all[i]));
    EXPECT_EQ(RectInParent(rows[0]).top + static_cast<int>(i) * step, RectInParent(all[i]).top) << i;
  }
  RECT paneClient = {};
  GetClientRect(pane, &paneClient);
  EXPECT_LE(RectInParent(all.back()).bottom, paneClient.bottom);
  EXPECT_TRUE(WaitFor([&] { return (PixelAt(all.back(), 40, 12) & 0xFF) < 0xC0; }));
  uidriver::SaveScreenshot(Shot(L"rotaver_scrolled_to_the_end.png"), main_);
  // Back to the top: the first row returns to its place.
  PostMessageW(pane, WM_VSCROLL, SB_TOP, 0);
  EXPECT_TRUE(WaitFor([&] { return RectInParent(rows[0]).top == first; }));
  CloseWithCancel();
}

TEST_F(SettingsWindowTest, PreviewFromARowRunsTheScreensaverWhileTheWindowKeepsAnswering) {
  savers_.RecordHeldRuns(install_.Folder() + "record.txt");
  ASSERT_NE(nullptr, Open(SettingsDocument(Mixed(), "a")));
  ClickLink(Row(L"Title b"), 1041);
  ASSERT_TRUE(WaitFor([&] { return savers_.Record().size() == 1; }));
  EXPECT_EQ("uifake2.scr|\"" + savers_.PathOf("uifake2.scr") + "\" -s|start", savers_.Record()[0]);
  // While it runs the window is minimised and takes no input, but its thread still answers.
  EXPECT_TRUE(IsIconic(main_));
  EXPECT_FALSE(IsWindowEnabled(main_));
  DWORD_PTR answer = 0;
  EXPECT_NE(0, SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer));
  EXPECT_EQ(1u, savers_.Record().size()) << "the screensaver still runs";
  savers_.EndHeldRuns();
  ASSERT_TRUE(WaitFor([&] { return savers_.Record().size() == 2; }));
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(main_) && IsWindowEnabled(main_); }));
  CloseWithCancel();
}

std::string RegText(const std::string& key, const char* name) {
  char data[512] = {};
  DWORD size = sizeof data - 1;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS)
    return "";
  return data;
}

// Downloads the manager left in the temporary folder.
int LeftoverDownloads() {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  int count = 0;
  for (const std::string& name : FolderFiles(folder)) count += name.rfind("Zor", 0) == 0;
  return count;
}

TEST_F(SettingsWindowTest, WebUpdateFromItsButtonAndADownloadFromARow) {
  const char* port = std::getenv("ZENTREL_CATALOG_PORT");
  ASSERT_NE(nullptr, port) << "run through run_with_catalog_server";
  install_.SetString("CatalogServer", std::string("127.0.0.1:") + port);
  const std::string fresh = SystemFolderA() + "\\fresh.scr";
  const std::string freshKey = "Software\\Quillmark Test\\fresh";
  DeleteFileA(fresh.c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, freshKey.c_str());
  for (const char* shot : {"kept.jpg", "changed.jpg"})
    CopyFileA((install_.Folder() + "Screenshots\\sample_2.jpg").c_str(),
              (install_.Folder() + "Screenshots\\" + shot).c_str(), FALSE);
  ASSERT_NE(nullptr, Open(SettingsDocument({{"a", "uifake1.scr", "1", "true", "sample_1.jpg"},
                                            {"kept", "kept.scr", "0", "true", "kept.jpg"},
                                            {"changed", "changed.scr", "0", "true", "changed.jpg"}},
                                           "a")));
  HWND results = WebUpdateToItsSummary();
  ASSERT_NE(nullptr, results);
  Settle(500);
  uidriver::SaveScreenshot(Shot(L"rotaver_web_update_results.png"), results);
  uidriver::Click(results, 1074);
  EXPECT_TRUE(uidriver::WaitForNoWindow(L"#32770", L"Web Update", 10000, process_.Id()));
  // The new screensaver comes first in More Screensavers, and the document keeps it.
  SelectTab(1005);
  EXPECT_TRUE(WaitFor([&] { return Row(L"Fresh Falls") != nullptr; }));
  EXPECT_EQ(L"Fresh Falls", RowTitles().front());
  EXPECT_EQ("fresh", SavedEntry("fresh", "ident"));
  uidriver::SaveScreenshot(Shot(L"rotaver_more_after_update.png"), main_);

  // Its Download link fetches the installer, which runs silently; the window closes and the
  // program ends once the installer has run and its file is gone.
  ClickLink(Row(L"Fresh Falls"), 1046);
  EXPECT_TRUE(process_.WaitExit(60000));
  EXPECT_TRUE(FileExists(fresh));
  const std::string args = RegText(freshKey, "InstallerArgs");
  EXPECT_NE(std::string::npos, args.find(".exe\" /silent")) << args;
  EXPECT_EQ(1u, install_.ReadDword("IsLockedPreview"));
  EXPECT_EQ(0, LeftoverDownloads());
  EXPECT_EQ("fresh", SavedEntry("fresh", "ident"));
  DeleteFileA(fresh.c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, freshKey.c_str());
}

TEST_F(SettingsWindowTest, ARowShowsTheScreenshotAWebUpdateBroughtAtOnce) {
  const char* port = std::getenv("ZENTREL_CATALOG_PORT");
  ASSERT_NE(nullptr, port) << "run through run_with_catalog_server";
  install_.SetString("CatalogServer", std::string("127.0.0.1:") + port);
  // "changed" shows the default picture, light all over; the catalog names a new screenshot for it.
  ASSERT_NE(nullptr, Open(SettingsDocument({{"a", "uifake1.scr", "1", "true", "sample_1.jpg"},
                                            {"changed", "changed.scr", "0", "true", "default.jpg"}},
                                           "a")));
  SelectTab(1005);
  auto skyBlue = [&](HWND row) { return PixelAt(row, 40, 12) & 0xFF; };
  HWND row = Row(L"Title changed");
  ASSERT_NE(nullptr, row);
  EXPECT_TRUE(WaitFor([&] { return skyBlue(row) >= 0xC0; })) << std::hex << PixelAt(row, 40, 12);
  HWND results = WebUpdateToItsSummary();
  ASSERT_NE(nullptr, results);
  // While the summary is still up, the same row shows the screenshot the update fetched (its
  // sky is dark), though nothing but the new data asked it to repaint.
  EXPECT_EQ(row, Row(L"Changed Falls"));
  EXPECT_TRUE(WaitFor([&] { return skyBlue(row) < 0xC0; })) << std::hex << PixelAt(row, 40, 12);
  uidriver::SaveScreenshot(Shot(L"rotaver_row_new_screenshot.png"));
  uidriver::Click(results, 1074);
  EXPECT_TRUE(uidriver::WaitForNoWindow(L"#32770", L"Web Update", 10000, process_.Id()));
  EXPECT_TRUE(WaitFor([&] { return SavedEntry("changed", "screenshot_filename") == "changed.jpg"; }));
  CloseWithCancel();
}

TEST_F(SettingsWindowTest, AnUpdateLinkRunsTheInstallerAndGoesOnceItIsCurrent) {
  const char* port = std::getenv("ZENTREL_CATALOG_PORT");
  ASSERT_NE(nullptr, port) << "run through run_with_catalog_server";
  FakeSavers changedSaver({"changed.scr"});
  const std::string key = "Software\\Quillmark Test\\changed";
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
  HKEY opened = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &opened, nullptr));
  RegSetValueExA(opened, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0"), 4);
  RegCloseKey(opened);
  SaverEntry changed{"changed",
                     "changed.scr",
                     "2",
                     "true",
                     "sample_3.jpg",
                     "",
                     std::string("http://127.0.0.1:") + port + "/installers/changed.exe",
                     "1.1",
                     "HKLM\\" + key};
  ASSERT_NE(nullptr,
            Open(SettingsDocument({{"a", "uifake1.scr", "1", "true", "sample_1.jpg"}, changed}, "a")));
  HWND row = Row(L"Title changed");
  ASSERT_NE(nullptr, row);
  HWND update = GetDlgItem(row, 1047);
  EXPECT_TRUE(IsWindowVisible(update));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(Row(L"Title a"), 1047)));
  ClickLink(row, 1047);
  // The installer runs with no arguments; once it has ended the installed version is current.
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(update); }, 30000));
  Sync(main_);
  EXPECT_EQ("2.0", RegText(key, "Version"));
  const std::string args = RegText(key, "InstallerArgs");
  EXPECT_EQ(std::string::npos, args.find("/silent")) << args;
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_TRUE(WaitFor([&] { return LeftoverDownloads() == 0; }));
  CloseWithCancel();
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
}

// The key of the commands Windows runs at every logon: no catalog entry may write there.
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// A catalog entry that names the Run key as its register_path and a command as its version, for a
// screensaver that is installed, once wrote the command into the Run key when the window opened.
TEST_F(SettingsWindowTest, ACatalogEntryNeverWritesIntoTheKeysOfWindows) {
  ASSERT_TRUE(UseCatalog("run-key")) << "run through run_with_catalog_server";
  RegistryValueGuard run(HKEY_CURRENT_USER, kRunKey, "Version");
  run.Delete();
  FakeSavers freshSaver({"fresh.scr"});
  ASSERT_NE(nullptr, Open(SettingsDocument({{"a", "uifake1.scr", "1", "true", "sample_1.jpg"}}, "a")));
  // The entry is left out and named; the rest of the catalog comes.
  HWND results = WebUpdateToItsSummary();
  ASSERT_NE(nullptr, results);
  const std::vector<std::wstring> lines = SummaryLines(results);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(L"1 screensaver(s) not taken: damaged catalog entries", lines[lines.size() - 2]);
  EXPECT_EQ(L"- Fresh Falls", lines.back());
  uidriver::Click(results, 1074);
  EXPECT_TRUE(WaitFor([&] { return Saved({}, "LMD") == "2007-02-02 10:00:00"; }));
  EXPECT_EQ("<no entry>", SavedEntry("fresh", "ident"));
  EXPECT_EQ("", run.ReadString());
  CloseWithCancel();

  // A document saved before the rule: opening the window reads the entries' versions, and writes
  // none into a key of Windows, whether the version is a command or a version.
  for (const char* version : {"cmd /c calc.exe", "1.0"}) {
    SaverEntry fresh{"fresh", "fresh.scr", "1", "true", "sample_2.jpg"};
    fresh.version = version;
    fresh.registerPath = std::string("HKCU\\") + kRunKey;
    ASSERT_NE(nullptr,
              Open(SettingsDocument({fresh, {"a", "uifake1.scr", "2", "true", "sample_1.jpg"}}, "a")));
    ASSERT_NE(nullptr, Row(L"Title fresh"));
    Sync(main_);
    EXPECT_EQ("", run.ReadString()) << version;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(Row(L"Title fresh"), 1047))) << version;
    CloseWithCancel();
  }
}

// A catalog whose middle entry breaks a rule (its program is no screensaver) once ended every web
// update at that entry: now the entries after it, the news and the poll come and are saved, and the
// summary names the one left out.
TEST_F(SettingsWindowTest, AWebUpdateLeavesOutARefusedEntryAndTakesTheRest) {
  ASSERT_TRUE(UseCatalog("refused-middle")) << "run through run_with_catalog_server";
  ASSERT_NE(nullptr, Open(SettingsDocument({{"a", "uifake1.scr", "1", "true", "sample_1.jpg"}}, "a")));
  HWND results = WebUpdateToItsSummary();
  ASSERT_NE(nullptr, results);
  EXPECT_EQ(SummaryLines(results),
            (std::vector<std::wstring>{L"2 new screensaver(s) available", L"- Fresh Falls", L"- Kept Falls",
                                       L"'News and Polls' section updated",
                                       L"1 screensaver(s) not taken: damaged catalog entries",
                                       L"- Changed Falls"}));
  Settle(500);
  uidriver::SaveScreenshot(Shot(L"rotaver_update_refused_entry.png"));
  uidriver::Click(results, 1074);
  EXPECT_TRUE(uidriver::WaitForNoWindow(L"#32770", L"Web Update", 10000, process_.Id()));
  EXPECT_TRUE(WaitFor([&] { return Saved({}, "LMD") == "2007-02-02 10:00:00"; }));
  EXPECT_EQ("fresh", SavedEntry("fresh", "ident"));
  EXPECT_EQ("kept", SavedEntry("kept", "ident"));
  EXPECT_EQ("<no entry>", SavedEntry("changed", "ident"));
  EXPECT_EQ("2007-02-02 10:00:00", Saved({"Screensavers"}, "LMD"));
  EXPECT_EQ("Fresh Falls is out", Saved({"News", "Piece"}, "text"));
  EXPECT_EQ("Which falls?", Saved({"Poll"}, "question"));
  SelectTab(1005);
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<std::wstring> titles = RowTitles();
    return std::count(titles.begin(), titles.end(), L"Fresh Falls") == 1 &&
           std::count(titles.begin(), titles.end(), L"Kept Falls") == 1 &&
           std::count(titles.begin(), titles.end(), L"Changed Falls") == 0;
  }));
  CloseWithCancel();
}

// One web update of a catalog of 60 new entries, each with a screenshot of almost 4 MB, once wrote
// 226 MB: now it stops at its bound and says so, the window answers throughout, and what it brought
// is saved.
TEST_F(SettingsWindowTest, AnUpdateOfManyLargeScreenshotsStopsAtItsBound) {
  ASSERT_TRUE(UseCatalog("many-shots")) << "run through run_with_catalog_server";
  ASSERT_NE(nullptr, Open(SettingsDocument({{"a", "uifake1.scr", "1", "true", "sample_1.jpg"}}, "a")));
  const std::string shots = install_.Folder() + "Screenshots\\";
  const std::vector<std::string> before = FolderFiles(shots);
  uidriver::Click(main_, 1008);
  // The window takes messages while the update runs, until the update's last word.
  HWND box = nullptr;
  int answered = 0;
  for (auto end = GetTickCount() + 120000; !box && GetTickCount() < end;) {
    DWORD_PTR ignored = 0;
    if (SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored)) ++answered;
    box = uidriver::WaitForMessageBox(kBoxCaption, 200, process_.Id());
  }
  ASSERT_NE(nullptr, box) << "no end of the update";
  EXPECT_GT(answered, 0);
  const std::wstring told = uidriver::MessageBoxText(box);
  EXPECT_EQ(
      L"The update server offers more screenshots than one update takes (64 MB).\nThose fetched so far "
      L"are kept; the next Web Update fetches more.",
      told);
  // The summary of what came before the bound comes with the box; the document is saved once both
  // have gone.
  HWND results = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    for (HWND w : uidriver::FindWindows(L"#32770", L"Web Update", process_.Id()))
      if (IsWindowVisible(GetDlgItem(w, 1082))) results = w;
    return results != nullptr;
  }));
  Settle(500);
  uidriver::SaveScreenshot(Shot(L"rotaver_update_at_its_bound.png"));
  uidriver::Click(box, IDOK);
  EXPECT_TRUE(uidriver::WaitForNoWindow(L"#32770", kBoxCaption, 10000, process_.Id()));
  if (results) uidriver::Click(results, 1074);
  // What the update wrote stays within its bound: whole pictures only, no partial download.
  ULONGLONG written = 0;
  int kept = 0;
  for (const std::string& name : FolderFiles(shots)) {
    if (std::find(before.begin(), before.end(), name) != before.end()) continue;
    EXPECT_EQ(0u, name.rfind("big", 0)) << name;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExA((shots + name).c_str(), GetFileExInfoStandard, &data));
    written += (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    ++kept;
  }
  EXPECT_LE(written, 64ull * 1048576);
  EXPECT_EQ(17, kept);
  // Each entry whose screenshot is in place is saved and offered; the one whose picture met the
  // bound is saved without it, to be fetched again, and the update went no further.
  EXPECT_TRUE(WaitFor([&] { return SavedEntry("big16", "ident") == "big16"; }));
  EXPECT_EQ("big17", SavedEntry("big17", "ident"));
  EXPECT_FALSE(FileExists(shots + "big17.jpg"));
  EXPECT_EQ("<no entry>", SavedEntry("big18", "ident"));
  SelectTab(1005);
  EXPECT_TRUE(WaitFor([&] { return !RowTitles().empty() && RowTitles().front() == L"Big16 Falls"; }));
  CloseWithCancel();
}

// A save that fails (another program holds the document) is told with the system's reason; the
// window stays, with the change pending for Apply, which saves it once the file can be written.
TEST_F(SettingsWindowTest, ASaveThatFailsIsToldAndKeepsTheWindowAndTheChanges) {
  const struct {
    const char* action;
    void (*act)(HWND main);
    int answer;  // to the close box's question, when it asks one
  } cases[] = {
      {"OK", [](HWND main) { uidriver::Click(main, IDOK); }, 0},
      {"Apply", [](HWND main) { uidriver::Click(main, 1002); }, 0},
      {"Close, Yes", [](HWND main) { PostMessageW(main, WM_CLOSE, 0, 0); }, IDYES},
  };
  for (const auto& c : cases) {
    ASSERT_NE(nullptr, Open(SettingsDocument(Mixed(), "a")));
    HWND b = Row(L"Title b");
    ASSERT_TRUE(ClickAndWait(b, 1045, [&] { return uidriver::ItemText(b, 1045) == L"Enable"; }));
    const std::string before = ReadFileText(install_.DocumentPath());
    HANDLE holder = CreateFileA(install_.DocumentPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    c.act(main_);
    if (c.answer) {
      EXPECT_EQ(L"Would you like to save your changes?", AnswerBox(c.answer)) << c.action;
    }
    const std::wstring told = AnswerBox(IDOK, 20000);
    CloseHandle(holder);
    EXPECT_EQ(0u, told.rfind(L"Your changes could not be saved:\nFailed to replace ", 0)) << c.action;
    EXPECT_NE(std::wstring::npos, told.find(L"configuration.xml: ")) << c.action;
    const std::wstring kept = L"\nThey are kept, and Apply saves them once the file can be written.";
    EXPECT_EQ(told.size() - kept.size(), told.rfind(kept)) << c.action;
    Sync(main_);
    EXPECT_TRUE(IsWindow(main_) && IsWindowVisible(main_)) << c.action;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main_, 1002))) << c.action;
    EXPECT_EQ(before, ReadFileText(install_.DocumentPath())) << c.action;
    ASSERT_TRUE(Apply()) << c.action;
    EXPECT_EQ("false", SavedEntry("b", "active")) << c.action;
    CloseWithCancel();
  }
}

// A screensaver to download as the catalog server offers it, with its installer's address and size.
SaverEntry Offered(const std::string& ident) {
  TiXmlDocument reply;
  reply.Parse(catalogtest::HttpGet("/manager/xml/screensavers/" + ident + ".xml").c_str());
  const TiXmlElement* root = reply.RootElement();
  const char* size = root ? root->Attribute("install_size") : nullptr;
  const char* href = root ? root->Attribute("install_href") : nullptr;
  SaverEntry entry{ident, ident + ".scr", "0", "true", "sample_4.jpg"};
  entry.installSize = size ? size : "";
  entry.installHref = href ? href : "";
  return entry;
}

// A download's installer has started, but the document cannot be saved: the window stays open with
// the changes pending, and the program still waits for the installer and removes its file at the end.
TEST_F(SettingsWindowTest, ADownloadWhoseSaveFailsKeepsTheWindowAndTheChanges) {
  ASSERT_TRUE(UseCatalog()) << "run through run_with_catalog_server";
  const std::string fresh = SystemFolderA() + "\\fresh.scr";
  const std::string freshKey = "Software\\Quillmark Test\\fresh";
  DeleteFileA(fresh.c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, freshKey.c_str());
  const SaverEntry entry = Offered("fresh");
  ASSERT_FALSE(entry.installHref.empty());
  ASSERT_NE(nullptr, Open(SettingsDocument({{"a", "uifake1.scr", "1", "true", "sample_1.jpg"}, entry}, "a")));
  HWND a = Row(L"Title a");
  ASSERT_TRUE(ClickAndWait(a, 1045, [&] { return uidriver::ItemText(a, 1045) == L"Enable"; }));
  AnswerBox();  // none is left in the rotation
  SelectTab(1005);
  DownloadWhileTheDocumentIsHeld(L"Title fresh");
  Sync(main_);
  EXPECT_TRUE(IsWindowVisible(main_));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main_, 1002)));
  EXPECT_TRUE(WaitFor([&] { return FileExists(fresh); }, 30000)) << "the installer ran";
  EXPECT_EQ("true", SavedEntry("a", "active"));
  ASSERT_TRUE(Apply());
  EXPECT_EQ("false", SavedEntry("a", "active"));
  CloseWithCancel();
  EXPECT_EQ(0, LeftoverDownloads());
  DeleteFileA(fresh.c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, freshKey.c_str());
}

// The process id the stand-in installer wrote under its key; 0 until it has run.
DWORD InstallerProcess(const std::string& key) {
  DWORD id = 0;
  DWORD size = sizeof id;
  RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "InstallerProcess", RRF_RT_REG_DWORD, nullptr, &id, &size);
  return id;
}

// While the installer of a Download runs (the save that followed it failed, so the window stayed),
// another Download and an Update are told to wait and fetch nothing; once it has ended the next
// Download goes on, and no installer's file is left at the end.
TEST_F(SettingsWindowTest, ADownloadOrUpdateWaitsUntilTheRunningInstallerHasEnded) {
  ASSERT_TRUE(UseCatalog()) << "run through run_with_catalog_server";
  catalogtest::HeldInstaller held;
  FakeSavers changedSaver({"changed.scr"});
  const std::string key = "Software\\Quillmark Test\\";
  auto removeInstalls = [&] {
    for (const char* ident : {"held", "fresh"})
      DeleteFileA((SystemFolderA() + "\\" + ident + ".scr").c_str());
    for (const char* ident : {"held", "fresh", "changed"})
      RegDeleteKeyA(HKEY_LOCAL_MACHINE, (key + ident).c_str());
  };
  removeInstalls();
  HKEY opened = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, (key + "changed").c_str(), 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &opened, nullptr));
  RegSetValueExA(opened, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0"), 4);
  RegCloseKey(opened);
  SaverEntry changed{"changed", "changed.scr", "2", "true", "sample_3.jpg", ""};
  changed.installHref = catalogtest::Url("/installers/changed.exe");
  changed.version = "1.1";
  changed.registerPath = "HKLM\\" + key + "changed";
  const std::vector<SaverEntry> entries = {
      {"a", "uifake1.scr", "1", "true", "sample_1.jpg"}, changed, Offered("held"), Offered("fresh")};
  ASSERT_NE(nullptr, Open(SettingsDocument(entries, "a")));
  SelectTab(1005);
  DownloadWhileTheDocumentIsHeld(L"Title held");
  DWORD id = 0;
  ASSERT_TRUE(WaitFor([&] { return (id = InstallerProcess(key + "held")) != 0; }, 30000));
  HANDLE installer = OpenProcess(SYNCHRONIZE, FALSE, id);
  ASSERT_NE(nullptr, installer);

  const struct {
    int tab;
    const wchar_t* row;
    int link;
    const char* installer;
  } cases[] = {{1005, L"Title fresh", 1046, "/installers/fresh.exe"},
               {1004, L"Title changed", 1047, "/installers/changed.exe"}};
  for (const auto& c : cases) {
    SelectTab(c.tab);
    ClickLink(Row(c.row), c.link);
    EXPECT_EQ(
        L"A screensaver is being installed. Please wait until its installer has finished, then try again.",
        AnswerBox())
        << c.installer;
    Sync(main_);
    EXPECT_EQ(0, catalogtest::Count(catalogtest::Log(), c.installer)) << c.installer;
    EXPECT_TRUE(IsWindowVisible(main_) && IsWindowEnabled(main_)) << c.installer;
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(installer, 0)) << c.installer;
  }
  EXPECT_FALSE(FileExists(SystemFolderA() + "\\fresh.scr"));
  EXPECT_EQ("1.0", RegText(key + "changed", "Version"));

  // Once it has ended, its file goes and the Download goes on; the window closes for the new
  // installer, and the program ends once that has run.
  held.Release();
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(installer, 30000));
  CloseHandle(installer);
  SelectTab(1005);
  ClickLink(Row(L"Title fresh"), 1046);
  EXPECT_TRUE(process_.WaitExit(60000));
  EXPECT_TRUE(FileExists(SystemFolderA() + "\\fresh.scr"));
  EXPECT_EQ(1, catalogtest::Count(catalogtest::Log(), "/installers/fresh.exe"));
  EXPECT_EQ(0, LeftoverDownloads());
  removeInstalls();
}

TEST_F(SettingsWindowTest, ASecondStartBringsTheOpenWindowForward) {
  ASSERT_NE(nullptr, Open(SettingsDocument(Mixed(), "a")));
  ShowWindow(main_, SW_MINIMIZE);
  ASSERT_TRUE(WaitFor([&] { return IsIconic(main_) != FALSE; }));
  uidriver::Process second = install_.Start(L"/c");
  ASSERT_TRUE(second.Started());
  EXPECT_TRUE(second.WaitExit(20000));
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(main_); }));
  EXPECT_EQ(1u, uidriver::FindWindows(kMainClass, nullptr).size());
  CloseWithCancel();
}

}  // namespace
