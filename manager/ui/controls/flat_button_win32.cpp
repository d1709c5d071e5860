/*
 * Draws the flat buttons and runs the grouped menu tabs and radio buttons. Mouse, capture and
 * activation messages maintain the hover flag, and DrawItem combines it with the pressed and
 * disabled state of each draw request to choose colours, border and icon. Tabs and radio buttons
 * pass their messages to HandleGroupMessage first, which runs the default handling and then
 * selects the button or pushes the selected one again. Group membership lives in tables keyed by
 * window handle, so a button is registered once its window exists and is forgotten on WM_DESTROY.
 */
#include "flat_button.h"

#include <functional>

#include "button_groups.h"
#include "gdi.h"

namespace {

// Two tables, so a tab group and a radio group may use the same number without affecting each
// other.
ButtonGroups<HWND> g_menuGroups;
ButtonGroups<HWND> g_radioGroups;
CMenuTabHost* g_menuTabHost = nullptr;

Box ToBox(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

RECT ToRect(const Box& box) {
  return {box.left, box.top, box.right, box.bottom};
}

// The point of a mouse message lies in the client rectangle.
bool InsideClient(const CWnd& window, LPARAM point) {
  // The coordinates are signed 16-bit values: while the mouse is captured, a point left of the
  // button arrives as 0xFFFB, which must read as -5 and not 65531. PtInRect leaves out the right
  // and bottom edges.
  return window.GetClientRect().PtInRect(
      {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))});
}

bool HasFocus(const CButton& button) {
  return (button.GetState() & BST_FOCUS) != 0;
}

// A key up that selects a tab or a radio button.
bool IsSelectKey(WPARAM key) {
  return key == VK_CLEAR || key == VK_RETURN || key == VK_SPACE;
}

// What a menu tab and a radio button of a group do with the mouse, keys and focus: a release
// inside it, or Return, Space or Clear released on it, selects it; every other key or focus change
// pushes the selected one again, so that the button's own handling does not release it. False for
// the other messages.
bool HandleGroupMessage(const CButton& button, ButtonGroups<HWND>& groups, UINT message, WPARAM wParam,
                        LPARAM lParam, const std::function<LRESULT()>& byDefault,
                        const std::function<void()>& select, LRESULT& result) {
  // Restores only the pushed look of the button; it selects nothing and leaves the other members
  // of the group as they are.
  const auto repush = [&] {
    if (groups.IsSelected(button.m_hWnd)) button.SetState(TRUE);
  };
  switch (message) {
    case WM_LBUTTONUP:
      // The default handling comes first because it ends the press and lifts the button; selecting
      // before it would have the pushed state undone.
      result = byDefault();
      if (InsideClient(button, lParam)) select();
      return true;
    case WM_KEYUP:
      result = byDefault();
      if (IsSelectKey(wParam))
        select();
      else
        repush();
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SYSKEYUP:
      result = byDefault();
      repush();
      return true;
    case WM_DESTROY:
      // Forgotten while the handle is still valid. Windows reuses handle values, so an entry left
      // behind could later match an unrelated window.
      groups.Forget(button.m_hWnd);
      result = byDefault();
      return true;
    default:
      return false;
  }
}

}  // namespace

// The host is not owned. Null means none, and a host has to be replaced by null before it is
// destroyed.
void SetMenuTabHost(CMenuTabHost* host) {
  g_menuTabHost = host;
}

CFlatButton::CFlatButton() {
  // No window exists yet, so there is nothing to repaint.
  SetDefaultColors(FALSE);
}

CFlatButton::~CFlatButton() {
  FreeIcons();
}

void CFlatButton::FreeIcons() {
  if (m_iconIn.icon) ::DestroyIcon(m_iconIn.icon);
  if (m_iconOut.icon) ::DestroyIcon(m_iconOut.icon);
  // Emptied so that a later call, or the destructor, does not destroy the same handles again.
  m_iconIn = Icon();
  m_iconOut = Icon();
}

