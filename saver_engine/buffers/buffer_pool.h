// ItemHandle, PoolViewport, BufferDevice, PooledVertexBuffer, PooledIndexBuffer, BufferPool, TheBufferPool.
#pragma once

#include <cstdint>

#include "vertex_records.h"

struct IDirect3DVertexBuffer8;
struct IDirect3DIndexBuffer8;
#ifdef _WIN32
struct IDirect3DDevice8;
#endif

// An integer slot handle; -1 until something has been created for it.
using ItemHandle = int;

constexpr int kPooledBufferCount = 10000;

// Results of the pool's operations: 0, a device error, or one of these.
constexpr int32_t kPoolInvalidArg = static_cast<int32_t>(0x80070057);  // E_INVALIDARG
constexpr int32_t kPoolTableFull = static_cast<int32_t>(0x8007000E);   // E_OUTOFMEMORY
constexpr int32_t kPoolFail = static_cast<int32_t>(0x80004005);        // E_FAIL

// The device viewport as the pool reads it once (D3DVIEWPORT8's fields).
struct PoolViewport {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 1;
};

// The device calls the pool makes; the Windows build forwards them to IDirect3DDevice8 and
// tests record them.
class BufferDevice {
 public:
  virtual ~BufferDevice() = default;
  virtual int32_t CreateVertexBuffer(uint32_t bytes, uint32_t format, IDirect3DVertexBuffer8** out) = 0;
  virtual int32_t CreateIndexBuffer(uint32_t bytes, IDirect3DIndexBuffer8** out) = 0;
  // The whole buffer, or null when the lock fails.
  virtual void* LockVertexBuffer(IDirect3DVertexBuffer8* buffer) = 0;
  virtual void UnlockVertexBuffer(IDirect3DVertexBuffer8* buffer) = 0;
  virtual void* LockIndexBuffer(IDirect3DIndexBuffer8* buffer) = 0;
  virtual void UnlockIndexBuffer(IDirect3DIndexBuffer8* buffer) = 0;
  // SetVertexShader (format), then SetStreamSource (stream, buffer, stride).
  virtual void BindVertexBuffer(int stream, IDirect3DVertexBuffer8* buffer, uint32_t format, int stride) = 0;
  virtual void BindIndexBuffer(IDirect3DIndexBuffer8* buffer) = 0;
  virtual void ReleaseVertexBuffer(IDirect3DVertexBuffer8* buffer) = 0;
  virtual PoolViewport Viewport() = 0;
};

struct PooledVertexBuffer {
  uint32_t bytes = 0;  // size asked of the device, bounds every fill
  uint32_t format = 0;
  int stride = 0;
  IDirect3DVertexBuffer8* buffer = nullptr;
  uint8_t valid = 0;
};

struct PooledIndexBuffer {
  uint32_t bytes = 0;
  IDirect3DIndexBuffer8* buffer = nullptr;
  uint8_t valid = 0;
};

// Scene parts hold handles, never buffers. A record whose buffer could not be made stays
// invalid: its lock returns null and its bind and quad calls do nothing, so callers skip it.
// Handles outside the records in use are refused.
class BufferPool {
 public:
#ifdef _WIN32
  // Backs the pool with the device (buffer_device_d3d8.cpp); a null device does nothing.
  void InitBufferPool(IDirect3DDevice8* device);
#endif
  // Backs the pool with any device and reads its viewport once.
  void Init(BufferDevice* device);

  // A handle of -1 (or any handle outside the records in use) takes a new record; a handle of a
  // record in use rebuilds that record. Unknown formats and bad counts are refused.
  int32_t CreatePooledVertexBuffer(ItemHandle* handle, uint32_t format, int vertexCount);
  // Always a new record of 16-bit indices.
  int32_t CreatePooledIndexBuffer(ItemHandle* handle, int indexCount);

  void* LockPooledVertexBuffer(ItemHandle handle);
  void UnlockPooledVertexBuffer(ItemHandle handle);
  int32_t FillPooledVertexBuffer(ItemHandle handle, const void* bytes, uint32_t byteCount);
  void* LockPooledIndexBuffer(ItemHandle handle);
  void UnlockPooledIndexBuffer(ItemHandle handle);
  int32_t FillPooledIndexBuffer(ItemHandle handle, const void* bytes, uint32_t byteCount);

  void BindPooledVertexBuffer(int stream, ItemHandle handle);
  void BindPooledIndexBuffer(ItemHandle handle);

  // Writes the four corners of a screen-vertex buffer of at least four vertices; x, y, w, h are
  // fractions of the viewport.
  int32_t BuildScreenQuad(ItemHandle handle, float x, float y, float w, float h, uint32_t colour, float uLeft,
                          float vTop, float uRight, float vBottom);

  const PooledVertexBuffer* VertexRecord(ItemHandle handle) const;
  const PooledIndexBuffer* IndexRecord(ItemHandle handle) const;
  int vertexBufferCount() const {
    return vertexBufferCount_;
  }
  const PoolViewport& viewport() const {
    return viewport_;
  }

 private:
  PooledVertexBuffer* LiveVertexRecord(ItemHandle handle);
  PooledIndexBuffer* LiveIndexRecord(ItemHandle handle);

  int vertexBufferCount_ = 0;
  PooledVertexBuffer vertexBuffers_[kPooledBufferCount];
  int indexBufferCount_ = 0;
  PooledIndexBuffer indexBuffers_[kPooledBufferCount];
  BufferDevice* device_ = nullptr;
  PoolViewport viewport_;
};

extern BufferPool TheBufferPool;
