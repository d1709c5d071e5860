// The configuration window's own controls in this process, each in a window of the test's: the
// flat button's looks, the menu tabs' and radio buttons' groups, the link label, the scrolling
// pane and the section header.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flat_button.h"
#include "link_label.h"
#include "scroll_pane.h"

namespace {

// A top-level window of the test that reflects its children's notifications as the dialogs do,
// and records the commands it gets.
class HostWnd : public CWnd {
 public:
  std::vector<std::pair<int, int>> commands;  // id, notification

 protected:
  // Recorded before the base class sees the message, so the list does not depend on how the
  // command is handled or reflected afterwards.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back({LOWORD(wParam), HIWORD(wParam)});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Gives each test a visible host window of its own. Tests create plain system controls in it with
// Child, subclass them with the class under test, and then send messages directly instead of
// moving the real mouse.
class ControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The host has to be visible for its children to paint pixels that can be read back, and
    // WS_CLIPCHILDREN keeps its own painting off them.
    ASSERT_TRUE(host_.CreateEx(0, "STATIC", "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 400, 300,
                               nullptr, nullptr));
    // The tab and radio tests move the keyboard focus between children, so the host is made the
    // active window first.
    SetActiveWindow(host_);
    Pump();
  }
  void TearDown() override { host_.DestroyWindow(); }

  // For a child window the menu argument carries the control's id, which comes back in the low
  // word of WM_COMMAND's wParam and so in HostWnd::commands.
  HWND Child(const char* className, const char* text, DWORD style, int x, int y, int width, int height,
             int id) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, host_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                           nullptr);
  }
  // Empties the thread's queue and returns without waiting, so it handles just what has been
  // posted by then.
  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // A pixel of the window as drawn after it has painted itself (0x00BBGGRR).
  static COLORREF Drawn(HWND window, int x, int y) {
    // RDW_UPDATENOW makes the window paint before the call returns; without it GetPixel could read
    // the look of the previous state.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel;
  }

  HostWnd host_;
};

TEST_F(ControlsTest, FlatButtonIsFlatIdleRaisedHoveredAndSunkenPressed) {
  CFlatButton button;
  ASSERT_TRUE(button.SubclassWindow(Child("BUTTON", "Go", BS_PUSHBUTTON, 10, 10, 80, 30, 100)));
  // The low four bits hold the button type. The child was created as a push button, so subclassing
  // is what made it owner-drawn.
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & 0x0F);
  // Slot 4 is refused with 3, while slots 0 and 2 are accepted with 0.
  EXPECT_EQ(3, button.SetColor(4, RGB(1, 2, 3)));
  EXPECT_EQ(0, button.SetColor(0, RGB(255, 0, 0)));
  EXPECT_EQ(0, button.SetColor(2, RGB(0, 255, 0)));

  // Idle: slot 2 everywhere, no border.
  EXPECT_EQ(RGB(0, 255, 0), Drawn(button, 40, 3));
  EXPECT_EQ(RGB(0, 255, 0), Drawn(button, 0, 0));
  // Pressed: slot 0 and a sunken border.
  button.SetState(TRUE);
  EXPECT_EQ(RGB(255, 0, 0), Drawn(button, 40, 3));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Drawn(button, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), Drawn(button, 79, 29));
  button.SetState(FALSE);
  // Hovered: slot 0 and a raised border; leaving clears it.
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(button.IsHovered());
  EXPECT_EQ(RGB(255, 0, 0), Drawn(button, 40, 3));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), Drawn(button, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Drawn(button, 79, 29));
  button.CancelHover();
  EXPECT_FALSE(button.IsHovered());
  // Drops any mouse capture the simulated hover may have left, so that it cannot affect the steps
  // after it.
  ReleaseCapture();
  EXPECT_EQ(RGB(0, 255, 0), Drawn(button, 0, 0));

  // An icon handle that is no icon clears both and reports 1.
  EXPECT_EQ(1, button.SetIcon(reinterpret_cast<HICON>(static_cast<INT_PTR>(0x1234)), nullptr));
  // An icon from LoadIcon is shared and must not be destroyed, so the button gets a copy. A null
  // handle, as in the next check, counts as no icon and is no error.
  EXPECT_EQ(0, button.SetIcon(CopyIcon(LoadIconA(nullptr, MAKEINTRESOURCEA(32512))), nullptr));
  EXPECT_EQ(0, button.SetIcon(nullptr, nullptr));
  // A click reaches the parent as from a plain button.
  host_.commands.clear();
  button.SendMessage(BM_CLICK);
  Pump();
  ASSERT_EQ(1u, host_.commands.size());
  EXPECT_EQ(100, host_.commands[0].first);
  EXPECT_EQ(BN_CLICKED, host_.commands[0].second);
}

