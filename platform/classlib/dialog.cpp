#include "dialog.h"

#include "app.h"

namespace {

// Every message goes through the CWnd subclass first; the dialog procedure only declines.
INT_PTR CALLBACK DeclineDialogProc(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

}  // namespace

BOOL CDialog::CreateFromTemplate(HWND owner) {
  return CreateWithHook([&] {
    return ::CreateDialogParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), owner,
                                DeclineDialogProc, 0);
  });
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  m_ended = false;
  return CreateFromTemplate(parent ? parent->m_hWnd : nullptr);
}

INT_PTR CDialog::DoModal() {
  CWnd* ownerWnd = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = ownerWnd && ownerWnd != this ? ownerWnd->m_hWnd : nullptr;
  m_ended = false;
  m_result = IDCANCEL;
  const bool disabledOwner = owner && ::IsWindowEnabled(owner);
  if (disabledOwner) ::EnableWindow(owner, FALSE);
  if (!CreateFromTemplate(owner)) {
    if (disabledOwner) ::EnableWindow(owner, TRUE);
    return -1;
  }
  // EndDialog may already have run inside OnInitDialog.
  if (!m_ended) ::ShowWindow(m_hWnd, SW_SHOW);
  m_inModalLoop = true;
  MSG message;
  while (!m_ended && m_hWnd) {
    const BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) {
      // A WM_QUIT belongs to the loop outside this one.
      if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (AfxWalkPreTranslate(m_hWnd, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  m_inModalLoop = false;
  if (disabledOwner) ::EnableWindow(owner, TRUE);
  if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  DestroyWindow();
  return m_result;
}

void CDialog::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  // Wakes the modal loop, which may be waiting for a message.
  if (m_inModalLoop && m_hWnd) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

BOOL CDialog::PreTranslateMessage(MSG* message) {
  if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST) return FALSE;
  // A dialog inside another (DS_CONTROL) is navigated by the top-level dialog's handling, which
  // walks into it; handled here, Tab and Return would stay inside the child.
  if (GetStyle() & WS_CHILD) return FALSE;
  return ::IsDialogMessageA(m_hWnd, message);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  if (message == WM_COMMAND && (lParam == 0 || HIWORD(wParam) == BN_CLICKED)) {
    LRESULT result = 0;
    if (ReflectChildNotify(message, wParam, lParam, &result)) return result;
    switch (LOWORD(wParam)) {
      case IDOK:
        OnOK();
        return 0;
      case IDCANCEL:
        OnCancel();
        return 0;
      default:
        break;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
