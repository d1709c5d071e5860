// The clock landscape with zentrel's own media on a real device, seen from chosen views at chosen
// times: the grass swaying between two wind times, today's date in blossoms, the sun with its flare
// by day and the moon by night, the sky set by the hour, and the hands where the time puts them.
// Each view is checked in its pixels and saved to the screenshots.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "buffer_pool.h"
#include "camera_playlist.h"
#include "clock_scene_core.h"
#include "device_stage.h"
#include "geometry.h"
#include "geometry_device.h"
#include "render_device_d3d8.h"
#include "scene_media.h"
#include "texture_manager.h"
#include "uidriver.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

using Picture = std::vector<d3dtest::Rgb>;

LocalTime Today(int hour, int minute) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalTime{now.wYear, now.wMonth, now.wDay, hour, minute, 0};
}

D3DXVECTOR3 Direction(float yaw, float pitch) {
  const float y = yaw * kRadiansPerDegree, p = pitch * kRadiansPerDegree;
  return D3DXVECTOR3(std::cos(p) * std::cos(y), std::sin(p), std::cos(p) * std::sin(y));
}

int Difference(const d3dtest::Rgb& a, const d3dtest::Rgb& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class MeadowViews : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(D3D_OK, test_.Open(L"Meadow views", kWidth, kHeight, true));
    stage_ = new d3dtest::DeviceStage(test_);
    SetupClockDeviceState(device());
    scene_ = new ClockSceneCore;
    scene_->random = [] { return 16384; };
    scene_->LoadScene(stage_->context, LoadSceneMedia(), Today(12, 0), test_.format(), kFormatD16);
  }
  static void TearDownTestSuite() {
    scene_->ReleaseScene(stage_->context);
    delete scene_;
    delete stage_;
    test_.Close();
  }

  // One frame at the time (no time passes, so the wind stays), seen from eye towards yaw and pitch.
  static Picture Frame(const LocalTime& time, const D3DXVECTOR3& eye, float yaw, float pitch) {
    scene_->FrameMove(stage_->context, 0, time);
    D3DXMATRIX view;
    BuildLookAtMatrix(&view, eye, eye + Direction(yaw, pitch), D3DXVECTOR3(0, 1, 0));
    device().SetTransform(TransformType::View, view);
    // The models cull against the view they are drawn with, not the camera's of the frame step.
    ExtractFrustumPlanes(device(), stage_->context.frustum);
    scene_->Render(stage_->context, nullptr);
    return test_.Block(0, 0, kWidth, kHeight);
  }

  static float Ground(float x, float z) {
    float y = 0;
    scene_->terrain.TerrainHeightAt(x, &y, z, 0);
    return y;
  }

  static void Save(const char* name, const Picture& picture) {
    std::vector<BYTE> bgrx(picture.size() * 4);
    for (size_t i = 0; i < picture.size(); ++i) {
      bgrx[i * 4 + 0] = static_cast<BYTE>(picture[i].b);
      bgrx[i * 4 + 1] = static_cast<BYTE>(picture[i].g);
      bgrx[i * 4 + 2] = static_cast<BYTE>(picture[i].r);
    }
    const std::wstring path = uidriver::ScreenshotDir() + std::wstring(name, name + strlen(name));
    EXPECT_TRUE(uidriver::WritePng(path, bgrx.data(), kWidth, kHeight)) << name;
  }

  static d3dtest::TestDevice test_;
  static RenderDevice& device() { return stage_->device; }

  static d3dtest::DeviceStage* stage_;
  static ClockSceneCore* scene_;
};

d3dtest::TestDevice MeadowViews::test_;
d3dtest::DeviceStage* MeadowViews::stage_ = nullptr;
ClockSceneCore* MeadowViews::scene_ = nullptr;

// Where the sun sprite's centre lands on the back buffer for the view in force.
POINT SunPixel(ClockSceneCore& scene, RenderDevice& device) {
  const SunProjection at = scene.sunSprite.Project(device);
  EXPECT_TRUE(at.visible);
  return POINT{static_cast<LONG>(at.x * kWidth), static_cast<LONG>(at.y * kHeight)};
}

