// FlareElement, SunProjection, SunPasses, SunPassesForHour, SunSprite, LensFlare: the sun or the moon
// as a screen sprite in the direction of an azimuth and an elevation, and the lens flare strung from
// the sun through the centre of the screen.
#pragma once

#include <cstdint>

#include "device_ptr.h"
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
  void CreateDeviceObjects(SceneContext& context) override { CreateSunQuad(context.device); }
  void ReleaseSunQuad();
  void ReleaseDeviceObjects(SceneContext&) override { ReleaseSunQuad(); }
  // The coronas and the moon from the scene's archive, then the sun's own size, colour and flare
  // table; a picture the archive lacks leaves its reference empty and its sprite untextured.
  void LoadSunTextures(SceneContext& context, const MediaArchive& media);

  // The sun's place for the device's current world, view and projection transforms.
  SunProjection Project(RenderDevice& device) const;
  // Sprite height as a viewport fraction: it grows towards the middle of the view.
  float SunSize(float screenAngle) const;

  // The sun (moon false) in its colour times brightness, or the moon, white and 0.1 high.
  void DrawSun(SceneContext& context, float brightness, bool moon);
  // A glow on the sun and the six flare elements along the axis through the screen centre.
  void DrawLensFlare(SceneContext& context, float brightness);

  // The scene's passes with the states they draw in: the sun or the moon behind everything, after
  // the sky; the flare over the finished landscape. Each draws only in its hours and leaves the
  // states it set (clock_scene/README.md lists them).
  void DrawSunPass(SceneContext& context, int hour);
  void DrawFlarePass(SceneContext& context, int hour);
  // The sun's pass in the hour it is given.
  void Render(SceneContext& context) override { DrawSunPass(context, hour); }

  float azimuth = 190;   // degrees about the vertical axis
  float elevation = 20;  // degrees above the horizon
  float distance = 350;
  DevicePtr<IDirect3DVertexBuffer8> quad;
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
  int hour = 12;          // of the local time: what the passes show

 private:
  void DrawSprite(RenderDevice& device, const SunProjection& at, float size, uint32_t colour);
};

// The flare's pass, drawn with the sun's quad and pictures in the hours the sun has one. It ends
// the picture: the depth test goes back on and blending off.
class LensFlare : public ScenePiece {
 public:
  explicit LensFlare(SunSprite& sun) : sun_(sun) {}
  void Render(SceneContext& context) override;

 private:
  SunSprite& sun_;
};
