// subscribe_dialog.h: CDialogSubscribe (template 103), the newsletter box of the News & Polls page.
#pragma once

#include "community_dialog.h"
#include "controls.h"

constexpr UINT kSubscribeDialogId = 103;

// An address field that shows "<your e-mail>" while it is empty and unfocused, and a Subscribe
// button that checks the address, posts it to the site server and tells the server's answer. The
// field keeps its text in every case.
class CDialogSubscribe : public CCommunityDialog {
 public:
  explicit CDialogSubscribe(const CommunityContext& context)
      : CCommunityDialog(kSubscribeDialogId, context) {}

  BOOL OnInitDialog() override;
  void OnSubscribe();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnEmailSetFocus();
  void OnEmailKillFocus();

  CStatic m_label;
  CEdit m_email;
  CButton m_subscribe;
};

extern const char kEmailPlaceholder[];  // "<your e-mail>"
