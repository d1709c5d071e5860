// WindowRectInParent, GetWindowWidth, GetWindowHeight, GetBottomInParent, GetRightInParent,
// MoveChildTo, MoveChildBy, GrowWindow, FitStaticSingleLine, FitStaticWrapped, FitStaticToText,
// CentreOver: placing and sizing child windows, with static texts fitted to their text in a given
// font, and popups centred over the window they belong to.
#pragma once

#include <windows.h>

// The window's rectangle in its parent's client coordinates.
RECT WindowRectInParent(HWND window);
int GetWindowWidth(HWND window);
int GetWindowHeight(HWND window);
int GetBottomInParent(HWND window);
int GetRightInParent(HWND window);

// Size and z-order kept.
void MoveChildTo(HWND window, int x, int y);
void MoveChildBy(HWND window, int dx, int dy);
// Position kept; width and height grow by dx and dy.
void GrowWindow(HWND window, int dx, int dy);

// Each measures the window's text with the font selected into the window's DC and shows it.
// One line: the size of the text; the top-left corner stays.
void FitStaticSingleLine(HWND window, HFONT font);
// The width stays; the height becomes that of the text wrapped and centred at that width.
void FitStaticWrapped(HWND window, HFONT font);
// From the window's own rectangle, wrapped and centred: the width shrinks to the text's while
// it fits on one line, the height follows the text; the top-left corner stays.
void FitStaticToText(HWND window, HFONT font);

// Gives the window that size and centres it over another window, or over the screen without one.
void CentreOver(HWND window, int width, int height, HWND over);
