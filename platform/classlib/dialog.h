// CDialog: a dialog from a resource template, modal (DoModal) or modeless (Create).
#pragma once

#include "wnd.h"

// DoModal disables the owner, runs its own loop that pre-translates every message (so the
// dialog's keyboard handling and its controls' PreTranslateMessage work), and destroys the window
// before it returns, re-enabling the owner first so that activation goes back to it.
class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr)
      : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

  virtual INT_PTR DoModal();
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // Modal: ends the loop with the result. Modeless: only records the result; the owner destroys it.
  void EndDialog(int result);

  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // The dialog's keyboard navigation (Tab, Return, Escape, mnemonics); a child dialog leaves it to
  // the top-level dialog it sits in.
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  BOOL CreateFromTemplate(HWND owner);

  bool m_inModalLoop = false;
  bool m_ended = false;
  int m_result = IDCANCEL;
};
