// CPicture: a JPEG, GIF or BMP picture loaded by path through the OLE picture loader, drawn
// stretched into a rectangle; AfxOleInitThread: COM for the calling thread, once.
#pragma once

#include <windows.h>

#include <string>

struct IPicture;

// Initialises COM (OleInitialize) on the calling thread the first time it is called there; it
// stays initialised while the thread lives. False when COM cannot be had on this thread.
bool AfxOleInitThread();

// Owns its IPicture. A picture that did not load draws nothing.
class CPicture {
 public:
  CPicture() = default;
  ~CPicture();
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // The path in the system's 8-bit code page; the previous picture goes first. COM is
  // initialised on the calling thread when it is not yet.
  bool Load(const std::string& path);
  void Release();
  bool IsLoaded() const { return m_picture != nullptr; }
  // The picture's size in HIMETRIC units (0.01 mm).
  SIZE HimetricSize() const { return m_himetric; }
  // Its size in pixels of the DC's device, at that device's pixels per logical inch.
  SIZE PixelSize(HDC dc) const;
  // The whole picture, upright, stretched (averaging the pixels it shrinks) into the rectangle.
  void Render(HDC dc, const RECT& rect) const;

 private:
  IPicture* m_picture = nullptr;
  SIZE m_himetric = {0, 0};
};
