// The texture table, the buffer pool, the loading screen and the clock overlay on a real Direct3D 8
// device in a window of this test program, which carries zentrel's generated media as resources.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "buffer_pool.h"
#include "clock_overlay.h"
#include "device_stage.h"
#include "loading_screen.h"
#include "media_data.h"
#include "render_device_d3d8.h"
#include "texture_manager.h"
#include "uidriver.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr D3DCOLOR kClear = 0xFF0000FF;

using d3dtest::Rgb;

// One window, device and overlay serve the whole suite through static members, so what one test
// leaves behind reaches the next. The loading screen test has to run before any test that calls
// DrawOverlay, because it reads the picture drawn during suite set-up and DrawOverlay clears that
// picture.
class DeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(D3D_OK, test_.Open(L"Frame draw test", kWidth, kHeight, true));
    device_ = test_.device();
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    stage_ = new d3dtest::DeviceStage(test_);
    stage_->textures.quiet = 0;
    // The lambda captures nothing because test_ is a static member. MessageBoxA returns only when
    // the box is closed, so a load that warns holds its thread until something closes the box.
    stage_->textures.showWarning = [](const char* text) {
      MessageBoxA(test_.window(), text, "Warning!", MB_ICONWARNING);
    };
    overlay_.CreateDeviceObjects(stage_->context);
    ImageBytes pictures[5];
    LoadingPictureBytes(pictures);
    DrawLoadingScreenFrames(stage_->context, pictures, overlay_.quad, &parity_, nullptr);
    MemoryArchive digits = {};
    LoadMediaData(&digits, 452);
    overlay_.Load(stage_->context, &digits);
  }

  // The stage was built on test_, so it is deleted while the device is still open.
  static void TearDownTestSuite() {
    delete stage_;
    test_.Close();
  }

  static Rgb Pixel(int x, int y) { return test_.Pixel(x, y); }

  // The brightest pixel and the count of pixels other than the clear colour in a rectangle of
  // viewport fractions.
  struct Area {
    int brightest = 0;
    int touched = 0;
  };
  static Area Inspect(float x, float y, float w, float h) {
    Area area;
    // The casts cut fractions down and the right and bottom edges are left out. Inspect(0.3, 0.3,
    // 0.4, 0.4) covers columns 192 to 447 and rows 144 to 335 of the 640 x 480 picture.
    const int x0 = static_cast<int>(x * kWidth), x1 = static_cast<int>((x + w) * kWidth);
    const int y0 = static_cast<int>(y * kHeight), y1 = static_cast<int>((y + h) * kHeight);
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) {
        const Rgb p = Pixel(px, py);
        area.brightest = std::max(area.brightest, p.Sum());
        // The comparison is exact and must agree with kClear: opaque blue with no red or green. A
        // pixel that differs by one step in one channel counts as touched.
        area.touched += !(p.r == 0 && p.g == 0 && p.b == 255);
      }
    return area;
  }

  // Draws one whole frame: both targets are cleared first, so no pixel of an earlier test
  // survives, and the layout and input replace those left in the shared overlay. Present comes
  // last, after the scene is closed, to bring the frame to the window that the screenshots are
  // taken of.
  static void DrawOverlay(const OverlayLayout& layout, const OverlayInput& input) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    device_->BeginScene();
    overlay_.layout = layout;
    overlay_.input = input;
    overlay_.Render(stage_->context);
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
  }

  static d3dtest::TestDevice test_;
  static IDirect3DDevice8* device_;
  static d3dtest::DeviceStage* stage_;
  static ClockOverlay overlay_;
  static int parity_;
};

d3dtest::TestDevice DeviceTest::test_;
IDirect3DDevice8* DeviceTest::device_ = nullptr;
d3dtest::DeviceStage* DeviceTest::stage_ = nullptr;
ClockOverlay DeviceTest::overlay_;
int DeviceTest::parity_ = 1;

TEST_F(DeviceTest, LoadingScreenShowsTheSkyAndTheLogoInItsCorner) {
  EXPECT_EQ(0, overlay_.quad);
  EXPECT_EQ(1, parity_);  // flipped twice
  // Drawn at start-up and still in the back buffer: dark sky at the top, a brighter glow above
  // the hills, and the logo's white letters in the bottom-right 256 x 128 pixels.
  const Rgb sky = Pixel(kWidth / 2, 4);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_LT(sky.Sum(), 150);
  // Dividing the pixel sizes by kWidth and kHeight turns them into the fractions Inspect takes:
  // 256 of 640 columns is 0.4, so the area starts at 0.6 of the width.
  const Area logo = Inspect(1 - 256.0f / kWidth, 1 - 128.0f / kHeight, 256.0f / kWidth, 128.0f / kHeight);
  EXPECT_GT(logo.brightest, 700);
  // The bottom-left area of the same size is the control: it must stay much darker, which shows
  // that the bright letters belong to the right corner and not to the whole bottom strip.
  const Area left = Inspect(0, 1 - 128.0f / kHeight, 256.0f / kWidth, 128.0f / kHeight);
  EXPECT_LT(left.brightest, 400);
  std::wstring path = uidriver::ScreenshotDir() + L"frame_d3d8_loading.png";
  EXPECT_TRUE(uidriver::SaveScreenshot(path, test_.window()));
}

TEST_F(DeviceTest, AllFifteenGlyphsLoadFromTheArchive) {
  for (int i = 0; i < kGlyphCount; ++i) {
    // The slot has to equal the glyph's index, so the glyphs must take the table's first slots, in
    // order, during suite set-up. ASSERT stops here because the slot is used for the lookup below.
    ASSERT_EQ(i, overlay_.glyphs[i].slot) << i;
    EXPECT_STREQ(kGlyphFileNames[i], overlay_.glyphs[i].name);
    EXPECT_NE(nullptr, stage_->textures.GetTexture(overlay_.glyphs[i].slot)) << i;
  }
}

