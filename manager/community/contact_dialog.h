// contact_dialog.h: CDialogContact (template 136), the contact form of the Contact Us page.
#pragma once

#include "community_dialog.h"
#include "controls.h"

constexpr UINT kContactDialogId = 136;

// The user's name, e-mail address, a subject from the list and a message. Send Message checks
// them in that order (a box and the focus on the first field that fails), then posts them to the
// catalog server and tells what the server answered. The fields keep their contents in every case.
class CDialogContact : public CCommunityDialog {
 public:
  explicit CDialogContact(const CommunityContext& context) : CCommunityDialog(kContactDialogId, context) {}

  BOOL OnInitDialog() override;
  void OnSendMessage();
  // "Your Name", "Your E-mail (*)", "Subject" and "Your Message", for the pane to lay out.
  CStatic* Labels() { return m_labels; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CWnd& FieldOf(FormCheck::Field field);

  CEdit m_name;
  CEdit m_email;
  CEdit m_message;
  CComboBox m_subject;
  CStatic m_labels[4];
  CButton m_send;
  CStatic m_intro;
  CStatic m_privacy;
};
