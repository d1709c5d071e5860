// DevicePtr, VertexShader: one reference to a device object (texture, surface, vertex or index
// buffer), and one vertex shader handle, owned.
//
// The shape of a COM smart pointer: the reference goes back through the device that made it when
// the pointer is released, reset or destroyed; Attach takes over a reference the caller holds,
// Detach hands it back; Put is where a Create or Get call writes a new reference. The raw pointer
// and the handle come out only by an explicit get(), for a call that uses the object: nothing
// converts on its own, so no one releases an owned object by hand and leaves the owner to release
// it again. Pure code never calls the objects, so the pointer keeps the RenderDevice that releases
// them. Whoever holds one releases it before the device goes: the engine releases its device last,
// and its final Release must find nothing alive.
#pragma once

#include "render_device.h"

template <typename T>
class DevicePtr {
 public:
  DevicePtr() = default;
  ~DevicePtr() { Release(); }
  DevicePtr(const DevicePtr&) = delete;
  DevicePtr& operator=(const DevicePtr&) = delete;
  DevicePtr(DevicePtr&& other) noexcept : device_(other.device_), object_(other.Detach()) {}
  DevicePtr& operator=(DevicePtr&& other) noexcept {
    if (this != &other) {
      Release();
      device_ = other.device_;
      object_ = other.Detach();
    }
    return *this;
  }

  // Takes over a reference that the caller holds (null holds nothing).
  void Attach(RenderDevice& device, T* object) {
    Release();
    device_ = &device;
    object_ = object;
  }
  // Gives the reference up; the caller releases it.
  T* Detach() {
    T* object = object_;
    object_ = nullptr;
    return object;
  }
  void Release() {
    if (object_) device_->Release(object_);
    object_ = nullptr;
  }
  // Where `device` writes a new reference. Meant for an empty pointer; what it still held is
  // released first, so that nothing leaks.
  T** Put(RenderDevice& device) {
    Release();
    device_ = &device;
    return &object_;
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  T* operator->() const { return object_; }

 private:
  RenderDevice* device_ = nullptr;
  T* object_ = nullptr;
};

// A vertex shader handle, owned the same way: deleted through the device that made it when it is
// released, replaced or destroyed.
class VertexShader {
 public:
  VertexShader() = default;
  ~VertexShader() { Release(); }
  VertexShader(const VertexShader&) = delete;
  VertexShader& operator=(const VertexShader&) = delete;

  // Takes over a handle of `device` (0 holds nothing).
  void Attach(RenderDevice& device, uint32_t handle) {
    Release();
    device_ = &device;
    handle_ = handle;
  }
  void Release() {
    if (handle_) device_->DeleteVertexShader(handle_);
    handle_ = 0;
  }

  uint32_t get() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }

 private:
  RenderDevice* device_ = nullptr;
  uint32_t handle_ = 0;
};
