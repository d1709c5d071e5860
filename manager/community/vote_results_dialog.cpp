#include "vote_results_dialog.h"

#include <algorithm>

namespace {

constexpr int kPercentItem = 1080;
constexpr int kLabelItem = 1081;
constexpr int kQuestionItem = 1078;
constexpr int kOkItem = 1079;
constexpr int kMargin = 15;

RECT RectInParent(HWND window) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

SIZE SizeOf(HWND window) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

std::string TextOf(HWND window) {
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text's extent in the font: one line, or wrapped and centred at `width` when it is given.
SIZE MeasureText(HWND window, HFONT font, int width) {
  const std::string text = TextOf(window);
  HDC dc = ::GetDC(window);
  HGDIOBJ old = ::SelectObject(dc, font);
  RECT rect = {0, 0, width, 0};
  ::DrawTextA(dc, text.c_str(), -1, &rect, DT_CALCRECT | (width ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE));
  ::SelectObject(dc, old);
  ::ReleaseDC(window, dc);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void Place(HWND window, int x, int y, int width, int height) {
  ::SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void CDialogPollCase::Fill(const PollResultRow& row, HFONT font) {
  ::SetDlgItemTextA(m_hWnd, kLabelItem, row.label.c_str());
  ::SetDlgItemTextA(m_hWnd, kPercentItem, (row.part + "%").c_str());
  for (const int id : {kLabelItem, kPercentItem})
    ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

int CDialogPollCase::GetPercentWidth() const {
  return SizeOf(::GetDlgItem(m_hWnd, kPercentItem)).cx;
}

int CDialogPollCase::FitLabel(HFONT font) {
  HWND label = ::GetDlgItem(m_hWnd, kLabelItem);
  const SIZE size = MeasureText(label, font, 0);
  ::SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return size.cx;
}

void CDialogPollCase::PlaceParts(int percentX) {
  HWND label = ::GetDlgItem(m_hWnd, kLabelItem);
  HWND percent = ::GetDlgItem(m_hWnd, kPercentItem);
  ::SetWindowPos(label, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(percent, nullptr, percentX, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialogVoteResults::Prepare(const PollResults& results, const std::string& ownAnswer, HWND centreOver) {
  m_results = results;
  m_ownAnswer = ownAnswer;
  m_centreOver = centreOver;
  m_pParentWnd = CWnd::FromHandlePermanent(centreOver);
}

void CDialogVoteResults::LayoutPollResults() {
  const CommunityLook& look = m_context.look;
  m_rows.clear();
  HWND question = ::GetDlgItem(m_hWnd, kQuestionItem);
  ::SetWindowTextA(question, m_results.question.c_str());
  int widestLabel = 0, widestPercent = 0;
  for (const PollResultRow& result : m_results.rows) {
    auto row = std::make_unique<CDialogPollCase>();
    CWnd* self = this;
    if (!row->Create(kPollCaseDialogId, self)) continue;
    // Only the user's own answer is underlined; without a vote none is.
    HFONT font = !m_ownAnswer.empty() && result.id == m_ownAnswer ? look.verdanaUnderline : look.verdana;
    row->Fill(result, font);
    widestLabel = std::max(widestLabel, row->FitLabel(font));
    widestPercent = std::max(widestPercent, row->GetPercentWidth());
    m_rows.push_back(std::move(row));
  }
  const int width = widestPercent + widestLabel + 10;

  const RECT questionRect = RectInParent(question);
  ::SendMessageA(question, WM_SETFONT, reinterpret_cast<WPARAM>(look.verdanaBold), FALSE);
  const SIZE wrapped = MeasureText(question, look.verdanaBold, width);
  Place(question, kMargin, questionRect.top, width, wrapped.cy);
  ::ShowWindow(question, SW_SHOW);

  int y = questionRect.top + wrapped.cy + 12;
  for (const auto& row : m_rows) {
    RECT template_;
    ::GetWindowRect(row->m_hWnd, &template_);
    const int height = template_.bottom - template_.top;
    Place(row->m_hWnd, kMargin, y, template_.right - template_.left + 500, height);
    row->PlaceParts(widestLabel + 10);
    ::ShowWindow(row->m_hWnd, SW_SHOW);
    y += height;
  }

  HWND ok = ::GetDlgItem(m_hWnd, kOkItem);
  const SIZE okSize = SizeOf(ok);
  ::SetWindowPos(ok, nullptr, (width - okSize.cx + 30) / 2, y + 10, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const int windowWidth = width + 30 + 2 * ::GetSystemMetrics(SM_CXFRAME);
  const int windowHeight =
      y + okSize.cy + 20 + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME);
  RECT over;
  if (!m_centreOver || !::GetWindowRect(m_centreOver, &over))
    over = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SetWindowPos(m_hWnd, nullptr, over.left + (over.right - over.left - windowWidth) / 2,
                 over.top + (over.bottom - over.top - windowHeight) / 2, windowWidth, windowHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  m_laidOut = true;
}

LRESULT CDialogVoteResults::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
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
        EndDialog(1);
        return 0;
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
