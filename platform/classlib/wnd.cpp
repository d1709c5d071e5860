/*
 * Ties window handles to CWnd objects through a per-thread map and routes messages by it.
 * SubclassWindow enters the object in the map and installs StandardWndProc, which looks the object
 * up for a message and calls its virtual WindowProc. That first offers a notification to the child
 * object that sent it, then falls back to the replaced procedure. CreateWithHook reaches the same
 * state during creation by way of a CBT hook. WM_NCDESTROY undoes it, and PostNcDestroy runs last.
 */
#include "wnd.h"

#include <unordered_map>

namespace {

// Windows belong to the thread that made them, and so does each map.
thread_local std::unordered_map<HWND, CWnd*> t_windowMap;
// The object waiting for its window during a CreateWithHook call, null once the hook has handed it
// one.
thread_local CWnd* t_creating = nullptr;
thread_local HHOOK t_creationHook = nullptr;

}  // namespace

CWnd::~CWnd() {
  // Only a window routed through this object is destroyed with it; one that was merely attached is
  // just let go. Overrides in derived classes no longer run here, since their part of the object
  // is already gone.
  if (m_hWnd && m_pfnSuper) DestroyWindow();
  if (m_hWnd) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  auto found = t_windowMap.find(window);
  return found == t_windowMap.end() ? nullptr : found->second;
}

BOOL CWnd::Attach(HWND window) {
  // Keeps the map one to one within a thread: an object holds one window, and a window has one
  // object.
  if (!window || m_hWnd || FromHandlePermanent(window)) return FALSE;
  m_hWnd = window;
  t_windowMap[window] = this;
  return TRUE;
}

// Forgets the window without restoring its procedure, which is UnsubclassWindow's task. Returns
// null when nothing was attached.
HWND CWnd::Detach() {
  HWND window = m_hWnd;
  if (window) t_windowMap.erase(window);
  m_hWnd = nullptr;
  return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
  // The map entry must exist before the procedure is replaced, because StandardWndProc finds the
  // object through it. It also gives PreSubclassWindow a valid m_hWnd.
  if (!Attach(window)) return FALSE;
  PreSubclassWindow();
  m_pfnSuper = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardWndProc)));
  if (!m_pfnSuper) {
    Detach();
    return FALSE;
  }
  return TRUE;
}

HWND CWnd::UnsubclassWindow() {
  // The procedure must go back before Detach clears the handle. For an attached window that was
  // not subclassed this is a plain Detach.
  if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return item ? SubclassWindow(item) : FALSE;
}

LRESULT CALLBACK CWnd::CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  // Copied first, because a PreSubclassWindow override may create another window and so change
  // t_creationHook.
  HHOOK hook = t_creationHook;
  if (code == HCBT_CREATEWND && t_creating) {
    CWnd* window = t_creating;
    // Cleared before the subclassing, so that further windows made during the same call, such as
    // children, are not taken over as well.
    t_creating = nullptr;
    window->SubclassWindow(reinterpret_cast<HWND>(wParam));
  }
  return ::CallNextHookEx(hook, code, wParam, lParam);
}

BOOL CWnd::CreateWithHook(const std::function<HWND()>& create) {
  if (m_hWnd) return FALSE;
  t_creating = this;
  // The hook covers this thread alone. Windows calls it before the new window gets WM_NCCREATE,
  // which is why the object sees that message.
  t_creationHook = ::SetWindowsHookExA(WH_CBT, &CWnd::CreationHook, nullptr, ::GetCurrentThreadId());
  HWND window = create();
  ::UnhookWindowsHookEx(t_creationHook);
  t_creationHook = nullptr;
  // Still set if the creation failed before the hook ran; left so, it could claim an unrelated
  // window later.
  t_creating = nullptr;
  if (!window) {
    // A window whose creation failed after the hook saw it is already gone.
    if (m_hWnd) UnsubclassWindow();
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, void* param) {
  return CreateWithHook([&] {
    return ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId,
                             ::GetModuleHandleA(nullptr), param);
  });
}

BOOL CWnd::DestroyWindow() {
  return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) const {
  return ::MessageBoxA(m_hWnd, text, caption, type);
}

std::string CWnd::GetWindowText() const {
  // The extra character is for the terminator, which GetWindowTextA counts in the buffer size but
  // not in its result: "abc" needs 4, returns 3 and is cut to 3.
  std::string text(static_cast<size_t>(::GetWindowTextLengthA(m_hWnd)) + 1, '\0');
  text.resize(static_cast<size_t>(::GetWindowTextA(m_hWnd, &text[0], static_cast<int>(text.size()))));
  return text;
}

void CWnd::SetFont(HFONT font, BOOL redraw) const {
  ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
}

HFONT CWnd::GetFont() const {
  return reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
}

CRect CWnd::GetWindowRect() const {
  CRect rect;
  ::GetWindowRect(m_hWnd, &rect);
  return rect;
}

CRect CWnd::GetClientRect() const {
  CRect rect;
  ::GetClientRect(m_hWnd, &rect);
  return rect;
}

BOOL CWnd::SetIcon(HICON icon, BOOL big) const {
  return ::SendMessageA(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)) != 0;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProc is needed because the stored value may be a special handle for ANSI and Unicode
  // conversion, not a callable address.
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
  return FALSE;
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND child = nullptr;
  switch (message) {
    case WM_COMMAND:
      child = reinterpret_cast<HWND>(lParam);
      break;
    case WM_NOTIFY:
      child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
      break;
    case WM_DRAWITEM:
      // A zero wParam means a menu sent it, and hwndItem is then a menu handle.
      if (wParam) child = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
      break;
    case WM_MEASUREITEM:
      // MEASUREITEMSTRUCT carries no window handle, so the control is found by its id.
      if (wParam)
        child =
            ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
      break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Null when the message comes from the window's own standard scroll bar, so nothing is
      // reflected.
      child = reinterpret_cast<HWND>(lParam);
      break;
    default:
      return FALSE;
  }
  // WM_CTLCOLORDLG carries the dialog's own handle, which must not be reflected to itself. A child
  // without an object in this thread's map leaves the message to the default handling.
  CWnd* target = child && child != m_hWnd ? FromHandlePermanent(child) : nullptr;
  return target ? target->OnChildNotify(message, wParam, lParam, result) : FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ReflectChildNotify(message, wParam, lParam, &result)) return result;
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CALLBACK CWnd::StandardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = FromHandlePermanent(window);
  if (!object) return ::DefWindowProcA(window, message, wParam, lParam);
  const LRESULT result = object->WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Done after WindowProc, so that the object and the replaced procedure still see WM_NCDESTROY.
    // PostNcDestroy may delete the object, so nothing touches it afterwards.
    object->UnsubclassWindow();
    object->PostNcDestroy();
  }
  return result;
}

BOOL AfxWalkPreTranslate(HWND stop, MSG* message) {
  // A thread message has no window, so the loop does not run. For a popup window GetParent gives
  // the owner, and the walk goes on there.
  for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object && object->PreTranslateMessage(message)) return TRUE;
    // Tested after the offer, so the stop window itself is still asked.
    if (window == stop) break;
  }
  return FALSE;
}
