/*
 * Runs the newsletter box: a placeholder that comes and goes with the focus, and a button that
 * checks and posts the address. WindowProc turns the controls' notifications into calls of the
 * handlers, which share no state but the field's own text.
 */
#include "subscribe_dialog.h"

// The header's extern declaration must come first, or this const would be local to the file.
const char kEmailPlaceholder[] = "<your e-mail>";

namespace {

constexpr int kLabelItem = 1072;
constexpr int kEmailItem = 1032;
constexpr int kSubscribeItem = 1073;

}  // namespace

BOOL CDialogSubscribe::OnInitDialog() {
  m_label.SubclassDlgItem(kLabelItem, this);
  m_email.SubclassDlgItem(kEmailItem, this);
  m_subscribe.SubclassDlgItem(kSubscribeItem, this);
  for (const CWnd* control :
       {static_cast<CWnd*>(&m_label), static_cast<CWnd*>(&m_email), static_cast<CWnd*>(&m_subscribe)})
    control->SetFont(*m_context.look.verdana);
  m_email.SetWindowText(kEmailPlaceholder);
  return TRUE;
}

void CDialogSubscribe::OnEmailSetFocus() {
  // Focus changes before the first paint leave the placeholder standing.
  if (m_context.isPainted() && m_email.GetWindowText() == kEmailPlaceholder) m_email.SetWindowText("");
}

void CDialogSubscribe::OnEmailKillFocus() {
  if (m_context.isPainted() && m_email.GetWindowText().empty()) m_email.SetWindowText(kEmailPlaceholder);
}

void CDialogSubscribe::OnSubscribe() {
  const std::string address = m_email.GetWindowText();
  // The address is not trimmed, so one with a blank at either end is refused.
  const FormCheck check = CheckSubscribeAddress(address);
  if (!check.ok()) {
    Tell(check.text, MB_ICONEXCLAMATION);
    ::SetFocus(m_email);
    return;
  }
  // The string that passed the check is the one sent, form-encoded.
  TellVerdict(m_hWnd, SubscribeTask(m_context.poster, SubscribeBody(address)), JudgeSubscribeReply);
}

LRESULT CDialogSubscribe::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kSubscribeItem && code == BN_CLICKED) {
      OnSubscribe();
      return 0;
    }
    if (id == kEmailItem && code == EN_SETFOCUS) {
      OnEmailSetFocus();
      return 0;
    }
    if (id == kEmailItem && code == EN_KILLFOCUS) {
      OnEmailKillFocus();
      return 0;
    }
  }
  return CCommunityDialog::WindowProc(message, wParam, lParam);
}
