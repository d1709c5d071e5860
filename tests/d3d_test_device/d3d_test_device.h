// d3dtest: Rgb, TestDevice (a window of the test program with a windowed Direct3D 8 device whose
// back buffer the test reads back).
#pragma once

#include <d3d8.h>
#include <windows.h>

#include <vector>

namespace d3dtest {

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

// The device copies on Present and its back buffer is lockable, so the last frame drawn stays in
// the back buffer for the test to read.
class TestDevice {
 public:
  TestDevice() = default;
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;
  ~TestDevice() { Close(); }

  // A visible window whose client area is width x height and a HAL device on it in the desktop's
  // format, with a depth buffer (16-bit unless told) when asked; E_FAIL when Direct3D 8 is missing,
  // otherwise what CreateDevice returned.
  HRESULT Open(const wchar_t* title, int width, int height, bool depthBuffer,
               D3DFORMAT depthFormat = D3DFMT_D16);
  void Close();
  // Device Reset to a back buffer of width x height, the other parameters as Open made them.
  HRESULT Reset(int width, int height);

  // One back-buffer pixel (16-bit formats widened to 0..255); -1 in every channel when the back
  // buffer cannot be read.
  Rgb Pixel(int x, int y) const;
  // A rectangle of back-buffer pixels in one lock, row after row.
  std::vector<Rgb> Block(int x, int y, int width, int height) const;

  HWND window() const { return window_; }
  IDirect3D8* d3d() const { return d3d_; }
  IDirect3DDevice8* device() const { return device_; }
  D3DFORMAT format() const { return format_; }

 private:
  HWND window_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  D3DFORMAT format_ = D3DFMT_UNKNOWN;
  D3DPRESENT_PARAMETERS parameters_ = {};
};

}  // namespace d3dtest
