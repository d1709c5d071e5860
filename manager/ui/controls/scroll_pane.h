// CScrollDialog, CBarSelected, WhiteColour: the configuration window's scrolling content panes
// and the section headers stacked in them; the white colouring of the panes' child dialogs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "controls.h"
#include "dialog.h"
#include "gdi.h"
#include "pane_geometry.h"

constexpr UINT kPaneTemplate = 116;
constexpr UINT kHeaderTemplate = 133;

// Answers a WM_CTLCOLOR* of a white child dialog or its statics: transparent background, black
// text and the white brush.
LRESULT WhiteColour(HDC dc, HBRUSH white);

// A borderless child dialog with a vertical scroll bar, white, whose stacked children scroll.
class CScrollDialog : public CDialog {
 public:
  CScrollDialog();

  // Measures the visible direct children (scrolled to the top first when asked) and sets the
  // range; the bar always shows, its arrows disabled while everything fits.
  void UpdateScrollRange(bool scrollToTop);
  // Children that are laid out but made only when they come near the view (the rows of a long
  // list): `bottom` gives the lowest edge of that content at scroll position 0, which the range
  // counts as if it were a visible child; `make` makes what lies in a band of the content. The
  // pane asks for the band around its view when it is shown, scrolled or measured.
  void SetLazyContent(std::function<int()> bottom, std::function<void(const Band&)> make);
  // Makes the lazy content around the view, while the pane is shown.
  void MakeContentNearView();
  // Inside the content frame (a group box of the same parent), below its caption; `height` is the
  // frame's height with or without the options under it.
  void PlacePane(HWND contentFrame, int height);
  // The system's scroll information; filled from the older calls when that fails.
  virtual BOOL QueryScrollInfo(int bar, SCROLLINFO* info, UINT mask);
  int ScrollPosition();

  HBRUSH WhiteBrush() const { return m_whiteBrush; }
  HPEN WhitePen() const { return m_whitePen; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnVScroll(int code, int thumb);
  void MakeLazyContent();

  int m_contentBottom = 0;
  int m_pageHeight = 0;
  CBrush m_whiteBrush;
  CPen m_whitePen;
  std::function<int()> m_lazyBottom;
  std::function<void(const Band&)> m_makeLazy;
};

// A section header: one line of bold Verdana on white over a thin gradient line.
class CBarSelected : public CDialog {
 public:
  CBarSelected();
  BOOL OnInitDialog() override;
  void SetText(const std::string& text);
  std::string Text() const { return m_label.GetWindowText(); }

  // The gradient line: its length whatever the header's width, and its colours.
  static constexpr int kGradientLength = 300;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPaint();

  CBrush m_whiteBrush;
  CPen m_whitePen;
  CFont m_headerFont;
  CStatic m_label;
};
