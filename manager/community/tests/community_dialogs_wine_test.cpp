// The community pages' dialogs on their own, driven as a user drives them, against the loopback
// catalog server: the contact form's checks, body and reply, and the newsletter box's placeholder,
// checks and every answer of the site server. The test's main thread owns the windows and pumps
// their messages; a second thread plays the user.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "catalog_client.h"
#include "contact_dialog.h"
#include "progress_dialog.h"
#include "subscribe_dialog.h"
#include "uidriver.h"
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
    look.verdana = ::CreateFontIndirectA(&font);
    font.lfWeight = FW_BOLD;
    look.verdanaBold = ::CreateFontIndirectA(&font);
    font.lfWeight = FW_NORMAL;
    font.lfUnderline = TRUE;
    look.verdanaUnderline = ::CreateFontIndirectA(&font);
    look.whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
    look.whitePen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  }
  ~TestLook() {
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(look.verdana), static_cast<HGDIOBJ>(look.verdanaBold),
                           static_cast<HGDIOBJ>(look.verdanaUnderline), static_cast<HGDIOBJ>(look.whiteBrush),
                           static_cast<HGDIOBJ>(look.whitePen)})
      ::DeleteObject(object);
  }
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
  Win32Registry registry;
  CProgressDialog progress;
  CommunityContext context{look.look, FormPoster{progress, nullptr, registry}};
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
        ::Sleep(300);
        question = uidriver::ItemText(window, 1078);
        rows = RowsOf(window);
        ::GetWindowRect(window, &frame);
        ok = ClientRectOf(uidriver::Item(window, 1079), window);
        if (!own.empty())
          uidriver::SaveScreenshot(uidriver::ScreenshotDir() + L"community_poll_results.png", window);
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
      EXPECT_EQ(rows[i].font, own == "2" && i == 1 ? look.look.verdanaUnderline : look.look.verdana)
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

}  // namespace
