// The sun, the moon and the lens flare against the recording device: where the sprite stands for a
// view, how big and in which colour, the flare's elements along their axis, and what each hour draws.
#include "sun_sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geometry.h"
#include "piece_fixture.h"
#include "rar_writer.h"
#include "scene_media.h"

namespace {

// A drawn sprite in viewport fractions, with its colour and the texture bound for it.
struct Sprite {
  float left, top, width, height;
  uint32_t colour;
  IDirect3DTexture8* texture;
  float CentreX() const { return left + width / 2; }
  float CentreY() const { return top + height / 2; }
};

// Keeps each sprite as it was when drawn: the sun's quad holds only the last one.
class SpriteDevice : public RecordingRenderDevice {
 public:
  void DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) override {
    RecordingRenderDevice::DrawPrimitive(type, startVertex, primitiveCount);
    const std::vector<ScreenVertex> quad = Contents<ScreenVertex>(streamSource);
    if (quad.size() != 4) return;
    const float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
    sprites.push_back(Sprite{quad[1].x / w, quad[1].y / h, (quad[3].x - quad[1].x) / w,
                             (quad[0].y - quad[1].y) / h, quad[0].diffuse, boundTextures[0]});
  }
  std::vector<Sprite> sprites;
};

// The scene's fixed projection: 54 x 44 degrees, near 0.05, far 300, with _44 = 1.
D3DXMATRIX SceneProjection() {
  return D3DXMATRIX(1.9626106f, 0, 0, 0, 0, 2.4750868f, 0, 0, 0, 0, 1.0001667f, 1, 0, 0, -0.0500083f, 1);
}

D3DXVECTOR3 Direction(float yaw, float pitch) {
  const float y = yaw * kRadiansPerDegree, p = pitch * kRadiansPerDegree;
  return D3DXVECTOR3(std::cos(p) * std::cos(y), std::sin(p), std::cos(p) * std::sin(y));
}

class Sun : public PieceFixture<SpriteDevice> {
 protected:
  void SetUp() override {
    RarWriter writer;
    for (const char* name : {"corona.tga", "coronacircle.tga", "coronaringa.tga", "moon.tga"})
      writer.AddFile(std::string("Texture\\") + name, std::vector<uint8_t>(name, name + std::strlen(name)));
    archive = writer.Bytes();
    sun.LoadSunTextures(context, SceneMedia({archive.data(), static_cast<uint32_t>(archive.size()), 0}));
    sun.CreateSunQuad(device);
    device.SetTransform(TransformType::Projection, SceneProjection());
  }

  void Look(float yaw, float pitch, const D3DXVECTOR3& eye = D3DXVECTOR3(3, 40, -7)) {
    D3DXMATRIX view;
    BuildLookAtMatrix(&view, eye, eye + Direction(yaw, pitch), D3DXVECTOR3(0, 1, 0));
    device.SetTransform(TransformType::View, view);
    device.sprites.clear();
  }
  void Place(float azimuth, float elevation) {
    sun.azimuth = azimuth;
    sun.elevation = elevation;
  }
  IDirect3DTexture8* Texture(const TextureRef& ref) const { return textures.GetTexture(ref.slot); }

  SunSprite sun;
  std::vector<uint8_t> archive;
};

TEST_F(Sun, LoadingSetsTheSunsLookAndTheFlareTable) {
  EXPECT_EQ(4, sun.coronaCount);
  EXPECT_EQ(6, sun.flareCount);
  EXPECT_FLOAT_EQ(0.35f, sun.baseSize);
  EXPECT_FLOAT_EQ(22, sun.growthAngle);
  EXPECT_FLOAT_EQ(32, sun.visibleAngle);
  EXPECT_EQ(230, sun.red);
  EXPECT_EQ(55, sun.blue);
  // The ring is loaded twice from one extraction: two references, two textures of the same picture.
  EXPECT_NE(sun.coronas[2].slot, sun.coronas[3].slot);
  EXPECT_EQ("coronaringa.tga", Texture(sun.coronas[3])->image);
  EXPECT_EQ("moon.tga", Texture(sun.moon)->image);
  EXPECT_FLOAT_EQ(0.05f, sun.flares[2].position);
  EXPECT_EQ(1, sun.flares[5].corona);
}

