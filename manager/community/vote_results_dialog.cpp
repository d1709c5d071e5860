/*
 * Shows poll results as a modal popup with one child dialog per answer. The caller passes the data
 * to Prepare and then runs DoModal. The layout waits for the first WM_ACTIVATE and takes two
 * passes, since the percentage column can be placed only when all labels have been measured.
 * Destroying the window drops the rows and resets the flag, so the same object can be opened
 * again.
 */
#include "vote_results_dialog.h"

#include <algorithm>

#include "layout.h"

namespace {

constexpr int kPercentItem = 1080;
constexpr int kLabelItem = 1081;
constexpr int kQuestionItem = 1078;
constexpr int kOkItem = 1079;
constexpr int kMargin = 15;

}  // namespace

BOOL CDialogPollCase::OnInitDialog() {
  m_percent.SubclassDlgItem(kPercentItem, this);
  m_label.SubclassDlgItem(kLabelItem, this);
  return TRUE;
}

// Must run before FitLabel and GetPercentWidth are used for the layout, as the label is measured
// from its text.
void CDialogPollCase::Fill(const PollResultRow& row, HFONT font) {
  m_label.SetWindowText(row.label);
  m_percent.SetWindowText(row.part + "%");
  m_label.SetFont(font, FALSE);
  m_percent.SetFont(font, FALSE);
}

int CDialogPollCase::GetPercentWidth() const {
  return GetWindowWidth(m_percent);
}

int CDialogPollCase::FitLabel(HFONT font) {
  FitStaticSingleLine(m_label, font);
  return GetWindowWidth(m_label);
}

void CDialogPollCase::PlaceParts(int percentX) {
  MoveChildTo(m_label, 0, 0);
  MoveChildTo(m_percent, percentX, 0);
}

void CDialogVoteResults::Prepare(const PollResults& results, const std::string& ownAnswer, HWND centreOver) {
  m_results = results;
  m_ownAnswer = ownAnswer;
  m_centreOver = centreOver;
  // FromHandlePermanent returns only a CWnd already attached to the handle, or null, never a
  // temporary object, so the pointer can be kept until DoModal reads it.
  m_pParentWnd = CWnd::FromHandlePermanent(centreOver);
}

void CDialogVoteResults::LayoutPollResults() {
  const CommunityLook& look = m_context.look;
  m_rows.clear();
  HWND question = GetDlgItem(kQuestionItem);
  ::SetWindowTextA(question, m_results.question.c_str());
  int widestLabel = 0, widestPercent = 0;
  for (const PollResultRow& result : m_results.rows) {
    auto row = std::make_unique<CDialogPollCase>();
    // A row whose window cannot be created is left out, and the remaining rows close up.
    if (!row->Create(kPollCaseDialogId, this)) continue;
    // Only the user's own answer is underlined; without a vote none is.
    CFont& font = !m_ownAnswer.empty() && result.id == m_ownAnswer ? *look.verdanaUnderline : *look.verdana;
    row->Fill(result, font);
    widestLabel = std::max(widestLabel, row->FitLabel(font));
    widestPercent = std::max(widestPercent, row->GetPercentWidth());
    m_rows.push_back(std::move(row));
  }
  // The 10 is the gap between the columns: a widest label of 120 and a widest percentage of 40
  // give 170, with percentages at x 130 inside each row.
  const int width = widestPercent + widestLabel + 10;

  ::SetWindowPos(question, nullptr, kMargin, WindowRectInParent(question).top, width, 100,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageA(question, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*look.verdanaBold)),
                 FALSE);
  FitStaticWrapped(question, *look.verdanaBold);

  int y = GetBottomInParent(question) + 12;
  for (const auto& row : m_rows) {
    const int height = GetWindowHeight(*row);
    // The extra 500 pixels make room for long labels, since a row cuts off whatever lies beyond
    // its own edge.
    row->SetWindowPos(nullptr, kMargin, y, GetWindowWidth(*row) + 500, height, SWP_NOZORDER | SWP_NOACTIVATE);
    row->PlaceParts(widestLabel + 10);
    row->ShowWindow(SW_SHOW);
    y += height;
  }

  HWND ok = GetDlgItem(kOkItem);
  // The 30 is both side margins. With width 170 and a button 75 wide, x is (170 - 75 + 30) / 2 =
  // 62.
  MoveChildTo(ok, (width - GetWindowWidth(ok) + 30) / 2, y + 10);
  CentreOver(
      m_hWnd, width + 30 + 2 * ::GetSystemMetrics(SM_CXFRAME),
      y + GetWindowHeight(ok) + 20 + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME),
      m_centreOver);
  ShowWindow(SW_SHOW);
  m_laidOut = true;
}

LRESULT CDialogVoteResults::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // WM_ACTIVATE also comes on deactivation and on every return to the popup, hence the flag.
      if (!m_laidOut) LayoutPollResults();
      break;
    case WM_DESTROY: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      m_laidOut = false;
      m_rows.clear();
      return result;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kOkItem) {
        // This id is not IDOK, so the base class would not close the popup for it.
        EndDialog(1);
        return 0;
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
