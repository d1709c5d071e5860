/*
 * Asks a yes/no question and returns one number that holds both the answer and the tick. The
 * caller sets the text and calls Prepare, then DoModal; OnInitDialog fills the controls and Layout
 * arranges them. The two buttons end the dialog through QuestionResult, while DoModal translates a
 * cancelled dialog.
 */
#include "question_box.h"

#include "gdi.h"
#include "layout.h"
#include "question_rules.h"

namespace {

constexpr int kIconPlace = 1076;
constexpr int kQuestionText = 1077;
constexpr int kDoNotAsk = 1029;
constexpr int kYes = 1074;
constexpr int kNo = 1075;

void Place(const CWnd& control, const Box& box) {
  control.SetWindowPos(nullptr, box.left, box.top, box.Width(), box.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Only the handles are kept, so font and icon must stay valid while the box is open.
void CMessageBoxExtent::Prepare(HFONT questionFont, HICON icon, HWND centreOver) {
  m_questionFont = questionFont;
  m_icon = icon;
  m_centreOver = centreOver;
}

INT_PTR CMessageBoxExtent::DoModal() {
  const INT_PTR result = CDialog::DoModal();
  // Escape and the close box end the dialog as Cancel, which is the answer No.
  return result == IDCANCEL ? QuestionClosed() : result;
}

BOOL CMessageBoxExtent::OnInitDialog() {
  m_iconPlace.SubclassDlgItem(kIconPlace, this);
  m_questionText.SubclassDlgItem(kQuestionText, this);
  m_doNotAsk.SubclassDlgItem(kDoNotAsk, this);
  m_yes.SubclassDlgItem(kYes, this);
  m_no.SubclassDlgItem(kNo, this);
  SetWindowText("Quillmark Screensaver Manager");
  m_questionText.SetWindowText(m_question);
  if (m_questionFont) m_questionText.SetFont(m_questionFont, FALSE);
  Layout();
  return TRUE;
}

// The text is fitted first, because LayoutQuestion works from the sizes the controls have at that
// moment; text and font must therefore be set before.
void CMessageBoxExtent::Layout() {
  FitStaticToText(m_questionText, m_questionFont ? m_questionFont : GetFont());
  QuestionSizes sizes;
  sizes.iconWidth = GetWindowWidth(m_iconPlace);
  sizes.iconHeight = GetWindowHeight(m_iconPlace);
  sizes.questionWidth = GetWindowWidth(m_questionText);
  sizes.questionHeight = GetWindowHeight(m_questionText);
  sizes.checkWidth = GetWindowWidth(m_doNotAsk);
  sizes.checkHeight = GetWindowHeight(m_doNotAsk);
  sizes.yesWidth = GetWindowWidth(m_yes);
  sizes.yesHeight = GetWindowHeight(m_yes);
  sizes.noWidth = GetWindowWidth(m_no);
  sizes.noHeight = GetWindowHeight(m_no);
  const QuestionLayout layout = LayoutQuestion(sizes);
  Place(m_iconPlace, layout.icon);
  Place(m_questionText, layout.question);
  Place(m_doNotAsk, layout.check);
  Place(m_yes, layout.yes);
  Place(m_no, layout.no);
  // Goes from client to window size: a client height of 120 with a caption of 19 and frames of 4
  // gives 120 + 19 + 2 * 4 = 147.
  const int width = layout.clientWidth + 2 * ::GetSystemMetrics(SM_CXFRAME);
  const int height =
      layout.clientHeight + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME);
  CentreOver(m_hWnd, width, height, m_centreOver);
}

LRESULT CMessageBoxExtent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      // Made even when there is no icon, because it validates the window; without it WM_PAINT
      // would keep coming.
      CPaintDC dc(m_hWnd);
      const RECT place = WindowRectInParent(m_iconPlace);
      if (m_icon) dc.DrawIcon(place.left, place.top, m_icon);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kYes || LOWORD(wParam) == kNo) {
        EndDialog(QuestionResult(LOWORD(wParam) == kYes, m_doNotAsk.GetCheck() == BST_CHECKED));
        return 0;
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
