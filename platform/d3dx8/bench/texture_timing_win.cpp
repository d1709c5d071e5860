// Times D3DXCreateTextureFromFileInMemoryEx on pictures like the scene's against the plain library
// decode of the same file (libjpeg for a JPEG; for a TGA, which no library reads, libpng on the same
// picture as a PNG), in one run on one device, and prints both and their ratio. Run it by hand under
// Wine:
//   cmake/wine-run build/<tree>/bin/d3dx8_texture_timing.exe
// Each round times the library decode, the creation and the device's own share (making the texture
// and locking each level, nothing written) one after the other, so that all three meet the same
// load on the machine; each figure is the median of kRounds. The textures of one row stay alive
// until the row is done, so each load meets fresh memory as a scene load does.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <png.h>

#include "d3dx8.h"
#include "image_fixtures.h"
#include "library_decode.h"

namespace {

constexpr int kRounds = 25;

double Seconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / frequency.QuadPart;
}

double Ms(const std::function<void()>& step) {
  double start = Seconds();
  step();
  return (Seconds() - start) * 1000;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct Picture {
  const char* name;
  std::vector<uint8_t> file;
  // The library decode of the same picture.
  std::function<void(std::vector<uint8_t>*)> decode;
  std::vector<D3DFORMAT> formats;
};

const char* FormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_X8R8G8B8:
      return "X8R8G8B8";
    case D3DFMT_A8R8G8B8:
      return "A8R8G8B8";
    case D3DFMT_DXT1:
      return "DXT1";
    default:
      return "DXT3";
  }
}

IDirect3DTexture8* Create(IDirect3DDevice8* device, const std::vector<uint8_t>& file, D3DFORMAT format) {
  IDirect3DTexture8* texture = nullptr;
  D3DXCreateTextureFromFileInMemoryEx(device, file.data(), static_cast<UINT>(file.size()), 0, 0, D3DX_DEFAULT,
                                      0, format, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                      nullptr, &texture);
  return texture;
}

void TimeRow(IDirect3DDevice8* device, const Picture& picture, D3DFORMAT format) {
  IDirect3DTexture8* first = Create(device, picture.file, format);
  if (!first) {
    std::printf("%-22s %-9s the device cannot make it\n", picture.name, FormatName(format));
    return;
  }
  D3DSURFACE_DESC desc;
  first->GetLevelDesc(0, &desc);
  UINT levels = first->GetLevelCount();
  std::vector<IDirect3DTexture8*> textures{first};
  std::vector<uint8_t> pixels;
  std::vector<double> decode, create, own;
  for (int i = 0; i < kRounds; ++i) {
    decode.push_back(Ms([&] { picture.decode(&pixels); }));
    create.push_back(Ms([&] { textures.push_back(Create(device, picture.file, format)); }));
    own.push_back(Ms([&] {
      IDirect3DTexture8* texture = nullptr;
      device->CreateTexture(desc.Width, desc.Height, levels, 0, format, D3DPOOL_MANAGED, &texture);
      for (UINT level = 0; texture && level < levels; ++level) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(texture->LockRect(level, &locked, nullptr, 0))) texture->UnlockRect(level);
      }
      textures.push_back(texture);
    }));
  }
  for (IDirect3DTexture8* texture : textures)
    if (texture) texture->Release();
  std::vector<double> ours;
  for (int i = 0; i < kRounds; ++i) ours.push_back(create[i] - own[i]);
  double decode_ms = Median(decode), create_ms = Median(create), ours_ms = Median(ours);
  std::printf("%-22s %-9s %8.2f ms %8.2f ms %6.2f x %8.2f ms %8.2f ms %6.2f x\n", picture.name,
              FormatName(format), decode_ms, create_ms, create_ms / decode_ms, Median(own), ours_ms,
              ours_ms / decode_ms);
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

  auto jpeg = [](uint32_t side) {
    return fixtures::EncodeJpeg(side, side, fixtures::ScenePicture(side, side, false), 85);
  };
  std::vector<uint32_t> glow = fixtures::ScenePicture(256, 256, true);
  std::vector<uint8_t> glow_png = fixtures::EncodePng(256, 256, glow, PNG_COLOR_TYPE_RGBA);
  // DXT3 is what the texture table asks for an opaque picture when the device compresses.
  Picture pictures[] = {
      {"1024 x 1024 JPEG", jpeg(1024), nullptr, {D3DFMT_X8R8G8B8, D3DFMT_DXT1, D3DFMT_DXT3}},
      {"512 x 512 JPEG", jpeg(512), nullptr, {D3DFMT_X8R8G8B8, D3DFMT_DXT1, D3DFMT_DXT3}},
      {"256 x 256 TGA, alpha",
       fixtures::EncodeTga(256, 256, glow, 32, false, false),
       [&](std::vector<uint8_t>* out) { DecodeWithLibpng(glow_png, out); },
       {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_DXT1}},
  };
  for (Picture& picture : pictures)
    if (!picture.decode)
      picture.decode = [&picture](std::vector<uint8_t>* out) { DecodeWithLibjpeg(picture.file, out); };

  std::printf(
      "median of %d rounds; device: CreateTexture and a lock of each level, nothing written;\n"
      "ours: creation less the device's share, round by round\n",
      kRounds);
  std::printf("%-22s %-9s %11s %11s %8s %11s %11s %8s\n", "picture", "format", "lib decode", "creation",
              "ratio", "device", "ours", "ratio");
  for (const Picture& picture : pictures)
    for (D3DFORMAT format : picture.formats) TimeRow(device, picture, format);
  device->Release();
  d3d->Release();
  DestroyWindow(window);
  return 0;
}
