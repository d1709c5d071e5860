// CGdiObject, CFont, CBitmap: owning GDI handles. CDC, CPaintDC: device contexts.
#pragma once

#include <windows.h>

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