TEST_F(DeviceTest, OverlayDrawsGlyphsWhereTheLayoutPutsThemAndNothingElse) {
  OverlayLayout layout;  // the shipped layout
  OverlayInput input;
  std::strcpy(input.time, "13:05:09");
  input.clock24 = false;
  input.showFps = true;
  input.framesPerSecond = 60;
  DrawOverlay(layout, input);
  // The expected places come from the layout function, called with the same layout and input as
  // the drawing, so the test compares pixels with the computed rectangles.
  const OverlayGlyphs placed = LayoutClockOverlay(layout, input);
  // The afternoon time reads 1:05:09 PM without a leading digit: seven characters for the time and
  // two for PM make 9, and the frame rate 60 adds 2.
  ASSERT_EQ(9 + 2, placed.count);
  for (int i = 0; i < placed.count; ++i) {
    const Area cell = Inspect(placed.items[i].x, placed.items[i].y, layout.glyphWidth, layout.glyphHeight);
    EXPECT_GT(cell.brightest, 600) << i;
  }
  // The empty first position of "1:05:09 PM" keeps the clear colour, as does the middle.
  const float advance = layout.glyphWidth * layout.spacing;
  // Two advances to the left of clockX is where the tens digit of the hour would stand.
  EXPECT_EQ(
      0, Inspect(layout.clockX - 2 * advance, layout.clockY, layout.glyphWidth, layout.glyphHeight).touched);
  EXPECT_EQ(0, Inspect(0.3f, 0.3f, 0.4f, 0.4f).touched);
  std::wstring path = uidriver::ScreenshotDir() + L"frame_d3d8_overlay.png";
  EXPECT_TRUE(uidriver::SaveScreenshot(path, test_.window()));
}

TEST_F(DeviceTest, OverlayWithNothingShownLeavesTheClearColour) {
  OverlayInput input;
  // Only the time is switched off here, so the test also depends on a default input that shows no
  // frame rate. The check covers the full picture, all 307200 pixels.
  input.showTime = false;
  DrawOverlay(OverlayLayout(), input);
  EXPECT_EQ(0, Inspect(0, 0, 1, 1).touched);
}

TEST_F(DeviceTest, BufferPoolRefusesUnknownFormatsOnARealDevice) {
  ItemHandle handle = -1;
  const int before = stage_->buffers.vertexBufferCount();
  EXPECT_EQ(kErrInvalidArg, stage_->buffers.CreatePooledVertexBuffer(&handle, D3DFVF_XYZ, 3));
  EXPECT_EQ(-1, handle);
  ASSERT_EQ(0, stage_->buffers.CreatePooledVertexBuffer(&handle, kFvfLitVertex, 3));
  // The new handle equals the buffer count taken before the refused request, which shows that the
  // refusal used up no entry in the pool.
  EXPECT_EQ(before, handle);
  const LitVertex vertices[3];
  EXPECT_EQ(0, stage_->buffers.FillPooledVertexBuffer(handle, vertices, sizeof vertices));
  ItemHandle indices = -1;
  ASSERT_EQ(0, stage_->buffers.CreatePooledIndexBuffer(&indices, 3));
  const uint16_t triangle[3] = {0, 1, 2};
  EXPECT_EQ(0, stage_->buffers.FillPooledIndexBuffer(indices, triangle, sizeof triangle));
}

// One box is closed and no more: a second warning would keep the load from returning, since
// nothing would be left to close it. The load runs on the test's own thread and the helper thread
// handles the box.
TEST_F(DeviceTest, BadImageWarnsOnceAndLeavesTheSlotEmpty) {
  std::atomic<bool> done{false};
  std::wstring text;
  // The warning box blocks this thread; a second one reads and closes it.
  std::thread closer([&] {
    // Waits up to 10000 milliseconds for a box of this process. If none appears, text stays empty
    // and the comparison below fails.
    HWND box = uidriver::WaitForMessageBox(L"Warning!", 10000, GetCurrentProcessId());
    if (box) {
      text = uidriver::MessageBoxText(box);
      uidriver::Click(box, IDOK);
    }
    done = true;
  });
  const char junk[] = "not a picture";
  TextureRef ref =
      stage_->textures.LoadTextureFromMemory(junk, sizeof junk, "broken.JPG", "Texture\\", false);
  // The join has to come before text is read, because the other thread writes it without a lock.
  closer.join();
  EXPECT_EQ(L"Texture broken.JPG not loaded. There why some objects will be white color.", text);
  // A failed load still hands out a slot. The slot is marked as not loaded and its texture is
  // null.
  ASSERT_GE(ref.slot, 0);
  EXPECT_EQ(0, stage_->textures.Slot(ref.slot)->loaded);
  EXPECT_EQ(nullptr, stage_->textures.GetTexture(ref.slot));
}

// The textures made here stay in the shared table until the suite ends, as nothing in the loop
// frees them.
TEST_F(DeviceTest, BlankTexturesOfEveryKind) {
  for (int kind : {kTextureManaged, kTextureRenderTarget, kTextureDepthSurface}) {
    TextureRef ref = stage_->textures.CreateBlankTexture(64, 64, kind, false);
    ASSERT_GE(ref.slot, 0) << kind;
    EXPECT_EQ(1, stage_->textures.Slot(ref.slot)->loaded) << kind;
  }
}

}  // namespace