// The button takes over both handles and destroys them later, so each has to be an icon of its
// own. Handles already held must not be passed again, as they are destroyed first. When 1 is
// returned, the new handles have not been destroyed and remain with the caller.
int CFlatButton::SetIcon(HICON in, HICON out) {
  FreeIcons();
  if (!in) {
    Invalidate();
    return 0;
  }
  // An icon's hotspot is its centre: twice it is the icon's size.
  auto measure = [](HICON icon, Icon& record) {
    ICONINFO info = {};
    if (!::GetIconInfo(icon, &info)) return false;
    // GetIconInfo hands out copies of the bitmaps that its caller must delete. A monochrome icon
    // has no colour bitmap, hence the tests.
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    // A hotspot of 16, 16 gives an icon of 32 by 32.
    record = {icon, static_cast<int>(info.xHotspot * 2), static_cast<int>(info.yHotspot * 2)};
    return true;
  };
  if (!measure(in, m_iconIn) || (out && !measure(out, m_iconOut))) {
    m_iconIn = Icon();
    m_iconOut = Icon();
    return 1;
  }
  RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

int CFlatButton::SetIcon(UINT inId, UINT outId) {
  auto load = [](UINT id) {
    // With sizes of 0 and no LR_DEFAULTSIZE, the icon keeps the size of its resource. Without
    // LR_SHARED the handle belongs to the button, which FreeIcons relies on when it destroys it.
    return id ? static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                                0, 0, LR_DEFAULTCOLOR))
              : nullptr;
  };
  return SetIcon(load(inId), load(outId));
}

void CFlatButton::SetAlign(int align) {
  if (align >= 0 && align <= 2) m_align = align;
  Invalidate();
}

int CFlatButton::SetColor(BYTE slot, COLORREF colour, BOOL repaint) {
  if (slot > 3) return 3;
  m_colors[slot] = colour;
  // The window test lets colours be set before the button is created.
  if (repaint && m_hWnd) Invalidate();
  return 0;
}

void CFlatButton::SetDefaultColors(BOOL repaint) {
  // The system colours are read at this moment; a later change of them shows only after another
  // call.
  m_colors[0] = m_colors[2] = ::GetSysColor(COLOR_BTNFACE);
  m_colors[1] = m_colors[3] = ::GetSysColor(COLOR_BTNTEXT);
  if (repaint && m_hWnd) Invalidate();
}

void CFlatButton::SetTooltipText(const char* text, BOOL activate) {
  if (text) m_tooltip.SetText(text, activate != FALSE);
}

void CFlatButton::SetTooltipDelay(const std::string& speed) {
  m_tooltip.SetDelay(speed);
}

void CFlatButton::CancelHover() {
  if (m_hover != 1) return;
  m_hover = 0;
  Invalidate();
}

BOOL CFlatButton::PreTranslateMessage(MSG* message) {
  // The tooltip sees the messages before they are dispatched, so it works only where the message
  // loop calls PreTranslateMessage.
  m_tooltip.Relay(m_hWnd, GetClientRect(), message);
  return CButton::PreTranslateMessage(message);
}

void CFlatButton::PreSubclassWindow() {
  // BS_OWNERDRAW is OR-ed into the low style byte, so a push button (0x00) and a default push
  // button (0x01) both become 0x0B, and the parent is asked to draw them.
  SetButtonStyle((GetStyle() & 0xFF) | BS_OWNERDRAW, TRUE);
}

LRESULT CFlatButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A double click acts as two presses.
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CButton::DefWindowProc(message, wParam, lParam);
}

// Uses mouse capture to notice the mouse leaving. The first move over the button turns the hover
// on and takes the capture; later moves arrive here even from outside, and the first one over
// another window turns it off.
void CFlatButton::OnMouseMove(WPARAM flags, LPARAM point) {
  const bool buttonDown = (flags & MK_LBUTTON) != 0;
  // A drag that began elsewhere does not light the button when it passes over it.
  if (buttonDown && m_hover == 0) return;
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  // A child window has no owner, so its parent is used instead.
  if (!owner) owner = GetParent();
  // No hover starts while the thread has no active window.
  if (::GetCapture() != m_hWnd && ::GetActiveWindow() && owner) {
    m_hover = 1;
    SetCapture();
    Invalidate();
    return;
  }
  POINT screen = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
  ::ClientToScreen(m_hWnd, &screen);
  HWND under = ::WindowFromPoint(screen);
  // Over the button itself, or over no window at all, the hover stays as it is.
  if (!under || under == m_hWnd) return;
  if (m_hover == 1) {
    m_hover = 0;
    Invalidate();
  }
  // With the mouse button still down the capture is kept, so that the release reaches this button
  // and ends the press.
  if (!buttonDown) ::ReleaseCapture();
}

