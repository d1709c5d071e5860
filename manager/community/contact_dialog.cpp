/*
 * Joins the contact form's controls to the rules for its fields, body and reply. OnInitDialog must
 * bind the controls before the rest can use them; a click on the send button then comes through
 * WindowProc to OnSendMessage. The text is read from the controls at each click, and the dialog
 * keeps no copy.
 */
#include "contact_dialog.h"

namespace {

constexpr int kIntroItem = 1066;
constexpr int kNameItem = 1032;
constexpr int kEmailItem = 1054;
constexpr int kSubjectItem = 1059;
constexpr int kMessageItem = 1055;
constexpr int kSendItem = 1058;
constexpr int kPrivacyItem = 1067;
constexpr int kFirstLabelItem = 1062;

}  // namespace

BOOL CDialogContact::OnInitDialog() {
  m_name.SubclassDlgItem(kNameItem, this);
  m_email.SubclassDlgItem(kEmailItem, this);
  m_message.SubclassDlgItem(kMessageItem, this);
  m_subject.SubclassDlgItem(kSubjectItem, this);
  for (const char* subject : kContactSubjects) m_subject.AddString(subject);
  // Chosen by its text, because the list is sorted and positions differ from the order of adding;
  // -1 searches from the top.
  m_subject.SelectString(-1, kChooseSubject);
  // The labels need consecutive ids in the template, 1062 to 1065.
  for (int i = 0; i < 4; ++i) m_labels[i].SubclassDlgItem(kFirstLabelItem + i, this);
  m_intro.SubclassDlgItem(kIntroItem, this);
  m_privacy.SubclassDlgItem(kPrivacyItem, this);
  m_send.SubclassDlgItem(kSendItem, this);
  for (const CWnd* control :
       {static_cast<CWnd*>(&m_intro), static_cast<CWnd*>(&m_privacy), static_cast<CWnd*>(&m_subject),
        static_cast<CWnd*>(&m_name), static_cast<CWnd*>(&m_email), static_cast<CWnd*>(&m_message),
        static_cast<CWnd*>(&m_send)})
    control->SetFont(*m_context.look.verdana);
  return TRUE;
}

CWnd& CDialogContact::FieldOf(FormCheck::Field field) {
  switch (field) {
    case FormCheck::Field::Email:
      return m_email;
    case FormCheck::Field::Subject:
      return m_subject;
    case FormCheck::Field::Message:
      return m_message;
    // None shares the name field only so that every value yields a reference; OnSendMessage asks
    // after a failed check alone.
    case FormCheck::Field::Name:
    case FormCheck::Field::None:
      break;
  }
  return m_name;
}

void CDialogContact::OnSendMessage() {
  const ContactFields fields{m_name.GetWindowText(), m_email.GetWindowText(), m_subject.GetWindowText(),
                             m_message.GetWindowText()};
  const FormCheck check = CheckContactFields(fields);
  if (!check.ok()) {
    Tell(check.text, MB_ICONEXCLAMATION);
    ::SetFocus(FieldOf(check.field));
    return;
  }
  // ContactBody trims what it sends, so "  Ann Lee " goes out as "Ann%20Lee" while the field keeps
  // its blanks.
  TellVerdict(m_hWnd, SendContactTask(m_context.poster, ContactBody(fields)), JudgeContactReply);
}

LRESULT CDialogContact::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kSendItem && HIWORD(wParam) == BN_CLICKED) {
    OnSendMessage();
    return 0;
  }
  return CCommunityDialog::WindowProc(message, wParam, lParam);
}