TEST_F(Sun, AMissingPictureLeavesItsReferenceEmpty) {
  SunSprite bare;
  RarWriter writer;
  writer.AddFile("Texture\\corona.tga", {'c'});
  const std::vector<uint8_t> bytes = writer.Bytes();
  bare.LoadSunTextures(context, SceneMedia({bytes.data(), static_cast<uint32_t>(bytes.size()), 0}));
  EXPECT_LE(0, bare.coronas[0].slot);
  EXPECT_EQ(-1, bare.coronas[2].slot);
  EXPECT_EQ(-1, bare.moon.slot);
}

TEST_F(Sun, QuadIsAManagedStripOfFourScreenVertices) {
  ASSERT_NE(nullptr, sun.quad.get());
  EXPECT_EQ(kPoolManaged, sun.quad->pool);
  EXPECT_EQ(kFvfScreenVertex, sun.quad->fvf);
  const std::vector<ScreenVertex> corners = device.Contents<ScreenVertex>(sun.quad.get());
  ASSERT_EQ(4u, corners.size());
  for (const ScreenVertex& corner : corners) {
    EXPECT_EQ(0.99f, corner.z);
    EXPECT_EQ(0.5f, corner.rhw);
  }
  EXPECT_EQ(1.0f, corners[0].v);
  EXPECT_EQ(1.0f, corners[3].u);
  sun.ReleaseSunQuad();
  EXPECT_EQ(nullptr, sun.quad.get());
  EXPECT_EQ(0, device.LiveObjects() - static_cast<int>(device.textures.size()));
}

