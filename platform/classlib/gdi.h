// CGdiObject, CFont, CBitmap, CBrush, CPen: owning GDI handles. CRect: a RECT with its sizes.
// CDC, CPaintDC, CClientDC: device contexts. CSelectObject: a scoped selection into a DC.
#pragma once

#include <windows.h>

#include <string>

// Owns its handle: the object is deleted with the wrapper unless it was detached first.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, void* buffer) const;

  HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const LOGFONTA* logFont);
  int GetLogFont(LOGFONTA* logFont) const;
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
 public:
  // From the bitmap resource of that number in the program's own module.
  BOOL LoadBitmap(UINT resourceId);
  int GetBitmap(BITMAP* bitmap) const;
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CBrush : public CGdiObject {
 public:
  BOOL CreateSolidBrush(COLORREF colour);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CPen : public CGdiObject {
 public:
  BOOL CreatePen(int style, int width, COLORREF colour);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

// A RECT that knows its width and height.
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}  // NOLINT: a RECT is a CRect
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
};

// Owns a memory DC made by CreateCompatibleDC; a DC borrowed through Attach is only released
// by its owner (CPaintDC below ends its painting itself).
class CDC {
 public:
  CDC() = default;
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  BOOL CreateCompatibleDC(const CDC* dc);
  BOOL DeleteDC();
  BOOL Attach(HDC dc);
  HDC Detach();
  // Selection returns the handle it replaced; the caller selects that back before the DC goes.
  HGDIOBJ SelectObject(const CGdiObject& object);
  HGDIOBJ SelectObject(HGDIOBJ object);
  BOOL BitBlt(int x, int y, int width, int height, const CDC* source, int sourceX, int sourceY, DWORD rop);
  COLORREF GetPixel(int x, int y) const;

  int SetBkMode(int mode) const { return ::SetBkMode(m_hDC, mode); }
  COLORREF SetTextColor(COLORREF colour) const { return ::SetTextColor(m_hDC, colour); }
  int FillRect(const RECT& rect, HBRUSH brush) const { return ::FillRect(m_hDC, &rect, brush); }
  void FillSolidRect(const RECT& rect, COLORREF colour) const;
  int FrameRect(const RECT& rect, HBRUSH brush) const { return ::FrameRect(m_hDC, &rect, brush); }
  BOOL Rectangle(const RECT& rect) const {
    return ::Rectangle(m_hDC, rect.left, rect.top, rect.right, rect.bottom);
  }
  // One-pixel lines: the top and left edges in one colour, the bottom and right in the other.
  void Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight) const;
  int DrawText(const std::string& text, RECT* rect, UINT format) const {
    return ::DrawTextA(m_hDC, text.c_str(), static_cast<int>(text.size()), rect, format);
  }
  BOOL TextOut(int x, int y, const std::string& text) const {
    return ::TextOutA(m_hDC, x, y, text.c_str(), static_cast<int>(text.size()));
  }
  SIZE GetTextExtent(const std::string& text) const;
  // A left-to-right gradient over the rectangle, from one colour to the other.
  BOOL GradientFillH(const RECT& rect, COLORREF left, COLORREF right) const;
  BOOL DrawIcon(int x, int y, HICON icon) const { return ::DrawIcon(m_hDC, x, y, icon); }
  // An icon stretched into the size, greyed when disabled.
  BOOL DrawStateIcon(int x, int y, int width, int height, HICON icon, bool disabled) const;
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
  operator HDC() const { return m_hDC; }

  HDC m_hDC = nullptr;

 private:
  bool m_owned = false;
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(HWND window);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps;

 private:
  HWND m_hWnd;
};

// GetDC in the constructor, ReleaseDC in the destructor.
class CClientDC : public CDC {
 public:
  explicit CClientDC(HWND window);
  ~CClientDC() override;

 private:
  HWND m_hWnd;
};

// Selects an object into a DC for the scope and puts back what it replaced.
class CSelectObject {
 public:
  CSelectObject(const CDC& dc, HGDIOBJ object) : m_dc(dc.m_hDC), m_old(::SelectObject(dc.m_hDC, object)) {}
  ~CSelectObject() { ::SelectObject(m_dc, m_old); }
  CSelectObject(const CSelectObject&) = delete;
  CSelectObject& operator=(const CSelectObject&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};