// Records what the selected tab asks of the main dialog.
class RecordingHost : public CMenuTabHost {
 public:
  void OnMenuTabSelected(HWND tab, const std::string& text) override { selected.push_back({tab, text}); }
  std::vector<std::pair<HWND, std::string>> selected;
};

TEST_F(ControlsTest, MenuTabSelectionPushesOneAndReleasesTheOthersOfItsGroup) {
  RecordingHost recording;
  // The host is registered for all tabs at once, not per button, and points to a local of this
  // test.
  SetMenuTabHost(&recording);
  CMenuTabButton tabs[3], other;
  const char* names[3] = {"One", "Two", "Three"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(
        tabs[i].SubclassWindow(Child("BUTTON", names[i], BS_PUSHBUTTON, 10, 10 + 40 * i, 80, 30, 200 + i)));
    tabs[i].RegisterInGroup(1);
  }
  ASSERT_TRUE(other.SubclassWindow(Child("BUTTON", "Other", BS_PUSHBUTTON, 200, 10, 80, 30, 300)));
  other.RegisterInGroup(2);
  // Pushed by hand so that the clicks in group 1 would visibly release it if groups were mixed up.
  other.SetState(TRUE);

  // Two clicks in a row: the first tab is pushed and then released by the second, and the host
  // hears of both, so entry 1 belongs to the second tab.
  tabs[0].SendMessage(BM_CLICK);
  tabs[1].SendMessage(BM_CLICK);
  Pump();
  EXPECT_FALSE(tabs[0].GetState() & BST_PUSHED);
  EXPECT_TRUE(tabs[1].GetState() & BST_PUSHED);
  EXPECT_FALSE(tabs[2].GetState() & BST_PUSHED);
  EXPECT_TRUE(other.GetState() & BST_PUSHED) << "another group keeps its state";
  ASSERT_EQ(2u, recording.selected.size());
  EXPECT_EQ(tabs[1].m_hWnd, recording.selected[1].first);
  EXPECT_EQ("Two", recording.selected[1].second);

  // Keys and focus changes leave the selected tab pushed.
  tabs[1].SendMessage(WM_KEYDOWN, 'A', 1);
  tabs[1].SendMessage(WM_KILLFOCUS);
  EXPECT_TRUE(tabs[1].GetState() & BST_PUSHED);
  // A release outside the tab selects nothing.
  tabs[2].SetFocus();
  tabs[2].SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(90, 5));
  EXPECT_FALSE(tabs[2].GetState() & BST_PUSHED);
  // Without the focus a tab is recorded as selected but neither pushed nor shown.
  tabs[1].SetFocus();
  tabs[0].Select();
  EXPECT_FALSE(tabs[0].GetState() & BST_PUSHED);
  EXPECT_EQ(2u, recording.selected.size());
  // Must come before the recording host goes out of scope, or later selections would call through
  // a dangling pointer.
  SetMenuTabHost(nullptr);
}

