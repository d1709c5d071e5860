// The clock's numerals, hands and rod against the recording device: loading and scaling from the
// archive, where each stands, and the reflection pass that draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "clock_face.h"
#include "model_test_support.h"
#include "rar_writer.h"
#include "sample_models.h"
#include "scene_media.h"

namespace {

// Builds a small archive in memory with the digits 0 to 2, the three hands and the rod, all from
// the same two-quad model. The media archive is given a pointer to the writer's bytes, so the
// writer is a member declared before it and is destroyed after it.
class Face : public ModelTest {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> quads = WriteEmd(TwoQuadModel("brass.jpg", "glass.tga"));
    // The names use the same slashes as the ones ClockFace asks for: forward for the digits,
    // backward for the hands and the rod.
    for (const char* name : {"Models/0.emd", "Models/1.emd", "Models/2.emd", "Models\\SecArrow.emd",
                             "Models\\MinArrow.emd", "Models\\HourArrow.emd", "Models\\Rod.emd"})
      writer.AddFile(name, quads);
    // One byte is enough for a picture here, because the tests look at names, slots and bindings
    // and never at pixels.
    writer.AddFile("Texture/brass.jpg", {'b'});
    writer.AddFile("Texture/spheremap2.bmp", {'s'});
    media = SceneMedia({writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0});
  }
  RarWriter writer;
  MediaArchive media;
  ClockFace face;
};

// The box is multiplied by the scale to give the thickness as drawn.
float Height(const EmdModel& model) {
  return (model.boxMax.y - model.boxMin.y) * model.scale.y;
}

TEST_F(Face, DigitsAreThreeUnitsThickAndTiltedWithTheDial) {
  face.LoadDigits(context, media);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(3.0f, Height(face.DigitModels[k])) << k;
    // 27.5 degrees about x: +y leans towards +z.
    EXPECT_NEAR(std::cos(27.5f * 0.0174533f), face.DigitModels[k].rotation._22, 1e-5);
    // In Direct3D's row-vector matrices the second row is where +y goes: about 0.887 up and 0.462
    // towards +z.
    EXPECT_NEAR(std::sin(27.5f * 0.0174533f), face.DigitModels[k].rotation._23, 1e-5);
  }
  // Digits the archive lacks stay empty and untilted.
  EXPECT_EQ(0, face.DigitModels[3].meshCount);
  // Loading failed for this digit, so the tilt was never applied and the diagonal is still 1.
  EXPECT_EQ(1.0f, face.DigitModels[3].rotation._22);
  // Each digit's texture came from the archive's Texture folder.
  EXPECT_LE(0, face.DigitModels[0].materials[0].texture.slot);
}

TEST_F(Face, HandsAndRodTakeTheirThicknessesAndTurnAboutTheDialsCentre) {
  face.LoadHands(context, media);
  EXPECT_FLOAT_EQ(0.6f, Height(face.SecondHand.model));
  EXPECT_FLOAT_EQ(0.15f, Height(face.MinuteHand.model));
  EXPECT_FLOAT_EQ(0.17f, Height(face.HourHand.model));
  EXPECT_FLOAT_EQ(14.5f, Height(face.RodModel));
  // 5 * 400 / 59 is 33.898, and 15 less that gives the z of -18.898 expected below.
  face.PlaceHands(400.0f / 59.0f);
  const struct {
    const ClockHand& hand;
    float y;
  } hands[] = {{face.SecondHand, 73}, {face.MinuteHand, 71}, {face.HourHand, 70}};
  for (const auto& h : hands) {
    EXPECT_EQ(0.0f, h.hand.x);
    EXPECT_EQ(h.y, h.hand.y);
    EXPECT_NEAR(-18.898f, h.hand.z, 1e-3);
    EXPECT_EQ(0.0f, h.hand.angle);
  }
}

