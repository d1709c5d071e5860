// CStatic, CButton, CEdit, CComboBox, CSpinButtonCtrl, CToolTipCtrl: the standard and common
// controls, each a CWnd whose methods send the control's own messages. TrackMouseLeave,
// HandCursor, ArrowCursor: the mouse helpers of custom-drawn controls.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "wnd.h"

class CStatic : public CWnd {};

class CButton : public CWnd {
 public:
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) const { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  // TRUE draws the button pushed.
  void SetState(BOOL pushed) const { SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed)); }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) const {
    SendMessage(BM_SETSTYLE, style, MAKELPARAM(redraw, 0));
  }
};

class CEdit : public CWnd {};

class CComboBox : public CWnd {
 public:
  void ResetContent() const { SendMessage(CB_RESETCONTENT); }
  int AddString(const char* text) const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  }
  // Selects the first item after `after` whose text begins with the text (wrapping round).
  int SelectString(int after, const char* text) const {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
  }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
};

class CSpinButtonCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id);
  void SetRange(int lower, int upper) const { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
  // The position the buddy's text gives; `valid` is false when the text is not one.
  int GetPos(bool& valid) const;
  void SetPos(int position) const { SendMessage(UDM_SETPOS, 0, MAKELPARAM(position, 0)); }
};

class CToolTipCtrl : public CWnd {
 public:
  BOOL Create(HWND parent, DWORD style = 0);
  // One tool of the parent window, a rectangle of its client area.
  BOOL AddTool(HWND window, const char* text, const RECT& rect, UINT id) const;
  void UpdateTipText(const char* text, HWND window, UINT id) const;
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  void Activate(BOOL activate) const { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
  void SetDelayTime(DWORD which, int milliseconds) const {
    SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(milliseconds, 0));
  }
  void SetMaxTipWidth(int width) const { SendMessage(TTM_SETMAXTIPWIDTH, 0, width); }
  void RelayEvent(MSG* message) const { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message)); }
};

// Asks for WM_MOUSELEAVE when the mouse leaves the window.
BOOL TrackMouseLeave(HWND window);
HCURSOR HandCursor();
HCURSOR ArrowCursor();
