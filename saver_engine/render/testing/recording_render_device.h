// RecordingRenderDevice: the RenderDevice of the native drawing tests. It writes one log line per
// call that makes, changes or draws something, keeps what a real device would hold (states,
// transforms, lights, bound objects, shader constants, buffer contents), and for every draw what
// was in force then, so that a test asks what a draw was drawn with rather than in which order the
// states were set, and checks the order of calls only where the order is the point.
//
// Natively the Direct3D objects are records of this device, named in the log by kind and number in
// order of creation: textures t1, t2 ..., surfaces s1 ..., vertex buffers v1 ..., index buffers i1 ...;
// "t-" is no texture. Each record counts its references as Direct3D does (one from its creation,
// one more for each Get call that hands it out, one while it is the render target or depth surface)
// and is released when the last goes, so tests can see leaks, references never given back and
// objects that outlive a device reset. A call that releases, binds, locks or draws into an object
// whose last reference is gone (a vertex shader once deleted) fails the test that made it: on
// Direct3D 8 that object is freed memory.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render_device.h"

struct IDirect3DTexture8 {
  int id = 0;
  int width = 0, height = 0;  // 0 for an image texture at the image's own size
  uint32_t format = 0, usage = 0, pool = 0;
  std::string image;  // the file bytes it was made from
  int references = 1;
  bool released = false;  // its last reference is gone
};
struct IDirect3DSurface8 {
  int id = 0;
  int width = 0, height = 0;
  uint32_t format = 0;
  IDirect3DTexture8* texture = nullptr;  // the texture whose level it is, if any
  int references = 1;
  bool released = false;  // its last reference is gone
};
struct IDirect3DVertexBuffer8 {
  int id = 0;
  std::vector<uint8_t> data;
  uint32_t usage = 0, fvf = 0, pool = 0;
  int references = 1;
  bool released = false;  // its last reference is gone
};
struct IDirect3DIndexBuffer8 {
  int id = 0;
  std::vector<uint8_t> data;
  uint32_t usage = 0, pool = 0;
  int references = 1;
  bool released = false;  // its last reference is gone
};

class RecordingRenderDevice : public RenderDevice {
 public:
  // What was in force at one draw.
  struct DrawState {
    std::string call;  // as logged: "DrawPrimitive TriangleList 0 12"
    std::map<RenderState, uint32_t> renderStates;
    std::map<std::pair<int, StageState>, uint32_t> stageStates;
    std::map<TransformType, D3DXMATRIX> transforms;
    IDirect3DTexture8* textures[8] = {};
    uint32_t vertexShader = 0;
    IDirect3DVertexBuffer8* streamSource = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
    IDirect3DSurface8* renderTarget = nullptr;
    // 0 for a state never set, as on the device.
    uint32_t RenderStateOf(RenderState state) const;
    uint32_t StageStateOf(int stage, StageState state) const;
  };

  RecordingRenderDevice();

  // The log lines that start with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const;
  // Objects made and not released, of every kind (vertex shaders too), and the references to the
  // back buffer and the automatic depth buffer handed out and not given back; a default-pool count
  // for reset checks.
  int LiveObjects() const;
  int LiveDefaultPoolObjects() const;
  // A vertex or index buffer's contents as records of T.
  template <typename T>
  std::vector<T> Contents(const IDirect3DVertexBuffer8* buffer) const {
    return Records<T>(buffer ? &buffer->data : nullptr);
  }
  template <typename T>
  std::vector<T> Contents(const IDirect3DIndexBuffer8* buffer) const {
    return Records<T>(buffer ? &buffer->data : nullptr);
  }
  uint32_t RenderStateOf(RenderState state) const;
  uint32_t StageStateOf(int stage, StageState state) const;
  static std::string Name(RenderState state);
  static std::string Name(StageState state);
  static std::string Name(TransformType type);
  static std::string Name(PrimitiveType type);
  static std::string FormatName(uint32_t format);
  static std::string ObjectName(const IDirect3DTexture8* texture);
  // "back" and "depth" for the device's own surfaces.
  static std::string ObjectName(const IDirect3DSurface8* surface);

  // What the device answers; tests set these before use.
  int maxTextureWidth = 2048;
  std::vector<uint32_t> textureFormats;  // the formats CanMakeTexture accepts
  ViewportRecord viewport{0, 0, 800, 600, 0, 1};
  int32_t cooperativeLevel = kD3dOk;
  // The next `failures` creations (of any kind) fail with `failure`; locks fail while failLocks.
  int failures = 0;
  int32_t failure = kErrOutOfVideoMemory;
  bool failLocks = false;

