#include "contact_dialog.h"

namespace {

constexpr int kIntroItem = 1066;
constexpr int kNameItem = 1032;
constexpr int kEmailItem = 1054;
constexpr int kSubjectItem = 1059;
constexpr int kMessageItem = 1055;
constexpr int kSendItem = 1058;
constexpr int kPrivacyItem = 1067;

int ItemOf(FormCheck::Field field) {
  switch (field) {
    case FormCheck::Field::Name:
      return kNameItem;
    case FormCheck::Field::Email:
      return kEmailItem;
    case FormCheck::Field::Subject:
      return kSubjectItem;
    case FormCheck::Field::Message:
      return kMessageItem;
    case FormCheck::Field::None:
      break;
  }
  return 0;
}

}  // namespace

BOOL CDialogContact::OnInitDialog() {
  HWND subjects = ::GetDlgItem(m_hWnd, kSubjectItem);
  for (const char* subject : kContactSubjects)
    ::SendMessageA(subjects, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(subject));
  ::SendMessageA(subjects, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(kChooseSubject));
  for (const int id :
       {kIntroItem, kPrivacyItem, kSubjectItem, kNameItem, kEmailItem, kMessageItem, kSendItem})
    SetItemFont(id, m_context.look.verdana);
  return TRUE;
}

void CDialogContact::OnSendMessage() {
  const ContactFields fields{ItemText(kNameItem), ItemText(kEmailItem), ItemText(kSubjectItem),
                             ItemText(kMessageItem)};
  const FormCheck check = CheckContactFields(fields);
  if (!check.ok()) {
    Tell(check.text, MB_ICONEXCLAMATION);
    ::SetFocus(::GetDlgItem(m_hWnd, ItemOf(check.field)));
    return;
  }
  TellVerdict(m_hWnd, SendContactTask(m_context.poster, ContactBody(fields)), JudgeContactReply);
}

LRESULT CDialogContact::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kSendItem && HIWORD(wParam) == BN_CLICKED) {
    OnSendMessage();
    return 0;
  }
  return CCommunityDialog::WindowProc(message, wParam, lParam);
}
