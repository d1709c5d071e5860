/*
 * Exercises the control wrappers against real windows: the fixture creates a modeless dialog from
 * a template for each test, and the tests attach wrappers to its controls by id or create new
 * controls inside it. State is then read back through the wrapper or by raw messages, so the
 * checks cover what the system control holds. The template must supply the control ids used here.
 */
#include "controls.h"

#include <gtest/gtest.h>

#include "dialog.h"
#include "layout.h"

namespace {

const UINT kControlsDialog = 201;
const UINT kChildDialog = 202;

// A static whose subclassing makes it notify its parent, as a link does.
class NotifyingStatic : public CStatic {
 public:
  DWORD styleBefore = 0;
  // Starts as true, so the test also fails if the hook is not called.
  bool routedBefore = true;

 protected:
  void PreSubclassWindow() override {
    styleBefore = GetStyle();
    // Routing is in place once the window's procedure differs from a saved, non-null original.
    // During the hook this must still be false.
    routedBefore = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) != m_pfnSuper &&
                   m_pfnSuper != nullptr;
    // The style changes on the window itself, which lets the test see it through GetStyle after
    // subclassing.
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, GetStyle() | SS_NOTIFY);
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dialog_.Create(kControlsDialog, nullptr)); }
  void TearDown() override { dialog_.DestroyWindow(); }
  CDialog dialog_{kControlsDialog};
};

TEST_F(ControlsTest, PreSubclassWindowRunsBeforeTheMessagesAreRouted) {
  NotifyingStatic label;
  ASSERT_TRUE(label.SubclassDlgItem(400, &dialog_));
  EXPECT_FALSE(label.styleBefore & SS_NOTIFY);
  EXPECT_FALSE(label.routedBefore);
  EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
  EXPECT_EQ("A static text that is long enough to wrap", label.GetWindowText());
  label.SetWindowText("other");
  EXPECT_EQ("other", label.GetWindowText());
}

TEST_F(ControlsTest, ButtonCheckAndPushedState) {
  CButton check;
  ASSERT_TRUE(check.SubclassDlgItem(401, &dialog_));
  EXPECT_EQ(BST_UNCHECKED, check.GetCheck());
  check.SetCheck(BST_CHECKED);
  EXPECT_EQ(BST_CHECKED, check.GetCheck());
  // The pushed look is separate from the check mark, so GetState is tested for its own bit.
  check.SetState(TRUE);
  EXPECT_TRUE(check.GetState() & BST_PUSHED);
  check.SetState(FALSE);
  EXPECT_FALSE(check.GetState() & BST_PUSHED);
}

TEST_F(ControlsTest, ComboSelectsByPrefixFromTheItemAfterTheStart) {
  CComboBox list;
  ASSERT_TRUE(list.SubclassDlgItem(402, &dialog_));
  for (const char* name : {"Every run", "Every 6 hours", "Every day", "Every week"}) list.AddString(name);
  // Items count from 0 in the order added, so "Every day" is 2.
  EXPECT_EQ(2, list.SelectString(0, "Every day"));
  EXPECT_EQ(2, list.GetCurSel());
  // The search starts after item 0 and wraps round to it last.
  EXPECT_EQ(1, list.SelectString(0, "Every"));
  EXPECT_EQ(0, list.SelectString(0, "Every run"));
  EXPECT_EQ(CB_ERR, list.SelectString(0, "Never"));
  // A failed search leaves the earlier selection in place.
  EXPECT_EQ(0, list.GetCurSel());
  list.ResetContent();
  EXPECT_EQ(CB_ERR, list.GetCurSel());
}

TEST_F(ControlsTest, SpinTakesThePreviousControlAsBuddyAndReadsItsNumber) {
  CEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(403, &dialog_));
  // A new control goes below the others: with the edit last, the spin takes it as its buddy.
  SetWindowPos(edit, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS,
                          WindowRectInParent(dialog_.GetDlgItem(404)), dialog_, 15000));
  EXPECT_EQ(edit.m_hWnd, reinterpret_cast<HWND>(spin.SendMessage(UDM_GETBUDDY)));
  spin.SetRange(1, 30);
  spin.SetPos(7);
  EXPECT_EQ("7", edit.GetWindowText());
  // Set by GetPos to tell whether the buddy's text was a usable number: "12" typed straight into
  // the edit is read as 12, while "x" is refused.
  bool valid = false;
  edit.SetWindowText("12");
  EXPECT_EQ(12, spin.GetPos(valid));
  EXPECT_TRUE(valid);
  edit.SetWindowText("x");
  spin.GetPos(valid);
  EXPECT_FALSE(valid);
}

TEST_F(ControlsTest, TooltipHoldsOneToolPerId) {
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(dialog_));
  EXPECT_EQ(0, tip.GetToolCount());
  EXPECT_TRUE(tip.AddTool(dialog_, "first", {0, 0, 20, 20}, 1));
  // The same window and id name the existing tool, so its text is replaced and the count stays 1.
  tip.UpdateTipText("second", dialog_, 1);
  EXPECT_EQ(1, tip.GetToolCount());
  char text[32] = {};
  TOOLINFOA tool = {};
  // This size leaves out the structure's last field, which older common controls do not accept.
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = dialog_;
  tool.uId = 1;
  tool.lpszText = text;
  SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
  EXPECT_STREQ("second", text);
}

TEST_F(ControlsTest, ChildDialogLeavesKeysToTheDialogItSitsIn) {
  CDialog child(kChildDialog);
  ASSERT_TRUE(child.Create(kChildDialog, &dialog_));
  // A Tab press aimed at a control of the child. The child must decline it so that the outer
  // dialog can handle it and move the focus across both dialogs' controls.
  MSG tab = {child.GetDlgItem(500), WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
  EXPECT_FALSE(child.PreTranslateMessage(&tab));
  EXPECT_TRUE(dialog_.PreTranslateMessage(&tab));
  child.DestroyWindow();
}

}  // namespace