const d3dtest::Rgb& At(const Picture& picture, long x, long y) {
  return picture[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
}

// 13:30: the sun culminates at azimuth -95, elevation 30. Seen from above the clock with the view
// 8 degrees below it, the sun shines large in the upper half and its flare runs down through the
// centre; without the flare's discs the picture differs only along that axis.
TEST_F(MeadowViews, SunWithItsFlareByDay) {
  const LocalTime time = Today(13, 30);
  const D3DXVECTOR3 eye(0, 90, 80);
  const Picture day = Frame(time, eye, -95, 22);
  Save("meadow-sun-day.png", day);
  const POINT sun = SunPixel(*scene_, device());
  EXPECT_LT(sun.y, kHeight / 2);
  EXPECT_GT(At(day, sun.x, sun.y).Sum(), 3 * 230);
  const int flares = scene_->sunSprite.flareCount;
  scene_->sunSprite.flareCount = 0;
  const Picture glowOnly = Frame(time, eye, -95, 22);
  scene_->sunSprite.flareCount = flares;
  // The third element, a disc just past the centre, adds light there; a corner far from the axis
  // is untouched.
  const FlareElement& disc = scene_->sunSprite.flares[2];
  const long dx = static_cast<long>((0.5f - (sun.x / float(kWidth) - 0.5f) * disc.position) * kWidth);
  const long dy = static_cast<long>((0.5f - (sun.y / float(kHeight) - 0.5f) * disc.position) * kHeight);
  EXPECT_GT(At(day, dx, dy).r, At(glowOnly, dx, dy).r);
  EXPECT_EQ(0, Difference(At(day, 5, kHeight - 5), At(glowOnly, 5, kHeight - 5)));
  EXPECT_EQ(0, Difference(At(day, kWidth - 5, 5), At(glowOnly, kWidth - 5, 5)));
}

// 01:30: the moon stands at azimuth -107.5, elevation 29.3, small, white and round on the night sky.
TEST_F(MeadowViews, MoonByNight) {
  const LocalTime time = Today(1, 30);
  const Picture night = Frame(time, D3DXVECTOR3(0, 90, 80), -107.5f, 25);
  Save("meadow-moon-night.png", night);
  const POINT moon = SunPixel(*scene_, device());
  const d3dtest::Rgb& centre = At(night, moon.x, moon.y);
  EXPECT_GT(centre.Sum(), 3 * 150);
  EXPECT_LT(std::abs(centre.r - centre.b), 40);  // a cool grey, not the sun's gold
  // 0.1 of the view high: 60 pixels across, so 45 pixels out is sky again.
  EXPECT_LT(At(night, moon.x + 45, moon.y).Sum(), centre.Sum() / 2);
  EXPECT_LT(At(night, moon.x, moon.y - 45).Sum(), centre.Sum() / 2);
}

// Over the blossom beds south-east of the dial, low, looking across them at noon. Between two wind
// times the picture changes where the grass and blossoms sway and nowhere else: every changed pixel
// shows grass in one of the two frames, as a third frame without the grass tells.
TEST_F(MeadowViews, GrassSwaysBetweenTwoWindTimes) {
  const LocalTime noon = Today(12, 0);
  const D3DXVECTOR3 eye(120, Ground(120, -150) + 30, -150);
  const float yaw = 150, pitch = -14;
  scene_->grass.windTime = 3.0f;
  const Picture first = Frame(noon, eye, yaw, pitch);
  scene_->grass.windTime = 4.5f;
  const Picture second = Frame(noon, eye, yaw, pitch);
  const std::vector<GrassClump> clumps = scene_->grass.clumps;
  scene_->grass.clumps.clear();
  const Picture bare = Frame(noon, eye, yaw, pitch);
  scene_->grass.clumps = clumps;
  Save("meadow-grass-wind-a.png", first);
  Save("meadow-grass-wind-b.png", second);
  Save("meadow-grass-bare.png", bare);
  // White where the two wind times differ, grey where either shows grass.
  Picture changes(first.size(), d3dtest::Rgb{0, 0, 0});
  int changed = 0, grassy = 0, elsewhere = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    const bool grass = Difference(first[i], bare[i]) > 0 || Difference(second[i], bare[i]) > 0;
    grassy += grass;
    if (grass) changes[i] = d3dtest::Rgb{90, 90, 90};
    if (Difference(first[i], second[i]) == 0) continue;
    changes[i] = d3dtest::Rgb{255, 255, 255};
    ++changed;
    elsewhere += !grass;
  }
  Save("meadow-grass-wind-changes.png", changes);
  EXPECT_GT(grassy, kWidth * kHeight / 10);
  EXPECT_GT(changed, grassy / 20);
  EXPECT_EQ(0, elsewhere);
}

