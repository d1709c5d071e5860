// The vertex-buffer forms of the screen quads and the frustum from the device's transforms.
#include "geometry_device.h"

#include <gtest/gtest.h>

#include "recording_render_device.h"

namespace {

// The offsets and sizes all differ, so a swapped or dropped term shows in the results: x runs from
// 10 to 810 and y from 20 to 620.
const ViewportRecord kViewport{10, 20, 800, 600, 0.0f, 1.0f};

class QuadBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    device.CreateVertexBuffer(4 * sizeof(ScreenVertex), kUsageWriteOnly, kFvfScreenVertex, kPoolManaged,
                              &buffer);
    ScreenVertex* quad = static_cast<ScreenVertex*>(device.Lock(buffer));
    // Depth 0.99 and rhw 0.5 are preset here; the fill tests rely on them to see that a fill
    // leaves z alone.
    for (int i = 0; i < 4; ++i) quad[i] = ScreenVertex(0, 0, 0.99f, 0.5f, 0, 0, 0);
    // Drops what the set-up itself recorded, so a test compares just the calls made by the
    // function under test.
    device.log.clear();
  }
  std::vector<ScreenVertex> Quad() const { return device.Contents<ScreenVertex>(buffer); }
  RecordingRenderDevice device;
  IDirect3DVertexBuffer8* buffer = nullptr;
};

TEST_F(QuadBuffer, FillWritesTheLockedBufferAndUnlocksIt) {
  EXPECT_EQ(kD3dOk, FillScreenQuad(device, kViewport, buffer, 0, 0, 1, 1, 0xFF00FF00u, 0, 0, 1, 1));
  EXPECT_EQ((std::vector<std::string>{"Lock v1", "Unlock v1"}), device.log);
  const std::vector<ScreenVertex> quad = Quad();
  // Corner 0 is left-bottom: x = 10 + 0 * 800 and y = 20 + 1 * 600.
  EXPECT_EQ(quad[0].x, 10.0f);
  EXPECT_EQ(quad[0].y, 620.0f);
  EXPECT_EQ(quad[3].x, 810.0f);
  EXPECT_EQ(quad[3].y, 20.0f);
  EXPECT_EQ(quad[2].diffuse, 0xFF00FF00u);
  EXPECT_EQ(quad[1].z, 0.99f);
}

TEST_F(QuadBuffer, FailedLockIsFailWithoutUnlock) {
  device.failLocks = true;
  EXPECT_EQ(kErrFail, FillScreenQuad(device, kViewport, buffer, 0, 0, 1, 1, 0, 0, 0, 1, 1));
  EXPECT_EQ(kErrFail,
            FillRotatedScreenQuad(device, kViewport, buffer, 30, 0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 0, 1, 1));
  // A null buffer fails before any lock is tried, which is why three failing calls leave two log
  // entries.
  EXPECT_EQ(kErrFail, FillScreenQuad(device, kViewport, nullptr, 0, 0, 1, 1, 0, 0, 0, 1, 1));
  EXPECT_EQ((std::vector<std::string>{"Lock v1 failed", "Lock v1 failed"}), device.log);
  EXPECT_EQ(Quad()[0].x, 0.0f);
}

TEST_F(QuadBuffer, RotatedFillWritesTheTurnedQuad) {
  EXPECT_EQ(kD3dOk,
            FillRotatedScreenQuad(device, kViewport, buffer, 0, 0.5f, 0.5f, 0.5f, 0.3f, 5, 0, 0, 1, 1));
  EXPECT_EQ("Unlock v1", device.log.back());
  const std::vector<ScreenVertex> quad = Quad();
  // Centre x is 10 + 0.5 * 800 = 410, less half the width of 400. The half height 0.15 is
  // stretched by 4/3 to 0.2, so y = 320 + 0.2 * 600 = 440.
  EXPECT_NEAR(quad[0].x, 210.0f, 1e-3f);
  EXPECT_NEAR(quad[0].y, 440.0f, 1e-3f);
  EXPECT_EQ(quad[0].v, 1.0f);
}

TEST(ExtractFrustumPlanes, ReadsTheDevicesViewAndProjection) {
  RecordingRenderDevice device;
  D3DXMATRIX view;
  D3DXMatrixTranslation(&view, 0, 0, 5);
  const D3DXMATRIX projection(1.96f, 0, 0, 0, 0, 2.47f, 0, 0, 0, 0, 1.0002f, 1, 0, 0, -0.05f, 0);
  device.SetTransform(TransformType::View, view);
  device.SetTransform(TransformType::Projection, projection);
  Plane fromDevice[kFrustumPlaneCount], expected[kFrustumPlaneCount];
  ExtractFrustumPlanes(device, fromDevice);
  FrustumPlanesFromMatrices(view, projection, expected);
  for (int i = 0; i < kFrustumPlaneCount; ++i) {
    // Exact equality is right here: both sides should run the same arithmetic on the same two
    // matrices.
    EXPECT_EQ(expected[i].a, fromDevice[i].a);
    EXPECT_EQ(expected[i].d, fromDevice[i].d);
  }
}

}  // namespace
