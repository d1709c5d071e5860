// update_results_dialog.h: CDialogUpdateResults (template 139), the summary of a web update.
//
// The content (ticked headings with up to seven titles each, and the catalog entries left out) is
// built from the web client's results on the first activation of each opening, and the window is
// sized around it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "dialog.h"
#include "gdi.h"
#include "picture.h"

constexpr UINT kUpdateResultsDialogId = 139;

class CDialogUpdateResults : public CDialog {
 public:
  CDialogUpdateResults() : CDialog(kUpdateResultsDialogId) {}

  // Where "Img\tick.gif" lies (the install folder, ending with a backslash) and the window the
  // dialog is centred over (the main configuration dialog, or none for the screen).
  void Prepare(const std::string& installPath, HWND centreOver);

  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LoadTickPicture();
  void MakeFonts();
  void LayoutResults();
  HWND AddHeadingRow(const std::string& text, int& y, int& width, bool ticked = true);
  HWND AddTitleLine(const std::string& text, int& y, int& width, std::vector<HWND>& list);
  void AddTitles(const std::vector<std::string>& titles, int& y, int& width, std::vector<HWND>& list);
  void OnPaint();

  std::string m_installPath;
  HWND m_centreOver = nullptr;
  bool m_laidOut = false;
  CPicture m_tick;
  int m_tickPixels[2] = {0, 0};
  std::vector<HWND> m_headings;
  std::vector<HWND> m_newTitles;
  std::vector<HWND> m_updatedTitles;
  std::vector<HWND> m_refusedTitles;
  std::vector<POINT> m_tickPositions;
  CFont m_fontVerdana;
  CFont m_fontVerdanaBold;
  CFont m_fontVerdanaBoldLarge;
};
