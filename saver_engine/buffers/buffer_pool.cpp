/*
 * Keeps device buffers in two fixed tables, one for vertices and one for indices, and gives
 * callers integer handles into them. Init has to come first, since creation and every lookup for
 * use fail without a device. Creating a buffer fills in a record and marks it valid only once the
 * device has delivered; locking, filling, binding and quad writing then go through the Live
 * lookups, which pass valid records only. Releasing everything drops the buffers but keeps the
 * record counts, so old handles still name their slots.
 */
#include "buffer_pool.h"

#include <cstring>

#include "geometry.h"

void BufferPool::Init(RenderDevice* device) {
  if (!device) return;
  device_ = device;
  // This copy is what BuildScreenQuad uses, so a later change of viewport goes unseen until Init
  // runs again.
  viewport_ = device->GetViewport();
}

int32_t BufferPool::CreatePooledVertexBuffer(ItemHandle* handle, uint32_t format, int vertexCount) {
  if (!device_ || !handle) return kErrFail;
  const int stride = VertexStride(format);
  if (stride == 0 || vertexCount <= 0) return kErrInvalidArg;
  // Multiplied in 64 bits so an oversized request is refused instead of wrapping: 200000000
  // vertices at a stride of 28 need 5600000000 bytes, which would wrap to 1305032704.
  const uint64_t bytes = static_cast<uint64_t>(vertexCount) * static_cast<uint64_t>(stride);
  if (bytes > UINT32_MAX) return kErrInvalidArg;

  PooledVertexBuffer* record;
  // With 3 records in use, a handle of -1 or 57 becomes 3. The slot stays taken even if the device
  // then fails, and calling again with that handle retries the same record.
  if (*handle < 0 || *handle >= vertexBufferCount_) {
    if (vertexBufferCount_ >= kPooledBufferCount) return kErrOutOfMemory;
    *handle = vertexBufferCount_++;
    record = &vertexBuffers_[*handle];
  } else {
    record = &vertexBuffers_[*handle];
  }
  // The old buffer goes before the new one is made, so a failed rebuild leaves the record invalid
  // rather than holding its former contents.
  record->buffer.Release();
  record->valid = 0;
  record->format = format;
  record->stride = stride;
  record->bytes = static_cast<uint32_t>(bytes);
  const int32_t result =
      device_->CreateVertexBuffer(record->bytes, 0, format, kPoolManaged, record->buffer.Put(*device_));
  // A call that reports success but delivers no buffer counts as a failure too. The device's own
  // error is passed on where there is one.
  if (result < 0 || !record->buffer) {
    record->buffer.Release();
    return result < 0 ? result : kErrFail;
  }
  record->valid = 1;
  return 0;
}

int32_t BufferPool::CreatePooledIndexBuffer(ItemHandle* handle, int indexCount) {
  if (!device_ || !handle) return kErrFail;
  if (indexCount <= 0 || static_cast<uint64_t>(indexCount) * 2 > UINT32_MAX) return kErrInvalidArg;
  // The incoming handle value is not looked at, so calling again with the same handle uses up
  // another record and leaves the earlier one in place.
  if (indexBufferCount_ >= kPooledBufferCount) return kErrOutOfMemory;
  *handle = indexBufferCount_++;
  PooledIndexBuffer& record = indexBuffers_[*handle];
  record.bytes = static_cast<uint32_t>(indexCount) * 2;
  const int32_t result =
      device_->CreateIndexBuffer(record.bytes, 0, kPoolManaged, record.buffer.Put(*device_));
  if (result < 0 || !record.buffer) {
    record.buffer.Release();
    return result < 0 ? result : kErrFail;
  }
  record.valid = 1;
  return 0;
}

// Also checks the device, so callers may use device_ freely once they get a record.
PooledVertexBuffer* BufferPool::LiveVertexRecord(ItemHandle handle) {
  if (!device_ || handle < 0 || handle >= vertexBufferCount_) return nullptr;
  PooledVertexBuffer* record = &vertexBuffers_[handle];
  return record->valid ? record : nullptr;
}

PooledIndexBuffer* BufferPool::LiveIndexRecord(ItemHandle handle) {
  if (!device_ || handle < 0 || handle >= indexBufferCount_) return nullptr;
  PooledIndexBuffer* record = &indexBuffers_[handle];
  return record->valid ? record : nullptr;
}

// Unlike the Live lookup, this also returns invalid records, so the caller has to check valid
// before relying on the buffer.
const PooledVertexBuffer* BufferPool::VertexRecord(ItemHandle handle) const {
  return handle >= 0 && handle < vertexBufferCount_ ? &vertexBuffers_[handle] : nullptr;
}

