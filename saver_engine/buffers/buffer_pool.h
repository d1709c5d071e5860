// ItemHandle, PooledVertexBuffer, PooledIndexBuffer, BufferPool.
#pragma once

#include <cstdint>

#include "device_ptr.h"
#include "render_device.h"
#include "vertex_records.h"

// An integer slot handle; -1 until something has been created for it.
using ItemHandle = int;

constexpr int kPooledBufferCount = 10000;

struct PooledVertexBuffer {
  uint32_t bytes = 0;  // size asked of the device, bounds every fill
  uint32_t format = 0;
  int stride = 0;
  DevicePtr<IDirect3DVertexBuffer8> buffer;
  uint8_t valid = 0;
};

struct PooledIndexBuffer {
  uint32_t bytes = 0;
  DevicePtr<IDirect3DIndexBuffer8> buffer;
  uint8_t valid = 0;
};

// Scene parts hold handles, never buffers. A record whose buffer could not be made stays
// invalid: its lock returns null and its bind and quad calls do nothing, so callers skip it.
// Handles outside the records in use are refused.
// Results are 0, a device error, or kErrInvalidArg, kErrOutOfMemory (a full table) or kErrFail.
class BufferPool {
 public:
  // Backs the pool with the device and reads its viewport once; a null device does nothing.
  void Init(RenderDevice* device);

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
  // Every buffer goes back to the device, before the device goes; the records and their handles
  // stay, invalid.
  void ReleaseAllBuffers();

  // Writes the four corners of a screen-vertex buffer of at least four vertices; x, y, w, h are
  // fractions of the viewport.
  int32_t BuildScreenQuad(ItemHandle handle, float x, float y, float w, float h, uint32_t colour, float uLeft,
                          float vTop, float uRight, float vBottom);

  const PooledVertexBuffer* VertexRecord(ItemHandle handle) const;
  const PooledIndexBuffer* IndexRecord(ItemHandle handle) const;
  int vertexBufferCount() const { return vertexBufferCount_; }
  const ViewportRecord& viewport() const { return viewport_; }

 private:
  PooledVertexBuffer* LiveVertexRecord(ItemHandle handle);
  PooledIndexBuffer* LiveIndexRecord(ItemHandle handle);

  int vertexBufferCount_ = 0;
  PooledVertexBuffer vertexBuffers_[kPooledBufferCount];
  int indexBufferCount_ = 0;
  PooledIndexBuffer indexBuffers_[kPooledBufferCount];
  RenderDevice* device_ = nullptr;
  ViewportRecord viewport_;
};