BOOL CFlatButton::HandleSharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_MOUSEMOVE:
      *result = DefWindowProc(message, wParam, lParam);
      OnMouseMove(wParam, lParam);
      return TRUE;
    case WM_CAPTURECHANGED:
      if (m_hover == 1) {
        ::ReleaseCapture();
        Invalidate();
      }
      *result = DefWindowProc(message, wParam, lParam);
      return TRUE;
    case WM_CANCELMODE:
      *result = DefWindowProc(message, wParam, lParam);
      CancelHover();
      return TRUE;
    case WM_ACTIVATE:
      *result = DefWindowProc(message, wParam, lParam);
      if (LOWORD(wParam) == WA_INACTIVE) CancelHover();
      return TRUE;
    case WM_ENABLE:
      *result = DefWindowProc(message, wParam, lParam);
      // A disabled window gets no mouse messages, so no later move could end the hover.
      if (!wParam) CancelHover();
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CFlatButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleSharedMessage(message, wParam, lParam, &result)) return result;
  // Handled here and not among the shared messages, because for the tabs HandleGroupMessage
  // already takes WM_KILLFOCUS, to keep the selected one pushed.
  if (message == WM_KILLFOCUS) {
    result = DefWindowProc(message, wParam, lParam);
    CancelHover();
    return result;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

// The parent gets WM_DRAWITEM and passes it back to the button; TRUE as the result tells the
// system that the item was drawn.
BOOL CFlatButton::DrawReflected(UINT message, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return FALSE;
  DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  *result = TRUE;
  return TRUE;
}

BOOL CFlatButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (DrawReflected(message, lParam, result)) return TRUE;
  // The null brush keeps the system from filling behind the button, as DrawBackground covers the
  // whole rectangle.
  switch (message) {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      *result = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
      return TRUE;
    default:
      // The parent takes the click as from a plain button.
      return CButton::OnChildNotify(message, wParam, lParam, result);
  }
}

void CFlatButton::DrawBackground(CDC& dc, const RECT& rect) {
  CBrush brush;
  brush.CreateSolidBrush(m_hover || m_pressed ? m_colors[0] : m_colors[2]);
  dc.FillRect(rect, brush);
}

void CFlatButton::DrawBorder(CDC& dc, const RECT& rect) {
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  // Swapping the light and shadow sides of the same frame turns raised into sunken.
  if (m_pressed)
    dc.Draw3dRect(rect, shadow, light);
  else
    dc.Draw3dRect(rect, light, shadow);
}

void CFlatButton::DrawButtonIcon(CDC& dc, const RECT& item, bool hasCaption, RECT& caption) {
  // The second icon shows only at rest; without one, the first serves every state.
  const Icon& icon = !m_hover && !m_pressed && m_iconOut.icon ? m_iconOut : m_iconIn;
  Box captionBox = ToBox(caption);
  const Box image = PlaceButtonImage(static_cast<ImageAlign>(m_align), hasCaption, ToBox(item), captionBox,
                                     m_pressed != 0, icon.width, icon.height);
  // The placement may change the caption's box, so it is copied back for DrawCaption.
  caption = ToRect(captionBox);
  dc.DrawStateIcon(image.left, image.top, image.Width(), image.Height(), icon.icon, m_disabled != 0);
}

