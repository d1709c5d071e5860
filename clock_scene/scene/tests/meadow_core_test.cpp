// The meadow in the clock landscape against the recording device: the grass built over the terrain
// with today's date at loading, replanted with one build when the date changes, and the sun, moon,
// grass and flare in their places among the scene's passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clock_overlay.h"
#include "clock_scene_core.h"
#include "geometry.h"
#include "land_file.h"
#include "model_writer.h"
#include "piece_fixture.h"
#include "rar_writer.h"
#include "sample_models.h"
#include "scene_fixtures.h"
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

class Meadow : public PieceTest {
 protected:
  void SetUp() override {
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
  void Load(const LocalTime& now) { scene->LoadScene(context, media, now, kFormatX8R8G8B8, kFormatD24S8); }
  // The rest of a scene's media: tracks, the map and its models, a digit, hands, a sky picture and
  // the reflection map.
  void AddEverythingElse() {
    writer.AddFile("Data/Cam_Tracks.evd", WriteTracks(SmallTracks()));
    writer.AddFile("Data/Map.emp", WriteMap(SmallMap()));
    const std::vector<uint8_t> quads = WriteEmd(TwoQuadModel("brass.jpg", "glass.tga"));
    for (const char* name : {"Models\\box.emd", "Models/1.emd", "Models\\SecArrow.emd", "Models\\Rod.emd"})
      writer.AddFile(name, quads);
    writer.AddFile("Models\\wing.emd", WriteEmd(TwoBoneModel()));
    writer.AddFile("Models\\wing.esa", WriteEsa(TwoBoneAnimation()));
    for (const char* name : {"Texture/brass.jpg", "Texture/spheremap2.bmp", "Texture/SkyBox/day_5.jpg"})
      writer.AddFile(name, {'p'});
    media = SceneMedia({writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0});
  }
  // Grass buffers made since the log was cleared: one per build.
  size_t GrassBuilds() const {
    size_t builds = 0;
    for (const std::string& line : device.Calls("CreateVertexBuffer"))
      builds += line.find("fvf 0x102") != std::string::npos;
    return builds;
  }
  IDirect3DTexture8* Texture(const TextureRef& ref) const { return textures.GetTexture(ref.slot); }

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
  scene->FrameMove(context, 20, LocalTime{2026, 12, 31, 23, 59, 59});
  EXPECT_EQ(0u, GrassBuilds());
  scene->FrameMove(context, 20, LocalTime{2027, 1, 1, 0, 0, 0});
  EXPECT_EQ(1u, GrassBuilds());
  EXPECT_STREQ("01/01/27", scene->shownDate.date);
  EXPECT_STREQ("2027", scene->shownDate.year);
  EXPECT_EQ(kCellDateBlossom, scene->grass.cells.At(53, 9));  // the 0's top line
  EXPECT_EQ(kCellBare, scene->grass.cells.At(53, 8));
  scene->FrameMove(context, 20, LocalTime{2027, 1, 1, 0, 0, 1});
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
    scene->FrameMove(context, 20, time);
    // Look from above the clock straight at where the sun or the moon stands.
    const D3DXVECTOR3 eye(0, 60, 0);
    const float az = scene->sun.azimuth * kRadiansPerDegree, el = scene->sun.elevation * kRadiansPerDegree;
    D3DXMATRIX view;
    BuildLookAtMatrix(
        &view, eye, eye + D3DXVECTOR3(std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)),
        D3DXVECTOR3(0, 1, 0));
    device.SetTransform(TransformType::View, view);
    device.draws.clear();
    scene->DrawScene(context);
    // Each draw by the buffer it draws from, in order.
    std::vector<std::string> draws;
    for (const RecordingRenderDevice::DrawState& draw : device.draws)
      draws.push_back(draw.streamSource == scene->sunSprite.quad.get()
                          ? "sun " + RecordingRenderDevice::ObjectName(draw.textures[0])
                      : draw.streamSource == scene->grass.buffer.get() ? "grass"
                                                                 : "other");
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
  IDirect3DVertexBuffer8* quad = scene->sunSprite.quad.get();
  IDirect3DVertexBuffer8* clumps = scene->grass.buffer.get();
  ASSERT_TRUE(quad && clumps);
  scene->ReleaseScene(context);
  EXPECT_TRUE(device.vertexShaders[0].deleted);
  EXPECT_TRUE(quad->released);
  EXPECT_TRUE(clumps->released);
  EXPECT_EQ(nullptr, scene->sunSprite.quad.get());
  EXPECT_EQ(nullptr, scene->grass.buffer.get());
}

