/*
 * Checks the layout helpers on a real label, control 400 of dialog 201, which SetUp creates afresh
 * and TearDown destroys. The helpers change the window itself, so the tests read its rectangle
 * back and compare it with an earlier one or with a text size. TextSize and the fitting helpers
 * get the same font, a copy of the dialog's, so that their sizes can be compared.
 */
#include "layout.h"

#include <gtest/gtest.h>

#include "dialog.h"
#include "gdi.h"

namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failure here skips the test body, which would otherwise run without a label.
    ASSERT_TRUE(dialog_.Create(201, nullptr));
    label_ = dialog_.GetDlgItem(400);
    LOGFONTA logFont = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog_, WM_GETFONT, 0, 0)), sizeof logFont, &logFont);
    font_.CreateFontIndirect(&logFont);
  }
  void TearDown() override { dialog_.DestroyWindow(); }
  SIZE TextSize(const char* text) {
    CClientDC dc(label_);
    // A window DC starts with the system font, so the text would measure wrongly without this
    // selection.
    CSelectObject selected(dc, font_.m_hObject);
    return dc.GetTextExtent(text);
  }
  CDialog dialog_{201};
  HWND label_ = nullptr;
  CFont font_;
};

TEST_F(LayoutTest, ChildrenMoveAndGrowInTheirParent) {
  const RECT before = WindowRectInParent(label_);
  MoveChildBy(label_, 5, 7);
  RECT after = WindowRectInParent(label_);
  EXPECT_EQ(before.left + 5, after.left);
  EXPECT_EQ(before.top + 7, after.top);
  EXPECT_EQ(GetWindowWidth(label_), after.right - after.left);
  GrowWindow(label_, 0, 5);
  EXPECT_EQ(before.bottom - before.top + 5, GetWindowHeight(label_));
  MoveChildTo(label_, 3, 4);
  EXPECT_EQ(3, WindowRectInParent(label_).left);
  // With its top at 4, the label's bottom lies at 4 plus its height.
  EXPECT_EQ(4 + GetWindowHeight(label_), GetBottomInParent(label_));
  EXPECT_EQ(3 + GetWindowWidth(label_), GetRightInParent(label_));
}

TEST_F(LayoutTest, FitsKeepTheCornerAndFollowTheText) {
  const RECT place = WindowRectInParent(label_);
  const int width = place.right - place.left;
  FitStaticWrapped(label_, font_);
  EXPECT_EQ(width, GetWindowWidth(label_));
  EXPECT_EQ(TextSize("Ag").cy, GetWindowHeight(label_));

  // Longer than the width: it wraps within it and grows down.
  SetWindowTextA(label_, "a much longer text that cannot stay on one line of this narrow label at all");
  FitStaticToText(label_, font_);
  // Wrapped lines may all be narrower than the old width, so this is a bound and not an equality.
  EXPECT_LE(GetWindowWidth(label_), width);
  EXPECT_GT(GetWindowHeight(label_), TextSize("Ag").cy);

  // Shorter: it shrinks to the text, its corner kept.
  SetWindowTextA(label_, "short");
  FitStaticToText(label_, font_);
  EXPECT_EQ(place.left, WindowRectInParent(label_).left);
  EXPECT_EQ(place.top, WindowRectInParent(label_).top);
  EXPECT_EQ(TextSize("short").cx, GetWindowWidth(label_));
  EXPECT_EQ(TextSize("short").cy, GetWindowHeight(label_));

  SetWindowTextA(label_, "one line");
  FitStaticSingleLine(label_, font_);
  EXPECT_EQ(TextSize("one line").cx, GetWindowWidth(label_));
  EXPECT_EQ(TextSize("one line").cy, GetWindowHeight(label_));
}

}  // namespace