  std::vector<std::string> log;
  std::vector<DrawState> draws;
  std::map<TransformType, D3DXMATRIX> transforms;
  LightRecord lights[8];
  bool lightEnabled[8] = {};
  MaterialColours material;
  IDirect3DTexture8* boundTextures[8] = {};
  uint32_t vertexShader = 0;
  float shaderConstants[96][4] = {};
  IDirect3DVertexBuffer8* streamSource = nullptr;
  int streamStride = 0;
  IDirect3DIndexBuffer8* indices = nullptr;
  // At first the stand-ins of the back buffer (s0 "back") and the automatic depth buffer (s0 "depth").
  IDirect3DSurface8* renderTarget;
  IDirect3DSurface8* depthSurface;
  int scenesBegun = 0, scenesEnded = 0, presents = 0;

  std::vector<std::unique_ptr<IDirect3DTexture8>> textures;
  std::vector<std::unique_ptr<IDirect3DSurface8>> surfaces;
  std::vector<std::unique_ptr<IDirect3DVertexBuffer8>> vertexBuffers;
  std::vector<std::unique_ptr<IDirect3DIndexBuffer8>> indexBuffers;
  struct VertexShaderRecord {
    std::vector<uint32_t> declaration, function;
    bool deleted = false;
  };
  std::vector<VertexShaderRecord> vertexShaders;  // handle h is element h - 1

  int MaxTextureWidth() override;
  bool CanMakeTexture(uint32_t displayFormat, uint32_t format) override;
  ViewportRecord GetViewport() override;
  int32_t TestCooperativeLevel() override;
  int32_t CreateTextureFromImage(const void* bytes, size_t byteCount, int side, uint32_t format,
                                 IDirect3DTexture8** out) override;
  int32_t CreateTexture(int width, int height, uint32_t usage, uint32_t format, uint32_t pool,
                        IDirect3DTexture8** out) override;
  int32_t CreateDepthSurface(int width, int height, uint32_t format, IDirect3DSurface8** out) override;
  int32_t CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, uint32_t pool,
                             IDirect3DVertexBuffer8** out) override;
  int32_t CreateIndexBuffer(uint32_t bytes, uint32_t usage, uint32_t pool, IDirect3DIndexBuffer8** out) override;
  void* Lock(IDirect3DVertexBuffer8* buffer) override;
  void Unlock(IDirect3DVertexBuffer8* buffer) override;
  void* Lock(IDirect3DIndexBuffer8* buffer) override;
  void Unlock(IDirect3DIndexBuffer8* buffer) override;
  int32_t CreateVertexShader(const uint32_t* declaration, const uint32_t* function, uint32_t* handle) override;
  void DeleteVertexShader(uint32_t handle) override;
  int32_t GetSurfaceLevel(IDirect3DTexture8* texture, int level, IDirect3DSurface8** out) override;
  void Release(IDirect3DTexture8* texture) override;
  void Release(IDirect3DSurface8* surface) override;
  void Release(IDirect3DVertexBuffer8* buffer) override;
  void Release(IDirect3DIndexBuffer8* buffer) override;
  void SetRenderState(RenderState state, uint32_t value) override;
  uint32_t GetRenderState(RenderState state) override;
  void SetTextureStageState(int stage, StageState state, uint32_t value) override;
  uint32_t GetTextureStageState(int stage, StageState state) override;
  void SetTransform(TransformType type, const D3DXMATRIX& matrix) override;
  D3DXMATRIX GetTransform(TransformType type) override;
  void SetMaterial(const MaterialColours& colours) override;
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
  int32_t GetRenderTarget(IDirect3DSurface8** out) override;
  int32_t GetDepthStencilSurface(IDirect3DSurface8** out) override;
  int32_t SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override;
  void Clear(uint32_t flags, uint32_t colour, float z) override;
  int32_t BeginScene() override;
  int32_t EndScene() override;
  int32_t Present() override;

 private:
  // The record of a handle this device made; null for a flexible vertex format code.
  VertexShaderRecord* ShaderOf(uint32_t handle);
  bool Fails();
  void Write(std::string line);
  void RecordDraw(std::string call);
  // Released when its last reference goes; the device's own surfaces keep the device's reference.
  template <typename Object>
  static void DropReference(Object& object) {
    if (object.references > 0 && --object.references == 0) object.released = true;
  }
  template <typename T>
  static std::vector<T> Records(const std::vector<uint8_t>* data) {
    std::vector<T> out;
    if (!data) return out;
    out.resize(data->size() / sizeof(T));
    if (!out.empty()) std::memcpy(out.data(), data->data(), out.size() * sizeof(T));
    return out;
  }

  std::map<RenderState, uint32_t> renderStates_;
  std::map<std::pair<int, StageState>, uint32_t> stageStates_;
  IDirect3DSurface8 backBuffer_, autoDepth_;
};
