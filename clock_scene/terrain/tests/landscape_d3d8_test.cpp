// The generated landscape drawn on a real Direct3D 8 device from the scene's archive, as a camera
// track sees it at noon: meadow where the ground must be, the dial's ivory at its centre, the
// butterflies where they fly, and the hills above the horizon; and pictures from four camera
// tracks for a person to look at.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "device_stage.h"
#include "landscape_map.h"
#include "landscape_stage.h"
#include "scene_media.h"
#include "uidriver.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

using d3dtest::Rgb;

class LandscapeDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The depth the program asks for first; its near plane at 0.05 needs it over the distances.
    ASSERT_EQ(D3D_OK, test_.Open(L"Landscape draw test", kWidth, kHeight, true, D3DFMT_D24X8));
    device_ = new d3dtest::DeviceStage(test_);
    stage_ = new LandscapeStage(device_->context);
    stage_->Prepare();
    loaded_ = stage_->Load(LoadSceneMedia());
  }
  static void TearDownTestSuite() {
    delete stage_;
    delete device_;
    test_.Close();
  }
  void SetUp() override { ASSERT_TRUE(loaded_); }

  // The pixel under a world point, and whether the point is on the screen at all.
  static bool PixelAt(const D3DXVECTOR3& point, Rgb* rgb) {
    float x, y;
    if (!stage_->Project(point, &x, &y) || x < 2 || y < 2 || x > kWidth - 3 || y > kHeight - 3) return false;
    *rgb = test_.Pixel(static_cast<int>(x), static_cast<int>(y));
    return true;
  }
  static bool Green(const Rgb& c) { return c.g > c.r && c.g > c.b && c.g > 40; }
  // The frame just drawn, from the back buffer: the screen may still show the one before.
  static bool SaveBackBuffer(const std::wstring& path) {
    IDirect3DSurface8* back = nullptr;
    if (FAILED(test_.device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) return false;
    D3DLOCKED_RECT locked = {};
    bool ok = false;
    if (test_.format() == D3DFMT_X8R8G8B8 && SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      std::vector<BYTE> rows(static_cast<size_t>(kWidth) * kHeight * 4);
      for (int y = 0; y < kHeight; ++y)
        std::memcpy(&rows[static_cast<size_t>(y) * kWidth * 4],
                    static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch,
                    static_cast<size_t>(kWidth) * 4);
      back->UnlockRect();
      ok = uidriver::WritePng(path, rows.data(), kWidth, kHeight);
    }
    back->Release();
    return ok;
  }

  static d3dtest::TestDevice test_;
  static d3dtest::DeviceStage* device_;
  static LandscapeStage* stage_;
  static bool loaded_;
};

d3dtest::TestDevice LandscapeDeviceTest::test_;
d3dtest::DeviceStage* LandscapeDeviceTest::device_ = nullptr;
LandscapeStage* LandscapeDeviceTest::stage_ = nullptr;
bool LandscapeDeviceTest::loaded_ = false;

TEST_F(LandscapeDeviceTest, AWideViewShowsMeadowAroundTheDialsIvoryFace) {
  stage_->FlyTo(16, 8);
  stage_->SetView();
  stage_->Draw(true, true);
  const ObjectInstance& plate = stage_->objects.instances[kDialInstance];
  Rgb centre;
  ASSERT_TRUE(PixelAt(D3DXVECTOR3(0, plate.y + 0.7f, plate.z), &centre));
  EXPECT_GT(centre.r, 150);
  EXPECT_GE(centre.r, centre.g);
  EXPECT_GT(centre.g, centre.b);
  EXPECT_GT(centre.b, 100);  // ivory, not grass
  // The meadow round the dial, wherever it is in view: green.
  int seen = 0, green = 0;
  for (float x = -190; x <= 190; x += 10) {
    for (float z = -190; z <= 190; z += 10) {
      // Away from the dial (its centre z -25, tilted 27.5 degrees), its gravel and the lawn.
      if (std::hypot(x, (z + 25) / 0.887f) < 150 || z > 90) continue;
      D3DXVECTOR3 p(x, 0, z);
      stage_->terrain.TerrainHeightAt(x, &p.y, z, 0);
      Rgb c;
      if (!PixelAt(p, &c)) continue;
      ++seen;
      if (Green(c)) ++green;
    }
  }
  EXPECT_GE(seen, 20);
  EXPECT_GE(green, seen * 9 / 10);
  // Hills above the meadow, never the sky's lower half: the screen's middle row is no sky.
  for (int x = 20; x < kWidth; x += 60) {
    const Rgb c = test_.Pixel(x, kHeight / 2);
    EXPECT_FALSE(c.r == 0x6E && c.g == 0x9E && c.b == 0xD2) << x;
  }
}

