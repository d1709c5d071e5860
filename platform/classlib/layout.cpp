/*
 * Reads window rectangles in screen coordinates, maps them into the parent's client space where a
 * child's position is needed, and applies the result through SetWindowPos. The fitting functions
 * first measure the window's own text in a DC with the given font selected, then resize and show
 * the window. The font is selected just for measuring and is not set on the window, so the caller
 * has to give the control the same font for the fit to hold.
 */
#include "layout.h"

#include <string>

#include "gdi.h"

namespace {

std::string Text(HWND window) {
  // The extra character is room for the terminator. The reported length can exceed the real one,
  // so the string is then cut to the count actually copied.
  std::string text(static_cast<size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(::GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

// The text's rectangle measured from `start` with the format (DT_CALCRECT added).
RECT Measure(HWND window, HFONT font, RECT start, UINT format) {
  CClientDC dc(window);
  CSelectObject selected(dc, font);
  dc.DrawText(Text(window), &start, format | DT_CALCRECT);
  return start;
}

void Resize(HWND window, int width, int height) {
  ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

RECT WindowRectInParent(HWND window) {
  // The RECT is mapped as two points, its corners. With no parent both sides of the mapping are
  // the screen and the values stay as they are.
  RECT rect = {};
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int GetWindowWidth(HWND window) {
  RECT rect = {};
  ::GetWindowRect(window, &rect);
  return rect.right - rect.left;
}

int GetWindowHeight(HWND window) {
  RECT rect = {};
  ::GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

int GetBottomInParent(HWND window) {
  return WindowRectInParent(window).bottom;
}

int GetRightInParent(HWND window) {
  return WindowRectInParent(window).right;
}

void MoveChildTo(HWND window, int x, int y) {
  ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

void MoveChildBy(HWND window, int dx, int dy) {
  const RECT rect = WindowRectInParent(window);
  MoveChildTo(window, rect.left + dx, rect.top + dy);
}

void GrowWindow(HWND window, int dx, int dy) {
  Resize(window, GetWindowWidth(window) + dx, GetWindowHeight(window) + dy);
}

void FitStaticSingleLine(HWND window, HFONT font) {
  // Declared outside the block so that the old font is back and the DC is gone before the window
  // is resized.
  SIZE size;
  {
    CClientDC dc(window);
    CSelectObject selected(dc, font);
    size = dc.GetTextExtent(Text(window));
  }
  Resize(window, size.cx, size.cy);
  ::ShowWindow(window, SW_SHOW);
}

void FitStaticWrapped(HWND window, HFONT font) {
  // Measuring starts at 0,0, so the resulting bottom is the text's height.
  const RECT text = Measure(window, font, {0, 0, GetWindowWidth(window), 0}, DT_WORDBREAK | DT_CENTER);
  Resize(window, GetWindowWidth(window), text.bottom);
  ::ShowWindow(window, SW_SHOW);
}

void FitStaticToText(HWND window, HFONT font) {
  const RECT place = WindowRectInParent(window);
  const RECT text = Measure(window, font, {0, 0, place.right - place.left, place.bottom - place.top},
                            DT_WORDBREAK | DT_CENTER);
  ::ShowWindow(window, SW_HIDE);
  ::SetWindowPos(window, nullptr, place.left, place.top, text.right - text.left, text.bottom - text.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(window, SW_SHOW);
}

void CentreOver(HWND window, int width, int height, HWND over) {
  // With an area from 100 to 500 and a width of 200, left becomes 100 + (400 - 200) / 2 = 200. A
  // window larger than the area sticks out on both sides.
  RECT area = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (over) ::GetWindowRect(over, &area);
  ::SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
