// The buffer pool's device calls on a Direct3D 8 device.
#include <d3d8.h>
#include <windows.h>

#include "buffer_pool.h"

namespace {

class D3D8BufferDevice : public BufferDevice {
 public:
  // Held without AddRef, so the caller must keep the device alive while the pool uses it.
  IDirect3DDevice8* device = nullptr;

  int32_t CreateVertexBuffer(uint32_t bytes, uint32_t format, IDirect3DVertexBuffer8** out) override {
    // Direct3D keeps a system memory copy of managed buffers, so they survive a device reset
    // without being filled again.
    return device->CreateVertexBuffer(bytes, 0, format, D3DPOOL_MANAGED, out);
  }
  int32_t CreateIndexBuffer(uint32_t bytes, IDirect3DIndexBuffer8** out) override {
    return device->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, out);
  }
  void* LockVertexBuffer(IDirect3DVertexBuffer8* buffer) override {
    BYTE* data = nullptr;
    // Offset and size 0 lock the whole buffer; a failed lock becomes null.
    return SUCCEEDED(buffer->Lock(0, 0, &data, 0)) ? data : nullptr;
  }
  void UnlockVertexBuffer(IDirect3DVertexBuffer8* buffer) override { buffer->Unlock(); }
  void* LockIndexBuffer(IDirect3DIndexBuffer8* buffer) override {
    BYTE* data = nullptr;
    return SUCCEEDED(buffer->Lock(0, 0, &data, 0)) ? data : nullptr;
  }
  void UnlockIndexBuffer(IDirect3DIndexBuffer8* buffer) override { buffer->Unlock(); }
  void BindVertexBuffer(int stream, IDirect3DVertexBuffer8* buffer, uint32_t format, int stride) override {
    // Direct3D 8 takes a vertex format code through SetVertexShader, and it must match the layout
    // of the stream set next.
    device->SetVertexShader(format);
    device->SetStreamSource(static_cast<UINT>(stream), buffer, static_cast<UINT>(stride));
  }
  void BindIndexBuffer(IDirect3DIndexBuffer8* buffer) override { device->SetIndices(buffer, 0); }
  void ReleaseVertexBuffer(IDirect3DVertexBuffer8* buffer) override { buffer->Release(); }
  PoolViewport Viewport() override {
    // Zeroed first, so a failed query yields an empty viewport rather than stray values.
    D3DVIEWPORT8 viewport = {};
    device->GetViewport(&viewport);
    return PoolViewport{viewport.X,      viewport.Y,    viewport.Width,
                        viewport.Height, viewport.MinZ, viewport.MaxZ};
  }
};

// A single static instance: initialising again with another device redirects every user of it.
D3D8BufferDevice theDevice;

}  // namespace

void BufferPool::InitBufferPool(IDirect3DDevice8* device) {
  if (!device) return;
  theDevice.device = device;
  Init(&theDevice);
}
