#include "update_results_dialog.h"

#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

#include "web_client.h"

namespace {

constexpr int kHeaderItem = 1082;
constexpr int kOkItem = 1074;
constexpr int kHeadingHeight = 28;
constexpr int kTitleHeight = 16;
constexpr size_t kTitlesShown = 7;

RECT WindowRectIn(HWND window, HWND parent) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int Width(HWND window) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  return rect.right - rect.left;
}

int Height(HWND window) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

void MoveChildBy(HWND window, int dx, int dy) {
  const RECT rect = WindowRectIn(window, ::GetParent(window));
  ::SetWindowPos(window, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string WindowText(HWND window) {
  char text[1024] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

// Resizes a static to its one line of text in the font; the top-left corner stays.
void FitStaticSingleLine(HWND window, HFONT font) {
  const std::string text = WindowText(window);
  HDC dc = ::GetDC(window);
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size = {};
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(window, dc);
  ::SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(window, SW_SHOW);
}

// Keeps the width and sets the height to the text wrapped and centred at that width.
void FitStaticWrapped(HWND window, HFONT font) {
  const std::string text = WindowText(window);
  HDC dc = ::GetDC(window);
  HGDIOBJ old = ::SelectObject(dc, font);
  RECT rect = {0, 0, Width(window), 0};
  ::DrawTextA(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  ::SelectObject(dc, old);
  ::ReleaseDC(window, dc);
  ::SetWindowPos(window, nullptr, 0, 0, Width(window), rect.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(window, SW_SHOW);
}

std::vector<std::string> Titles(const std::vector<TiXmlElement*>& entries) {
  std::vector<std::string> titles;
  for (const TiXmlElement* entry : entries) {
    const char* title = entry->Attribute("title");
    titles.push_back(title ? title : "");
  }
  return titles;
}

}  // namespace

CDialogUpdateResults::~CDialogUpdateResults() {
  if (m_tick) m_tick->Release();
}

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
  if (m_tick) m_tick->Release();
  m_tick = nullptr;
  m_tickPixels[0] = m_tickPixels[1] = 0;
  // The picture loader needs COM on this thread; a second initialisation only counts up.
  ::OleInitialize(nullptr);
  const std::string path = m_installPath + "Img\\tick.gif";
  std::wstring wide(path.size() + 1, L'\0');
  const int length =
      ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(length > 0 ? length - 1 : 0);
  void* picture = nullptr;
  if (FAILED(::OleLoadPicturePath(wide.data(), nullptr, 0, 0, IID_IPicture, &picture)) || !picture) return;
  m_tick = static_cast<IPicture*>(picture);
  m_tick->get_Width(&m_tickHimetric[0]);
  m_tick->get_Height(&m_tickHimetric[1]);
  HDC screen = ::GetDC(m_hWnd);
  m_tickPixels[0] = ::MulDiv(m_tickHimetric[0], ::GetDeviceCaps(screen, LOGPIXELSX), 2540);
  m_tickPixels[1] = ::MulDiv(m_tickHimetric[1], ::GetDeviceCaps(screen, LOGPIXELSY), 2540);
  ::ReleaseDC(m_hWnd, screen);
}

void CDialogUpdateResults::MakeFonts() {
  LOGFONTA font = {};
  HFONT dialogFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  ::GetObjectA(dialogFont ? static_cast<HGDIOBJ>(dialogFont) : ::GetStockObject(DEFAULT_GUI_FONT),
               sizeof font, &font);
  lstrcpynA(font.lfFaceName, "Verdana", LF_FACESIZE);
  m_fontVerdana.DeleteObject();
  m_fontVerdana.CreateFontIndirect(&font);
  font.lfWeight = FW_BOLD;
  m_fontVerdanaBold.DeleteObject();
  m_fontVerdanaBold.CreateFontIndirect(&font);
  font.lfHeight += font.lfHeight < 0 ? -1 : 1;
  m_fontVerdanaBoldLarge.DeleteObject();
  m_fontVerdanaBoldLarge.CreateFontIndirect(&font);
}

HWND CDialogUpdateResults::AddHeadingRow(const std::string& text, int& y, int& width) {
  const int left = m_tickPixels[0] + 5;
  HWND heading =
      ::CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | SS_SIMPLE, left, y, 1000, kHeadingHeight,
                        m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(65535)), nullptr, nullptr);
  ::SendMessageA(heading, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontVerdanaBoldLarge.m_hObject), FALSE);
  FitStaticSingleLine(heading, m_fontVerdanaBoldLarge);
  width = std::max(width, Width(heading));
  MoveChildBy(heading, 0, (kHeadingHeight - Height(heading)) / 2);
  m_headings.push_back(heading);
  m_tickPositions.push_back({0, y + std::abs(kHeadingHeight - m_tickPixels[1]) / 2});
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
  width = std::max(width, static_cast<int>(WindowRectIn(line, m_hWnd).right));
  MoveChildBy(line, 0, std::abs(kTitleHeight - Height(line)) / 2);
  list.push_back(line);
  y += kTitleHeight;
  return line;
}

void CDialogUpdateResults::AddTitles(const std::vector<std::string>& titles, int& y, int& width,
                                     std::vector<HWND>& list) {
  for (size_t i = 0; i < titles.size(); ++i) {
    if (i == kTitlesShown && titles.size() > kTitlesShown) {
      AddTitleLine("etc.", y, width, list);
      break;
    }
    AddTitleLine("- " + titles[i], y, width, list);
  }
}

void CDialogUpdateResults::LayoutResults() {
  m_headings.clear();
  m_newTitles.clear();
  m_updatedTitles.clear();
  m_tickPositions.clear();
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

  HWND header = ::GetDlgItem(m_hWnd, kHeaderItem);
  ::SendMessageA(header, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontVerdanaBold.m_hObject), FALSE);
  ::SetWindowPos(header, nullptr, 15, 10, width, Height(header), SWP_NOZORDER | SWP_NOACTIVATE);
  FitStaticWrapped(header, m_fontVerdanaBold);
  const int top = WindowRectIn(header, m_hWnd).bottom + 10;
  for (const auto* list : {&m_headings, &m_newTitles, &m_updatedTitles})
    for (HWND window : *list) MoveChildBy(window, 15, top);
  for (POINT& point : m_tickPositions) {
    point.x += 15;
    point.y += top;
  }
  HWND ok = ::GetDlgItem(m_hWnd, kOkItem);
  const int okY = y + top + 10;
  ::SetWindowPos(ok, nullptr, (width - Width(ok) + 30) / 2, okY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const int clientHeight = okY + Height(ok) + 10;
  const int windowWidth = width + 30 + 2 * ::GetSystemMetrics(SM_CXFRAME);
  const int windowHeight =
      clientHeight + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME);
  RECT over;
  if (!m_centreOver || !::GetWindowRect(m_centreOver, &over)) {
    over = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  }
  ::SetWindowPos(m_hWnd, nullptr, over.left + (over.right - over.left - windowWidth) / 2,
                 over.top + (over.bottom - over.top - windowHeight) / 2, windowWidth, windowHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CDialogUpdateResults::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (m_tick) {
    for (const POINT& at : m_tickPositions)
      m_tick->Render(dc, at.x, at.y, m_tickPixels[0], m_tickPixels[1], 0, m_tickHimetric[1],
                     m_tickHimetric[0], -m_tickHimetric[1], nullptr);
  }
  ::EndPaint(m_hWnd, &paint);
}

LRESULT CDialogUpdateResults::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      if (!m_laidOut) {
        m_laidOut = true;
        LayoutResults();
      }
      return result;
    }
    case WM_DESTROY: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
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
