// The meadow in the clock landscape against the recording device: the grass built over the terrain
// with today's date at loading, replanted with one build when the date changes, and the sun, moon,
// grass and flare in their places among the scene's passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "clock_scene_core.h"
#include "land_file.h"
#include "rar_writer.h"
#include "recording_render_device.h"
#include "scene_media.h"

namespace {

// A 60 x 60 terrain of the shipped extent on a gentle slope.
std::vector<uint8_t> LandBytes() {
  LandFile land;
  land.names = {"meadow.jpg"};
  land.sizeX = land.sizeZ = 400;
  land.nX = land.nZ = 60;
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 60; ++c) {
      TerrainVertex v;
      v.texture = 1;
      v.x = -205 + c * 408.0f / 59;
      v.z = 195 - r * 376.0f / 59;
      v.y = 0.1f * v.x + 0.2f * v.z + 20;
      land.vertices.push_back(v);
    }
  return WriteLand(land);
}

// Bare ground everywhere but a ring of grass.
std::vector<uint8_t> MapBytes() {
  std::vector<uint8_t> bytes;
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 60; ++c) {
      const int type = r == 0 || c == 0 || r == 59 || c == 59 ? 0 : 9;
      bytes.insert(bytes.end(), {static_cast<uint8_t>(type), 0, 0, 0});
    }
  return bytes;
}

