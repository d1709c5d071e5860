#include "gdi.h"

CGdiObject::~CGdiObject() {
  DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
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

CPaintDC::CPaintDC(HWND window) : m_hWnd(window) {
  Attach(::BeginPaint(window, &m_ps));
}

CPaintDC::~CPaintDC() {
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}
