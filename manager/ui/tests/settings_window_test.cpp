// rotaver.scr started for settings, driven from outside: the pages, the rows and their buttons,
// the rotation options, the first-start questions, scrolling, preview, the web update and a
// download from a row against the loopback catalog server (ZENTREL_CATALOG_PORT), and a second
// start. Screenshots of what it shows go to the tree's screenshots folder.
#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "settings_install.h"

using namespace rotaver_test;

namespace {

std::wstring Shot(const wchar_t* name) {
  return uidriver::ScreenshotDir() + name;
}

// Waits until the check holds or the time is up; whether it held.
template <typename Check>
bool WaitFor(Check check, DWORD timeoutMs = 10000) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 20) {
    if (check()) return true;
    Sleep(20);
  }
  return check();
}

class SettingsWindowTest : public testing::Test {
 protected:
  void TearDown() override {
    if (process_.Started() && !process_.WaitExit(0)) {
      process_.Kill();
      process_.WaitExit(5000);
    }
  }

  // Starts rotaver for settings on the document; the test fails when no window comes.
  HWND Open(const std::string& document) {
    install_.WriteDocument(document);
    process_ = install_.Start(L"/c");
    main_ = MainWindow(process_, 20000);
    EXPECT_NE(nullptr, main_) << "no configuration window";
    Settle(1500);
    return main_;
  }

  // Closes the window with Cancel and waits for the program to end.
  void CloseWithCancel() {
    uidriver::Click(main_, IDCANCEL);
    EXPECT_TRUE(process_.WaitExit(20000));
  }

  HWND Tab(int id) const { return GetDlgItem(main_, id); }
  void SelectTab(int id) {
    ClickCentre(Tab(id));
    Settle();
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

void Dump(HWND window, int depth) {
  RECT r = RectInParent(window);
  printf("%*s%p %ls '%ls' id=%d vis=%d (%ld,%ld %ldx%ld)\n", depth * 2, "", (void*)window,
         uidriver::ClassName(window).c_str(), uidriver::Text(window).c_str(), GetDlgCtrlID(window),
         IsWindowVisible(window) ? 1 : 0, r.left, r.top, r.right - r.left, r.bottom - r.top);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    Dump(child, depth + 1);
}

TEST_F(SettingsWindowTest, OpensOnMyScreensaversAndSwitchesEveryPage) {
  ASSERT_NE(nullptr, Open(SettingsDocument(Mixed(), "a")));
  Dump(main_, 0);
  EXPECT_EQ(L"Quillmark Screensaver Manager \x2013 Your convenient tool for effective screensaver management",
            uidriver::Text(main_));
  EXPECT_EQ(L"My Screensavers", FrameCaption());
  HWND options = OptionsBar(main_);
  ASSERT_NE(nullptr, options);
  EXPECT_TRUE(IsWindowVisible(options));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main_, 1002)));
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
    EXPECT_EQ(page.caption, FrameCaption());
    EXPECT_EQ(page.options, IsWindowVisible(options) != FALSE) << page.tab;
    // The selected tab stays pushed; the others are released.
    for (int tab = 1004; tab <= 1007; ++tab)
      EXPECT_EQ(tab == page.tab, (SendMessageW(Tab(tab), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0) << tab;
    if (page.shot) uidriver::SaveScreenshot(Shot(page.shot), main_);
  }
  CloseWithCancel();
}

}  // namespace