std::string ShaderText() {
  std::ifstream file(GRASS_SHADER_PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class Meadow : public ::testing::Test {
 protected:
  void SetUp() override {
    TheBufferPool.Init(&device);
    TheTextureManager.Init(&device, kFormatX8R8G8B8);
    TheTextureManager.quiet = 1;
    writer.AddFile("Data/Land.eld", LandBytes());
    writer.AddFile("Data/grass.egr", MapBytes());
    const std::string shader = ShaderText();
    writer.AddFile("shaders\\grass.vsh", std::vector<uint8_t>(shader.begin(), shader.end()));
    for (const char* name : {"grass00.tga", "grass03.tga", "corona.tga", "coronaringa.tga", "moon.tga"})
      writer.AddFile(std::string("Texture\\") + name, std::vector<uint8_t>(name, name + strlen(name)));
    media = SceneMedia({writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0});
    scene = std::make_unique<ClockSceneCore>();
    scene->random = [n = 0]() mutable { return (n += 7919) % 32768; };
    SetupClockDeviceState(device);
  }
  void Load(const LocalTime& now) { scene->LoadScene(device, media, now, kFormatX8R8G8B8, kFormatD24S8); }
  // Grass buffers made since the log was cleared: one per build.
  size_t GrassBuilds() const {
    size_t builds = 0;
    for (const std::string& line : device.Calls("CreateVertexBuffer"))
      builds += line.find("fvf 0x102") != std::string::npos;
    return builds;
  }
  IDirect3DTexture8* Texture(const TextureRef& ref) const { return TheTextureManager.GetTexture(ref.slot); }

  RecordingRenderDevice device;
  RarWriter writer;
  MediaArchive media;
  std::unique_ptr<ClockSceneCore> scene;
};

TEST_F(Meadow, LoadingPlantsTodayAndBuildsTheGrassOnce) {
  Load(LocalTime{2026, 12, 31, 23, 59, 59});
  EXPECT_EQ(1u, GrassBuilds());
  EXPECT_EQ(1u, device.vertexShaders.size());
  EXPECT_EQ(60, scene->grass.cells.size);
  // "31": the 3's top line in the day's tens block (its top row 9, as seen from its right).
  EXPECT_EQ(kCellDateBlossom, scene->grass.cells.At(54, 9));
  EXPECT_EQ(kCellBare, scene->grass.cells.At(52, 8));
  // Clumps only on the ring and the date: the ring's grass and the date's blossoms.
  EXPECT_GT(scene->grass.counts[0], 0);
  EXPECT_GT(scene->grass.counts[kCellDateBlossom], 0);
  EXPECT_EQ(0, scene->grass.counts[1]);
  for (const GrassClump& clump : scene->grass.clumps) {
    if (clump.type > 5) continue;
    float ground = 0;
    scene->terrain.TerrainHeightAt(clump.x, &ground, clump.z, 0);
    EXPECT_NEAR(ground, clump.y, 1e-3f);
  }
  EXPECT_LE(0, scene->grass.textures[0].slot);
  EXPECT_EQ(-1, scene->grass.textures[1].slot);
  EXPECT_EQ(100.0f, scene->sunSprite.distance);
  EXPECT_EQ(-28.0f, scene->sunSprite.azimuth);
}

// At New Year's midnight three glyphs change (the day's tens, the month and the year's last
// digit): the grass is built once for all three, and not again while the date stands.
TEST_F(Meadow, ANewDateReplantsItsGlyphsWithOneBuild) {
  Load(LocalTime{2026, 12, 31, 23, 59, 59});
  device.log.clear();
  scene->FrameMove(device, 20, LocalTime{2026, 12, 31, 23, 59, 59});
  EXPECT_EQ(0u, GrassBuilds());
  scene->FrameMove(device, 20, LocalTime{2027, 1, 1, 0, 0, 0});
  EXPECT_EQ(1u, GrassBuilds());
  EXPECT_STREQ("01/01/27", scene->shownDate.date);
  EXPECT_STREQ("2027", scene->shownDate.year);
  EXPECT_EQ(kCellDateBlossom, scene->grass.cells.At(53, 9));  // the 0's top line
  EXPECT_EQ(kCellBare, scene->grass.cells.At(53, 8));
  scene->FrameMove(device, 20, LocalTime{2027, 1, 1, 0, 0, 1});
  EXPECT_EQ(1u, GrassBuilds());
  // Only the buffer of the last build is alive.
  int live = 0;
  for (const auto& buffer : device.vertexBuffers) live += !buffer->released && buffer->fvf == kFvfGrassVertex;
  EXPECT_EQ(1, live);
}

// The passes: the sun after the sky, the grass after the terrain, the flare last; the moon by night.
TEST_F(Meadow, SunGrassAndFlareDrawInTheirPasses) {
  const struct {
    int hour;
    int sunDraws, flareDraws;
    bool moon;
  } cases[] = {{13, 1, 7, false}, {20, 1, 0, false}, {1, 1, 0, true}, {22, 0, 0, false}};
  Load(LocalTime{2026, 6, 1, 12, 0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    const LocalTime time{2026, 6, 1, c.hour, 30, 0};
    scene->FrameMove(device, 20, time);
    // Look from above the clock straight at where the sun or the moon stands.
    const D3DXVECTOR3 eye(0, 60, 0);
    const float az = scene->sun.azimuth * kRadiansPerDegree, el = scene->sun.elevation * kRadiansPerDegree;
    D3DXMATRIX view;
    BuildLookAtMatrix(
        &view, eye, eye + D3DXVECTOR3(std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)),
        D3DXVECTOR3(0, 1, 0));
    device.SetTransform(TransformType::View, view);
    device.log.clear();
    scene->DrawScene(device);
    // Each draw by the buffer it draws from, in order.
    const std::string sunQuad = "v" + std::to_string(scene->sunSprite.quad->id);
    const std::string grass = "v" + std::to_string(scene->grass.buffer->id);
    std::vector<std::string> draws;
    std::string source, texture;
    for (const std::string& line : device.log) {
      if (line.rfind("SetStreamSource 0 ", 0) == 0) source = line.substr(18, line.find(' ', 18) - 18);
      if (line.rfind("SetTexture 0 ", 0) == 0) texture = line.substr(13);
      if (line.rfind("DrawPrimitive", 0) == 0)
        draws.push_back(source == sunQuad ? "sun " + texture : source == grass ? "grass" : "other");
    }
    const auto firstGrass = std::find(draws.begin(), draws.end(), "grass") - draws.begin();
    const auto lastGrass = draws.rend() - std::find(draws.rbegin(), draws.rend(), "grass") - 1;
    EXPECT_EQ(2, lastGrass - firstGrass + 1);  // the ring's grass and the date's blossoms
    EXPECT_EQ("other", draws[lastGrass - 2]);  // the terrain just before
    int sunBefore = 0, sunAfter = 0;
    for (size_t i = 0; i < draws.size(); ++i)
      if (draws[i].rfind("sun", 0) == 0) (static_cast<long>(i) < firstGrass ? sunBefore : sunAfter) += 1;
    EXPECT_EQ(c.sunDraws, sunBefore);
    EXPECT_EQ(c.flareDraws, sunAfter);
    if (c.sunDraws > 0) {
      const std::string sunTexture =
          draws[std::find_if(draws.begin(), draws.end(),
                             [](const std::string& d) { return d.rfind("sun", 0) == 0; }) -
                draws.begin()];
      const TextureRef& expected = c.moon ? scene->sunSprite.moon : scene->sunSprite.coronas[0];
      EXPECT_EQ("sun " + RecordingRenderDevice::ObjectName(Texture(expected)), sunTexture);
    }
  }
}

TEST_F(Meadow, ReleasingTheSceneReleasesTheGrassAndTheSun) {
  Load(LocalTime{2026, 6, 1, 12, 0, 0});
  IDirect3DVertexBuffer8* quad = scene->sunSprite.quad;
  IDirect3DVertexBuffer8* clumps = scene->grass.buffer;
  ASSERT_TRUE(quad && clumps);
  scene->ReleaseScene(device);
  EXPECT_TRUE(device.vertexShaders[0].deleted);
  EXPECT_TRUE(quad->released);
  EXPECT_TRUE(clumps->released);
  EXPECT_EQ(nullptr, scene->sunSprite.quad);
  EXPECT_EQ(nullptr, scene->grass.buffer);
}

}  // namespace
