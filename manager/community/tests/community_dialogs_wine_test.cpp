// The community pages' dialogs on their own, driven as a user drives them, against the loopback
// catalog server: the contact form's checks, body and reply; the newsletter box's placeholder,
// checks and every answer of the site server; the news items' dates, texts, pictures and links;
// the poll box's vote, recorded and saved, and the results popup. The test's main thread owns the
// windows and pumps their messages; a second thread plays the user.
#include <windows.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog_client.h"
#include "community_document.h"
#include "contact_dialog.h"
#include "news_item_dialog.h"
#include "progress_dialog.h"
#include "subscribe_dialog.h"
#include "test_support.h"
#include "uidriver.h"
#include "vote_dialog.h"
#include "vote_results_dialog.h"
#include "web_client.h"
#include "win32_services.h"

namespace {

using catalogtest::AnswerBox;
using catalogtest::Count;
using catalogtest::Log;

const wchar_t kBoxCaption[] = L"Quillmark Screensaver Manager";

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

// The fonts, brush and pen the configuration window gives the community dialogs.
class TestLook {
 public:
  TestLook() {
    LOGFONTA font = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    lstrcpynA(font.lfFaceName, "Verdana", LF_FACESIZE);
    verdana.CreateFontIndirect(&font);
    font.lfWeight = FW_BOLD;
    verdanaBold.CreateFontIndirect(&font);
    font.lfWeight = FW_NORMAL;
    font.lfUnderline = TRUE;
    verdanaUnderline.CreateFontIndirect(&font);
    white.CreateSolidBrush(RGB(255, 255, 255));
    whitePen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    look = {&verdana, &verdanaBold, &verdanaUnderline, white, whitePen};
  }
  CFont verdana, verdanaBold, verdanaUnderline;
  CBrush white;
  CPen whitePen;
  CommunityLook look;
};

// A plain top-level window that holds a dialog under test, as a pane holds it.
HWND MakeHost(const char* title) {
  static const char kClass[] = "CommunityTestHost";
  WNDCLASSA hostClass = {};
  hostClass.lpfnWndProc = DefWindowProcA;
  hostClass.hInstance = ::GetModuleHandleA(nullptr);
  hostClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  hostClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  hostClass.lpszClassName = kClass;
  ::RegisterClassA(&hostClass);
  return ::CreateWindowExA(0, kClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 620, 480, nullptr,
                           nullptr, hostClass.hInstance, nullptr);
}

// Pumps this thread's messages while the user's thread runs its steps.
void AsUser(const std::function<void()>& steps) {
  std::atomic<bool> done{false};
  catalogtest::User user([&] {
    steps();
    done = true;
  });
  while (!done) {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxWalkPreTranslate(nullptr, &message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Waits until the window has the keyboard focus on the windows' thread, seen from the user's
// thread; the window that has it at the end.
HWND WaitFocus(DWORD thread, HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  for (int i = 0; i < 100; ++i, ::Sleep(10))
    if (::GetGUIThreadInfo(thread, &info) && info.hwndFocus == window) break;
  return info.hwndFocus;
}

void SetText(HWND dialog, int id, const std::string& text) {
  ::SendMessageA(uidriver::Item(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string GetText(HWND dialog, int id) {
  return Narrow(uidriver::ItemText(dialog, id));
}

class CommunityDialogsWineTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogtest::PointManagerAtServer()) << "run through run_with_catalog_server";
    install = rotaver_test::MakeScratchFolder("community_dialogs_test");
    for (const char* folder : {"XML", "Img"}) ::CreateDirectoryA((install + folder).c_str(), nullptr);
    for (const auto& [art, name] :
         {std::pair{"news_new.jpg", "new.jpg"}, {"news_default.jpg", "default.jpg"}})
      ::CopyFileA(rotaver_test::WinePathA((std::string(ROTAVER_ART) + "/" + art).c_str()).c_str(),
                  (install + "Img\\" + name).c_str(), FALSE);
    rotaver_test::WriteFileText(install + "XML\\configuration.xml", CommunityDocument(NewsProgram()));
    ASSERT_TRUE(configuration.Load(install));
    ASSERT_TRUE(configuration.Validate()) << configuration.LastError();
    SetWebTimeouts(3000, 3000, 3000);
    Scenario("update");
    host = MakeHost("Community page");
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(hostWnd.Attach(host));
    thread = ::GetCurrentThreadId();
  }
  void TearDown() override {
    hostWnd.Detach();
    ::DestroyWindow(host);
    rotaver_test::RemoveTree(install);
  }

  // The program that a news item's file and path addresses name.
  static std::string NewsProgram() { return rotaver_test::SystemFolderA() + "\\newslink.exe"; }
  // The poll's recorded answer as the saved document has it.
  std::string SavedAnswer() const {
    const std::string saved = rotaver_test::ReadFileText(install + "XML\\configuration.xml");
    const std::size_t at = saved.find("idanswer=\"");
    return at == std::string::npos ? "<none>" : saved.substr(at + 10, saved.find('"', at + 10) - at - 10);
  }

  // Creates the dialog in the host window, as a pane holds it, and shows it.
  HWND Open(CDialog& dialog, UINT templateId) {
    if (!dialog.Create(templateId, &hostWnd)) return nullptr;
    ::ShowWindow(dialog.m_hWnd, SW_SHOW);
    return dialog.m_hWnd;
  }

  void Scenario(const std::string& name) { ASSERT_TRUE(catalogtest::Scenario(name)) << name; }

  // Presses a button of the dialog and returns the text of the box that follows, answered.
  static std::wstring PressAndRead(HWND dialog, int button) {
    uidriver::Click(dialog, button);
    return AnswerBox(10000);
  }

  TestLook look;
  std::string install;
  Win32FileSystem files;
  Win32Registry registry;
  CConfiguration configuration{files};
  ModifiedFlag modified;
  CProgressDialog progress;
  CommunityContext context{look.look, FormPoster{progress, nullptr, registry}, configuration, modified};
  HWND host = nullptr;
  CWnd hostWnd;
  DWORD thread = 0;
};

TEST_F(CommunityDialogsWineTest, TheContactFormChecksItsFieldsInOrderAndSendsAGoodMessage) {
  CDialogContact form(context);
  HWND dialog = Open(form, kContactDialogId);
  ASSERT_NE(dialog, nullptr);
  const std::string subjectsShown = GetText(dialog, 1059);
  const struct {
    const char* name;
    const char* email;
    const char* subject;  // null: leave the list as it is
    const char* message;
    const char* text;
    int focus;
  } cases[] = {
      {"   ", "ann@mail.example", "Other", "Hi", "Please enter your name", 1032},
      {"Ann", "ann@mail", "Other", "Hi", "Please check that you entered a valid e-mail address", 1054},
      {"Ann", "@", "Other", "Hi", "Please check that you entered a valid e-mail address", 1054},
      {"Ann", "ann@mail.example", kChooseSubject, "Hi",
       "Please check that you selected a subject from the drop-down menu", 1059},
      {"Ann", "ann@mail.example", "Other", "\r\n  \r\n",
       "Please check that you entered your message in the 'Your Message' field", 1055},
  };
  AsUser([&] {
    for (const auto& c : cases) {
      SetText(dialog, 1032, c.name);
      SetText(dialog, 1054, c.email);
      ::SendMessageA(uidriver::Item(dialog, 1059), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(c.subject));
      SetText(dialog, 1055, c.message);
      EXPECT_EQ(Narrow(PressAndRead(dialog, 1058)), c.text) << c.email;
      EXPECT_EQ(WaitFocus(thread, uidriver::Item(dialog, c.focus)), uidriver::Item(dialog, c.focus))
          << c.text;
    }
    EXPECT_EQ(Count(Log(), "/manager/contact/"), 0);
    SetText(dialog, 1032, "  Ann Lee ");
    SetText(dialog, 1054, "ann.lee@mail.example");
    ::SendMessageA(uidriver::Item(dialog, 1059), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>("Problem with this manager"));
    SetText(dialog, 1055, "First line\r\nSecond line");
    ::Sleep(300);  // the form repaints the new texts
    uidriver::SaveScreenshot(uidriver::ScreenshotDir() + L"community_contact_form.png", host);
    EXPECT_EQ(Narrow(PressAndRead(dialog, 1058)), "Your message has been successfully sent");
    EXPECT_EQ(Count(Log(),
                    "POST /manager/contact/index.html\tdozEzuzoze\tapplication/x-www-form-urlencoded\t"
                    "submitted=&name=Ann%20Lee&email=ann%2Elee%40mail%2Eexample&subject=Problem%20with%20this"
                    "%20manager&message=First%20line%0D%0ASecond%20line\n"),
              1)
        << Log();
    // The fields keep what the user wrote.
    EXPECT_EQ(GetText(dialog, 1032), "  Ann Lee ");
    EXPECT_EQ(GetText(dialog, 1055), "First line\r\nSecond line");
    Scenario("replies-bad");
    EXPECT_EQ(Narrow(PressAndRead(dialog, 1058)), kNotUnderstood);
    Scenario("replies-empty");
    EXPECT_EQ(Narrow(PressAndRead(dialog, 1058)), kNotUnderstood);
  });
  EXPECT_EQ(subjectsShown, kChooseSubject);
  // Enter and Escape in the form do not close it.
  uidriver::PostKey(uidriver::Item(dialog, 1032), VK_ESCAPE);
  uidriver::PostKey(uidriver::Item(dialog, 1032), VK_RETURN);
  AsUser([] { ::Sleep(200); });
  EXPECT_TRUE(::IsWindow(dialog));
  form.DestroyWindow();
}

TEST_F(CommunityDialogsWineTest, TheNewsletterBoxChecksTheAddressAndTellsEachAnswer) {
  bool painted = false;
  context.isPainted = [&] { return painted; };
  CDialogSubscribe box(context);
  HWND dialog = Open(box, kSubscribeDialogId);
  ASSERT_NE(dialog, nullptr);
  HWND edit = uidriver::Item(dialog, 1032);
  // Before the window's first paint, focus changes leave the placeholder alone.
  ::SetFocus(edit);
  EXPECT_EQ(GetText(dialog, 1032), kEmailPlaceholder);
  ::SetFocus(uidriver::Item(dialog, 1073));
  painted = true;
  const struct {
    const char* scenario;
    const char* address;  // null: the placeholder left in place
    const char* text;
  } cases[] = {
      {"update", nullptr, "Please check that you entered a valid e-mail address"},
      {"update", "", "Please input your email"},
      {"update", "ann@", "Please check that you entered a valid e-mail address"},
      {"update", "ann.lee@mail.example", "Your e-mail has been added successfully"},
      {"subscribe-300", "ann.lee@mail.example",
       "Server response: Your e-mail is already in our subscription list"},
      {"subscribe-304", "ann.lee@mail.example", "Server response: Please enter a valid e-mail address"},
      {"replies-bad", "ann.lee@mail.example", kNotUnderstood},
      {"replies-empty", "ann.lee@mail.example", kNotUnderstood},
  };
  AsUser([&] {
    for (const auto& c : cases) {
      Scenario(c.scenario);
      ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(uidriver::Item(dialog, 1073)), TRUE);
      if (c.address) SetText(dialog, 1032, c.address);
      EXPECT_EQ(Narrow(PressAndRead(dialog, 1073)), c.text)
          << c.scenario << " " << (c.address ? c.address : "");
    }
    EXPECT_EQ(Count(Log(),
                    "POST /subscribe_manager.php\tdozEzuzoze\tapplication/x-www-form-urlencoded\t"
                    "email=ann%2Elee%40mail%2Eexample\n"),
              1)
        << Log();
  });
  // Focus entering the field clears the placeholder; leaving it empty puts it back.
  SetText(dialog, 1032, kEmailPlaceholder);
  ::SetFocus(edit);
  EXPECT_EQ(GetText(dialog, 1032), "");
  ::SetFocus(uidriver::Item(dialog, 1073));
  EXPECT_EQ(GetText(dialog, 1032), kEmailPlaceholder);
  box.DestroyWindow();
}

RECT RectOf(HWND window) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// A few screen pixels across a news item's picture, as the user sees them.
std::vector<COLORREF> PictureColours(const CDialogPieceOfNews& item) {
  const RECT place = item.PictureRect();
  std::vector<COLORREF> colours;
  for (int i = 1; i < 4; ++i) {
    POINT at = {place.left + (place.right - place.left) * i / 4,
                place.top + (place.bottom - place.top) * i / 4};
    ::ClientToScreen(item, &at);
    colours.push_back(uidriver::ScreenPixel(at.x, at.y));
  }
  return colours;
}

// One row of the results popup as the user sees it, in the popup's client coordinates.
struct ShownRow {
  std::string label, percent;
  RECT rowRect, labelRect, percentRect;
  HFONT font;
};

RECT ClientRectOf(HWND window, HWND popup) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Returns once the results popup has laid out its rows. It does so as it is first activated, on the
// windows' thread, which answers a message sent to it only when that is done.
void WaitUntilLaidOut(HWND popup) {
  ::SendMessageA(popup, WM_NULL, 0, 0);
}

std::vector<ShownRow> RowsOf(HWND popup) {
  std::vector<ShownRow> rows;
  for (HWND child : uidriver::Children(popup)) {
    if (::GetParent(child) != popup || uidriver::ClassName(child) != L"#32770") continue;
    HWND label = uidriver::Item(child, 1081);
    HWND percent = uidriver::Item(child, 1080);
    rows.push_back({Narrow(uidriver::Text(label)), Narrow(uidriver::Text(percent)),
                    ClientRectOf(child, popup), ClientRectOf(label, popup), ClientRectOf(percent, popup),
                    reinterpret_cast<HFONT>(::SendMessageA(label, WM_GETFONT, 0, 0))});
  }
  std::sort(rows.begin(), rows.end(),
            [](const ShownRow& a, const ShownRow& b) { return a.labelRect.top < b.labelRect.top; });
  return rows;
}

TEST_F(CommunityDialogsWineTest, TheResultsPopupShowsEachAnswerWithItsFigure) {
  PollResults results;
  ASSERT_TRUE(FetchPollResults(context.poster, host, "12", results));
  CDialogVoteResults popup(context);
  for (const std::string own : {"2", ""}) {
    std::wstring question;
    std::vector<ShownRow> rows;
    RECT frame = {}, ok = {};
    {
      catalogtest::User user([&] {
        HWND window = uidriver::WaitForWindow(L"#32770", L"Poll results", 10000, ::GetCurrentProcessId());
        if (!window) return;
        WaitUntilLaidOut(window);
        question = uidriver::ItemText(window, 1078);
        rows = RowsOf(window);
        ::GetWindowRect(window, &frame);
        ok = ClientRectOf(uidriver::Item(window, 1079), window);
        if (!own.empty())
          uidriver::SaveScreenshot(uidriver::ScreenshotDir() + L"community_poll_results_alone.png", window);
        uidriver::Click(window, 1079);
      });
      popup.Prepare(results, own, host);
      EXPECT_EQ(popup.DoModal(), 1);
    }
    EXPECT_EQ(Narrow(question), "Which falls do you like best?");
    ASSERT_EQ(rows.size(), 3u);
    const char* const labels[] = {"Fresh Falls", "The Changed Falls of the North", "Kept"};
    const char* const figures[] = {"52.5%", "35%", "12.5%"};
    LONG widest = 0;
    for (const ShownRow& row : rows) widest = std::max(widest, row.labelRect.right - row.labelRect.left);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].label, labels[i]);
      EXPECT_EQ(rows[i].percent, figures[i]);
      EXPECT_EQ(rows[i].labelRect.left, 15);
      // Every figure stands at the same place, 10 pixels right of the longest label.
      EXPECT_EQ(rows[i].percentRect.left, 15 + widest + 10) << labels[i];
      EXPECT_EQ(rows[i].font, static_cast<HFONT>(own == "2" && i == 1 ? look.verdanaUnderline : look.verdana))
          << labels[i];
      if (i > 0) {
        EXPECT_GT(rows[i].labelRect.top, rows[i - 1].labelRect.top);
      }
    }
    // The window is sized for the widest row with 15 pixels on each side and the OK button below,
    // counting a resizing frame's width around it.
    const LONG width = widest + 10 + (rows[0].percentRect.right - rows[0].percentRect.left);
    EXPECT_EQ(frame.right - frame.left, width + 30 + 2 * ::GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(frame.bottom - frame.top,
              ok.bottom + 10 + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME));
    EXPECT_EQ(ok.left, (width - (ok.right - ok.left) + 30) / 2);
    EXPECT_EQ(ok.top, rows.back().rowRect.bottom + 10);
  }
}

