// The vertex-buffer forms of the screen quads, against a buffer that records its locks.
#include "geometry_d3d8.h"

#include <gtest/gtest.h>

#include <d3d8.h>
#include <windows.h>

namespace {

class RecordingVertexBuffer : public IDirect3DVertexBuffer8 {
 public:
  explicit RecordingVertexBuffer(HRESULT lockResult) : lockResult_(lockResult) {
    // The z of 0.99 and rhw of 0.5 are starting values that the quad code must leave as they are.
    for (ScreenVertex& v : vertices) v = ScreenVertex(0, 0, 0.99f, 0.5f, 0, 0, 0);
  }

  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetDevice)(IDirect3DDevice8**) override { return E_NOTIMPL; }
  STDMETHOD(SetPrivateData)(REFGUID, const void*, DWORD, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetPrivateData)(REFGUID, void*, DWORD*) override { return E_NOTIMPL; }
  STDMETHOD(FreePrivateData)(REFGUID) override { return E_NOTIMPL; }
  STDMETHOD_(DWORD, SetPriority)(DWORD) override { return 0; }
  STDMETHOD_(DWORD, GetPriority)() override { return 0; }
  STDMETHOD_(void, PreLoad)() override {}
  STDMETHOD_(D3DRESOURCETYPE, GetType)() override { return D3DRTYPE_VERTEXBUFFER; }
  STDMETHOD(Lock)(UINT offset, UINT size, BYTE** data, DWORD flags) override {
    // Counted and recorded before the result is checked, so failed attempts show up in locks too.
    // On failure *data is not set.
    ++locks;
    lockOffset = offset;
    lockSize = size;
    lockFlags = flags;
    if (FAILED(lockResult_)) return lockResult_;
    *data = reinterpret_cast<BYTE*>(vertices);
    return D3D_OK;
  }
  STDMETHOD(Unlock)() override {
    ++unlocks;
    return D3D_OK;
  }
  STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC*) override { return E_NOTIMPL; }

  ScreenVertex vertices[4];
  int locks = 0;
  int unlocks = 0;
  // The starting 99 differs from each value the test expects, so a Lock call that never came would
  // be noticed.
  UINT lockOffset = 99;
  UINT lockSize = 99;
  DWORD lockFlags = 99;

 private:
  HRESULT lockResult_;
};

// The origin is not zero, so code that forgot to add the viewport's x or y would give wrong
// corners.
D3DVIEWPORT8 Viewport() {
  return D3DVIEWPORT8{10, 20, 800, 600, 0.0f, 1.0f};
}

TEST(FillScreenQuad, WritesTheLockedBufferAndUnlocksIt) {
  RecordingVertexBuffer buffer(D3D_OK);
  EXPECT_EQ(FillScreenQuad(Viewport(), &buffer, 0, 0, 1, 1, 0xFF00FF00u, 0, 0, 1, 1), S_OK);
  EXPECT_EQ(buffer.locks, 1);
  EXPECT_EQ(buffer.unlocks, 1);
  EXPECT_EQ(buffer.lockOffset, 0u);
  EXPECT_EQ(buffer.lockSize, 112u);
  EXPECT_EQ(buffer.lockFlags, 0u);
  // Vertex 0 is left-bottom: x = 10 + 800 x 0 and y = 20 + 600 x 1. Vertex 3 is right-top: x = 10
  // + 800 and y = 20.
  EXPECT_EQ(buffer.vertices[0].x, 10.0f);
  EXPECT_EQ(buffer.vertices[0].y, 620.0f);
  EXPECT_EQ(buffer.vertices[3].x, 810.0f);
  EXPECT_EQ(buffer.vertices[3].y, 20.0f);
  EXPECT_EQ(buffer.vertices[2].diffuse, 0xFF00FF00u);
  EXPECT_EQ(buffer.vertices[1].z, 0.99f);
}

TEST(FillScreenQuad, FailedLockIsEFailWithoutUnlock) {
  RecordingVertexBuffer buffer(D3DERR_INVALIDCALL);
  // The buffer's own error code is not passed on: both functions turn it into E_FAIL. They also
  // must not unlock what was never locked.
  EXPECT_EQ(FillScreenQuad(Viewport(), &buffer, 0, 0, 1, 1, 0, 0, 0, 1, 1), E_FAIL);
  EXPECT_EQ(FillRotatedScreenQuad(Viewport(), &buffer, 30, 0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 0, 1, 1), E_FAIL);
  EXPECT_EQ(buffer.locks, 2);
  EXPECT_EQ(buffer.unlocks, 0);
  EXPECT_EQ(buffer.vertices[0].x, 0.0f);
}

TEST(FillRotatedScreenQuad, WritesTheTurnedQuad) {
  RecordingVertexBuffer buffer(D3D_OK);
  EXPECT_EQ(FillRotatedScreenQuad(Viewport(), &buffer, 0, 0.5f, 0.5f, 0.5f, 0.3f, 5, 0, 0, 1, 1), S_OK);
  EXPECT_EQ(buffer.unlocks, 1);
  // x is 10 + 800 x (0.5 - 0.25) = 210. y is 20 + 600 x (0.5 + 0.15 x 4/3) = 440, so the vertical
  // stretch applies even without a turn.
  EXPECT_NEAR(buffer.vertices[0].x, 210.0f, 1e-3f);
  EXPECT_NEAR(buffer.vertices[0].y, 440.0f, 1e-3f);
  EXPECT_EQ(buffer.vertices[0].v, 1.0f);
}

}  // namespace