const PooledIndexBuffer* BufferPool::IndexRecord(ItemHandle handle) const {
  return handle >= 0 && handle < indexBufferCount_ ? &indexBuffers_[handle] : nullptr;
}

// After a non-null result the caller must unlock with the same handle.
void* BufferPool::LockPooledVertexBuffer(ItemHandle handle) {
  PooledVertexBuffer* record = LiveVertexRecord(handle);
  return record ? device_->Lock(record->buffer.get()) : nullptr;
}

void BufferPool::UnlockPooledVertexBuffer(ItemHandle handle) {
  if (PooledVertexBuffer* record = LiveVertexRecord(handle)) device_->Unlock(record->buffer.get());
}

int32_t BufferPool::FillPooledVertexBuffer(ItemHandle handle, const void* bytes, uint32_t byteCount) {
  PooledVertexBuffer* record = LiveVertexRecord(handle);
  if (!record) return kErrInvalidArg;
  // A null source is accepted only with a count of zero.
  if (byteCount > record->bytes || (byteCount && !bytes)) return kErrInvalidArg;
  void* data = device_->Lock(record->buffer.get());
  if (!data) return kErrFail;
  // Skipped for zero bytes, because memcpy must not be given a null pointer even then. Copying
  // starts at the beginning of the buffer and leaves bytes past byteCount unwritten.
  if (byteCount) std::memcpy(data, bytes, byteCount);
  device_->Unlock(record->buffer.get());
  return 0;
}

void* BufferPool::LockPooledIndexBuffer(ItemHandle handle) {
  PooledIndexBuffer* record = LiveIndexRecord(handle);
  return record ? device_->Lock(record->buffer.get()) : nullptr;
}

void BufferPool::UnlockPooledIndexBuffer(ItemHandle handle) {
  if (PooledIndexBuffer* record = LiveIndexRecord(handle)) device_->Unlock(record->buffer.get());
}

int32_t BufferPool::FillPooledIndexBuffer(ItemHandle handle, const void* bytes, uint32_t byteCount) {
  PooledIndexBuffer* record = LiveIndexRecord(handle);
  if (!record) return kErrInvalidArg;
  // The limit is the size set at creation: 100 indices make 200 bytes, so 200 is accepted and 201
  // refused.
  if (byteCount > record->bytes || (byteCount && !bytes)) return kErrInvalidArg;
  void* data = device_->Lock(record->buffer.get());
  if (!data) return kErrFail;
  if (byteCount) std::memcpy(data, bytes, byteCount);
  device_->Unlock(record->buffer.get());
  return 0;
}

void BufferPool::BindPooledVertexBuffer(int stream, ItemHandle handle) {
  if (PooledVertexBuffer* record = LiveVertexRecord(handle)) {
    // Format and stride come from the record, so they match the buffer being bound. With a dead
    // handle neither call is made and the previous binding stays in force.
    device_->SetVertexShader(record->format);
    device_->SetStreamSource(stream, record->buffer.get(), record->stride);
  }
}

void BufferPool::BindPooledIndexBuffer(ItemHandle handle) {
  if (PooledIndexBuffer* record = LiveIndexRecord(handle)) device_->SetIndices(record->buffer.get(), 0);
}

// A vertex record can be rebuilt later through its old handle, while a new index buffer takes a
// fresh record.
void BufferPool::ReleaseAllBuffers() {
  for (int i = 0; i < vertexBufferCount_; ++i) {
    vertexBuffers_[i].buffer.Release();
    vertexBuffers_[i].valid = 0;
  }
  for (int i = 0; i < indexBufferCount_; ++i) {
    indexBuffers_[i].buffer.Release();
    indexBuffers_[i].valid = 0;
  }
}

int32_t BufferPool::BuildScreenQuad(ItemHandle handle, float x, float y, float w, float h, uint32_t colour,
                                    float uLeft, float vTop, float uRight, float vBottom) {
  PooledVertexBuffer* record = LiveVertexRecord(handle);
  // Four screen vertices are written; any other buffer would be overrun or scrambled.
  if (!record || record->format != kFvfScreenVertex || record->bytes < 4 * sizeof(ScreenVertex))
    return kErrInvalidArg;
  auto* quad = static_cast<ScreenVertex*>(device_->Lock(record->buffer.get()));
  if (!quad) return kErrFail;
  // WriteScreenQuad takes the viewport as floats, so the stored integers are converted here.
  const ViewportRect view{static_cast<float>(viewport_.x), static_cast<float>(viewport_.y),
                          static_cast<float>(viewport_.width), static_cast<float>(viewport_.height)};
  WriteScreenQuad(quad, view, x, y, w, h, colour, uLeft, vTop, uRight, vBottom);
  device_->Unlock(record->buffer.get());
  return 0;
}
