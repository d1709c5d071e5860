// D3DXAssembleShader and the ID3DXBuffer it hands out.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "d3dx8.h"
#include "shader_asm.h"

namespace {

// The bytes live right after the object, so one allocation holds both and Release frees it.
class Buffer final : public ID3DXBuffer {
 public:
  // Copies `size` bytes into a fresh block, so the source may go away afterwards. The count starts
  // at one and belongs to the caller. Running out of memory gives null instead of an exception.
  static Buffer* Create(const void* bytes, size_t size) {
    void* memory = ::operator new(sizeof(Buffer) + size, std::nothrow);
    if (!memory) return nullptr;
    Buffer* buffer = new (memory) Buffer(static_cast<DWORD>(size));
    std::memcpy(buffer->Data(), bytes, size);
    return buffer;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown) {
      AddRef();
      *out = static_cast<IUnknown*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // The object was built by placement in a larger raw block, so the last Release runs the
  // destructor and frees the block as two steps. The count is returned from a local because the
  // member is gone by then.
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) {
      this->~Buffer();
      ::operator delete(this);
    }
    return left;
  }
  LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return Data(); }
  DWORD STDMETHODCALLTYPE GetBufferSize() override { return size_; }

 private:
  explicit Buffer(DWORD size) : size_(size) {}
  ~Buffer() = default;
  BYTE* Data() { return reinterpret_cast<BYTE*>(this) + sizeof(Buffer); }

  ULONG references_ = 1;
  DWORD size_;
};

}  // namespace

HRESULT WINAPI D3DXAssembleShader(LPCVOID source, UINT length, DWORD, LPD3DXBUFFER* constants,
                                  LPD3DXBUFFER* compiled, LPD3DXBUFFER* errors) {
  // The outputs are cleared before the checks, so a failing call never leaves a stale pointer
  // behind.
  if (constants) *constants = nullptr;
  if (compiled) *compiled = nullptr;
  if (errors) *errors = nullptr;
  if (!source) return D3DERR_INVALIDCALL;
  std::vector<uint32_t> tokens;
  std::string messages;
  if (!d3dx::AssembleVertexShader(static_cast<const char*>(source), length, &tokens, &messages)) {
    // The extra byte is the terminating NUL and counts in GetBufferSize: 20 characters make a
    // buffer of 21.
    if (errors) *errors = Buffer::Create(messages.c_str(), messages.size() + 1);
    return D3DXERR_INVALIDDATA;
  }
  // Without `compiled` the text is only checked.
  if (compiled) {
    *compiled = Buffer::Create(tokens.data(), tokens.size() * sizeof(uint32_t));
    if (!*compiled) return E_OUTOFMEMORY;
  }
  return D3D_OK;
}