// The sun's place on screen: straight ahead, off to one side, beyond the visible angle, behind.
TEST_F(Sun, ScreenPositionAndSizeFollowTheAngleToTheViewAxis) {
  struct Case {
    float azimuth, elevation;  // where the sun stands (the scene's sun path at that hour)
    float yaw, pitch;          // where the camera looks
    bool visible;
    float angle, x, y, size;
  } cases[] = {
      // 13:30: culminating at (-95, 30), looked at straight.
      {-95, 30, -95, 30, true, 0, 0.5f, 0.5f, 1.1f},
      // 23:00 at (0, 0), looked at from 10 degrees to its left: it stands right of the centre.
      // x = (100 sin 10 x 1.9626106 / (100 cos 10 + 1) + 1) / 2.
      {0, 0, 10, 0, true, 10, 0.5f + 0.5f * 17.364818f * 1.9626106f / 99.480775f, 0.5f,
       (22 - 10) / 22.0f * 0.75f + 0.35f},
      // 21:00 at (-170, 10), the camera pitched down by 11 degrees: the sun stands above the centre.
      {-170, 10, -170, -1, true, 11, 0.5f, 0.5f - 0.5f * 0.19438031f * 2.4750868f * 98.162718f / 99.162718f,
       0.725f},
      {-95, 30, -95, 5, true, 25, 0.5f, 0, 0.35f},
      {-95, 30, -95, -3, false, 33, 0, 0, 0},
      // 02:00 behind a camera that looks the other way.
      {-95, 30, 85, -30, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Place(c.azimuth, c.elevation);
    sun.distance = 100;
    Look(c.yaw, c.pitch);
    const SunProjection at = sun.Project(device);
    SCOPED_TRACE(c.azimuth);
    ASSERT_EQ(c.visible, at.visible) << at.screenAngle;
    if (!c.visible) continue;
    EXPECT_NEAR(c.angle, at.screenAngle, 0.01f);
    EXPECT_NEAR(c.x, at.x, 0.001f);
    if (c.y > 0) {
      EXPECT_NEAR(c.y, at.y, 0.001f);
    }
    EXPECT_NEAR(c.size, sun.SunSize(at.screenAngle), 0.001f);
    sun.DrawSun(context, 1.0f, false);
    ASSERT_EQ(1u, device.sprites.size());
    const Sprite& sprite = device.sprites[0];
    EXPECT_NEAR(at.x, sprite.CentreX(), 1e-4f);
    EXPECT_NEAR(at.y, sprite.CentreY(), 1e-4f);
    EXPECT_NEAR(c.size, sprite.height, 1e-4f);
    EXPECT_NEAR(0.75f * c.size, sprite.width, 1e-4f);
  }
}

TEST_F(Sun, NothingIsDrawnBehindTheCameraNeitherSunNorFlare) {
  Place(-95, 30);
  Look(85, -30);
  sun.DrawSun(context, 1.0f, false);
  sun.DrawSun(context, 1.0f, true);
  sun.DrawLensFlare(context, 1.0f);
  EXPECT_TRUE(device.sprites.empty());
  EXPECT_TRUE(device.Calls("DrawPrimitive").empty());
}

TEST_F(Sun, SunColourFollowsBrightnessAndTheMoonIsSmallAndWhite) {
  Place(-95, 30);
  Look(-95, 30);
  sun.DrawSun(context, 1.0f, false);
  sun.DrawSun(context, 0.5f, false);
  sun.DrawSun(context, 1.0f, true);
  ASSERT_EQ(3u, device.sprites.size());
  EXPECT_EQ(0xFFE6B437u, device.sprites[0].colour);
  EXPECT_EQ(Texture(sun.coronas[0]), device.sprites[0].texture);
  EXPECT_EQ(0xFF735A1Bu, device.sprites[1].colour);  // 115, 90, 27
  EXPECT_EQ(0xFFFFFFFFu, device.sprites[2].colour);
  EXPECT_NEAR(0.1f, device.sprites[2].height, 1e-5f);
  EXPECT_EQ(Texture(sun.moon), device.sprites[2].texture);
  EXPECT_EQ(kFvfScreenVertex, device.vertexShader);
  EXPECT_EQ(28, device.streamStride);
}

// Each element of the flare lies on the line from the sun through the centre, at its own place.
TEST_F(Sun, FlareElementsLieOnTheAxisThroughTheCentre) {
  Place(-20, 10);
  for (float yaw : {-10.0f, -30.0f}) {
    for (float pitch : {10.0f, 0.0f, 16.0f}) {
      Look(yaw, pitch);
      const SunProjection at = sun.Project(device);
      ASSERT_TRUE(at.visible);
      sun.DrawLensFlare(context, 0.5f);
      ASSERT_EQ(7u, device.sprites.size());
      EXPECT_EQ(0xFF735A1Bu & 0xFF000000u, device.sprites[0].colour & 0xFF000000u);
      EXPECT_EQ(Texture(sun.coronas[0]), device.sprites[0].texture);
      EXPECT_NEAR(sun.SunSize(at.screenAngle), device.sprites[0].height, 1e-5f);
      for (int i = 0; i < 6; ++i) {
        const FlareElement& element = sun.flares[i];
        const Sprite& sprite = device.sprites[i + 1];
        SCOPED_TRACE(i);
        EXPECT_NEAR(0.5f - (at.x - 0.5f) * element.position, sprite.CentreX(), 1e-4f);
        EXPECT_NEAR(0.5f - (at.y - 0.5f) * element.position, sprite.CentreY(), 1e-4f);
        EXPECT_NEAR(element.size, sprite.height, 1e-5f);
        const uint32_t rgb = static_cast<uint32_t>(element.red) << 16 | element.green << 8 | element.blue;
        EXPECT_EQ(0x7F000000u | rgb, sprite.colour);  // alpha 127 at brightness 0.5
        EXPECT_EQ(Texture(sun.coronas[element.corona]), sprite.texture);
      }
    }
  }
}

// The glow is the sun's sprite in 0.45 of its colour.
TEST_F(Sun, GlowIsTheSunAtAFractionOfItsColour) {
  Place(-95, 30);
  Look(-95, 30);
  sun.DrawLensFlare(context, 1.0f);
  ASSERT_EQ(7u, device.sprites.size());
  EXPECT_EQ(0xFF000000u | 103u << 16 | 81u << 8 | 24u, device.sprites[0].colour);
  EXPECT_NEAR(1.1f, device.sprites[0].height, 1e-5f);
}

// The quotient of the flare axis has sx - 0.5 below it: on the vertical centre line, and at the
// centre itself, the axis must stay defined.
TEST_F(Sun, FlareAxisStaysDefinedOnTheCentreLines) {
  Place(-95, 30);
  for (float pitch : {30.0f, 20.0f, 42.0f}) {
    Look(-95, pitch);
    const SunProjection at = sun.Project(device);
    ASSERT_TRUE(at.visible);
    ASSERT_NEAR(0.5f, at.x, 1e-5f);
    sun.DrawLensFlare(context, 1.0f);
    ASSERT_EQ(7u, device.sprites.size());
    EXPECT_FALSE(std::isnan(sun.screenAngle));
    for (size_t i = 1; i < device.sprites.size(); ++i) {
      EXPECT_NEAR(0.5f, device.sprites[i].CentreX(), 1e-4f) << pitch;
      EXPECT_NEAR(0.5f - (at.y - 0.5f) * sun.flares[i - 1].position, device.sprites[i].CentreY(), 1e-4f)
          << pitch;
    }
  }
}

TEST_F(Sun, WithoutItsQuadTheSunDrawsNothing) {
  SunSprite noQuad;
  device.failures = 1;
  noQuad.CreateSunQuad(device);
  EXPECT_EQ(nullptr, noQuad.quad.get());
  Look(-95, 30);
  noQuad.azimuth = -95;
  noQuad.elevation = 30;
  noQuad.DrawSun(context, 1.0f, false);
  noQuad.DrawLensFlare(context, 1.0f);
  EXPECT_TRUE(device.Calls("DrawPrimitive").empty());
}

// What each hour shows: a fixed view on the sun and the moon where the scene puts them, so that
// both would be seen; the hours decide.
TEST_F(Sun, PassesByHour) {
  Place(-95, 30);
  for (int hour = 0; hour < 24; ++hour) {
    SCOPED_TRACE(hour);
    const SunPasses passes = SunPassesForHour(hour);
    EXPECT_EQ(hour >= 6 && hour <= 21, passes.sun);
    EXPECT_EQ(hour == 23 || hour <= 4, passes.moon);
    EXPECT_EQ(hour >= 7 && hour <= 18, passes.flare);
    Look(-95, 30);
    device.log.clear();
    sun.DrawSunPass(context, hour);
    if (passes.sun) {
      ASSERT_EQ(1u, device.sprites.size());
      EXPECT_EQ(Texture(sun.coronas[0]), device.sprites[0].texture);
      EXPECT_EQ(1u, device.RenderStateOf(RenderState::AlphaBlendEnable));
    } else if (passes.moon) {
      ASSERT_EQ(1u, device.sprites.size());
      EXPECT_EQ(Texture(sun.moon), device.sprites[0].texture);
      EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
      EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaTestEnable));
    } else {
      EXPECT_TRUE(device.sprites.empty());
    }
    EXPECT_EQ(kBlendSrcAlpha, device.RenderStateOf(RenderState::SrcBlend));
    EXPECT_EQ(kBlendOne, device.RenderStateOf(RenderState::DestBlend));
    device.sprites.clear();
    sun.DrawFlarePass(context, hour);
    EXPECT_EQ(passes.flare ? 7u : 0u, device.sprites.size());
    EXPECT_EQ(0u, device.RenderStateOf(RenderState::ZEnable));
    EXPECT_EQ(1u, device.RenderStateOf(RenderState::AlphaBlendEnable));
    EXPECT_EQ(kBlendOne, device.RenderStateOf(RenderState::DestBlend));
    EXPECT_EQ(0u, device.RenderStateOf(RenderState::Lighting));
  }
}

