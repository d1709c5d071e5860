// CLinkLabel: a static text drawn as a hyperlink: underlined Verdana, orange while the mouse is
// over it, a hand over its text; a click reaches the parent as a command (STN_CLICKED).
#pragma once

#include <windows.h>

#include <string>

#include "controls.h"
#include "gdi.h"

class CLinkLabel : public CStatic {
 public:
  // A shared font (not owned); null draws with the label's own font.
  void SetLinkFont(CFont* font);
  void SetText(const std::string& text);
  const std::string& Text() const { return m_text; }
  bool IsTracking() const { return m_tracking; }

  // The colour of the text while the mouse is over it.
  static constexpr COLORREF kHoverColour = RGB(213, 81, 9);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateLinkFont();
  HFONT DrawingFont() const;
  void AutoSize();
  void OnPaint();
  void OnMouseMove(LPARAM point);

  std::string m_text;
  CFont m_ownFont;
  CFont* m_font = nullptr;
  SIZE m_extent = {0, 0};
  bool m_tracking = false;
  bool m_sized = false;
};
