#include "clock_face.h"

#include <cstdio>

#include "media_archive.h"

TextureRef SphereMapTexture;

namespace {

// Where each numeral stands on the dial (x, z), and how much higher than the others it is lifted.
struct NumeralSpot {
  float x, z, lift;
};
const NumeralSpot kNumeralSpots[kNumeralCount] = {
    {0, 0, 0},           {-52.0f, -105.0f, 0}, {-90.0f, -70.2f, 0}, {-107.1f, -26.2f, 0},
    {-92.5f, 19.3f, 0},  {-52.2f, 51.7f, 0},   {0.0f, 65.13f, 0},   {52.2f, 51.7f, 0},
    {90.5f, 19.3f, 0},   {107.1f, -26.2f, 0},  {92.5f, -70.2f, 2},  {74.5f, -70.2f, 0},
    {56.0f, -105.0f, 0}, {38.0f, -105.0f, 2},  {9.0f, -115.0f, 2},  {-9.0f, -115.0f, 0},
};
constexpr float kNumeralRaise = 2.0f;
constexpr float kDigitThickness = 3.0f;

// The stage-1 transform that turns a camera-space normal into sphere-map coordinates:
// u = 0.5 nx + 0.5, v = -0.5 ny + 0.5.
const D3DXMATRIX kReflection(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1);

// Extracts a model by name into `model` (which takes the bytes over) and scales it to `height`;
// false when the archive lacks it or it does not read.
bool LoadModel(const MediaArchive& media, const char* name, EmdModel& model, float height) {
  MediaFile file = media.Read(name);
  if (!file) return false;
  const uint32_t size = file.size();
  if (model.LoadEmd(name, file.Release(), size) != kModelOk) return false;
  model.ScaleModelToHeight(height);
  model.LoadModelTextures(media);
  return true;
}

void DrawTilted(RenderDevice& device, EmdModel& model, float x, float y, float z, float angle) {
  model.SetModelPosition(x, y, z);
  model.SetModelAngles(0, angle, 0);
  model.RotateModelX(kHandTilt);
  model.RenderModel(device);
}

}  // namespace

void ClockFace::LoadDigits(const MediaArchive& media) {
  for (int k = 0; k < kDigitModelCount; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "Models/%d.emd", k);
    if (LoadModel(media, name, DigitModels[k], kDigitThickness)) DigitModels[k].RotateModelX(kNumeralTilt);
  }
}

void ClockFace::PlaceNumerals(const std::function<float(float x, float z)>& groundHeight) {
  for (int k = 0; k < kNumeralCount; ++k) {
    const NumeralSpot& spot = kNumeralSpots[k];
    NumeralPlacement& placed = NumeralTable[k];
    placed.x = spot.x;
    placed.z = spot.z;
    placed.y = (k == 0 ? 0.0f : groundHeight(spot.x, spot.z)) + kNumeralRaise + spot.lift;
  }
}

void ClockFace::PlaceHands(float terrainCellZ) {
  cellZ = terrainCellZ;
  const float z = 15.0f - 5.0f * cellZ;
  const struct {
    ClockHand& hand;
    float y;
  } hands[] = {{SecondHand, 73}, {MinuteHand, 71}, {HourHand, 70}};
  for (const auto& h : hands) {
    h.hand.x = 0;
    h.hand.y = h.y;
    h.hand.z = z;
    h.hand.angle = 0;
  }
}

void ClockFace::LoadHands(const MediaArchive& media) {
  LoadModel(media, "Models\\SecArrow.emd", SecondHand.model, 0.6f);
  LoadModel(media, "Models\\MinArrow.emd", MinuteHand.model, 0.15f);
  LoadModel(media, "Models\\HourArrow.emd", HourHand.model, 0.17f);
  LoadModel(media, "Models\\Rod.emd", RodModel, 14.5f);
}

void ClockFace::LoadSphereMap(const MediaArchive& media) {
  TheTextureManager.LoadTextureFromArchive(media, "Texture\\", "spheremap2.bmp", &SphereMapTexture);
}

void ClockFace::SetHandAngles(const HandAngles& angles) {
  SecondHand.angle = angles.second;
  MinuteHand.angle = angles.minute;
  HourHand.angle = angles.hour;
}

void ClockFace::Render(RenderDevice& device) {
  device.SetTextureStageState(1, StageState::ColorOp, kTopAddSmooth);
  device.SetRenderState(RenderState::SpecularEnable, 1);
  device.SetTransform(TransformType::Texture1, kReflection);
  device.SetTextureStageState(1, StageState::TextureTransformFlags, kTransformCount2);
  device.SetTextureStageState(1, StageState::TexCoordIndex, kTexCoordCameraSpaceNormal);
  TheTextureManager.BindTexture(1, SphereMapTexture);

  for (int k = 1; k < kNumeralCount; ++k) {
    EmdModel& digit = DigitModels[kNumeralDigit[k]];
    digit.SetModelPosition(NumeralTable[k].x, NumeralTable[k].y, NumeralTable[k].z);
    digit.RenderModel(device);
  }
  for (ClockHand* hand : {&SecondHand, &MinuteHand, &HourHand})
    DrawTilted(device, hand->model, hand->x, hand->y, hand->z, hand->angle);
  DrawTilted(device, RodModel, 0, 68, 12.5f - 5.0f * cellZ, 0);

  device.SetRenderState(RenderState::SpecularEnable, 0);
  device.SetTexture(1, nullptr);
  device.SetTextureStageState(1, StageState::ColorOp, kTopModulate);
  device.SetTextureStageState(1, StageState::TexCoordIndex, 0);
  device.SetTextureStageState(1, StageState::TextureTransformFlags, kTransformDisable);
}
