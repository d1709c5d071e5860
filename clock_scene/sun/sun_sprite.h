// FlareElement, SunProjection, SunPasses, SunPassesForHour, SunSprite: the sun or the moon as a
// screen sprite in the direction of an azimuth and an elevation, and the lens flare strung from the
// sun through the centre of the screen.
#pragma once

#include <cstdint>

#include "render_device.h"
#include "scene_piece.h"
#include "texture_manager.h"

struct MediaArchive;

constexpr int kCoronaCount = 4;
constexpr int kFlareCount = 6;

// One disc or ring of the flare: its place on the axis from the sun (-1) through the screen centre
// (0) to the far side, its corona picture, its height as a viewport fraction and its colour.
struct FlareElement {
  float position;
  int corona;
  float size;
  int red, green, blue;
};

// Where the sun stands on the screen, in viewport fractions, and how far from the view axis.
struct SunProjection {
  bool visible = false;
  float screenAngle = 0;  // degrees between the view axis and the sun
  float x = 0, y = 0;     // centre of the sprite
};

// What the scene's drawing shows in a given hour: the sun from 06:00 to 21:59, the moon from 23:00
// to 04:59, the flare from 07:00 to 18:59; at 05 and 22 neither sun nor moon.
struct SunPasses {
  bool sun = false, moon = false, flare = false;
};
SunPasses SunPassesForHour(int hour);

class SunSprite : public ScenePiece {
 public:
  // The quad: four screen vertices in a managed buffer of its own, so a device reset keeps it. When
  // the buffer cannot be made or filled nothing is drawn.
  void CreateSunQuad(RenderDevice& device);
  void CreateDeviceObjects(RenderDevice& device) override { CreateSunQuad(device); }
  void ReleaseSunQuad(RenderDevice& device);
  // The coronas and the moon from the scene's archive, then the sun's own size, colour and flare
  // table; a picture the archive lacks leaves its reference empty and its sprite untextured.
  void LoadSunTextures(const MediaArchive& media);

  // The sun's place for the device's current world, view and projection transforms.
  SunProjection Project(RenderDevice& device) const;
  // Sprite height as a viewport fraction: it grows towards the middle of the view.
  float SunSize(float screenAngle) const;

  // The sun (moon false) in its colour times brightness, or the moon, white and 0.1 high.
  void DrawSun(RenderDevice& device, float brightness, bool moon);
  // A glow on the sun and the six flare elements along the axis through the screen centre.
  void DrawLensFlare(RenderDevice& device, float brightness);

  // The scene's passes with the states they draw in: the sun or the moon behind everything, after
  // the sky; the flare over the finished landscape. Each draws only in its hours.
  void DrawSunPass(RenderDevice& device, int hour);
  void DrawFlarePass(RenderDevice& device, int hour);

  float azimuth = 190;   // degrees about the vertical axis
  float elevation = 20;  // degrees above the horizon
  float distance = 350;
  IDirect3DVertexBuffer8* quad = nullptr;
  int coronaCount = 0;
  TextureRef coronas[kCoronaCount];
  TextureRef moon;
  int flareCount = 0;
  FlareElement flares[kFlareCount] = {};
  float baseSize = 0.3f;    // viewport heights
  float growth = 0.75f;     // added at the view axis
  float growthAngle = 20;   // degrees within which the sun grows
  float visibleAngle = 35;  // degrees beyond which nothing is drawn
  int red = 255, green = 255, blue = 255;
  float screenAngle = 0;  // of the last draw: the sun's angle to the view axis, or the flare axis

 private:
  void DrawSprite(RenderDevice& device, const SunProjection& at, float size, uint32_t colour);
};
