// Times D3DXCreateTextureFromFileInMemoryEx on a 1024 x 1024 JPEG against libjpeg's decode of the
// same file, in one run on one device, and prints both and their ratio. Run it by hand under Wine:
//   cmake/wine-run build/<tree>/bin/d3dx8_texture_timing.exe
#include <cstdio>
#include <vector>

#include "d3dx8.h"
#include "image_fixtures.h"
#include "libjpeg_decode.h"

namespace {

constexpr int kRounds = 10;

double Seconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / frequency.QuadPart;
}

}  // namespace

int main() {
  HWND window = CreateWindowW(L"STATIC", L"timing", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!window || !d3d) return 1;
  D3DDISPLAYMODE mode;
  d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = pp.BackBufferHeight = 64;
  pp.BackBufferFormat = mode.Format;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = window;
  pp.Windowed = TRUE;
  IDirect3DDevice8* device = nullptr;
  if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device)))
    return 1;

  std::vector<uint8_t> file = fixtures::EncodeJpeg(1024, 1024, fixtures::TestPicture(1024, 1024, false), 85);
  std::vector<uint8_t> rgb;
  double start = Seconds();
  for (int i = 0; i < kRounds; ++i) DecodeWithLibjpeg(file, &rgb);
  double decode = (Seconds() - start) / kRounds;
  std::printf("libjpeg decode of 1024 x 1024 JPEG: %.1f ms\n", decode * 1000);

  const D3DFORMAT formats[] = {D3DFMT_UNKNOWN, D3DFMT_DXT1};
  const char* names[] = {"file format (X8R8G8B8)", "DXT1"};
  for (int f = 0; f < 2; ++f) {
    start = Seconds();
    for (int i = 0; i < kRounds; ++i) {
      IDirect3DTexture8* texture = nullptr;
      if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
              device, file.data(), static_cast<UINT>(file.size()), 0, 0, D3DX_DEFAULT, 0, formats[f],
              D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
        return 1;
      texture->Release();
    }
    double create = (Seconds() - start) / kRounds;
    std::printf("texture creation, %s, full mip chain: %.1f ms, %.2f x the decode\n", names[f], create * 1000,
                create / decode);
  }
  device->Release();
  d3d->Release();
  DestroyWindow(window);
  return 0;
}
