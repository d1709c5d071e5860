#include "community_dialog.h"

#include "progress_dialog.h"

LRESULT CCommunityDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(m_hWnd, &paint);
      RECT client;
      ::GetClientRect(m_hWnd, &client);
      HGDIOBJ oldBrush = ::SelectObject(dc, m_context.look.whiteBrush);
      HGDIOBJ oldPen = ::SelectObject(dc, m_context.look.whitePen);
      ::Rectangle(dc, client.left, client.top, client.right, client.bottom);
      ::SelectObject(dc, oldPen);
      ::SelectObject(dc, oldBrush);
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, RGB(0, 0, 0));
      return reinterpret_cast<LRESULT>(m_context.look.whiteBrush);
    }
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

void CCommunityDialog::Tell(const std::string& text, UINT icon) const {
  ::MessageBoxA(m_hWnd, text.c_str(), kManagerBoxCaption, icon);
}

void CCommunityDialog::SetItemFont(int id, HFONT font) const {
  ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

std::string CCommunityDialog::ItemText(int id) const {
  HWND item = ::GetDlgItem(m_hWnd, id);
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(item)) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
  return text;
}
