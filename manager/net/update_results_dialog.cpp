/*
 * Builds the summary of a web update from static controls and sizes the window around them.
 * OnInitDialog loads the tick picture and makes the fonts; the first WM_ACTIVATE then runs
 * LayoutResults, which stacks headings and titles from y = 0, tracks the widest, and finally moves
 * the whole stack below the header. OnPaint draws the ticks where the layout recorded them.
 * Prepare has to run before the dialog opens, because the picture's path and the window to centre
 * over come from it.
 */
#include "update_results_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

#include "layout.h"
#include "screensaver_entry.h"
#include "web_client.h"

namespace {

constexpr int kHeaderItem = 1082;
constexpr int kOkItem = 1074;
// Headings and titles advance y by these fixed row heights; each control is shrunk to its text and
// then centred in its row.
constexpr int kHeadingHeight = 28;
constexpr int kTitleHeight = 16;
constexpr size_t kTitlesShown = 7;

// The entries are pointers owned elsewhere and are read here, so the catalog they belong to must
// still be loaded when the layout runs.
std::vector<std::string> Titles(const std::vector<TiXmlElement*>& entries) {
  std::vector<std::string> titles;
  for (TiXmlElement* entry : entries) titles.push_back(ScreensaverEntry(entry).Title());
  return titles;
}

}  // namespace

void CDialogUpdateResults::Prepare(const std::string& installPath, HWND centreOver) {
  m_installPath = installPath;
  m_centreOver = centreOver;
}

BOOL CDialogUpdateResults::OnInitDialog() {
  LoadTickPicture();
  MakeFonts();
  return TRUE;
}

void CDialogUpdateResults::LoadTickPicture() {
  // Zeroed first, so that a picture that fails to load leaves a width of 0: headings then start at
  // x = 5 and no room is kept for a tick.
  m_tickPixels[0] = m_tickPixels[1] = 0;
  if (!m_tick.Load(m_installPath + "Img\\tick.gif")) return;
  CClientDC dc(m_hWnd);
  const SIZE pixels = m_tick.PixelSize(dc);
  m_tickPixels[0] = pixels.cx;
  m_tickPixels[1] = pixels.cy;
}

void CDialogUpdateResults::MakeFonts() {
  LOGFONTA font = {};
  // WM_GETFONT gives null when the dialog uses the system font; the stock GUI font then supplies
  // the size.
  HFONT dialogFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  ::GetObjectA(dialogFont ? static_cast<HGDIOBJ>(dialogFont) : ::GetStockObject(DEFAULT_GUI_FONT),
               sizeof font, &font);
  lstrcpynA(font.lfFaceName, "Verdana", LF_FACESIZE);
  // The same object can be opened again, so each font of the previous opening is deleted before
  // its successor is made.
  m_fontVerdana.DeleteObject();
  m_fontVerdana.CreateFontIndirect(&font);
  font.lfWeight = FW_BOLD;
  m_fontVerdanaBold.DeleteObject();
  m_fontVerdanaBold.CreateFontIndirect(&font);
  // A negative height counts the character and a positive one the cell, so one step away from zero
  // is larger either way: -11 becomes -12.
  font.lfHeight += font.lfHeight < 0 ? -1 : 1;
  m_fontVerdanaBoldLarge.DeleteObject();
  m_fontVerdanaBoldLarge.CreateFontIndirect(&font);
}

// y is the top of the next free row and width the widest content so far; both are carried from
// call to call. The control starts 1000 pixels wide and is then fitted to its text.
HWND CDialogUpdateResults::AddHeadingRow(const std::string& text, int& y, int& width, bool ticked) {
  const int left = m_tickPixels[0] + 5;
  HWND heading =
      ::CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | SS_SIMPLE, left, y, 1000, kHeadingHeight,
                        m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(65535)), nullptr, nullptr);
  ::SendMessageA(heading, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontVerdanaBoldLarge.m_hObject), FALSE);
  FitStaticSingleLine(heading, m_fontVerdanaBoldLarge);
  width = std::max(width, GetWindowWidth(heading));
  MoveChildBy(heading, 0, (kHeadingHeight - GetWindowHeight(heading)) / 2);
  m_headings.push_back(heading);
  // A tick 16 pixels high sits (28 - 16) / 2 = 6 pixels below the top of its row.
  if (ticked) m_tickPositions.push_back({0, y + std::abs(kHeadingHeight - m_tickPixels[1]) / 2});
  y += kHeadingHeight;
  return heading;
}

HWND CDialogUpdateResults::AddTitleLine(const std::string& text, int& y, int& width,
                                        std::vector<HWND>& list) {
  const int left = m_tickPixels[0] + 10;
  HWND line =
      ::CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | SS_SIMPLE, left, y, 1000, kTitleHeight, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(65535)), nullptr, nullptr);
  ::SendMessageA(line, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontVerdana.m_hObject), FALSE);
  FitStaticSingleLine(line, m_fontVerdana);
  // Measured to the right edge, so the indent of the titles counts towards the width.
  width = std::max(width, static_cast<int>(GetRightInParent(line)));
  MoveChildBy(line, 0, std::abs(kTitleHeight - GetWindowHeight(line)) / 2);
  list.push_back(line);
  y += kTitleHeight;
  return line;
}

