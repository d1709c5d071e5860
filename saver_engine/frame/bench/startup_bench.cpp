// startup_bench [ZENTREL_SCR [RUNS]]: how long zentrel takes from process start to its first
// presented frame of the empty scene, and how much of that is texture creation. Run it under Wine
// (cmake/wine-run); it prints one timestamped line per step.
//
// First it walks the start-up inside this process with the engine's own calls (full-screen device,
// loading screen, glyph textures, first overlay frame) and times each step from process creation.
// Then it starts ZENTREL_SCR /t RUNS times and watches its window for the loading screen and then
// for its count of presented frames.
#include <d3d8.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clock_overlay.h"
#include "frame_signal.h"
#include "loading_screen.h"
#include "media_data.h"
#include "render_device_d3d8.h"
#include "uidriver.h"

namespace {

LARGE_INTEGER frequency;

double NowMs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds since this process was created, from the system clock the creation time uses.
double SinceProcessStart() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER a, b;
  a.LowPart = created.dwLowDateTime;
  a.HighPart = created.dwHighDateTime;
  b.LowPart = now.dwLowDateTime;
  b.HighPart = now.dwHighDateTime;
  return static_cast<double>(b.QuadPart - a.QuadPart) / 10000.0;
}

void Stamp(const char* step, double ms) {
  std::printf("%9.1f ms  %s\n", ms, step);
}

// The five loading-screen pictures made once more, as DrawLoadingScreenFrames makes them.
double LoadingPictureMs(RenderDevice& device) {
  ImageBytes pictures[5];
  LoadingPictureBytes(pictures);
  const double start = NowMs();
  for (const ImageBytes& picture : pictures) {
    IDirect3DTexture8* texture = nullptr;
    if (picture.data &&
        device.CreateTextureFromImage(picture.data, picture.size, 0, kFormatUnknown, &texture) >= 0)
      device.Release(texture);
  }
  return NowMs() - start;
}

int InProcess() {
  std::printf("In-process start-up with the engine's calls:\n");
  const double base = SinceProcessStart();
  const double t0 = NowMs();
  auto at = [&] { return base + NowMs() - t0; };
  Stamp("process running", base);

  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"StartupBench";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, L"StartupBench", L"Startup bench", WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                                nullptr, wc.hInstance, nullptr);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!d3d) return 1;
  Stamp("Direct3D created", at());
  D3DDISPLAYMODE desktop = {};
  d3d->GetAdapterDisplayMode(0, &desktop);
  D3DPRESENT_PARAMETERS pp = {};
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.BackBufferCount = 1;
  pp.BackBufferFormat = desktop.Format;
  pp.BackBufferWidth = desktop.Width;
  pp.BackBufferHeight = desktop.Height;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  IDirect3DDevice8* device = nullptr;
  if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device)))
    return 1;
  D3d8RenderDevice renderDevice(d3d, device);
  // The bench's own texture table and buffer pool on the device, emptied before the device goes.
  const auto textures = std::make_unique<TextureManager>();
  const auto buffers = std::make_unique<BufferPool>();
  textures->Init(&renderDevice, desktop.Format);
  buffers->Init(&renderDevice);
  // As the program hands it to its pieces.
  SceneContext context{renderDevice, *textures, *buffers};
  Stamp("device created (full screen)", at());

  ClockOverlay overlay;
  int parity = 1;
  const double loadingStart = NowMs();
  overlay.CreateDeviceObjects(context);
  ImageBytes pictures[5];
  LoadingPictureBytes(pictures);
  DrawLoadingScreenFrames(context, pictures, overlay.quad, &parity, nullptr);
  const double loadingMs = NowMs() - loadingStart;
  Stamp("loading screen presented", at());

  const double glyphStart = NowMs();
  MemoryArchive digits = {};
  LoadMediaData(&digits, 452);
  overlay.Load(context, &digits);
  const double glyphMs = NowMs() - glyphStart;
  Stamp("glyph textures loaded", at());

  SYSTEMTIME now = {};
  GetLocalTime(&now);
  FormatClockText(now.wHour, now.wMinute, now.wSecond, overlay.input.time);
  overlay.input.showFps = true;
  renderDevice.Clear(kClearTarget | kClearZBuffer, 0xFF0000FF, 1.0f);
  renderDevice.BeginScene();
  overlay.Render(context);
  renderDevice.EndScene();
  renderDevice.Present();
  const double total = at();
  Stamp("first frame presented", total);

  const double pictureMs = LoadingPictureMs(renderDevice);
  const double textureMs = pictureMs + glyphMs;
  std::printf("  loading screen %.1f ms, of which its 5 pictures %.1f ms; 15 glyph textures %.1f ms\n",
              loadingMs, pictureMs, glyphMs);
  std::printf("  texture creation %.1f ms of %.1f ms from process start (%.0f%%)\n", textureMs, total,
              100.0 * textureMs / total);
  textures->ReleaseAllTextures();
  buffers->ReleaseAllBuffers();
  device->Release();
  d3d->Release();
  DestroyWindow(window);
  return 0;
}

int External(const std::wstring& program, int runs) {
  std::printf("\n%ls /t, watched from outside (%d runs):\n", program.c_str(), runs);
  std::vector<double> firstFrames;
  for (int run = 0; run < runs; ++run) {
    const double start = NowMs();
    uidriver::Process child = uidriver::Launch(program, L"/t");
    if (!child.Started()) return 1;
    double window = -1, loading = -1, first = -1;
    HWND saver = nullptr;
    while (NowMs() - start < 30000 && first < 0) {
      if (!saver) {
        saver = uidriver::WaitForWindow(L"Zentrel 3D SS", nullptr, 0, child.Id());
        if (!saver) continue;
        window = NowMs() - start;
      }
      // Test mode draws into the window's client area; the loading screen's sky is dark blue.
      POINT origin = {0, 0};
      ClientToScreen(saver, &origin);
      RECT client = {};
      GetClientRect(saver, &client);
      const COLORREF top = uidriver::ScreenPixel(origin.x + client.right / 2, origin.y + 2);
      if (loading < 0 && (top & 0xFF) > (top >> 16 & 0xFF) + 0x10) loading = NowMs() - start;
      if (FramesPresented(saver) > 0) first = NowMs() - start;
    }
    std::printf("  run %d: window at %.1f ms, loading screen seen at %.1f ms, first frame at %.1f ms\n",
                run + 1, window, loading, first);
    if (first >= 0) firstFrames.push_back(first);
    child.Kill();
    child.WaitExit(5000);
    Sleep(500);
  }
  if (!firstFrames.empty()) {
    std::sort(firstFrames.begin(), firstFrames.end());
    std::printf("  median start to first frame: %.1f ms\n", firstFrames[firstFrames.size() / 2]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QueryPerformanceFrequency(&frequency);
  if (InProcess() != 0) {
    std::printf("no Direct3D device\n");
    return 1;
  }
  if (argc > 1) {
    const std::string path = argv[1];
    const std::wstring program =
        path[0] == '/' ? uidriver::WinePath(path) : std::wstring(path.begin(), path.end());
    return External(program, argc > 2 ? std::atoi(argv[2]) : 3);
  }
  return 0;
}
