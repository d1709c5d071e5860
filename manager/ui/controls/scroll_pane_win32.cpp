/*
 * Scrolls a pane by moving its child windows and storing the new position in the scroll bar, which
 * is where the position is read back from. UpdateScrollRange measures the content and sets the
 * range, and WM_VSCROLL moves within it; both then ask for the lazy content around the view, as
 * does showing the pane. The section header paints its own white ground and gradient line, and
 * both dialogs answer colour messages with their white brush.
 */
#include "scroll_pane.h"

#include <algorithm>

#include "layout.h"
#include "pane_geometry.h"

namespace {

constexpr int kHeaderLabel = 1042;
constexpr UINT kScrollMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// SB_THUMBPOSITION and SB_ENDSCROLL fall under Other; a dragged thumb is followed through
// SB_THUMBTRACK.
ScrollCode ToScrollCode(int code) {
  switch (code) {
    case SB_LINEUP:
      return ScrollCode::LineUp;
    case SB_LINEDOWN:
      return ScrollCode::LineDown;
    case SB_PAGEUP:
      return ScrollCode::PageUp;
    case SB_PAGEDOWN:
      return ScrollCode::PageDown;
    case SB_THUMBTRACK:
      return ScrollCode::ThumbTrack;
    case SB_TOP:
      return ScrollCode::Top;
    case SB_BOTTOM:
      return ScrollCode::Bottom;
    default:
      return ScrollCode::Other;
  }
}

struct ContentSearch {
  HWND pane;
  int bottom;
};

// EnumChildWindows also visits grandchildren, hence the parent check. The style bit is read
// because IsWindowVisible would be false for each child while the pane itself is hidden.
BOOL CALLBACK MeasureChild(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ContentSearch*>(param);
  if (::GetParent(child) != search->pane || !(::GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE))
    return TRUE;
  RECT rect = {};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, search->pane, reinterpret_cast<POINT*>(&rect), 2);
  if (rect.bottom > search->bottom) search->bottom = rect.bottom;
  return TRUE;
}

}  // namespace

LRESULT WhiteColour(HDC dc, HBRUSH white) {
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0, 0, 0));
  // The system erases the background with the returned brush; the dialog that passed it in still
  // owns it.
  return reinterpret_cast<LRESULT>(white);
}

CScrollDialog::CScrollDialog() : CDialog(kPaneTemplate) {
  m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
  m_whitePen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
}

BOOL CScrollDialog::QueryScrollInfo(int bar, SCROLLINFO* info, UINT mask) {
  info->cbSize = sizeof *info;
  info->fMask = mask;
  if (GetScrollInfo(bar, info)) return TRUE;
  // This path also returns TRUE, so callers use the result unchecked. The page becomes the
  // window's height.
  if (mask & SIF_POS) info->nPos = ::GetScrollPos(m_hWnd, bar);
  ::GetScrollRange(m_hWnd, bar, &info->nMin, &info->nMax);
  info->nPage = m_hWnd ? static_cast<UINT>(GetWindowRect().Height()) : 0;
  return TRUE;
}

int CScrollDialog::ScrollPosition() {
  SCROLLINFO info = {};
  QueryScrollInfo(SB_VERT, &info, SIF_POS);
  return info.nPos;
}