// The moon is drawn over the sky, cut out by its picture's alpha: the states at its draw, and what
// the pass leaves for the objects after it.
TEST_F(Sun, MoonPassBlendsOverTheSkyWithItsAlpha) {
  Place(-95, 30);
  Look(-95, 30);
  device.SetRenderState(RenderState::Lighting, 1);
  device.draws.clear();
  sun.DrawSunPass(context, 1);
  ASSERT_EQ(1u, device.draws.size());
  const RecordingRenderDevice::DrawState& moon = device.draws[0];
  EXPECT_EQ(Texture(sun.moon), moon.textures[0]);
  EXPECT_EQ(1u, moon.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(kBlendSrcAlpha, moon.RenderStateOf(RenderState::SrcBlend));
  EXPECT_EQ(kBlendInvSrcAlpha, moon.RenderStateOf(RenderState::DestBlend));
  EXPECT_EQ(1u, moon.RenderStateOf(RenderState::AlphaTestEnable));
  EXPECT_EQ(0u, moon.RenderStateOf(RenderState::AlphaRef));
  EXPECT_EQ(0u, moon.RenderStateOf(RenderState::Lighting));
  for (StageState op : {StageState::ColorOp, StageState::AlphaOp})
    EXPECT_EQ(kTopModulate, moon.StageStateOf(0, op));
  for (StageState arg : {StageState::ColorArg1, StageState::AlphaArg1})
    EXPECT_EQ(kTaTexture, moon.StageStateOf(0, arg));
  for (StageState arg : {StageState::ColorArg2, StageState::AlphaArg2})
    EXPECT_EQ(kTaDiffuse, moon.StageStateOf(0, arg));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaTestEnable));
  EXPECT_EQ(kBlendOne, device.RenderStateOf(RenderState::DestBlend));
}

}  // namespace
