// CMessageBoxExtent: the manager's yes/no question box with a question icon, the question
// word-wrapped, and "Do not ask again"; it lays itself out around the question at each opening.
#pragma once

#include <windows.h>

#include <string>

#include "controls.h"
#include "dialog.h"

constexpr UINT kQuestionBoxTemplate = 101;

class CMessageBoxExtent : public CDialog {
 public:
  CMessageBoxExtent() : CDialog(kQuestionBoxTemplate) {}

  void SetQuestionText(const std::string& text) { m_question = text; }
  // What the box is drawn with and centred over; set before DoModal.
  void Prepare(HFONT questionFont, HICON icon, HWND centreOver);
  // 1 Yes, 2 No (closing or Escape too), 5 and 6 the same with "Do not ask again" ticked.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();

  std::string m_question;
  HFONT m_questionFont = nullptr;
  HICON m_icon = nullptr;
  HWND m_centreOver = nullptr;
  CStatic m_iconPlace;
  CStatic m_questionText;
  CButton m_doNotAsk;
  CButton m_yes;
  CButton m_no;
};