void CScrollDialog::UpdateScrollRange(bool scrollToTop) {
  if (scrollToTop) SendMessage(WM_VSCROLL, SB_TOP);
  // Edges are in client coordinates, so they move with the scrolling: content ending at 900 is
  // measured as 700 while the position is 200.
  ContentSearch search{m_hWnd, 0};
  ::EnumChildWindows(m_hWnd, MeasureChild, reinterpret_cast<LPARAM>(&search));
  // Counted where it would stand, as the children are.
  if (m_lazyBottom) search.bottom = std::max(search.bottom, m_lazyBottom() - ScrollPosition());
  m_contentBottom = search.bottom + kContentMargin;
  m_pageHeight = GetWindowRect().Height();
  SCROLLINFO info = {};
  QueryScrollInfo(SB_VERT, &info, kScrollMask);
  const ScrollInfo range = PaneScrollRange(search.bottom, m_pageHeight, info.nPos);
  info.nMin = 0;
  info.nMax = range.maximum;
  info.nPage = static_cast<UINT>(range.page);
  info.fMask = kScrollMask;
  SetScrollInfo(SB_VERT, &info, TRUE);
  // The bar always shows; its arrows work only while there is something to scroll (a pane that
  // grew after a web update takes them back).
  ShowScrollBar(SB_VERT, TRUE);
  EnableScrollBar(SB_VERT, ContentFits(range) ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
  // Comes after SetScrollInfo, because the band is worked out from the position stored in the bar.
  MakeContentNearView();
}

void CScrollDialog::SetLazyContent(std::function<int()> bottom, std::function<void(const Band&)> make) {
  m_lazyBottom = std::move(bottom);
  m_makeLazy = std::move(make);
}

void CScrollDialog::MakeContentNearView() {
  // A hidden pane makes nothing here; its content is made when WM_SHOWWINDOW arrives.
  if (GetStyle() & WS_VISIBLE) MakeLazyContent();
}

void CScrollDialog::MakeLazyContent() {
  if (m_makeLazy) m_makeLazy(BandAroundView(ScrollPosition(), GetWindowRect().Height()));
}

void CScrollDialog::OnVScroll(int code, int thumb) {
  SCROLLINFO info = {};
  QueryScrollInfo(SB_VERT, &info, kScrollMask);
  const ScrollInfo state{info.nMax, static_cast<int>(info.nPage), info.nPos};
  const int next = NextScrollPosition(ToScrollCode(code), state, thumb);
  if (next == info.nPos) return;
  // Going from position 40 to 100 scrolls by -60, which moves the content up.
  ScrollWindow(0, info.nPos - next);
  // Writes the position alone, leaving range and page as UpdateScrollRange set them.
  info.fMask = SIF_POS;
  info.nPos = next;
  SetScrollInfo(SB_VERT, &info, TRUE);
  MakeContentNearView();
}

void CScrollDialog::PlacePane(HWND contentFrame, int height) {
  // Inside the group box's lines, below its caption.
  const RECT frame = WindowRectInParent(contentFrame);
  // A height of 400 gives a pane 368 high, starting 18 below the frame's top and ending 14 above
  // its bottom.
  SetWindowPos(nullptr, frame.left + 1, frame.top + 18, frame.right - frame.left - 2, height - 32,
               SWP_NOZORDER);
}

LRESULT CScrollDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL:
      // lParam is zero for the pane's own scroll bar; a scroll bar control would pass its window
      // handle.
      if (lParam == 0) OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      break;
    // Calls MakeLazyContent directly, since WS_VISIBLE is not set yet and MakeContentNearView
    // would do nothing.
    case WM_SHOWWINDOW:
      // Sent before the pane shows, so what comes into view is made before its first paint.
      if (wParam) MakeLazyContent();
      break;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      LRESULT result = 0;
      // A control that answers the reflected message keeps its own colours; the others get white.
      if (ReflectChildNotify(message, wParam, lParam, &result)) return result;
      return WhiteColour(reinterpret_cast<HDC>(wParam), m_whiteBrush);
    }
    case WM_PAINT: {
      // Nothing of its own to draw: beginning the paint erases the pane with its white brush.
      CPaintDC dc(m_hWnd);
      return 0;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

CBarSelected::CBarSelected() : CDialog(kHeaderTemplate) {
  m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
  m_whitePen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
}

BOOL CBarSelected::OnInitDialog() {
  // SetText and Text go through this label, so the dialog has to be created before they are used.
  m_label.SubclassDlgItem(kHeaderLabel, this);
  LOGFONTA font = {};
  ::GetObjectA(GetFont(), sizeof font, &font);
  font.lfWeight = FW_BOLD;
  lstrcpynA(font.lfFaceName, "Verdana", LF_FACESIZE);
  // A negative height counts character height, a positive one cell height, so stepping away from
  // zero enlarges both: -11 becomes -12 and 13 becomes 14. Zero asks for the default size and
  // stays.
  if (font.lfHeight != 0) font.lfHeight += font.lfHeight < 0 ? -1 : 1;
  m_headerFont.DeleteObject();
  m_headerFont.CreateFontIndirect(&font);
  m_label.SetFont(m_headerFont, TRUE);
  return TRUE;
}

void CBarSelected::SetText(const std::string& text) {
  m_label.SetWindowText(text);
}

void CBarSelected::OnPaint() {
  CPaintDC dc(m_hWnd);
  dc.SetBkMode(TRANSPARENT);
  const RECT client = GetClientRect();
  {
    CSelectObject brush(dc, m_whiteBrush.m_hObject);
    // Rectangle outlines with the current pen; the default black one would draw a frame around the
    // header.
    CSelectObject pen(dc, m_whitePen.m_hObject);
    dc.Rectangle(client);
  }
  dc.GradientFillH({0, client.bottom - 1, kGradientLength, client.bottom},
                   ::GetSysColor(COLOR_GRADIENTACTIVECAPTION), RGB(255, 255, 255));
}

LRESULT CBarSelected::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      return WhiteColour(reinterpret_cast<HDC>(wParam), m_whiteBrush);
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}
