// SaverApp's frame step on a real device: of the frames its Render hook draws, it reports as
// presented only those whose Present succeeded.
#include <windows.h>

#include <gtest/gtest.h>

#include "d3d_test_device.h"
#include "frame_signal.h"
#include "saver_app.h"

namespace {

// A plain frame, whose Present fails while the test calls the device lost.
class PresentingApp : public SaverApp {
 public:
  HRESULT Render(IDirect3DDevice8*, int) override {
    renderDevice.Clear(kClearTarget, 0xFF000000u, 1.0f);
    const HRESULT presented = renderDevice.Present();
    return lost ? D3DERR_DEVICELOST : presented;
  }
  bool lost = false;
};

TEST(FrameStep, CountsOnlyTheFramesThatWerePresented) {
  d3dtest::TestDevice stage;
  ASSERT_EQ(D3D_OK, stage.Open(L"Frame step", 64, 48, false));
  PresentingApp app;
  app.device = stage.device();
  app.renderDevice.Attach(stage.d3d(), stage.device());
  app.mainWindow = stage.window();
  EXPECT_EQ(0, app.StepFrame());
  EXPECT_EQ(0, app.StepFrame());
  app.lost = true;
  EXPECT_EQ(0, app.StepFrame());
  EXPECT_EQ(2u, FramesPresented(stage.window()));
  // The frame rate counts every frame drawn.
  EXPECT_EQ(3, app.frameCount);
  // The stage releases its device.
  app.device = nullptr;
  app.renderDevice.Attach(nullptr, nullptr);
}

}  // namespace