void CFlatButton::DrawCaption(CDC& dc, const std::string& text, CRect caption) {
  // Pressed text moves one pixel right and down, so the button seems to give way.
  if (m_pressed) caption.OffsetRect(1, 1);
  RECT measured = caption;
  // DT_CALCRECT only measures. The wrapped text is then centred by hand, since DT_VCENTER works
  // for a single line only.
  dc.DrawText(text, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  CRect centred = ToRect(CentreIn(ToBox(measured), ToBox(caption)));
  // Disabled text looks engraved: a light copy one pixel right and down, then a shadow-coloured
  // copy over it at the original place.
  if (m_disabled) {
    centred.OffsetRect(1, 1);
    dc.SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
    dc.DrawText(text, &centred, DT_WORDBREAK | DT_CENTER);
    centred.OffsetRect(-1, -1);
    dc.SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
  } else {
    dc.SetTextColor(m_hover || m_pressed ? m_colors[1] : m_colors[3]);
  }
  dc.DrawText(text, &centred, DT_WORDBREAK | DT_CENTER);
}

void CFlatButton::DrawItem(const DRAWITEMSTRUCT& item) {
  CDC dc;
  dc.Attach(item.hDC);
  // Taken afresh from each request. A tab pushed with BM_SETSTATE also arrives as ODS_SELECTED, so
  // the selected tab is drawn as pressed.
  m_pressed = (item.itemState & ODS_SELECTED) != 0;
  m_disabled = (item.itemState & ODS_DISABLED) != 0;
  dc.SetBkMode(TRANSPARENT);
  const RECT rect = item.rcItem;
  DrawBackground(dc, rect);
  if (m_pressed || m_hover) DrawBorder(dc, rect);
  const std::string text = GetWindowText();
  RECT caption = rect;
  // Only the first icon decides whether an icon is drawn and the caption makes room for it.
  if (m_iconIn.icon) DrawButtonIcon(dc, rect, !text.empty(), caption);
  if (!text.empty()) DrawCaption(dc, text, caption);
  // The DC belongs to the system; it is detached so that the wrapper's destructor does not delete
  // it.
  dc.Detach();
}

void CMenuTabButton::RegisterInGroup(int group) {
  g_menuGroups.Register(m_hWnd, group);
}

void CMenuTabButton::Select() {
  // Marked even without the focus. In that case the page and the other tabs stay unchanged, and
  // the next key or focus message pushes this tab through the group handling.
  g_menuGroups.MarkSelected(m_hWnd);
  if (!HasFocus(*this)) return;
  SetState(TRUE);
  // The others are released before the host is told, so the menu already shows one pushed tab when
  // the page changes.
  for (HWND other : g_menuGroups.OthersInGroup(m_hWnd)) ::SendMessageA(other, BM_SETSTATE, FALSE, 0);
  if (g_menuTabHost) g_menuTabHost->OnMenuTabSelected(m_hWnd, GetWindowText());
}

LRESULT CMenuTabButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Goes straight to DefWindowProc and bypasses CFlatButton::WindowProc, so a tab gets its hover
  // handling only through HandleSharedMessage below.
  const auto byDefault = [&] { return DefWindowProc(message, wParam, lParam); };
  if (HandleGroupMessage(
          *this, g_menuGroups, message, wParam, lParam, byDefault, [this] { Select(); }, result))
    return result;
  if (message != WM_SETCURSOR && message != WM_LBUTTONDOWN &&
      HandleSharedMessage(message, wParam, lParam, &result))
    return result;
  return byDefault();
}

BOOL CMenuTabButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  // Only the drawing is the flat button's; clicks and colours go on as for a plain button.
  return DrawReflected(message, lParam, result);
}

void CRadioGroupButton::RegisterInGroup(int group) {
  g_radioGroups.Register(m_hWnd, group);
}

void CRadioGroupButton::ClearGroups() {
  g_radioGroups.Clear();
}

void CRadioGroupButton::Select() {
  g_radioGroups.MarkSelected(m_hWnd);
  // As with the tabs, a button without the focus is only marked; the check marks stay as they are.
  if (!HasFocus(*this)) return;
  SetCheck(BST_CHECKED);
  // Both states are cleared: the check mark, and the pushed look that the group handling gives the
  // selected button on key and focus messages.
  for (HWND other : g_radioGroups.OthersInGroup(m_hWnd)) {
    ::SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendMessageA(other, BM_SETSTATE, FALSE, 0);
  }
}

LRESULT CRadioGroupButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  const auto byDefault = [&] { return DefWindowProc(message, wParam, lParam); };
  // Messages outside the group handling get the plain button's default behaviour, as radio buttons
  // have no hover.
  if (HandleGroupMessage(
          *this, g_radioGroups, message, wParam, lParam, byDefault, [this] { Select(); }, result))
    return result;
  return byDefault();
}