// Today's date in the bare panel near the +z edge of the meadow, read from that side: from beyond
// the edge and above it, looking over the panel at the dial, whose clumps it sees from the side.
TEST_F(MeadowViews, TodaysDateReadsInBlossoms) {
  const LocalTime noon = Today(12, 0);
  const float x = -5, z = 150;
  const D3DXVECTOR3 eye(x, Ground(x, z) + 250, z + 370);
  const Picture date = Frame(noon, eye, 270, -17);
  Save("meadow-date.png", date);
  // The date's blossoms are red: a band of them across the lowest fifth, where the panel lies.
  int red = 0;
  for (size_t i = date.size() * 4 / 5; i < date.size(); ++i)
    red += date[i].r > 100 && date[i].r > 2 * date[i].g && date[i].r > 2 * date[i].b;
  EXPECT_GT(red, 2000);
}

struct Mean {
  double r = 0, g = 0, b = 0;
  double Sum() const { return r + g + b; }
};

// The mean colour of the middle half of the picture's top sixteenth.
Mean TopMean(const Picture& picture) {
  Mean mean;
  int n = 0;
  for (long y = 2; y < kHeight / 16; y += 3)
    for (long x = kWidth / 4; x < kWidth * 3 / 4; x += 6) {
      const d3dtest::Rgb& c = At(picture, x, y);
      mean.r += c.r;
      mean.g += c.g;
      mean.b += c.b;
      ++n;
    }
  mean.r /= n;
  mean.g /= n;
  mean.b /= n;
  return mean;
}

// The sky over the hills beyond the side of 6, away from the sun and the moon at these hours,
// follows the sets through the day: day blue and bright, dusk warm and darker, night darkest,
// morning between.
TEST_F(MeadowViews, TheSkyFollowsTheHour) {
  const D3DXVECTOR3 eye(0, 90, 0);
  const float yaw = 90, pitch = 15;
  const Picture noonPicture = Frame(Today(12, 0), eye, yaw, pitch);
  const Mean noon = TopMean(noonPicture), dusk = TopMean(Frame(Today(19, 30), eye, yaw, pitch));
  const Mean night = TopMean(Frame(Today(0, 30), eye, yaw, pitch));
  const Mean morning = TopMean(Frame(Today(6, 30), eye, yaw, pitch));
  Save("meadow-sky-noon.png", noonPicture);
  EXPECT_GT(noon.b, noon.r);
  EXPECT_GT(noon.Sum(), dusk.Sum());
  EXPECT_GT(dusk.r / dusk.b, noon.r / noon.b);
  EXPECT_LT(night.Sum(), 0.5 * dusk.Sum());
  EXPECT_GT(night.b, night.r);
  EXPECT_GT(morning.Sum(), 2 * night.Sum());
}

// Where a world point lands on the back buffer for the view in force; false behind the camera.
bool Project(RenderDevice& device, const D3DXVECTOR3& point, POINT* pixel) {
  const D3DXMATRIX m =
      device.GetTransform(TransformType::View) * device.GetTransform(TransformType::Projection);
  D3DXVECTOR4 clip;
  D3DXVec3Transform(&clip, &point, &m);
  if (!(clip.w > 0)) return false;
  pixel->x = static_cast<LONG>((clip.x / clip.w + 1) * 0.5f * kWidth);
  pixel->y = static_cast<LONG>((1 - clip.y / clip.w) * 0.5f * kHeight);
  return pixel->x >= 0 && pixel->x < kWidth && pixel->y >= 0 && pixel->y < kHeight;
}

