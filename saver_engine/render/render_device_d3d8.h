// D3d8RenderDevice: RenderDevice over an IDirect3DDevice8 and our D3DX.
#pragma once

#include "render_device.h"

// Forward declarations are enough because the class only stores and passes these pointers, so code
// that includes this header doesn't pull in d3d8.h and windows.h.
struct IDirect3D8;
struct IDirect3DDevice8;

// Borrows the device and the Direct3D object: it neither adds nor drops a reference, so the engine
// that made the device releases it as before.
class D3d8RenderDevice : public RenderDevice {
 public:
  // Allows the object to exist before there is a device. Until Attach supplies one, CanMakeTexture
  // answers false and the other device calls must not be made.
  D3d8RenderDevice() = default;
  D3d8RenderDevice(IDirect3D8* d3d, IDirect3DDevice8* device) : d3d_(d3d), device_(device) {}
  // Replaces both pointers without releasing the old ones. Textures, buffers and shader handles
  // made on an earlier device are not carried over, so their holders must release them first.
  void Attach(IDirect3D8* d3d, IDirect3DDevice8* device) {
    d3d_ = d3d;
    device_ = device;
  }
  // For code that needs the interface itself. The pointer is borrowed, so the caller must not
  // release it, and it is null before Attach.
  IDirect3DDevice8* device() const { return device_; }

  int MaxTextureWidth() override;
  bool CanMakeTexture(uint32_t displayFormat, uint32_t format) override;
  ViewportRecord GetViewport() override;
  int32_t TestCooperativeLevel() override;

  // The creators hand a new reference to the caller, and nothing here keeps a list of them: what
  // is not given back through Release or DeleteVertexShader stays alive.
  int32_t CreateTextureFromImage(const void* bytes, size_t byteCount, int side, uint32_t format,
                                 IDirect3DTexture8** out) override;
  int32_t CreateTexture(int width, int height, uint32_t usage, uint32_t format, uint32_t pool,
                        IDirect3DTexture8** out) override;
  int32_t CreateDepthSurface(int width, int height, uint32_t format, IDirect3DSurface8** out) override;
  int32_t CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, uint32_t pool,
                             IDirect3DVertexBuffer8** out) override;
  int32_t CreateIndexBuffer(uint32_t bytes, uint32_t usage, uint32_t pool,
                            IDirect3DIndexBuffer8** out) override;
  // A null return means the lock failed; only a lock that gave a pointer is to be unlocked.
  void* Lock(IDirect3DVertexBuffer8* buffer) override;
  void Unlock(IDirect3DVertexBuffer8* buffer) override;
  void* Lock(IDirect3DIndexBuffer8* buffer) override;
  void Unlock(IDirect3DIndexBuffer8* buffer) override;
  int32_t CreateVertexShader(const uint32_t* declaration, const uint32_t* function,
                             uint32_t* handle) override;
  void DeleteVertexShader(uint32_t handle) override;
  int32_t GetSurfaceLevel(IDirect3DTexture8* texture, int level, IDirect3DSurface8** out) override;
  void Release(IDirect3DTexture8* texture) override;
  void Release(IDirect3DSurface8* surface) override;
  void Release(IDirect3DVertexBuffer8* buffer) override;
  void Release(IDirect3DIndexBuffer8* buffer) override;

  // The setters discard Direct3D's result, so a refused value goes unnoticed here.
  void SetRenderState(RenderState state, uint32_t value) override;
  uint32_t GetRenderState(RenderState state) override;
  void SetTextureStageState(int stage, StageState state, uint32_t value) override;
  uint32_t GetTextureStageState(int stage, StageState state) override;
  void SetTransform(TransformType type, const D3DXMATRIX& matrix) override;
  D3DXMATRIX GetTransform(TransformType type) override;
  void SetMaterial(const MaterialColours& material) override;
  void SetLight(int index, const LightRecord& light) override;
  LightRecord GetLight(int index) override;
  void LightEnable(int index, bool on) override;
  void SetTexture(int stage, IDirect3DTexture8* texture) override;
  void SetVertexShader(uint32_t handle) override;
  void SetVertexShaderConstant(int reg, const void* data, int count) override;
  void SetStreamSource(int stream, IDirect3DVertexBuffer8* buffer, int stride) override;
  void SetIndices(IDirect3DIndexBuffer8* buffer, int baseVertex) override;

  void DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) override;
  void DrawIndexedPrimitive(PrimitiveType type, int minIndex, int vertexCount, int startIndex,
                            int primitiveCount) override;

  // Saving the current targets, drawing elsewhere and setting them back takes both getters, two
  // SetRenderTarget calls and a Release of each surface obtained.
  int32_t GetRenderTarget(IDirect3DSurface8** out) override;
  int32_t GetDepthStencilSurface(IDirect3DSurface8** out) override;
  int32_t SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override;
  void Clear(uint32_t flags, uint32_t colour, float z) override;
  int32_t BeginScene() override;
  int32_t EndScene() override;
  int32_t Present() override;

 private:
  // Read only by CanMakeTexture, which tests it for null.
  IDirect3D8* d3d_ = nullptr;
  // Used without a null test, so it must be set before the first device call and stay valid until
  // the last.
  IDirect3DDevice8* device_ = nullptr;
};
