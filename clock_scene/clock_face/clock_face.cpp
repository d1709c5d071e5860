/*
 * Loads, places and draws the clock's numerals, hands and rod. The loading methods fill the
 * models, while the placing methods store positions that Render hands to the models just before
 * each draw. PlaceHands also stores the cell depth from which Render works out the rod's place,
 * and it sets the hand angles to zero, so SetHandAngles has to follow it. A model that fails to
 * load is passed over without stopping the others.
 */
#include "clock_face.h"

#include <cstdio>

#include "media_archive.h"
#include "texture_stages.h"

namespace {

// Where each numeral stands on the dial (x, z), and how much higher than the others it is lifted.
struct NumeralSpot {
  float x, z, lift;
};
// Seen from the side of 6, -x lies to the right: the 3 stands at x = -107.1, and the 1 of the 12
// (entry 14, x = 9) stands left of its 2 (entry 15, x = -9).
const NumeralSpot kNumeralSpots[kNumeralCount] = {
    {0, 0, 0},           {-52.0f, -105.0f, 0}, {-90.0f, -70.2f, 0}, {-107.1f, -26.2f, 0},
    {-92.5f, 19.3f, 0},  {-52.2f, 51.7f, 0},   {0.0f, 65.13f, 0},   {52.2f, 51.7f, 0},
    {90.5f, 19.3f, 0},   {107.1f, -26.2f, 0},  {92.5f, -70.2f, 2},  {74.5f, -70.2f, 0},
    {56.0f, -105.0f, 0}, {38.0f, -105.0f, 2},  {9.0f, -115.0f, 2},  {-9.0f, -115.0f, 0},
};
constexpr float kNumeralRaise = 2.0f;
constexpr float kDigitThickness = 3.0f;

// Extracts a model by name into `model` (which takes the bytes over) and scales it to `height`;
// false when the archive lacks it or it does not read.
bool LoadModel(SceneContext& context, const MediaArchive& media, const char* name, EmdModel& model,
               float height) {
  MediaFile file = media.Read(name);
  if (!file) return false;
  // Read before Release gives the bytes away; as arguments of one call the two could run in either
  // order.
  const uint32_t size = file.size();
  if (model.LoadEmd(context, name, file.Release(), size) != kModelOk) return false;
  model.ScaleModelToHeight(height);
  model.LoadModelTextures(context, media);
  return true;
}

void DrawTilted(SceneContext& context, EmdModel& model, float x, float y, float z, float angle) {
  model.SetModelPosition(x, y, z);
  // The angle is set before the tilt is added, so a hand turns about its own vertical first and
  // then leans with the dial.
  model.SetModelAngles(0, angle, 0);
  model.RotateModelX(kHandTilt);
  model.RenderModel(context);
}

}  // namespace

void ClockFace::LoadDigits(SceneContext& context, const MediaArchive& media) {
  for (int k = 0; k < kDigitModelCount; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "Models/%d.emd", k);
    // A digit that did not load keeps its untilted rotation. Render sets just the position of the
    // digits, so the tilt taken here lasts.
    if (LoadModel(context, media, name, DigitModels[k], kDigitThickness))
      DigitModels[k].RotateModelX(kNumeralTilt);
  }
}

void ClockFace::PlaceNumerals(const std::function<float(float x, float z)>& groundHeight) {
  for (int k = 0; k < kNumeralCount; ++k) {
    const NumeralSpot& spot = kNumeralSpots[k];
    NumeralPlacement& placed = NumeralTable[k];
    placed.x = spot.x;
    placed.z = spot.z;
    // Entry 0 is not drawn, so the ground is not asked for it and its y is simply 2.
    placed.y = (k == 0 ? 0.0f : groundHeight(spot.x, spot.z)) + kNumeralRaise + spot.lift;
  }
}

void ClockFace::PlaceHands(float terrainCellZ) {
  cellZ = terrainCellZ;
  // With a cell depth of 400 / 59, about 6.78, the hands stand at z = -18.9.
  const float z = 15.0f - 5.0f * cellZ;
  const struct {
    ClockHand& hand;
    // The different heights keep the hands from running into one another as they pass.
    float y;
  } hands[] = {{SecondHand, 73}, {MinuteHand, 71}, {HourHand, 70}};
  for (const auto& h : hands) {
    h.hand.x = 0;
    h.hand.y = h.y;
    h.hand.z = z;
    h.hand.angle = 0;
  }
}

void ClockFace::LoadHands(SceneContext& context, const MediaArchive& media) {
  LoadModel(context, media, "Models\\SecArrow.emd", SecondHand.model, 0.6f);
  LoadModel(context, media, "Models\\MinArrow.emd", MinuteHand.model, 0.15f);
  LoadModel(context, media, "Models\\HourArrow.emd", HourHand.model, 0.17f);
  LoadModel(context, media, "Models\\Rod.emd", RodModel, 14.5f);
}

void ClockFace::LoadSphereMap(SceneContext& context, const MediaArchive& media) {
  context.textures.LoadTextureFromArchive(media, "Texture\\", "spheremap2.bmp", &sphereMap);
}

void ClockFace::SetHandAngles(const HandAngles& angles) {
  SecondHand.angle = angles.second;
  MinuteHand.angle = angles.minute;
  HourHand.angle = angles.hour;
}

void ClockFace::Render(SceneContext& context) {
  ReflectionStage(context.device, 1);
  context.textures.BindTexture(1, sphereMap);

  for (int k = 1; k < kNumeralCount; ++k) {
    // Numerals share models, so the position has to be set right before each draw: model 1 serves
    // entries 1, 10, 12, 13 and 14.
    EmdModel& digit = DigitModels[kNumeralDigit[k]];
    digit.SetModelPosition(NumeralTable[k].x, NumeralTable[k].y, NumeralTable[k].z);
    digit.RenderModel(context);
  }
  for (ClockHand* hand : {&SecondHand, &MinuteHand, &HourHand})
    DrawTilted(context, hand->model, hand->x, hand->y, hand->z, hand->angle);
  DrawTilted(context, RodModel, 0, 68, 12.5f - 5.0f * cellZ, 0);

  EndReflectionStage(context.device, 1);
}