TEST_F(ControlsTest, RadioGroupChecksOneOfItsGroup) {
  CRadioGroupButton radios[3];
  for (int i = 0; i < 3; ++i) {
    // BS_RADIOBUTTON, unlike BS_AUTORADIOBUTTON, leaves checking to the program, so the marks seen
    // below come from the class and not from Windows.
    ASSERT_TRUE(radios[i].SubclassWindow(
        Child("BUTTON", "answer", BS_RADIOBUTTON, 10, 10 + 25 * i, 120, 20, 400 + i)));
    // The first two buttons share group 1; the third is alone in group 2 and is checked up front
    // to show that it stays so.
    radios[i].RegisterInGroup(i < 2 ? 1 : 2);
  }
  radios[2].SetCheck(BST_CHECKED);
  radios[0].SetFocus();
  radios[0].SendMessage(WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(BST_CHECKED, radios[0].GetCheck());
  radios[1].SetFocus();
  radios[1].SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(BST_CHECKED, radios[1].GetCheck());
  EXPECT_EQ(BST_UNCHECKED, radios[0].GetCheck());
  EXPECT_EQ(BST_CHECKED, radios[2].GetCheck()) << "another group keeps its mark";
  // Group membership is kept by the class, not by one button, so it is cleared before these local
  // buttons go.
  CRadioGroupButton::ClearGroups();
}

TEST_F(ControlsTest, LinkLabelFitsItsTextNotifiesAndTurnsOrangeUnderTheMouse) {
  CLinkLabel link;
  ASSERT_TRUE(link.SubclassWindow(Child("STATIC", "Visit", SS_LEFT, 30, 40, 200, 30, 500)));
  // A static control sends no click notification without SS_NOTIFY; the child was created without
  // it, so the label has to add it.
  EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
  LOGFONTA logFont = {};
  logFont.lfHeight = -13;
  logFont.lfUnderline = TRUE;
  lstrcpyA(logFont.lfFaceName, "Verdana");
  CFont font;
  font.CreateFontIndirect(&logFont);
  link.SetLinkFont(&font);
  SIZE extent = {};
  {
    // Text is measured with the font selected in the device context, since the default font would
    // give another size. The inner scope puts the old font back and releases the context before
    // the label is looked at.
    CClientDC dc(link);
    CSelectObject selected(dc, font.m_hObject);
    extent = dc.GetTextExtent("Visit");
  }
  RECT rect = link.GetWindowRect();
  // Turns screen coordinates into the host's, taking the rectangle as two points. The label keeps
  // its corner at 30,40 and shrinks from 200 x 30 to the measured text.
  MapWindowPoints(nullptr, host_, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(30, rect.left);
  EXPECT_EQ(40, rect.top);
  EXPECT_EQ(extent.cx, rect.right - rect.left);
  EXPECT_EQ(extent.cy, rect.bottom - rect.top);

  link.SetText("Visit the site");
  rect = link.GetWindowRect();
  MapWindowPoints(nullptr, host_, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(30, rect.left);
  EXPECT_GT(rect.right - rect.left, extent.cx);
  EXPECT_EQ("Visit the site", link.GetWindowText());

  // The first move only starts tracking; from the next paint on the text is orange.
  link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  EXPECT_TRUE(link.IsTracking());
  bool orange = false;
  RedrawWindow(link, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(link);
  // Where the letters fall depends on the font, so the whole label is searched until one pixel has
  // exactly the hover colour.
  for (int x = 0; x < rect.right - rect.left && !orange; ++x)
    for (int y = 0; y < rect.bottom - rect.top && !orange; ++y)
      orange = GetPixel(dc, x, y) == CLinkLabel::kHoverColour;
  ReleaseDC(link, dc);
  EXPECT_TRUE(orange);
  link.SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(link.IsTracking());

  host_.commands.clear();
  link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Pump();
  ASSERT_FALSE(host_.commands.empty());
  // Only the first command is checked; further notifications from the same click would not fail
  // the test.
  EXPECT_EQ(500, host_.commands[0].first);
  EXPECT_EQ(STN_CLICKED, host_.commands[0].second);
}

// Adds a scrolling pane of 300 x 200 to the host. Its height is the page size the scroll numbers
// below are worked out from.
class PaneTest : public ControlsTest {
 protected:
  void SetUp() override {
    // The host has to exist first, because the pane is created as its child.
    ControlsTest::SetUp();
    ASSERT_TRUE(pane_.Create(kPaneTemplate, &host_));
    pane_.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOZORDER);
    pane_.ShowWindow(SW_SHOW);
  }
  HWND PaneChild(int y, int height, bool visible = true) {
    return CreateWindowExA(0, "STATIC", "x", WS_CHILD | (visible ? WS_VISIBLE : 0), 5, y, 50, height, pane_,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  SCROLLINFO Info() {
    SCROLLINFO info = {};
    pane_.QueryScrollInfo(SB_VERT, &info, SIF_ALL);
    return info;
  }
  // Measured from the top of the pane's client area, so a child scrolled out above it has a
  // negative top.
  int TopOf(HWND child) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, pane_, reinterpret_cast<POINT*>(&rect), 2);
    return rect.top;
  }
  CScrollDialog pane_;
};

TEST_F(PaneTest, RangeFollowsTheVisibleDirectChildrenAndScrollingMovesThem) {
  HWND first = PaneChild(0, 20);
  PaneChild(200, 20);
  HWND last = PaneChild(480, 20);
  // Neither a hidden child nor a grandchild counts.
  PaneChild(900, 20, false);
  CreateWindowExA(0, "STATIC", "g", WS_CHILD | WS_VISIBLE, 0, 950, 10, 10, last, nullptr, nullptr, nullptr);
  pane_.UpdateScrollRange(true);
  SCROLLINFO info = Info();
  EXPECT_EQ(0, info.nMin);
  // The lowest counted child ends at 480 + 20 = 500, and the range adds 6 below it. The last
  // position is then 506 - 200 + 1 = 307, which SB_BOTTOM reaches below.
  EXPECT_EQ(506, info.nMax);
  EXPECT_EQ(200u, info.nPage);

  pane_.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(12, Info().nPos);
  // Scrolling moves the child windows themselves, by as much as the position and the other way.
  EXPECT_EQ(-12, TopOf(first));
  pane_.SendMessage(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(307, Info().nPos);
  EXPECT_EQ(480 - 307, TopOf(last));
  pane_.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(307, Info().nPos) << "the last position holds";
  pane_.SendMessage(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(0, Info().nPos);
  EXPECT_EQ(0, TopOf(first));
  // Measured where they stand, the range is shorter by the position.
  pane_.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 100));
  pane_.UpdateScrollRange(false);
  EXPECT_EQ(406, Info().nMax);
}

TEST_F(PaneTest, ContentThatFitsLeavesTheBarShownWithItsArrowsOff) {
  HWND only = PaneChild(10, 20);
  pane_.UpdateScrollRange(true);
  SCROLLBARINFO bar = {};
  // GetScrollBarInfo fails unless the size is filled in first.
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetScrollBarInfo(pane_, OBJID_VSCROLL, &bar));
  // Entry 0 is the state of the bar as a whole. The content ends at 30 in a page of 200, so the
  // bar must stay visible but be unavailable.
  EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  EXPECT_TRUE(bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  pane_.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(0, Info().nPos);
  EXPECT_EQ(10, TopOf(only));
  // Grown past the page, the arrows work again.
  PaneChild(400, 20);
  pane_.UpdateScrollRange(true);
  ASSERT_TRUE(GetScrollBarInfo(pane_, OBJID_VSCROLL, &bar));
  EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(PaneTest, HeaderIsBoldVerdanaOnWhiteOverAGradientLine) {
  // Wider than the fixture's 300, because the header is 360 wide and its pixel at x = 320 would
  // otherwise be clipped and could not be read.
  pane_.SetWindowPos(nullptr, 0, 0, 400, 200, SWP_NOZORDER);
  CBarSelected header;
  ASSERT_TRUE(header.Create(kHeaderTemplate, &pane_));
  header.SetWindowPos(nullptr, 0, 0, 360, 28, SWP_NOZORDER);
  header.ShowWindow(SW_SHOW);
  header.SetText("Latest News");
  EXPECT_EQ("Latest News", header.Text());
  LOGFONTA font = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(header, 1042), WM_GETFONT, 0, 0)), sizeof font,
             &font);
  EXPECT_EQ(FW_BOLD, font.lfWeight);
  EXPECT_STREQ("Verdana", font.lfFaceName);
  const RECT client = header.GetClientRect();
  // The line is in the bottom row of pixels: x = 0 has the gradient's starting colour, and 320 is
  // past its end and shows the background.
  EXPECT_EQ(GetSysColor(COLOR_GRADIENTACTIVECAPTION), Drawn(header, 0, client.bottom - 1));
  EXPECT_EQ(RGB(255, 255, 255), Drawn(header, 320, client.bottom - 1)) << "the line ends at 300";
  EXPECT_EQ(RGB(255, 255, 255), Drawn(header, 2, 2));
}

}  // namespace
