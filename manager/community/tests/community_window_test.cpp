// rotaver.scr started for settings, driven from outside against the loopback catalog server
// (which also plays the site server): the News & Polls page with its news items, newsletter box
// and poll, a vote that is posted, saved and still locked at the next start, the results popup,
// and the Contact Us page's form. Screenshots of the pages and the popup go to the tree's
// screenshots folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog_client.h"
#include "community_document.h"
#include "community_text.h"
#include "settings_install.h"

using namespace rotaver_test;

namespace {

using catalogtest::Count;
using catalogtest::Log;

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

std::wstring Shot(const wchar_t* name) {
  return uidriver::ScreenshotDir() + name;
}

// The child dialog of the pane that holds a control of that id.
HWND BoxHolding(HWND pane, int id) {
  for (HWND child = GetWindow(pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (uidriver::ClassName(child) == L"#32770" && GetDlgItem(child, id)) return child;
  return nullptr;
}

// The poll box's answer buttons, top to bottom.
std::vector<HWND> AnswerButtons(HWND poll) {
  std::vector<HWND> answers;
  for (HWND child = GetWindow(poll, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (uidriver::ClassName(child) == L"Button" && (GetWindowLongW(child, GWL_STYLE) & 0xF) == BS_RADIOBUTTON)
      answers.push_back(child);
  return answers;
}

class CommunityWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(catalogtest::Port().empty()) << "run through run_with_catalog_server";
    const std::string server = "127.0.0.1:" + catalogtest::Port();
    install_.SetString("CatalogServer", server);
    install_.SetString("SiteServer", server);
    ASSERT_TRUE(catalogtest::Scenario("update"));
  }
  void TearDown() override {
    if (process_.Started() && !process_.WaitExit(0)) {
      process_.Kill();
      process_.WaitExit(5000);
    }
  }

  // Starts rotaver for settings and shows the page of that menu tab; the test fails when no
  // window comes.
  HWND OpenPage(int tab) {
    process_ = install_.Start(L"/c");
    main_ = MainWindow(process_, 20000);
    EXPECT_NE(nullptr, main_) << "no configuration window";
    if (!main_) return nullptr;
    Settle(1000);
    // The tab names its page in the frame's caption, then shows the page, in one handler.
    const std::wstring text = uidriver::Text(GetDlgItem(main_, tab));
    ClickCentre(GetDlgItem(main_, tab));
    EXPECT_TRUE(WaitFor([&] { return uidriver::ItemText(main_, 1013) == text; })) << tab;
    Sync(main_);
    return VisiblePane(main_);
  }

  void CloseWithCancel() { EXPECT_TRUE(rotaver_test::CloseWithCancel(main_, process_)) << "still running"; }

  // Presses a button and returns the text of the box that follows, answered with OK.
  std::wstring PressAndRead(HWND dialog, int button) {
    uidriver::Click(dialog, button);
    return AnswerBox();
  }
  std::wstring AnswerBox() {
    HWND box = uidriver::WaitForMessageBox(kBoxCaption, 15000, process_.Id());
    if (!box) return L"<no box>";
    const std::wstring text = uidriver::MessageBoxText(box);
    catalogtest::Answer(box, IDOK);
    uidriver::WaitForNoWindow(L"#32770", kBoxCaption, 5000, process_.Id());
    // The handler that showed the box may save after it.
    Sync(main_);
    Settle(200);
    return text;
  }

  std::string SavedAnswer() const {
    const std::string saved = ReadFileText(install_.DocumentPath());
    const std::size_t at = saved.find("idanswer=\"");
    return at == std::string::npos ? "<none>" : saved.substr(at + 10, saved.find('"', at + 10) - at - 10);
  }

  SettingsInstall install_;
  uidriver::Process process_;
  HWND main_ = nullptr;
};

TEST_F(CommunityWindowTest, TheNewsAndPollsPageTakesAVoteShowsTheResultsAndKeepsTheVote) {
  // A poll id that a form body cannot carry as it stands, so that the log shows it encoded.
  std::string document = WithCommunityParts(
      SettingsDocument({{"a", "uinot1.scr", "0", "true", "sample_1.jpg"}}, "a"), "C:\\none.exe");
  document.replace(document.find("<Poll id=\"12\""), 13, "<Poll id=\"12/b c\"");
  install_.WriteDocument(document);
  HWND pane = OpenPage(1006);
  ASSERT_NE(nullptr, pane);
  HWND poll = BoxHolding(pane, 1061);
  HWND subscribe = BoxHolding(pane, 1073);
  ASSERT_NE(nullptr, poll);
  ASSERT_NE(nullptr, subscribe);
  // Latest News, three news items, the newsletter box, Current Poll and the poll box, in order.
  std::vector<HWND> news;
  for (HWND child = GetWindow(pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgItem(child, 1046)) news.push_back(child);
  ASSERT_EQ(news.size(), 3u);
  EXPECT_EQ(uidriver::ItemText(news[0], 1046), L"05 Dec 2007");
  EXPECT_GT(RectInParent(subscribe).top, RectInParent(news[2]).bottom);
  EXPECT_GT(RectInParent(poll).top, RectInParent(subscribe).bottom);
  const std::vector<HWND> answers = AnswerButtons(poll);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(uidriver::Text(answers[2]), L"Kept");
  uidriver::SaveScreenshot(Shot(L"community_news_and_polls_page.png"), main_);

  // Each answer of the site server to a subscription gives its text.
  const struct {
    const char* scenario;
    const char* text;
  } replies[] = {
      {"update", "Your e-mail has been added successfully"},
      {"subscribe-300", "Server response: Your e-mail is already in our subscription list"},
      {"subscribe-304", "Server response: Please enter a valid e-mail address"},
      {"replies-empty", kNotUnderstood},
  };
  SendMessageW(uidriver::Item(subscribe, 1032), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ann@mail.example"));
  for (const auto& reply : replies) {
    ASSERT_TRUE(catalogtest::Scenario(reply.scenario));
    EXPECT_EQ(Narrow(PressAndRead(subscribe, 1073)), reply.text) << reply.scenario;
  }
  ASSERT_TRUE(catalogtest::Scenario("update"));

  PostMessageW(answers[2], BM_CLICK, 0, 0);
  Settle();
  EXPECT_EQ(Narrow(PressAndRead(poll, 1061)), "Your vote has been successfully submitted");
  EXPECT_EQ(
      Count(Log(), "POST /manager/vote/\tdozEzuzoze\tapplication/x-www-form-urlencoded\tq=12%2Fb%20c&a=3\n"),
      1)
      << Log();
  EXPECT_EQ(SavedAnswer(), "3");
  for (HWND answer : answers) EXPECT_FALSE(IsWindowEnabled(answer));
  EXPECT_FALSE(IsWindowEnabled(uidriver::Item(poll, 1061)));

  ClickCentre(uidriver::Item(poll, 1052));
  HWND popup = uidriver::WaitForWindow(L"#32770", L"Poll results", 15000, process_.Id());
  ASSERT_NE(nullptr, popup);
  const auto rows = [popup] {
    std::vector<HWND> found;
    for (HWND row = GetWindow(popup, GW_CHILD); row; row = GetWindow(row, GW_HWNDNEXT))
      if (GetDlgItem(row, 1080)) found.push_back(row);
    return found;
  };
  // The popup lays itself out in one handler as it is first activated, which need not come before
  // it shows: once its first row is there, that handler is the one running.
  EXPECT_TRUE(WaitFor([&] { return !rows().empty(); }));
  Sync(popup);
  EXPECT_EQ(uidriver::ItemText(popup, 1078), L"Which falls do you like best?");
  std::vector<std::wstring> figures;
  for (HWND row : rows())
    figures.push_back(uidriver::ItemText(row, 1081) + L" " + uidriver::ItemText(row, 1080));
  EXPECT_EQ(figures, (std::vector<std::wstring>{L"Fresh Falls 52.5%", L"The Changed Falls of the North 35%",
                                                L"Kept 12.5%"}));
  EXPECT_EQ(
      Count(Log(),
            "POST /manager/vote/view.html\tdozEzuzoze\tapplication/x-www-form-urlencoded\tpoll=12%2Fb%20c\n"),
      1)
      << Log();
  uidriver::SaveScreenshot(Shot(L"community_poll_results.png"), popup);
  uidriver::Click(popup, 1079);
  EXPECT_TRUE(uidriver::WaitForNoWindow(L"#32770", L"Poll results", 5000, process_.Id()));
  CloseWithCancel();

  // The next start shows the poll answered and locked.
  pane = OpenPage(1006);
  ASSERT_NE(nullptr, pane);
  poll = BoxHolding(pane, 1061);
  const std::vector<HWND> again = AnswerButtons(poll);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(SendMessageW(again[2], BM_GETCHECK, 0, 0), BST_CHECKED);
  for (HWND answer : again) EXPECT_FALSE(IsWindowEnabled(answer));
  EXPECT_FALSE(IsWindowEnabled(uidriver::Item(poll, 1061)));
  uidriver::SaveScreenshot(Shot(L"community_news_and_polls_answered.png"), main_);
  CloseWithCancel();
}

TEST_F(CommunityWindowTest, TheContactUsPageRefusesWhatItCannotSendAndSendsTheRest) {
  install_.WriteDocument(SettingsDocument({{"a", "uinot1.scr", "0", "true", "sample_1.jpg"}}, "a"));
  HWND pane = OpenPage(1007);
  ASSERT_NE(nullptr, pane);
  HWND form = BoxHolding(pane, 1058);
  ASSERT_NE(nullptr, form);
  const auto set = [&](int id, const wchar_t* text) {
    SendMessageW(uidriver::Item(form, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  };
  set(1032, L"Ann Lee");
  set(1054, L"ann lee@mail.example");
  SendMessageW(uidriver::Item(form, 1059), CB_SELECTSTRING, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(L"Feature Suggestion"));
  set(1055, L"More falls,\r\nplease.");
  Settle();
  uidriver::SaveScreenshot(Shot(L"community_contact_us_page.png"), main_);
  EXPECT_EQ(Narrow(PressAndRead(form, 1058)), "Please check that you entered a valid e-mail address");
  set(1054, L"ann.lee@mail.example");
  set(1055, L" \r\n ");
  EXPECT_EQ(Narrow(PressAndRead(form, 1058)),
            "Please check that you entered your message in the 'Your Message' field");
  EXPECT_EQ(Count(Log(), "/manager/contact/"), 0);
  // Return in a field neither sends the form nor closes the window.
  uidriver::PostKey(uidriver::Item(form, 1032), VK_RETURN);
  Settle();
  EXPECT_TRUE(IsWindowVisible(main_));
  set(1055, L"More falls,\r\nplease.");
  EXPECT_EQ(Narrow(PressAndRead(form, 1058)), "Your message has been successfully sent");
  EXPECT_EQ(
      Count(
          Log(),
          "POST /manager/contact/index.html\tdozEzuzoze\tapplication/x-www-form-urlencoded\tsubmitted=&name="
          "Ann%20Lee&email=ann%2Elee%40mail%2Eexample&subject=Feature%20Suggestion&message=More%20falls%2C%"
          "0D%0Aplease%2E\n"),
      1)
      << Log();
  ASSERT_TRUE(catalogtest::Scenario("replies-bad"));
  EXPECT_EQ(Narrow(PressAndRead(form, 1058)), kNotUnderstood);
  CloseWithCancel();
}

TEST_F(CommunityWindowTest, AWebUpdateShowsTheNewNewsAndANewOpenPoll) {
  std::string document = WithCommunityParts(
      SettingsDocument({{"a", "uinot1.scr", "0", "true", "sample_1.jpg"}}, "a"), "C:\\none.exe");
  document.replace(document.find("idanswer=\"\""), 11, "idanswer=\"2\"");
  install_.WriteDocument(document);
  HWND pane = OpenPage(1006);
  ASSERT_NE(nullptr, pane);
  ASSERT_EQ(AnswerButtons(BoxHolding(pane, 1061)).size(), 3u);
  uidriver::Click(main_, 1008);
  HWND summary = nullptr;
  for (int i = 0; i < 1000 && !summary; ++i, Sleep(20))
    for (HWND w : uidriver::FindWindows(L"#32770", L"Web Update", process_.Id()))
      if (IsWindowVisible(uidriver::Item(w, 1082))) summary = w;
  ASSERT_NE(nullptr, summary) << "no summary of the update";
  uidriver::Click(summary, 1074);
  // The news and the poll were rebuilt before the summary came; the update's handler saves once it
  // is gone.
  EXPECT_TRUE(uidriver::WaitForNoWindow(L"#32770", L"Web Update", 10000, process_.Id()));
  Sync(main_);
  std::vector<HWND> news;
  for (HWND child = GetWindow(pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgItem(child, 1046)) news.push_back(child);
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(uidriver::ItemText(news[0], 1047), L"Fresh Falls is out");
  HWND poll = BoxHolding(pane, 1061);
  EXPECT_EQ(uidriver::ItemText(poll, 1051), L"Which falls?");
  const std::vector<HWND> answers = AnswerButtons(poll);
  ASSERT_EQ(answers.size(), 2u);
  for (HWND answer : answers) {
    EXPECT_TRUE(IsWindowEnabled(answer));
    EXPECT_EQ(SendMessageW(answer, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  }
  EXPECT_TRUE(IsWindowEnabled(uidriver::Item(poll, 1061)));
  EXPECT_GT(RectInParent(BoxHolding(pane, 1073)).top, RectInParent(news[0]).bottom);
  uidriver::SaveScreenshot(Shot(L"community_news_and_polls_updated.png"), main_);
  CloseWithCancel();
}

}  // namespace