void CDialogUpdateResults::AddTitles(const std::vector<std::string>& titles, int& y, int& width,
                                     std::vector<HWND>& list) {
  for (size_t i = 0; i < titles.size(); ++i) {
    // Seven titles are all shown, since i never reaches 7; with eight or more, "etc." stands in
    // for the eighth and the rest.
    if (i == kTitlesShown && titles.size() > kTitlesShown) {
      AddTitleLine("etc.", y, width, list);
      break;
    }
    AddTitleLine("- " + titles[i], y, width, list);
  }
}

void CDialogUpdateResults::LayoutResults() {
  // The lists still hold the handles of the previous opening. Those windows went with their
  // dialog, so the handles are dropped, not destroyed.
  m_headings.clear();
  m_newTitles.clear();
  m_updatedTitles.clear();
  m_refusedTitles.clear();
  m_tickPositions.clear();
  // Rows are placed relative to 0 until the header's height is known; 300 is the least width of
  // the content.
  int y = 0;
  int width = 300;
  const WebUpdateResults& results = LastWebUpdate();
  char text[128];
  if (!results.newScreensavers.empty()) {
    std::snprintf(text, sizeof text, "%d new screensaver(s) available",
                  static_cast<int>(results.newScreensavers.size()));
    AddHeadingRow(text, y, width);
    AddTitles(Titles(results.newScreensavers), y, width, m_newTitles);
  }
  if (!results.updatedScreensavers.empty()) {
    std::snprintf(text, sizeof text, "%d screensaver update(s) available",
                  static_cast<int>(results.updatedScreensavers.size()));
    AddHeadingRow(text, y, width);
    AddTitles(Titles(results.updatedScreensavers), y, width, m_updatedTitles);
  }
  if (results.newsReplaced || results.pollReplaced)
    AddHeadingRow("'News and Polls' section updated", y, width);
  // Not ticked: these are what the update did not take.
  if (!results.refusedScreensavers.empty()) {
    std::snprintf(text, sizeof text, "%d screensaver(s) not taken: damaged catalog entries",
                  static_cast<int>(results.refusedScreensavers.size()));
    AddHeadingRow(text, y, width, false);
    AddTitles(results.refusedScreensavers, y, width, m_refusedTitles);
  }

  HWND header = ::GetDlgItem(m_hWnd, kHeaderItem);
  ::SendMessageA(header, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontVerdanaBold.m_hObject), FALSE);
  ::SetWindowPos(header, nullptr, 15, 10, width, GetWindowHeight(header), SWP_NOZORDER | SWP_NOACTIVATE);
  // The header wraps at the final content width, so its bottom edge, and with it the top of the
  // rows, is known only now.
  FitStaticWrapped(header, m_fontVerdanaBold);
  const int top = GetBottomInParent(header) + 10;
  for (const auto* list : {&m_headings, &m_newTitles, &m_updatedTitles, &m_refusedTitles})
    for (HWND window : *list) MoveChildBy(window, 15, top);
  // Ticks are painted, not windows, so they need the same shift as the controls to stay beside
  // their headings.
  for (POINT& point : m_tickPositions) {
    point.x += 15;
    point.y += top;
  }
  // The client area is width + 30, a margin of 15 on each side. With a width of 300 and a button
  // of 80, the button goes to x = 125, leaving 125 on its right.
  HWND ok = ::GetDlgItem(m_hWnd, kOkItem);
  const int okY = y + top + 10;
  ::SetWindowPos(ok, nullptr, (width - GetWindowWidth(ok) + 30) / 2, okY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const int clientHeight = okY + GetWindowHeight(ok) + 10;
  // The window size adds the frame on both sides, and the caption to the height, around the client
  // area.
  const int windowWidth = width + 30 + 2 * ::GetSystemMetrics(SM_CXFRAME);
  const int windowHeight =
      clientHeight + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME);
  CentreOver(m_hWnd, windowWidth, windowHeight, m_centreOver);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CDialogUpdateResults::OnPaint() {
  CPaintDC dc(m_hWnd);
  for (const POINT& at : m_tickPositions)
    m_tick.Render(dc, {at.x, at.y, at.x + m_tickPixels[0], at.y + m_tickPixels[1]});
}

LRESULT CDialogUpdateResults::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      if (!m_laidOut) {
        // Set before the layout, so that an activation arriving while the window is being resized
        // does not build the controls twice.
        m_laidOut = true;
        LayoutResults();
      }
      return result;
    }
    case WM_DESTROY: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      // Lets the next opening lay out its own controls from the results of that moment.
      m_laidOut = false;
      return result;
    }
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kOkItem) {
        EndDialog(0);
        return 0;
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
