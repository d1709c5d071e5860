// CMyScreensaverDialog: one screensaver row of the My Screensavers or More Screensavers pane: its
// screenshot in a frame, title and description, the Preview, Configure, Update and Download links
// and the Enable/Disable button. Clicking an active row's screenshot makes it the current
// screensaver; clicking a More row's downloads and installs it.
#pragma once

#include <windows.h>

#include <string>

#include "controls.h"
#include "dialog.h"
#include "flat_button.h"
#include "gdi.h"
#include "lazy_tooltip.h"
#include "link_label.h"
#include "my_list_moves.h"
#include "picture.h"
#include "row_layout.h"

class TiXmlElement;
class CManagerDialog;
class CScrollDialog;

constexpr UINT kRowTemplate = 107;

class CMyScreensaverDialog : public CDialog {
 public:
  explicit CMyScreensaverDialog(CManagerDialog& mainDialog);

  // kind "My" (index: position in the installed list) or "More" (position in the downloadable list).
  void Bind(TiXmlElement* entry, int index, const std::string& kind, int headerHeight);
  // With true: this row becomes the current one (returns the row that was); with false it only
  // loses the marker.
  CMyScreensaverDialog* MakeCurrent(bool current);
  void ApplyState();
  void PlaceRow(int index);
  int RowTop(int index);
  // The top of the row of an entry in that state at that index of its list, in its pane's content
  // (scroll position 0), for rows not made yet as well.
  static int SlotTop(const CManagerDialog& main, TiXmlElement* entry, RowState state, int index);
  // Every row's window height; 0 until the first row placed has measured its own.
  static int Height();
  int RowBelow(int index) { return RowTop(index + 1); }
  void SetTitle(const std::string& title) { m_title.SetWindowText(title); }
  void SetDescription(const std::string& text) { m_description.SetWindowText(text); }
  // The tooltip over the screenshot frame; it shows faster over a disabled row.
  void SetTooltipText(const char* text, BOOL activate);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowLook(const RowLook& look);
  void LoadPicture();
  void SizeTitleAndMarker();
  void OnPaint();
  void DrawFrame(CDC& dc);
  void RedrawFrame();
  void OnMouseMove(LPARAM point);
  void OnMouseLeave();
  void OnFrameClick();
  HBRUSH OnCtlColor(HDC dc, HWND control);
  void OnPreview();
  void OnConfigure();
  void OnEnableDisable();
  void OnDownload();
  void OnUpdate();
  void Disable();
  void Enable();
  // Places the rows that a move of the list shifted, the "Currently Disabled" header, and this row.
  void ShowMove(const ListMove& move);
  CScrollDialog* Pane() const;
  void MoveDisabledHeader(int activeCount);
  int PaneScroll() const;
  bool IsCurrent() const;

  CManagerDialog& m_main;
  CStatic m_description;
  CStatic m_title;
  CStatic m_marker;
  CLinkLabel m_preview, m_configure, m_update, m_download;
  CFont m_descriptionFont, m_titleFont, m_markerFont, m_measureFont;
  CFlatButton m_button;
  TiXmlElement* m_entry = nullptr;
  RowState m_state = RowState::Active;
  CBrush m_whiteBrush, m_frameBrush, m_currentFrameBrush, m_linkBarBrush;
  CPen m_whitePen, m_linkBarPen;
  // Loaded at the row's first paint after Bind, so rows never shown cost no picture.
  CPicture m_picture;
  std::string m_picturePath;
  bool m_pictureLoaded = false;
  RowRects m_rects;
  bool m_frameHover = false;
  CLazyToolTip m_tooltip;
};
