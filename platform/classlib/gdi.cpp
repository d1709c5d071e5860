/*
 * Ties GDI handles and device contexts to C++ lifetimes. The create and load methods of the object
 * classes hand their new handle to CGdiObject::Attach, which refuses null and frees the previous
 * one. CDC also tracks whether it owns its handle: CreateCompatibleDC sets the mark and Attach
 * clears it, so DeleteDC leaves borrowed contexts alone. CPaintDC and CClientDC rely on this and
 * give their handles back through EndPaint and ReleaseDC.
 */
#include "gdi.h"

CGdiObject::~CGdiObject() {
  DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  // A failed creation arrives here as null and leaves the current object in place.
  if (!object) return FALSE;
  DeleteObject();
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  const BOOL done = ::DeleteObject(m_hObject);
  // The handle is forgotten even when the deletion failed, so it is not tried again by the
  // destructor.
  m_hObject = nullptr;
  return done;
}

int CGdiObject::GetObject(int size, void* buffer) const {
  return m_hObject ? ::GetObjectA(m_hObject, size, buffer) : 0;
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont) {
  return Attach(::CreateFontIndirectA(logFont));
}

int CFont::GetLogFont(LOGFONTA* logFont) const {
  return GetObject(sizeof *logFont, logFont);
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
  return Attach(::CreateSolidBrush(colour));
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  return Attach(::CreatePen(style, width, colour));
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
  return Attach(::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId)));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
  return GetObject(sizeof *bitmap, bitmap);
}

CDC::~CDC() {
  DeleteDC();
}

BOOL CDC::CreateCompatibleDC(const CDC* dc) {
  // The new context is made before the old one is deleted, so a failure changes nothing and dc may
  // even be this object.
  HDC created = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  if (!created) return FALSE;
  DeleteDC();
  m_hDC = created;
  m_owned = true;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC || !m_owned) return FALSE;
  const BOOL done = ::DeleteDC(m_hDC);
  m_hDC = nullptr;
  m_owned = false;
  return done;
}

BOOL CDC::Attach(HDC dc) {
  if (!dc) return FALSE;
  // This frees an owned context only; a borrowed one is simply replaced.
  DeleteDC();
  m_hDC = dc;
  m_owned = false;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  m_owned = false;
  return dc;
}

HGDIOBJ CDC::SelectObject(const CGdiObject& object) {
  return ::SelectObject(m_hDC, object.m_hObject);
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
  return ::SelectObject(m_hDC, object);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, const CDC* source, int sourceX, int sourceY,
                 DWORD rop) {
  return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}

COLORREF CDC::GetPixel(int x, int y) const {
  return ::GetPixel(m_hDC, x, y);
}

void CDC::FillSolidRect(const RECT& rect, COLORREF colour) const {
  // ETO_OPAQUE with no text fills the rectangle with the background colour, which needs no brush;
  // the previous colour is put back afterwards.
  const COLORREF old = ::SetBkColor(m_hDC, colour);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, old);
}

void CDC::Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight) const {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  FillSolidRect({rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
  FillSolidRect({rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
  // The right and bottom strips cover the two corners that the first two stop short of. For a
  // rectangle from 0,0 to 10,10 the top line covers x 0 to 8, and the pixel at 9,0 takes
  // bottomRight.
  FillSolidRect({rect.left + width - 1, rect.top, rect.right, rect.bottom}, bottomRight);
  FillSolidRect({rect.left, rect.top + height - 1, rect.right, rect.bottom}, bottomRight);
}

SIZE CDC::GetTextExtent(const std::string& text) const {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

BOOL CDC::GradientFillH(const RECT& rect, COLORREF left, COLORREF right) const {
  // The vertices take 16 bits a channel: the 8-bit component in the high byte.
  TRIVERTEX vertices[2] = {
      {rect.left, rect.top, static_cast<COLOR16>(GetRValue(left) << 8),
       static_cast<COLOR16>(GetGValue(left) << 8), static_cast<COLOR16>(GetBValue(left) << 8), 0},
      {rect.right, rect.bottom, static_cast<COLOR16>(GetRValue(right) << 8),
       static_cast<COLOR16>(GetGValue(right) << 8), static_cast<COLOR16>(GetBValue(right) << 8), 0}};
  // These are indices into the vertices: 0 is the upper left corner, 1 the lower right.
  GRADIENT_RECT order = {0, 1};
  return ::GradientFill(m_hDC, vertices, 2, &order, 1, GRADIENT_FILL_RECT_H);
}

BOOL CDC::DrawStateIcon(int x, int y, int width, int height, HICON icon, bool disabled) const {
  return ::DrawStateA(m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, width, height,
                      DST_ICON | (disabled ? DSS_DISABLED : 0));
}

CPaintDC::CPaintDC(HWND window) : m_hWnd(window) {
  Attach(::BeginPaint(window, &m_ps));
}

CPaintDC::~CPaintDC() {
  // The base destructor runs after this one and must find no handle, since EndPaint ends the
  // context's use.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(HWND window) : m_hWnd(window) {
  Attach(::GetDC(window));
}

// ReleaseDC needs the window that GetDC was given, hence the stored m_hWnd.
CClientDC::~CClientDC() {
  ::ReleaseDC(m_hWnd, Detach());
}
