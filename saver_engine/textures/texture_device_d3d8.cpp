// The texture table's device calls on Direct3D 8 and D3DX.
#include <d3d8.h>
#include <windows.h>

#include "d3dx8.h"
#include "texture_manager.h"

namespace {

// Holds borrowed pointers: it takes no reference on them, so they must outlive its use.
// InitTextureManager fills them in before the first call.
class D3D8TextureDevice : public TextureDevice {
 public:
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  HWND window = nullptr;

  int MaxTextureWidth() override {
    // Zeroed first, so a query that fails without writing gives width 0 and not a random number.
    D3DCAPS8 caps = {};
    device->GetDeviceCaps(&caps);
    return static_cast<int>(caps.MaxTextureWidth);
  }
  bool CanMakeTexture(uint32_t backBufferFormat, uint32_t format) override {
    return SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, static_cast<D3DFORMAT>(backBufferFormat), 0,
                                            D3DRTYPE_TEXTURE, static_cast<D3DFORMAT>(format)));
  }
  int32_t CreateTextureFromImage(const void* bytes, size_t byteCount, int size, uint32_t format,
                                 IDirect3DTexture8** out) override {
    // D3DX takes a 32-bit size. A larger count is refused here, because the cast would cut it:
    // 0x100000001 would turn into 1.
    if (byteCount > 0xFFFFFFFFu) return D3DERR_INVALIDCALL;
    // Size 0 takes the dimensions from the image. The managed pool keeps a system-memory copy, so
    // these textures survive a device reset.
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes, static_cast<UINT>(byteCount), size, size,
                                               D3DX_DEFAULT, 0, static_cast<D3DFORMAT>(format),
                                               D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                               nullptr, out);
  }
  int32_t CreateBlank(int width, int height, int kind, uint32_t format, IDirect3DTexture8** texture,
                      IDirect3DSurface8** depthSurface) override {
    // Each kind fills only one of the two outputs: the first two make a texture with a single mip
    // level, the other a depth surface that ignores format. Render targets must live in the
    // default pool, so they have to be released before a device reset.
    switch (kind) {
      case kTextureManaged:
        return D3DXCreateTexture(device, width, height, 1, 0, static_cast<D3DFORMAT>(format), D3DPOOL_MANAGED,
                                 texture);
      case kTextureRenderTarget:
        return D3DXCreateTexture(device, width, height, 1, D3DUSAGE_RENDERTARGET,
                                 static_cast<D3DFORMAT>(format), D3DPOOL_DEFAULT, texture);
      default:
        return device->CreateDepthStencilSurface(width, height, D3DFMT_D16, D3DMULTISAMPLE_NONE,
                                                 depthSurface);
    }
  }
  void SetTexture(int stage, IDirect3DTexture8* texture) override {
    // A null texture clears the stage.
    device->SetTexture(static_cast<DWORD>(stage), texture);
  }
  void ReleaseTexture(IDirect3DTexture8* texture) override { texture->Release(); }
  void ReleaseSurface(IDirect3DSurface8* surface) override { surface->Release(); }
  void ShowWarning(const char* text) override {
    MessageBoxA(window, text, "Warning!", MB_ICONWARNING);
    // The box brought the pointer back; the saver keeps it hidden.
    SetCursor(nullptr);
  }
};

// Static because the manager keeps a pointer to it after initialisation.
D3D8TextureDevice theDevice;

}  // namespace

void TextureManager::InitTextureManager(IDirect3D8* d3d, IDirect3DDevice8* device, uint32_t backBufferFormat,
                                        HWND window) {
  // If either pointer is missing, an earlier setup stays as it was.
  if (!device || !d3d) return;
  // The fields must be set before Init, which queries the device at once.
  theDevice.d3d = d3d;
  theDevice.device = device;
  theDevice.window = window;
  Init(&theDevice, backBufferFormat);
}
