// CWnd: a window handle with a handle-to-object map, subclassing, message reflection and
// pre-translation; AfxWalkPreTranslate: the pre-translation step of every message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "gdi.h"

// A CWnd adds no state to its window but the window procedure it replaced. A window created or
// subclassed through a CWnd is in the calling thread's map until WM_NCDESTROY, when the object
// lets go of it and PostNcDestroy runs.
class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  operator HWND() const { return m_hWnd; }
  static CWnd* FromHandlePermanent(HWND window);

  // Attach only records the object in the map; SubclassWindow also routes the messages through it.
  BOOL Attach(HWND window);
  HWND Detach();
  // Routes the window's messages through this object; PreSubclassWindow runs first, while the
  // window still has its own procedure.
  BOOL SubclassWindow(HWND window);
  HWND UnsubclassWindow();
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // Creates the window of any class with its messages routed through this object from the first
  // one (WM_NCCREATE) on.
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                int width, int height, HWND parent, HMENU menuOrId, void* param = nullptr);
  virtual BOOL DestroyWindow();

  // Called for each message of a loop for this window and for every window below it; TRUE when
  // the message was handled and must not be dispatched.
  virtual BOOL PreTranslateMessage(MSG* message);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
  BOOL EnableWindow(BOOL enable = TRUE) const { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  HWND GetParent() const { return ::GetParent(m_hWnd); }
  HWND SetParent(HWND parent) const { return ::SetParent(m_hWnd, parent); }
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK) const;

  void SetWindowText(const std::string& text) const { ::SetWindowTextA(m_hWnd, text.c_str()); }
  std::string GetWindowText() const;
  void SetFont(HFONT font, BOOL redraw = TRUE) const;
  HFONT GetFont() const;
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }

  CRect GetWindowRect() const;
  CRect GetClientRect() const;
  BOOL SetWindowPos(HWND after, int x, int y, int width, int height, UINT flags) const {
    return ::SetWindowPos(m_hWnd, after, x, y, width, height, flags);
  }
  BOOL Invalidate(BOOL erase = TRUE) const { return ::InvalidateRect(m_hWnd, nullptr, erase); }
  BOOL RedrawWindow(const RECT* rect, UINT flags) const {
    return ::RedrawWindow(m_hWnd, rect, nullptr, flags);
  }
  HWND SetFocus() const { return ::SetFocus(m_hWnd); }
  HWND SetCapture() const { return ::SetCapture(m_hWnd); }
  BOOL SetIcon(HICON icon, BOOL big) const;

  BOOL ScrollWindow(int dx, int dy) const { return ::ScrollWindow(m_hWnd, dx, dy, nullptr, nullptr); }
  BOOL GetScrollInfo(int bar, SCROLLINFO* info) const { return ::GetScrollInfo(m_hWnd, bar, info); }
  int SetScrollInfo(int bar, const SCROLLINFO* info, BOOL redraw = TRUE) const {
    return ::SetScrollInfo(m_hWnd, bar, info, redraw);
  }
  BOOL ShowScrollBar(int bar, BOOL show = TRUE) const { return ::ShowScrollBar(m_hWnd, bar, show); }
  BOOL EnableScrollBar(int bar, UINT arrows) const { return ::EnableScrollBar(m_hWnd, bar, arrows); }

  HWND m_hWnd = nullptr;

 protected:
  // Every message of the window comes here; the base reflects notifications to the child that
  // sent them and passes the rest to DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // A notification that the parent reflected back; TRUE with the result when handled here.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The replaced window procedure, or the system's default for windows of our own classes.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Before SubclassWindow routes an existing window through this object (a dialog's control
  // bound to its class, a window made through CreateEx): the place to adjust its style.
  virtual void PreSubclassWindow() {}
  // After WM_NCDESTROY, when the handle is gone; an object that owns itself deletes itself here.
  virtual void PostNcDestroy() {}
  // Runs a creation call with this object taking over the first window it creates, from that
  // window's first message on; FALSE when no window came out.
  BOOL CreateWithHook(const std::function<HWND()>& create);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  WNDPROC m_pfnSuper = nullptr;

 private:
  static LRESULT CALLBACK StandardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam);
};

// Offers the message to the CWnd objects of its window and that window's ancestors, innermost
// first, up to and including `stop` (all ancestors when null); TRUE when one handled it.
BOOL AfxWalkPreTranslate(HWND stop, MSG* message);
