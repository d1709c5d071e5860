// d3d8_probe: whether Direct3D 8 works in this Wine at all, asked once before the Windows tests
// that need a device. It makes a small windowed device, clears its back buffer to a known colour
// and reads it back; it prints one line saying what worked or where it stopped, and exits 0 only
// when the colour came back.
#include <cstdio>

#include "d3d_test_device.h"

int main() {
  d3dtest::TestDevice device;
  const HRESULT made = device.Open(L"Direct3D 8 probe", 64, 64, true);
  if (!device.d3d()) {
    std::printf("Direct3DCreate8 failed: no Direct3D 8 here\n");
    return 1;
  }
  if (FAILED(made)) {
    std::printf("Direct3D 8 is here (%u adapter(s)), but CreateDevice failed with 0x%08lx\n",
                device.d3d()->GetAdapterCount(), static_cast<unsigned long>(made));
    return 1;
  }
  IDirect3DDevice8* d3d = device.device();
  d3d->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0x20, 0x80, 0xC0), 1.0f, 0);
  d3d->Present(nullptr, nullptr, nullptr, nullptr);
  const d3dtest::Rgb pixel = device.Pixel(32, 32);
  if (pixel.r != 0x20 || pixel.g != 0x80 || pixel.b != 0xC0) {
    std::printf("a Direct3D 8 device was made, but its back buffer read back %d,%d,%d for 32,128,192\n",
                pixel.r, pixel.g, pixel.b);
    return 1;
  }
  std::printf("Direct3D 8 device made and drawn\n");
  return 0;
}