TEST_F(CommunityDialogsWineTest, TheVoteIsPostedEncodedRecordedAndSavedAndTheResultsShown) {
  CDialogVoteResults results(context);
  CDialogVote vote(context, results);
  HWND box = Open(vote, kVoteDialogId);
  ASSERT_NE(box, nullptr);
  vote.CreatePollRadios();
  vote.FillPoll();
  vote.MarkAnsweredPoll();
  const std::vector<HWND> answers = vote.AnswerButtons();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(Narrow(uidriver::Text(answers[1])), "The Changed Falls of the North");
  EXPECT_EQ(GetText(box, 1051), "Which falls do you like best?");
  // The answers stand one under the other below the question, Submit and the link below them.
  EXPECT_GT(RectOf(answers[0]).top, RectOf(uidriver::Item(box, 1051)).bottom);
  EXPECT_EQ(RectOf(answers[1]).top, RectOf(answers[0]).bottom);
  EXPECT_GT(RectOf(uidriver::Item(box, 1061)).top, RectOf(answers[2]).bottom);
  std::vector<ShownRow> rows;
  AsUser([&] {
    EXPECT_EQ(Narrow(PressAndRead(box, 1061)), "Please make your selection");
    EXPECT_EQ(Count(Log(), "/manager/vote/"), 0);
    ::PostMessageA(answers[1], BM_CLICK, 0, 0);
    for (int i = 0; i < 100 && ::SendMessageA(answers[1], BM_GETCHECK, 0, 0) != BST_CHECKED; ++i) ::Sleep(10);
    EXPECT_EQ(::SendMessageA(answers[1], BM_GETCHECK, 0, 0), BST_CHECKED);
    Scenario("replies-bad");
    EXPECT_EQ(Narrow(PressAndRead(box, 1061)), kNotUnderstood);
    EXPECT_EQ(SavedAnswer(), "");
    EXPECT_TRUE(::IsWindowEnabled(uidriver::Item(box, 1061)));
    Scenario("update");
    EXPECT_EQ(Narrow(PressAndRead(box, 1061)), "Your vote has been successfully submitted");
    EXPECT_EQ(Count(Log(), "POST /manager/vote/\tdozEzuzoze\tapplication/x-www-form-urlencoded\tq=12&a=2\n"),
              1)
        << Log();
    // View Results: the popup with the user's own answer underlined.
    uidriver::PostMouseClick(uidriver::Item(box, 1052), 3, 3);
    HWND popup = uidriver::WaitForWindow(L"#32770", L"Poll results", 10000, ::GetCurrentProcessId());
    ASSERT_NE(popup, nullptr);
    WaitUntilLaidOut(popup);
    rows = RowsOf(popup);
    uidriver::Click(popup, 1079);
    uidriver::WaitForNoWindow(L"#32770", L"Poll results", 5000, ::GetCurrentProcessId());
  });
  // Recorded in the document and saved at once; the poll is locked.
  EXPECT_STREQ(configuration.m_pollElement->Attribute("idanswer"), "2");
  EXPECT_EQ(SavedAnswer(), "2");
  for (HWND answer : answers) EXPECT_FALSE(::IsWindowEnabled(answer));
  EXPECT_EQ(::SendMessageA(answers[1], BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(::IsWindowEnabled(uidriver::Item(box, 1061)));
  EXPECT_EQ(
      Count(Log(), "POST /manager/vote/view.html\tdozEzuzoze\tapplication/x-www-form-urlencoded\tpoll=12\n"),
      1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].percent, "35%");
  EXPECT_EQ(rows[1].font, static_cast<HFONT>(look.verdanaUnderline));
  EXPECT_EQ(rows[0].font, static_cast<HFONT>(look.verdana));
  // Return and Escape in the box change nothing.
  uidriver::PostKey(answers[0], VK_RETURN);
  uidriver::PostKey(answers[0], VK_ESCAPE);
  AsUser([] { ::Sleep(200); });
  EXPECT_TRUE(::IsWindow(box));
  EXPECT_EQ(SavedAnswer(), "2");
  vote.DestroyWindow();
}

TEST_F(CommunityDialogsWineTest, NewsItemsShowDateTextAndPictureAndOpenOnlyWebAddresses) {
  rotaver_test::FakeSavers programs({"newsbrowser.exe", "newslink.exe"});
  const std::string record = install + "opened.txt";
  programs.RecordRuns(record, "0");
  // Web addresses open in the "browser" that stands in for the system's.
  rotaver_test::RegistryValueGuard browser(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "");
  browser.SetString("\"" + programs.PathOf("newsbrowser.exe") + "\" \"%1\"");
  std::vector<std::unique_ptr<CDialogPieceOfNews>> items;
  int y = 0;
  for (TiXmlElement* piece = configuration.m_newsElement->FirstChildElement("Piece"); piece;
       piece = piece->NextSiblingElement("Piece")) {
    items.push_back(std::make_unique<CDialogPieceOfNews>(context));
    CDialogPieceOfNews& item = *items.back();
    ASSERT_TRUE(item.Create(kPieceOfNewsDialogId, &hostWnd));
    ::SetWindowPos(item, nullptr, 0, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    item.ShowWindow(SW_SHOW);
    item.FillFromPiece(*piece);
    y += RectOf(item).bottom - RectOf(item).top + 6;
  }
  ASSERT_EQ(items.size(), 3u);
  const char* const dates[] = {"05 Dec 2007", "24 Feb 2006", "2007"};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(GetText(*items[i], 1046), dates[i]);
    EXPECT_TRUE(items[i]->HasPicture()) << i;
    // Each item ends where its text ends.
    EXPECT_EQ(RectOf(*items[i]).bottom - RectOf(*items[i]).top,
              RectOf(uidriver::Item(*items[i], 1047)).bottom);
  }
  EXPECT_GT(RectOf(uidriver::Item(*items[1], 1047)).bottom, RectOf(uidriver::Item(*items[0], 1047)).bottom);
  AsUser([&] {
    // A new screensaver's picture is not the other news' picture; the other two share theirs. The
    // windows' thread paints each item before UpdateWindow returns, but may paint one again while
    // this thread looks, so the three are judged by one reading in which all of them show.
    for (const auto& item : items) ::UpdateWindow(*item);
    std::vector<COLORREF> shown[3];
    const auto read = [&] {
      for (int i = 0; i < 3; ++i) shown[i] = PictureColours(*items[i]);
      return shown[0] != shown[1] && shown[1] == shown[2];
    };
    for (int i = 0; i < 1000 && !read(); ++i) ::Sleep(10);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[1], shown[2]);
    uidriver::SaveScreenshot(uidriver::ScreenshotDir() + L"community_news_items.png", host);
    for (const auto& item : items) uidriver::PostMouseClick(uidriver::Item(*item, 1046), 3, 3);
    for (int i = 0; i < 1000 && programs.Record().size() < 2; ++i) ::Sleep(20);
    // Time for a third program to start, had the item without a web address opened one.
    ::Sleep(1000);
  });
  const std::vector<std::string> opened = programs.Record();
  ASSERT_EQ(opened.size(), 2u) << rotaver_test::ReadFileText(record);
  EXPECT_EQ(opened[0].rfind("newsbrowser.exe|", 0), 0u) << opened[0];
  EXPECT_NE(opened[0].find("http://www.quillmark.example/news/fresh"), std::string::npos) << opened[0];
  for (const auto& item : items) item->DestroyWindow();
}

}  // namespace
