/*
 * Opens a window with a Direct3D 8 device on it and reads its back buffer as colours from 0 to
 * 255. Open keeps the present parameters and the desktop format; Reset reuses the former with a
 * new size, and Block uses the latter to decode pixels. Without a device, Reset returns E_FAIL and
 * reads give -1 colours.
 */
#include "d3d_test_device.h"

namespace d3dtest {

namespace {

const wchar_t kClassName[] = L"D3dTestDevice";

void RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSW wc = {};
  // A class name can be registered once per process and module, so later opens find it here.
  if (GetClassInfoW(instance, kClassName, &wc)) return;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = kClassName;
  RegisterClassW(&wc);
}

}  // namespace

HRESULT TestDevice::Open(const wchar_t* title, int width, int height, bool depthBuffer,
                         D3DFORMAT depthFormat) {
  Close();
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(instance);
  RECT rect = {0, 0, width, height};
  // Turns the wanted client size into the outer window size; left and top become negative, hence
  // the differences below.
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  window_ = CreateWindowW(kClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, rect.right - rect.left,
                          rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
  d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
  if (!window_ || !d3d_) return E_FAIL;
  D3DDISPLAYMODE desktop = {};
  d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
  format_ = desktop.Format;
  D3DPRESENT_PARAMETERS& pp = parameters_;
  pp = D3DPRESENT_PARAMETERS{};
  pp.Windowed = TRUE;
  // Copying leaves the back buffer intact after Present, so it can still be read.
  pp.SwapEffect = D3DSWAPEFFECT_COPY;
  pp.BackBufferFormat = desktop.Format;
  pp.BackBufferWidth = static_cast<UINT>(width);
  pp.BackBufferHeight = static_cast<UINT>(height);
  pp.EnableAutoDepthStencil = depthBuffer;
  pp.AutoDepthStencilFormat = depthBuffer ? depthFormat : D3DFMT_UNKNOWN;
  // LockRect on the back buffer, which Block relies on, needs this flag.
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  return d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                            &pp, &device_);
}

HRESULT TestDevice::Reset(int width, int height) {
  if (!device_) return E_FAIL;
  parameters_.BackBufferWidth = static_cast<UINT>(width);
  parameters_.BackBufferHeight = static_cast<UINT>(height);
  return device_->Reset(&parameters_);
}

void TestDevice::Close() {
  // Released in reverse order of creation, the window last because the device draws into it.
  if (device_) device_->Release();
  if (d3d_) d3d_->Release();
  if (window_) DestroyWindow(window_);
  device_ = nullptr;
  d3d_ = nullptr;
  window_ = nullptr;
}

Rgb TestDevice::Pixel(int x, int y) const {
  return Block(x, y, 1, 1)[0];
}

std::vector<Rgb> TestDevice::Block(int x, int y, int width, int height) const {
  // No real pixel is -1, so a failed read cannot pass for black.
  std::vector<Rgb> block(static_cast<size_t>(width) * static_cast<size_t>(height), Rgb{-1, -1, -1});
  IDirect3DSurface8* back = nullptr;
  if (!device_ || FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) return block;
  D3DLOCKED_RECT locked = {};
  RECT area = {x, y, x + width, y + height};
  if (SUCCEEDED(back->LockRect(&locked, &area, D3DLOCK_READONLY))) {
    for (int row = 0; row < height; ++row) {
      // Pitch is the byte distance between rows and may exceed the row's pixels; pBits already
      // points at the corner of the locked area.
      const BYTE* line = static_cast<const BYTE*>(locked.pBits) + static_cast<ptrdiff_t>(row) * locked.Pitch;
      for (int column = 0; column < width; ++column) {
        Rgb& rgb = block[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
        if (format_ == D3DFMT_R5G6B5) {
          const WORD v = reinterpret_cast<const WORD*>(line)[column];
          // Scales 5 and 6 bits to 0..255, rounding down: 31 gives 255, 16 gives 16 * 255 / 31 =
          // 131.
          rgb = Rgb{(v >> 11 & 31) * 255 / 31, (v >> 5 & 63) * 255 / 63, (v & 31) * 255 / 31};
        } else {
          const DWORD v = reinterpret_cast<const DWORD*>(line)[column];
          rgb = Rgb{static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF),
                    static_cast<int>(v & 0xFF)};
        }
      }
    }
    back->UnlockRect();
  }
  // GetBackBuffer added a reference; while it is held, a device reset fails.
  back->Release();
  return block;
}

}  // namespace d3dtest
