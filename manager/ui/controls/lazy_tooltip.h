// CLazyToolTip: the one-tool tooltip of a flat button or a screensaver row, made at the first
// mouse message that reaches its window; until then its text, state and delay wait in it, so a
// window the mouse never visits costs no tooltip window.
#pragma once

#include <windows.h>

#include <string>

#include "controls.h"

class CLazyToolTip {
 public:
  void SetText(const std::string& text, bool active);
  // "fast", "normal" or "slow": 1, 2 or 3 double-click times before the tip, ten times that shown.
  void SetDelay(const std::string& speed);
  // For the window's PreTranslateMessage: a mouse message makes the tooltip (one tool, id 1, over
  // `tool` in the window's client area) when there is none yet, and goes to it.
  void Relay(HWND window, const RECT& tool, MSG* message);

 private:
  void Apply();

  CToolTipCtrl m_tooltip;
  HWND m_window = nullptr;
  RECT m_tool = {0, 0, 0, 0};
  std::string m_text;
  bool m_active = false;
  int m_delayFactor = 0;
};