// A point on a hand as it was last drawn: `along` of the way from its pivot to its tip, which
// points to 12 at 00:00.
D3DXVECTOR3 AlongHand(const ClockHand& hand, float along) {
  const EmdModel& model = hand.model;
  const D3DXVECTOR3 centre = (model.boxMin + model.boxMax) * 0.5f;
  const D3DXVECTOR3 local(centre.x, centre.y, centre.z + along * (model.boxMin.z - centre.z));
  D3DXVECTOR3 world;
  D3DXVec3TransformCoord(&world, &local, &model.world);
  return world;
}

// Seen straight down onto the tilted dial at two afternoon times (one light) whose hands all point
// elsewhere: the state holds the angles of the time, each hand is drawn where its angle puts it
// (the pixels along it change between the two times), the dial where no hand points stays as it
// was, and at 12:15 the minute hand points to the 3.
TEST_F(MeadowViews, TheHandsShowTheTime) {
  const struct Time {
    LocalTime time;
    float second, minute, hour;
  } times[] = {{LocalTime{2026, 6, 1, 16, 40, 20}, -120, -240, -140},
               {LocalTime{2026, 6, 1, 19, 5, 50}, -300, -30, -212}};
  const ClockHand* hands[] = {&scene_->clock.SecondHand, &scene_->clock.MinuteHand, &scene_->clock.HourHand};
  const float tilt = kHandTilt * kRadiansPerDegree;
  const D3DXVECTOR3 normal(0, std::cos(tilt), std::sin(tilt));
  const D3DXVECTOR3 pivot(hands[1]->x, hands[1]->y, hands[1]->z);
  const D3DXVECTOR3 eye = pivot + normal * 230.0f;
  const float pitch = -std::asin(normal.y) / kRadiansPerDegree;

  Picture pictures[2];
  POINT along[2][3];
  D3DXVECTOR3 nothing;  // opposite the first time's minute hand, half way out
  for (int t = 0; t < 2; ++t) {
    pictures[t] = Frame(times[t].time, eye, 270, pitch);
    const float expected[3] = {times[t].second, times[t].minute, times[t].hour};
    for (int h = 0; h < 3; ++h) {
      EXPECT_EQ(expected[h], hands[h]->angle) << t << " " << h;
      ASSERT_TRUE(Project(device(), AlongHand(*hands[h], 0.7f), &along[t][h])) << t << " " << h;
    }
    if (t == 0) nothing = pivot * 2 - AlongHand(*hands[1], 0.5f);
  }
  Save("meadow-hands-1640.png", pictures[0]);
  Save("meadow-hands-1905.png", pictures[1]);
  for (int t = 0; t < 2; ++t)
    for (int h = 0; h < 3; ++h) {
      const POINT p = along[t][h];
      EXPECT_GT(Difference(At(pictures[0], p.x, p.y), At(pictures[1], p.x, p.y)), 60) << t << " " << h;
    }
  POINT still;
  ASSERT_TRUE(Project(device(), nothing, &still));
  EXPECT_LT(Difference(At(pictures[0], still.x, still.y), At(pictures[1], still.x, still.y)), 20);

  scene_->FrameMove(stage_->context, 0, LocalTime{2026, 6, 1, 12, 15, 0});
  scene_->Render(stage_->context, nullptr);
  const D3DXVECTOR3 tip = AlongHand(*hands[1], 1.0f) - pivot;
  const NumeralPlacement& three = scene_->clock.NumeralTable[3];
  const float toThreeX = three.x - pivot.x, toThreeZ = three.z - pivot.z;
  const float cosine =
      (tip.x * toThreeX + tip.z * toThreeZ) /
      std::sqrt((tip.x * tip.x + tip.z * tip.z) * (toThreeX * toThreeX + toThreeZ * toThreeZ));
  EXPECT_GT(cosine, std::cos(15 * kRadiansPerDegree));
}

}  // namespace
