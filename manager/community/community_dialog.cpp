/*
 * Paints a community page's dialog and its static and button controls white, and gives the dialog
 * first call on the keyboard.
 */
#include "community_dialog.h"

#include "progress_dialog.h"
#include "scroll_pane.h"

BOOL CCommunityDialog::PreTranslateMessage(MSG* message) {
  // Only key messages go to IsDialogMessageA, which handles Tab, Return and Escape; the rest take
  // the normal route.
  if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessageA(m_hWnd, message);
}

void CCommunityDialog::OnPaint(CPaintDC& dc) {
  CSelectObject brush(dc, m_context.look.whiteBrush);
  CSelectObject pen(dc, m_context.look.whitePen);
  dc.Rectangle(GetClientRect());
}

LRESULT CCommunityDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      OnPaint(dc);
      return 0;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      LRESULT result = 0;
      // A control may choose its own colours first; the white brush serves those that do not
      // answer.
      if (ReflectChildNotify(message, wParam, lParam, &result)) return result;
      return WhiteColour(reinterpret_cast<HDC>(wParam), m_context.look.whiteBrush);
    }
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

void CCommunityDialog::Tell(const std::string& text, UINT icon) const {
  MessageBox(text.c_str(), kManagerBoxCaption, icon);
}
