// RenderDevice, ScopedRenderStates.
//
// RenderDevice: the one set of device calls that the texture table, the buffer pool, the models
// and every scene piece draw through. The Windows build backs it with IDirect3DDevice8 and our
// D3DX (render_device_d3d8.h); the native tests back it with the recording device of
// render/testing/.
//
// The calls are Direct3D 8's, one for one, with the codes of d3d_codes.h. Device objects are the
// Direct3D interfaces, only forward-declared here: pure code holds and hands back their pointers
// and never calls them, so it releases them through the device too, by holding each in a
// DevicePtr (device_ptr.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d_codes.h"
#include "d3dx8math.h"

struct IDirect3DTexture8;
struct IDirect3DSurface8;
struct IDirect3DVertexBuffer8;
struct IDirect3DIndexBuffer8;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // What the device can do.
  virtual int MaxTextureWidth() = 0;
  // CheckDeviceFormat of a plain texture in `format` on a display of `displayFormat`.
  virtual bool CanMakeTexture(uint32_t displayFormat, uint32_t format) = 0;
  virtual ViewportRecord GetViewport() = 0;
  // kD3dOk, kErrDeviceLost or kErrDeviceNotReset.
  virtual int32_t TestCooperativeLevel() = 0;

  // Device objects. Each Create writes null to *out when it fails.
  // A managed texture with every mip level from an image file in memory; side 0 keeps the
  // image's own size, any other side makes it side x side.
  virtual int32_t CreateTextureFromImage(const void* bytes, size_t byteCount, int side, uint32_t format,
                                         IDirect3DTexture8** out) = 0;
  // A texture of one level (a render target with kUsageRenderTarget in kPoolDefault).
  virtual int32_t CreateTexture(int width, int height, uint32_t usage, uint32_t format, uint32_t pool,
                                IDirect3DTexture8** out) = 0;
  // A depth surface without multisampling.
  virtual int32_t CreateDepthSurface(int width, int height, uint32_t format, IDirect3DSurface8** out) = 0;
  virtual int32_t CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, uint32_t pool,
                                     IDirect3DVertexBuffer8** out) = 0;
  // 16-bit indices.
  virtual int32_t CreateIndexBuffer(uint32_t bytes, uint32_t usage, uint32_t pool,
                                    IDirect3DIndexBuffer8** out) = 0;
  // The whole buffer, or null when the lock fails.
  virtual void* Lock(IDirect3DVertexBuffer8* buffer) = 0;
  virtual void Unlock(IDirect3DVertexBuffer8* buffer) = 0;
  virtual void* Lock(IDirect3DIndexBuffer8* buffer) = 0;
  virtual void Unlock(IDirect3DIndexBuffer8* buffer) = 0;
  // declaration: tokens up to kVsdEnd; function: assembled shader tokens.
  virtual int32_t CreateVertexShader(const uint32_t* declaration, const uint32_t* function,
                                     uint32_t* handle) = 0;
  virtual void DeleteVertexShader(uint32_t handle) = 0;
  // Level `level` of a texture; the caller releases the surface.
  virtual int32_t GetSurfaceLevel(IDirect3DTexture8* texture, int level, IDirect3DSurface8** out) = 0;
  virtual void Release(IDirect3DTexture8* texture) = 0;
  virtual void Release(IDirect3DSurface8* surface) = 0;
  virtual void Release(IDirect3DVertexBuffer8* buffer) = 0;
  virtual void Release(IDirect3DIndexBuffer8* buffer) = 0;

  // States.
  virtual void SetRenderState(RenderState state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(RenderState state) = 0;
  virtual void SetTextureStageState(int stage, StageState state, uint32_t value) = 0;
  virtual uint32_t GetTextureStageState(int stage, StageState state) = 0;
  virtual void SetTransform(TransformType type, const D3DXMATRIX& matrix) = 0;
  virtual D3DXMATRIX GetTransform(TransformType type) = 0;
  virtual void SetMaterial(const MaterialColours& material) = 0;
  virtual void SetLight(int index, const LightRecord& light) = 0;
  virtual LightRecord GetLight(int index) = 0;
  virtual void LightEnable(int index, bool on) = 0;
  // Null unbinds the stage.
  virtual void SetTexture(int stage, IDirect3DTexture8* texture) = 0;
  // A shader handle, or a flexible vertex format for the fixed-function pipeline.
  virtual void SetVertexShader(uint32_t handle) = 0;
  // `count` registers of four floats from `reg` on.
  virtual void SetVertexShaderConstant(int reg, const void* data, int count) = 0;
  virtual void SetStreamSource(int stream, IDirect3DVertexBuffer8* buffer, int stride) = 0;
  virtual void SetIndices(IDirect3DIndexBuffer8* buffer, int baseVertex) = 0;

  // Drawing, between BeginScene and EndScene.
  virtual void DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) = 0;
  virtual void DrawIndexedPrimitive(PrimitiveType type, int minIndex, int vertexCount, int startIndex,
                                    int primitiveCount) = 0;

  // Targets and frames. Get* hand out references that the caller releases.
  virtual int32_t GetRenderTarget(IDirect3DSurface8** out) = 0;
  virtual int32_t GetDepthStencilSurface(IDirect3DSurface8** out) = 0;
  virtual int32_t SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) = 0;
  virtual void Clear(uint32_t flags, uint32_t colour, float z) = 0;
  virtual int32_t BeginScene() = 0;
  virtual int32_t EndScene() = 0;
  virtual int32_t Present() = 0;
};

// Reads the render states it is given and writes them back when it goes, so that code which
// draws leaves the device as it found it on every path out.
class ScopedRenderStates {
 public:
  template <typename... States>
  ScopedRenderStates(RenderDevice& device, States... states) : device_(device) {
    static_assert(sizeof...(States) <= kMaxStates, "too many states for one scope");
    (Save(states), ...);
  }
  ~ScopedRenderStates() {
    while (count_ > 0) {
      --count_;
      device_.SetRenderState(saved_[count_].state, saved_[count_].value);
    }
  }
  ScopedRenderStates(const ScopedRenderStates&) = delete;
  ScopedRenderStates& operator=(const ScopedRenderStates&) = delete;

 private:
  static constexpr int kMaxStates = 8;
  struct Saved {
    RenderState state;
    uint32_t value;
  };
  void Save(RenderState state) { saved_[count_++] = Saved{state, device_.GetRenderState(state)}; }

  RenderDevice& device_;
  Saved saved_[kMaxStates] = {};
  int count_ = 0;
};
