// NumeralPlacement, ClockHand, ClockFace, kNumeralDigit: the clock's fifteen
// numerals, its three hands and the rod they turn on, drawn with a reflection map.
#pragma once

#include <functional>

#include "emd_model.h"
#include "time_of_day.h"
#include "scene_piece.h"
#include "texture_manager.h"

struct MediaArchive;

constexpr int kNumeralCount = 16;  // entries 1 ... 15 stand on the dial; entry 0 is never drawn
constexpr int kDigitModelCount = 10;
// The digit model each numeral entry draws: the dial reads 1 to 12, with 10, 11 and 12 in pairs.
constexpr int kNumeralDigit[kNumeralCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0, 1, 1, 1, 2};
// The tilt of the dial: the numerals take it once at loading, the hands and the rod every frame.
constexpr float kNumeralTilt = 27.5f;
constexpr float kHandTilt = 27.4f;

struct NumeralPlacement {
  float x = 0, y = 0, z = 0;
};

struct ClockHand {
  EmdModel model;
  float x = 0, y = 0, z = 0;
  float angle = 0;  // degrees about the vertical, before the tilt
};

class ClockFace : public ScenePiece {
 public:
  // "Models/0.emd" ... "Models/9.emd", each 3 units thick, with its textures, tilted with the dial.
  void LoadDigits(SceneContext& context, const MediaArchive& media);
  // Each numeral on the ground that `groundHeight` (x, z) gives, lifted 2 units; entries 10, 13 and
  // 14 stand 2 units higher still.
  void PlaceNumerals(const std::function<float(float x, float z)>& groundHeight);
  // The hands over the dial's centre, which lies 5 terrain rows (of depth cellZ) in front of z = 15.
  void PlaceHands(float cellZ);
  // "Models\SecArrow.emd", "MinArrow", "HourArrow" and "Rod" at their thicknesses and heights.
  void LoadHands(SceneContext& context, const MediaArchive& media);
  // "Texture\spheremap2.bmp" into sphereMap.
  void LoadSphereMap(SceneContext& context, const MediaArchive& media);
  void SetHandAngles(const HandAngles& angles);
  // The numerals, the hands and the rod in the placed objects' states (the pass right before),
  // with the reflection map added on stage 1; stage 1 ends modulating again from coordinate set 0,
  // untransformed and unbound, and specular highlights off.
  void Render(SceneContext& context) override;

  EmdModel DigitModels[kDigitModelCount];
  NumeralPlacement NumeralTable[kNumeralCount];
  ClockHand SecondHand, MinuteHand, HourHand;
  EmdModel RodModel;
  float cellZ = 0;
  // The reflection picture of the clock's metal, which the placed objects that reflect share.
  TextureRef sphereMap;
};
