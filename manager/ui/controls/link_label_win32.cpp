/*
 * Paints a line of text itself and fits the control's window to the measured size of that text. A
 * new text or font clears m_sized, and AutoSize then measures and resizes once until the next
 * change. Mouse messages set and clear m_tracking, which picks the colour at the next paint.
 */
#include "link_label.h"

#include "layout.h"

// Without SS_NOTIFY a static control lets mouse messages through to its parent and reports no
// clicks.
void CLinkLabel::PreSubclassWindow() {
  ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, GetStyle() | SS_NOTIFY);
  m_text = GetWindowText();
  m_sized = false;
}

void CLinkLabel::SetLinkFont(CFont* font) {
  m_font = font;
  m_sized = false;
  AutoSize();
}

void CLinkLabel::SetText(const std::string& text) {
  m_text = text;
  // The window keeps the same text, for whoever reads the control.
  SetWindowText(text);
  m_sized = false;
  AutoSize();
}

void CLinkLabel::CreateLinkFont() {
  HWND parent = GetParent();
  HFONT parentFont = parent ? reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0)) : nullptr;
  // With no parent font to copy, m_ownFont stays empty and the next paint tries again.
  if (!parentFont) return;
  LOGFONTA font = {};
  ::GetObjectA(parentFont, sizeof font, &font);
  font.lfWeight = FW_NORMAL;
  font.lfUnderline = TRUE;
  lstrcpynA(font.lfFaceName, "Verdana", LF_FACESIZE);
  m_ownFont.CreateFontIndirect(&font);
}

HFONT CLinkLabel::DrawingFont() const {
  return m_font ? static_cast<HFONT>(*m_font) : static_cast<HFONT>(m_ownFont);
}

void CLinkLabel::AutoSize() {
  // Without a window m_sized stays false, so a later call does the sizing.
  if (m_sized || !m_hWnd) return;
  if (!m_font && !m_ownFont.m_hObject) CreateLinkFont();
  {
    CClientDC dc(m_hWnd);
    HGDIOBJ font = DrawingFont();
    // With neither font there is nothing to select, so the DC's current font is selected again.
    CSelectObject selected(dc, font ? font : ::GetCurrentObject(dc, OBJ_FONT));
    m_extent = dc.GetTextExtent(m_text);
  }
  const RECT place = WindowRectInParent(m_hWnd);
  ShowWindow(SW_HIDE);
  SetWindowPos(nullptr, place.left, place.top, m_extent.cx, m_extent.cy, SWP_NOZORDER | SWP_SHOWWINDOW);
  ShowWindow(SW_SHOW);
  const RECT area = {place.left, place.top, place.left + m_extent.cx, place.top + m_extent.cy};
  ::RedrawWindow(GetParent(), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  m_sized = true;
}

void CLinkLabel::OnPaint() {
  if (!m_ownFont.m_hObject && !m_font) CreateLinkFont();
  CPaintDC dc(m_hWnd);
  HGDIOBJ font = DrawingFont();
  CSelectObject selected(dc, font ? font : ::GetCurrentObject(dc, OBJ_FONT));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_tracking ? kHoverColour : RGB(0, 0, 0));
  dc.TextOut(0, 0, m_text);
}

void CLinkLabel::OnMouseMove(LPARAM point) {
  if (!m_tracking) {
    // The first move only starts tracking; the colour shows from the next paint.
    TrackMouseLeave(m_hWnd);
    m_tracking = true;
    return;
  }
  AutoSize();
  // Client coordinates are signed: the cast reads 0xFFFF as -1, left of the text, and not as
  // 65535.
  const int x = static_cast<short>(LOWORD(point)), y = static_cast<short>(HIWORD(point));
  if (m_sized && x >= 0 && x < m_extent.cx && y >= 0 && y < m_extent.cy) {
    ::SetCursor(HandCursor());
    Invalidate();
  }
}

LRESULT CLinkLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      return DefWindowProc(message, wParam, lParam);
    case WM_MOUSELEAVE:
      m_tracking = false;
      ::SetCursor(ArrowCursor());
      Invalidate();
      return 0;
    case WM_DESTROY: {
      const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
      // Only the label's own font is deleted; the one from SetLinkFont belongs to the caller.
      m_ownFont.DeleteObject();
      return result;
    }
    default:
      return CStatic::WindowProc(message, wParam, lParam);
  }
}
