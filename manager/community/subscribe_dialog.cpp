#include "subscribe_dialog.h"

const char kEmailPlaceholder[] = "<your e-mail>";

namespace {

constexpr int kLabelItem = 1072;
constexpr int kEmailItem = 1032;
constexpr int kSubscribeItem = 1073;

}  // namespace

BOOL CDialogSubscribe::OnInitDialog() {
  for (const int id : {kLabelItem, kEmailItem, kSubscribeItem}) SetItemFont(id, m_context.look.verdana);
  ::SetDlgItemTextA(m_hWnd, kEmailItem, kEmailPlaceholder);
  return TRUE;
}

void CDialogSubscribe::OnEmailSetFocus() {
  if (m_context.isPainted() && ItemText(kEmailItem) == kEmailPlaceholder)
    ::SetDlgItemTextA(m_hWnd, kEmailItem, "");
}

void CDialogSubscribe::OnEmailKillFocus() {
  if (m_context.isPainted() && ItemText(kEmailItem).empty())
    ::SetDlgItemTextA(m_hWnd, kEmailItem, kEmailPlaceholder);
}

void CDialogSubscribe::OnSubscribe() {
  const std::string address = ItemText(kEmailItem);
  const FormCheck check = CheckSubscribeAddress(address);
  if (!check.ok()) {
    Tell(check.text, MB_ICONEXCLAMATION);
    ::SetFocus(::GetDlgItem(m_hWnd, kEmailItem));
    return;
  }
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