// A whole run leaves nothing alive on the device: the scene's own objects go with ReleaseScene and
// everything else with the engine's tables, in the order of the engine's shutdown, also after a
// device reset that released and remade the snapshot's surfaces.
TEST_F(Meadow, AWholeRunGivesEveryDeviceObjectBackBeforeTheDevice) {
  AddEverythingElse();
  RarWriter digits;
  digits.AddFile("Digits\\digit_1.JPG", {'1'});
  MemoryArchive glyphs{digits.Bytes().data(), static_cast<uint32_t>(digits.Bytes().size()), 0};
  ClockOverlay overlay;
  overlay.CreateDeviceObjects(context);
  overlay.Load(context, &glyphs);
  Load(LocalTime{2026, 6, 1, 12, 0, 0});
  ASSERT_TRUE(scene->terrain.batches[1].opaque && scene->grass.buffer && scene->cutOverlay.target);
  ASSERT_LT(0, scene->objects.modelCount);

  const auto frame = [&](int second) {
    scene->FrameMove(context, 100, LocalTime{2026, 6, 1, 12, 0, second});
    scene->Render(context, [&] { overlay.Render(context); });
  };
  frame(1);
  scene->CaptureTransition(context);
  // A device reset, as the engine goes through it.
  scene->InvalidateDeviceObjects(context);
  textures.ReleaseDefaultPoolTextures();
  EXPECT_EQ(0, device.LiveDefaultPoolObjects());
  textures.RecreateDefaultPoolTextures();
  scene->RestoreDeviceObjects(context);
  ASSERT_EQ(1, scene->cutOverlay.enabled);
  frame(2);
  scene->CaptureTransition(context);
  frame(3);

  textures.ReleaseAllTextures();
  scene->ReleaseScene(context);
  buffers.ReleaseAllBuffers();
  EXPECT_EQ(0, device.LiveObjects());
}

// The picture is drawn in the scene's order of passes: the sky, the sun, the placed objects, the
// clock, the terrain, the grass, the flare, and over all of it the fading snapshot.
TEST_F(Meadow, ThePassesDrawInTheScenesOrder) {
  AddEverythingElse();
  Load(LocalTime{2026, 6, 1, 13, 30, 0});
  scene->FrameMove(context, 20, LocalTime{2026, 6, 1, 13, 30, 0});
  // From above the clock, facing the sun (so that the sun and its flare are drawn), the objects
  // and the clock put before the camera.
  const D3DXVECTOR3 eye(0, 60, 0);
  const float az = scene->sun.azimuth * kRadiansPerDegree, el = scene->sun.elevation * kRadiansPerDegree;
  D3DXMATRIX view;
  BuildLookAtMatrix(&view, eye,
                    eye + D3DXVECTOR3(std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)),
                    D3DXVECTOR3(0, 1, 0));
  device.SetTransform(TransformType::View, view);
  for (Plane& plane : context.frustum) plane = Plane{0, 0, 0, 1};
  scene->cutOverlay.ResetTransition();
  device.draws.clear();
  scene->DrawScene(context);

  // Each draw by the piece whose buffer it draws from; runs of one piece become one entry.
  std::map<const IDirect3DVertexBuffer8*, std::string> owners;
  owners[buffers.VertexRecord(scene->sky.box)->buffer.get()] = "sky";
  owners[buffers.VertexRecord(scene->cutOverlay.quad)->buffer.get()] = "snapshot";
  owners[scene->grass.buffer.get()] = "grass";
  for (const TerrainBatch& batch : scene->terrain.batches) {
    if (batch.opaque) owners[batch.opaque.get()] = "terrain";
    if (batch.blend) owners[batch.blend.get()] = "terrain";
  }
  const auto ownModel = [&](const EmdModel& model, const char* piece) {
    for (const ModelMesh& mesh : model.meshes)
      owners[buffers.VertexRecord(mesh.vertexBuffer)->buffer.get()] = piece;
  };
  for (int k = 0; k < scene->objects.modelCount; ++k) ownModel(scene->objects.slots[k].model, "objects");
  ownModel(scene->clock.DigitModels[1], "clock");
  ownModel(scene->clock.SecondHand.model, "clock");
  ownModel(scene->clock.RodModel, "clock");
  std::vector<std::string> passes;
  bool grassDrawn = false;
  for (const RecordingRenderDevice::DrawState& draw : device.draws) {
    std::string piece = draw.streamSource == scene->sunSprite.quad.get() ? (grassDrawn ? "flare" : "sun")
                                                                   : owners[draw.streamSource];
    grassDrawn = grassDrawn || piece == "grass";
    if (passes.empty() || passes.back() != piece) passes.push_back(piece);
  }
  EXPECT_EQ(
      (std::vector<std::string>{"sky", "sun", "objects", "clock", "terrain", "grass", "flare", "snapshot"}),
      passes);
}

}  // namespace
