// CallLog, RecordingBuffers, RecordingTextures, RecordingDraw, ModelDevices: stand-ins for the
// device behind the buffer pool, the texture table and model drawing, writing one shared log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "emd_model.h"

// Natively the Direct3D buffers are byte arrays that the recording device hands out.
struct IDirect3DVertexBuffer8 {
  std::vector<uint8_t> data;
};
struct IDirect3DIndexBuffer8 {
  std::vector<uint8_t> data;
};

using CallLog = std::vector<std::string>;

class RecordingBuffers : public BufferDevice {
 public:
  explicit RecordingBuffers(CallLog* log) : log_(log) {}
  int32_t CreateVertexBuffer(uint32_t bytes, uint32_t format, IDirect3DVertexBuffer8** out) override;
  int32_t CreateIndexBuffer(uint32_t bytes, IDirect3DIndexBuffer8** out) override;
  void* LockVertexBuffer(IDirect3DVertexBuffer8* buffer) override { return buffer->data.data(); }
  void UnlockVertexBuffer(IDirect3DVertexBuffer8*) override {}
  void* LockIndexBuffer(IDirect3DIndexBuffer8* buffer) override { return buffer->data.data(); }
  void UnlockIndexBuffer(IDirect3DIndexBuffer8*) override {}
  void BindVertexBuffer(int stream, IDirect3DVertexBuffer8* buffer, uint32_t format, int stride) override;
  void BindIndexBuffer(IDirect3DIndexBuffer8* buffer) override;
  void ReleaseVertexBuffer(IDirect3DVertexBuffer8*) override {}
  PoolViewport Viewport() override { return PoolViewport{0, 0, 800, 600, 0, 1}; }

  std::vector<std::unique_ptr<IDirect3DVertexBuffer8>> vertexBuffers;
  std::vector<std::unique_ptr<IDirect3DIndexBuffer8>> indexBuffers;

 private:
  CallLog* log_;
};

// Textures are numbered in load order; "SetTexture 0 tN" names the one bound, "t-" none.
class RecordingTextures : public TextureDevice {
 public:
  explicit RecordingTextures(CallLog* log) : log_(log) {}
  int MaxTextureWidth() override { return 2048; }
  bool CanMakeTexture(uint32_t, uint32_t) override { return false; }
  int32_t CreateTextureFromImage(const void* bytes, size_t byteCount, int size, uint32_t format,
                                 IDirect3DTexture8** out) override;
  int32_t CreateBlank(int, int, int, uint32_t, IDirect3DTexture8**, IDirect3DSurface8**) override {
    return -1;
  }
  void SetTexture(int stage, IDirect3DTexture8* texture) override;
  void ReleaseTexture(IDirect3DTexture8*) override {}
  void ReleaseSurface(IDirect3DSurface8*) override {}
  void ShowWarning(const char*) override {}

  std::vector<std::string> loaded;  // the bytes of each texture made, as text

 private:
  CallLog* log_;
};

class RecordingDraw : public ModelDrawDevice {
 public:
  explicit RecordingDraw(CallLog* log) : log_(log) {}
  D3DXMATRIX GetWorld() override { return world; }
  void SetWorld(const D3DXMATRIX& m) override;
  uint32_t GetRenderState(uint32_t state) override;
  void SetRenderState(uint32_t state, uint32_t value) override;
  void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
  void SetNoTexture(uint32_t stage) override;
  void SetVertexShader(uint32_t shader) override;
  void DrawIndexedTriangles(int vertexCount, int triangleCount) override;
  void DrawLines(int firstVertex, int lineCount) override;

  D3DXMATRIX world{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  uint32_t fog = 0;

 private:
  CallLog* log_;
};

// Backs TheBufferPool and TheTextureManager with the recorders for one test; the frustum is
// opened to the whole space.
struct ModelDevices {
  ModelDevices();
  std::vector<std::string> Calls(const std::string& prefix) const;  // the log lines with that start
  const std::vector<ModelVertex> Vertices(ItemHandle handle) const;
  const std::vector<uint16_t> Indices(ItemHandle handle) const;

  CallLog log;
  RecordingBuffers buffers{&log};
  RecordingTextures textures{&log};
  RecordingDraw draw{&log};
};

// A model loaded from the writer's bytes through LoadEmd (and LoadEsa when given).
int32_t LoadModel(EmdModel* model, const std::vector<uint8_t>& emd,
                  const std::vector<uint8_t>* esa = nullptr);