TEST_F(Face, NumeralsStandOnTheGroundLiftedAndThreeOfThemHigher) {
  // The ground slopes differently along x and z, so swapped arguments would show. Entry 1 at (-52,
  // -105) gets -26 + 26.25 + 60 = 60.25, and 62.25 with its lift.
  face.PlaceNumerals([](float x, float z) { return 0.5f * x - 0.25f * z + 60.0f; });
  const float spots[16][2] = {{0, 0},          {-52, -105},      {-90, -70.2f},   {-107.1f, -26.2f},
                              {-92.5f, 19.3f}, {-52.2f, 51.7f},  {0, 65.13f},     {52.2f, 51.7f},
                              {90.5f, 19.3f},  {107.1f, -26.2f}, {92.5f, -70.2f}, {74.5f, -70.2f},
                              {56, -105},      {38, -105},       {9, -115},       {-9, -115}};
  for (int k = 1; k < 16; ++k) {
    // The common raise of 2, plus 2 more for the three entries that stand higher.
    const float lift = (k == 10 || k == 13 || k == 14) ? 4.0f : 2.0f;
    EXPECT_FLOAT_EQ(spots[k][0], face.NumeralTable[k].x) << k;
    EXPECT_FLOAT_EQ(spots[k][1], face.NumeralTable[k].z) << k;
    EXPECT_NEAR(0.5f * spots[k][0] - 0.25f * spots[k][1] + 60.0f + lift, face.NumeralTable[k].y, 1e-4) << k;
  }
  // The ground at (0, 0) would be 60, so a y of 2 shows that entry 0 was not placed on it.
  EXPECT_EQ(2.0f, face.NumeralTable[0].y);
}

TEST_F(Face, TheReflectionPassDrawsNumeralsHandsAndRodAndEndsTheReflectionStage) {
  face.LoadDigits(context, media);
  face.LoadHands(context, media);
  face.LoadSphereMap(context, media);
  EXPECT_STREQ("spheremap2.bmp", face.sphereMap.name);
  face.PlaceNumerals([](float, float) { return 10.0f; });
  face.PlaceHands(6.78f);
  // At 15:45:30 the second hand has turned 30 * 6 = 180 degrees, the minute hand 45 * 6 = 270, and
  // the hour hand 3 * 30 + 22 = 112 in whole degrees. The angles are negative in the model's
  // terms.
  face.SetHandAngles(ClockHandAngles(15, 45, 30));
  // Drops the calls made while loading, so that the count below is Render's alone.
  log.clear();
  face.Render(context);

  // Every draw reflects the sphere map on stage 1, looked up by the camera-space normal.
  ASSERT_FALSE(device.draws.empty());
  // Looks at the states recorded with each draw, because by the end of Render the stage has been
  // reset.
  for (const RecordingRenderDevice::DrawState& draw : device.draws) {
    EXPECT_EQ(kTopAddSmooth, draw.StageStateOf(1, StageState::ColorOp));
    EXPECT_EQ(kTexCoordCameraSpaceNormal, draw.StageStateOf(1, StageState::TexCoordIndex));
    EXPECT_EQ(kTransformCount2, draw.StageStateOf(1, StageState::TextureTransformFlags));
    EXPECT_EQ(1u, draw.RenderStateOf(RenderState::SpecularEnable));
    EXPECT_EQ(textures.GetTexture(face.sphereMap.slot), draw.textures[1]);
    // u = 0.5 nx + 0.5, v = -0.5 ny + 0.5.
    EXPECT_EQ(D3DXMATRIX(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1),
              draw.transforms.at(TransformType::Texture1));
  }
  // Then stage 1 modulates again from coordinate set 0, untransformed and unbound; no specular.
  EXPECT_EQ(kTopModulate, device.StageStateOf(1, StageState::ColorOp));
  // Whatever is drawn after the clock would otherwise still look up stage 1 by the normal.
  EXPECT_EQ(0u, device.StageStateOf(1, StageState::TexCoordIndex));
  EXPECT_EQ(kTransformDisable, device.StageStateOf(1, StageState::TextureTransformFlags));
  EXPECT_EQ(nullptr, device.boundTextures[1]);
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::SpecularEnable));

  // Numerals of digits 0, 1 and 2 (1, 2, 10, 11, 12, 13, 14, 15), three hands and the rod, each
  // with its opaque quad.
  EXPECT_EQ(12u, Calls("DrawIndexedPrimitive").size() / 2);
  // The tilt that follows in DrawTilted leaves the stored angles as they were set.
  EXPECT_EQ(-180.0f, face.SecondHand.model.angles.y);
  EXPECT_EQ(-270.0f, face.MinuteHand.model.angles.y);
  EXPECT_EQ(-112.0f, face.HourHand.model.angles.y);
  // The rod's z is 12.5 - 33.9 = -21.4, which is 2.5 less than that of the hands.
  EXPECT_EQ(D3DXVECTOR3(0, 68, 12.5f - 5 * 6.78f), face.RodModel.position);
  // Model 2 serves entries 2 and 15 and keeps the place of the one drawn last: entry 15, at the
  // ground's 10 plus 2.
  EXPECT_EQ(D3DXVECTOR3(-9, 12, -115), face.DigitModels[2].position);
}

}  // namespace
