// CFlatButton, CMenuTabButton, CRadioGroupButton: the owner-drawn flat push button with icon,
// colours and tooltip; the left menu's tabs, of which one stays pushed; the poll's radio buttons,
// of which one carries the check mark.
#pragma once

#include <windows.h>

#include <string>

#include "button_layout.h"
#include "controls.h"
#include "gdi.h"
#include "lazy_tooltip.h"

// No edge of its own: a raised border while the mouse is over it, a sunken one while pressed.
// Colour slots: 0 background and 1 text while hovered or pressed, 2 background and 3 text
// otherwise. Owns its icons and its tooltip.
class CFlatButton : public CButton {
 public:
  CFlatButton();
  ~CFlatButton() override;

  // Frees the icons held before; in null leaves the button without icons. 1 when a handle is not
  // an icon (both cleared), else 0.
  int SetIcon(HICON in, HICON out);
  // From the program's icon resources; an id of 0 gives no icon.
  int SetIcon(UINT inId, UINT outId);
  // 0 left of the caption, 1 above it, 2 right of it; other values are ignored.
  void SetAlign(int align);
  // 3 for a slot above 3, else 0.
  int SetColor(BYTE slot, COLORREF colour, BOOL repaint = TRUE);
  void SetDefaultColors(BOOL repaint = TRUE);
  void SetTooltipText(const char* text, BOOL activate = TRUE);
  // "fast", "normal" or "slow": 1, 2 or 3 double-click times before the tip, ten times that shown.
  void SetTooltipDelay(const std::string& speed);
  void CancelHover();

  BOOL PreTranslateMessage(MSG* message) override;

  bool IsHovered() const { return m_hover != 0; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  virtual void DrawItem(const DRAWITEMSTRUCT& item);
  virtual void DrawBackground(CDC& dc, const RECT& rect);
  virtual void DrawBorder(CDC& dc, const RECT& rect);
  void OnMouseMove(WPARAM flags, LPARAM point);
  // Draw stages shared with the menu tabs, which handle their other messages themselves.
  BOOL DrawReflected(UINT message, LPARAM lParam, LRESULT* result);
  // The flat button's handling of the messages that the menu tabs share with it; TRUE when handled.
  BOOL HandleSharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  struct Icon {
    HICON icon = nullptr;
    int width = 0;
    int height = 0;
  };
  void FreeIcons();
  void DrawButtonIcon(CDC& dc, const RECT& item, bool hasCaption, RECT& caption);
  void DrawCaption(CDC& dc, const std::string& text, CRect caption);

  int m_hover = 0;
  int m_pressed = 0;
  int m_disabled = 0;
  COLORREF m_colors[4];
  int m_align = 0;
  CLazyToolTip m_tooltip;
  Icon m_iconIn;
  Icon m_iconOut;
};

// One of the menu's tabs: released with the mouse inside it, or Return, Space or Clear released
// on it, it is selected: it stays pushed, the other tabs of its group are released, and it shows
// its page in the main dialog.
class CMenuTabButton : public CFlatButton {
 public:
  void RegisterInGroup(int group);
  void Select();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// A plain radio button of a group: selecting one checks it and unchecks the others of its group.
class CRadioGroupButton : public CButton {
 public:
  void RegisterInGroup(int group);
  void Select();
  // Forgets every radio button's group, for buttons that are destroyed and made again.
  static void ClearGroups();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// What a menu tab calls on selection: sets the content frame's caption to the tab's text and
// shows the tab's page. The main configuration dialog registers itself.
class CMenuTabHost {
 public:
  virtual ~CMenuTabHost() = default;
  virtual void OnMenuTabSelected(HWND tab, const std::string& text) = 0;
};
void SetMenuTabHost(CMenuTabHost* host);