TEST_F(LandscapeDeviceTest, TheTerrainAloneDrawsTheGroundAndTheObjectsAddTheDial) {
  stage_->FlyTo(17, 4);
  stage_->SetView();
  const float dialY = stage_->objects.instances[kDialInstance].y,
              dialZ = stage_->objects.instances[kDialInstance].z;
  const D3DXVECTOR3 centre(0, dialY + 0.4f, dialZ);
  stage_->Draw(false, true);
  Rgb stone;
  ASSERT_TRUE(PixelAt(centre, &stone));
  stage_->Draw(true, true);
  Rgb plate;
  ASSERT_TRUE(PixelAt(centre, &plate));
  // Without the plate the paving shows: the plate's face is lighter.
  EXPECT_GT(plate.r + plate.g + plate.b, stone.r + stone.g + stone.b);
  stage_->Draw(false, false);
  Rgb sky;
  ASSERT_TRUE(PixelAt(centre, &sky));
  EXPECT_EQ(0x6E, sky.r);
  EXPECT_EQ(0xD2, sky.b);
}

TEST_F(LandscapeDeviceTest, ButterfliesShowWhereTheyFly) {
  // From a camera close behind butterfly 2 on its path.
  stage_->FlyTo(7, 3);
  const ObjectInstance& b = stage_->objects.instances[kButterflyFirstInstance];
  const D3DXVECTOR3 at(b.trackX - b.offsetX, b.trackY - b.offsetY, b.trackZ - b.offsetZ);
  stage_->eye = at + D3DXVECTOR3(0, 6, 12);
  stage_->yaw = 270;
  stage_->pitch = -26.565f;
  stage_->SetView();
  stage_->Draw(false, true);
  float x, y;
  ASSERT_TRUE(stage_->Project(at, &x, &y));
  int changed = 0;
  Rgb before[25];
  for (int i = 0; i < 25; ++i)
    before[i] = test_.Pixel(static_cast<int>(x) + (i % 5 - 2) * 6, static_cast<int>(y) + (i / 5 - 2) * 6);
  stage_->Draw(true, true);
  for (int i = 0; i < 25; ++i) {
    const Rgb now = test_.Pixel(static_cast<int>(x) + (i % 5 - 2) * 6, static_cast<int>(y) + (i / 5 - 2) * 6);
    if (now.r != before[i].r || now.g != before[i].g || now.b != before[i].b) ++changed;
  }
  EXPECT_GE(changed, 5);
}

TEST_F(LandscapeDeviceTest, PicturesFromThreeCameraTracks) {
  for (const auto& shot : {std::make_pair(6, 9.0f), std::make_pair(9, 10.0f), std::make_pair(16, 8.0f),
                           std::make_pair(18, 8.0f)}) {
    stage_->FlyTo(shot.first, shot.second);
    stage_->SetView();
    stage_->Draw(true, true);
    const std::wstring name = L"landscape_track" + std::to_wstring(shot.first) + L".png";
    EXPECT_TRUE(SaveBackBuffer(uidriver::ScreenshotDir() + name));
  }
}

}  // namespace
