/*
 * Runs dialogs with real windows and message queues, steering each through a callback called from
 * OnInitDialog. The callback posts a message, ends the dialog or asks the thread to quit, and the
 * test then checks DoModal's result, the owner's enabled state and the window's fate. A visible
 * popup serves as owner and is made anew for each test.
 */
#include "dialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const UINT kTestDialog = 200;

// A dialog that runs a step once it is up and records what it saw.
class StepDialog : public CDialog {
 public:
  StepDialog(CWnd* parent, std::function<void(StepDialog&)> step)
      : CDialog(kTestDialog, parent), m_step(std::move(step)) {}

  BOOL OnInitDialog() override {
    ownerEnabledDuringDialog = m_pParentWnd && ::IsWindowEnabled(m_pParentWnd->m_hWnd);
    // Kept apart because m_hWnd is null once the window is destroyed, and the tests still need the
    // old handle.
    handle = m_hWnd;
    m_step(*this);
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* message) override {
    if (message->message == WM_KEYDOWN) ++keysPreTranslated;
    return CDialog::PreTranslateMessage(message);
  }
  void OnOK() override {
    ++oks;
    CDialog::OnOK();
  }

  // Starts as true, so a false afterwards shows that OnInitDialog ran and found the owner
  // disabled.
  bool ownerEnabledDuringDialog = true;
  HWND handle = nullptr;
  int keysPreTranslated = 0;
  int oks = 0;

 private:
  std::function<void(StepDialog&)> m_step;
};

class CDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        owner_.CreateEx(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  }
  void TearDown() override { owner_.DestroyWindow(); }
  CWnd owner_;
};

TEST_F(CDialogTest, DoModalDisablesTheOwnerAndDestroysTheWindowAtItsEnd) {
  StepDialog dialog(&owner_,
                    [](StepDialog& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_FALSE(dialog.ownerEnabledDuringDialog);
  EXPECT_EQ(1, dialog.oks);
  EXPECT_TRUE(owner_.IsWindowEnabled());
  EXPECT_FALSE(IsWindow(dialog.handle));
  EXPECT_EQ(nullptr, dialog.m_hWnd);
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(dialog.handle));
}

TEST_F(CDialogTest, ModalLoopPreTranslatesKeysSoEscapeCancels) {
  StepDialog dialog(&owner_, [](StepDialog& d) {
    HWND edit = d.GetDlgItem(300);
    // The key goes to the edit, not the dialog, so it becomes a cancel just because the loop
    // offers it to PreTranslateMessage first.
    PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_GE(dialog.keysPreTranslated, 1);
  EXPECT_EQ(0, dialog.oks);
}

TEST_F(CDialogTest, EndDialogInsideInitDialogEndsAtOnceWithItsResult) {
  // The dialog ends before its loop has a message to wait for; 42 must still come back as the
  // result.
  StepDialog dialog(&owner_, [](StepDialog& d) { d.EndDialog(42); });
  EXPECT_EQ(42, dialog.DoModal());
  EXPECT_TRUE(owner_.IsWindowEnabled());
  EXPECT_FALSE(IsWindow(dialog.handle));
}

TEST_F(CDialogTest, QuitDuringTheDialogEndsItAndIsPostedAgainForTheOuterLoop) {
  StepDialog dialog(&owner_, [](StepDialog&) { PostQuitMessage(7); });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  MSG message;
  // Proves the quit was passed on with its code 7, and also removes it so that it cannot end a
  // later loop on this thread.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(7u, message.wParam);
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(CDialogTest, ModelessDialogStaysUntilDestroyed) {
  StepDialog dialog(nullptr, [](StepDialog&) {});
  // The constructor got no parent, so the owner found below comes from this call.
  ASSERT_TRUE(dialog.Create(kTestDialog, &owner_));
  EXPECT_TRUE(IsWindow(dialog.m_hWnd));
  EXPECT_EQ(owner_.m_hWnd, GetWindow(dialog.m_hWnd, GW_OWNER));
  dialog.DestroyWindow();
  EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST_F(CDialogTest, MissingTemplateFailsAndLeavesTheOwnerEnabled) {
  CDialog dialog(9999, &owner_);
  // A dialog that could not be created gives -1, distinct from the IDOK and IDCANCEL results.
  EXPECT_EQ(-1, dialog.DoModal());
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

}  // namespace
