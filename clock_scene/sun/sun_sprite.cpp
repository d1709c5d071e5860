/*
 * Draws the sun, the moon and the lens flare as textured screen quads. LoadSunTextures and
 * CreateSunQuad come first; then a pass picks by hour what to show, sets the render states and
 * calls DrawSun or DrawLensFlare. Both turn azimuth and elevation into a screen position with
 * Project and hand it to DrawSprite, which refills the one shared quad and draws it at once. They
 * also share screenAngle, which either draw overwrites.
 */
#include "sun_sprite.h"

#include <cmath>
#include <initializer_list>

#include "geometry.h"
#include "geometry_device.h"
#include "media_archive.h"
#include "texture_stages.h"
#include "vertex_records.h"

namespace {

const char kTextureFolder[] = "Texture\\";

const FlareElement kFlareTable[kFlareCount] = {
    {-0.75f, 3, 0.12f, 50, 30, 5}, {-0.25f, 2, 0.17f, 128, 50, 50}, {0.05f, 1, 0.21f, 64, 25, 25},
    {0.5f, 2, 0.17f, 128, 50, 50}, {0.65f, 3, 0.12f, 60, 30, 60},   {0.95f, 1, 0.15f, 50, 20, 35},
};

constexpr float kMoonSize = 0.1f;
constexpr float kGlowShare = 0.45f;
// Sprites are 0.75 of their height wide: square on a 4:3 screen.
constexpr float kSpriteAspect = 0.75f;
constexpr float kDegreesPerRadian = 1 / 0.01745329238474369f;

// Cut to an integer, then to its low 8 bits, as one channel of a colour.
uint32_t Channel(float value) {
  // Through int first, since casting a negative float straight to unsigned is undefined. Values
  // above 255 wrap instead of clamping: 276 gives 20.
  return static_cast<uint32_t>(static_cast<int>(value)) & 0xFF;
}

uint32_t Colour(uint32_t alpha, float red, float green, float blue) {
  return alpha << 24 | Channel(red) << 16 | Channel(green) << 8 | Channel(blue);
}

// Loads one picture of the texture folder into each reference given.
void LoadPicture(TextureManager& textures, const MediaArchive& media, const char* file,
                 std::initializer_list<TextureRef*> refs) {
  for (TextureRef* ref : refs) textures.LoadTextureFromArchive(media, kTextureFolder, file, ref);
}

}  // namespace

// Sun and moon hours do not overlap, and the flare's lie within the sun's. An hour outside 0 to 23
// sets nothing.
SunPasses SunPassesForHour(int hour) {
  SunPasses passes;
  passes.sun = hour >= 6 && hour <= 21;
  passes.moon = hour == 23 || (hour >= 0 && hour <= 4);
  passes.flare = hour >= 7 && hour <= 18;
  return passes;
}

void SunSprite::CreateSunQuad(RenderDevice& device) {
  if (device.CreateVertexBuffer(4 * sizeof(ScreenVertex), kUsageWriteOnly, kFvfScreenVertex, kPoolManaged,
                                quad.Put(device)) != kD3dOk)
    return;
  auto* corners = static_cast<ScreenVertex*>(device.Lock(quad.get()));
  if (!corners) return;
  const float us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 1, 0};
  // Strip order: bottom left, top left, bottom right, top right. Positions stay 0 until DrawSprite
  // fills them; z puts the quad near the far end of the depth range.
  for (int i = 0; i < 4; ++i) corners[i] = ScreenVertex(0, 0, 0.99f, 0.5f, us[i], vs[i], 0xFFFFFFFF);
  device.Unlock(quad.get());
}

void SunSprite::ReleaseSunQuad() {
  quad.Release();
}

void SunSprite::LoadSunTextures(SceneContext& context, const MediaArchive& media) {
  coronaCount = kCoronaCount;
  // Emptied first, so that a failed load does not keep a slot from an earlier one.
  for (TextureRef& corona : coronas) corona = TextureRef();
  LoadPicture(context.textures, media, "corona.tga", {&coronas[0]});
  LoadPicture(context.textures, media, "coronacircle.tga", {&coronas[1]});
  LoadPicture(context.textures, media, "coronaringa.tga", {&coronas[2], &coronas[3]});
  LoadPicture(context.textures, media, "moon.tga", {&moon});
  // These replace the member defaults. The sprite is 0.35 + 0.75 = 1.1 high at the view axis and
  // 0.35 from 22 degrees outwards.
  baseSize = 0.35f;
  growth = 0.75f;
  growthAngle = 22;
  visibleAngle = 32;
  red = 230;
  green = 180;
  blue = 55;
  flareCount = kFlareCount;
  for (int i = 0; i < kFlareCount; ++i) flares[i] = kFlareTable[i];
}

SunProjection SunSprite::Project(RenderDevice& device) const {
  SunProjection at;
  // Azimuth 0 points along +x and 90 along +z; elevation 90 is straight up +y.
  const float az = azimuth * kRadiansPerDegree, el = elevation * kRadiansPerDegree;
  const D3DXVECTOR3 d(distance * std::cos(el) * std::cos(az), distance * std::sin(el),
                      distance * std::cos(el) * std::sin(az));
  // The sun is infinitely far: the view turns it but does not move it.
  D3DXMATRIX view = device.GetTransform(TransformType::View);
  // Vectors are rows here, so the translation sits in the fourth row. Only the view's is cleared;
  // one in the world matrix would still shift the sun.
  view._41 = view._42 = view._43 = 0;
  const D3DXMATRIX world = device.GetTransform(TransformType::World);
  D3DXMATRIX turn;
  D3DXMatrixMultiply(&turn, &world, &view);
  D3DXVECTOR4 c;
  D3DXVec3Transform(&c, &d, &turn);
  // Distance off the axis over depth is the tangent of the angle: (17.36, 0, 98.48) gives 10
  // degrees.
  at.screenAngle = std::atan(std::sqrt(c.x * c.x + c.y * c.y) / c.z) * kDegreesPerRadian;
  // Behind the camera the angle is negative; written this way a degenerate view (NaN) hides it too.
  at.visible = at.screenAngle >= 0 && at.screenAngle <= visibleAngle;
  // x and y are still 0 here, so callers must check visible before using them.
  if (!at.visible) return at;
  const D3DXMATRIX projection = device.GetTransform(TransformType::Projection);
  D3DXMATRIX toClip;
  D3DXMatrixMultiply(&toClip, &turn, &projection);
  D3DXVECTOR4 h;
  D3DXVec3Transform(&h, &d, &toClip);
  // Clip space runs from -1 to 1 and upwards, the viewport from 0 to 1 and downwards, so only y is
  // flipped: 0.5 becomes x = 0.75 but y = 0.25.
  at.x = (h.x / h.w + 1) * 0.5f;
  at.y = (1 - h.y / h.w) * 0.5f;
  return at;
}

float SunSprite::SunSize(float angle) const {
  // Linear growth: 11 degrees with growthAngle 22 gives 0.5 * 0.75 + 0.35 = 0.725. A growthAngle
  // of 0 fails the test, so it never divides.
  if (angle >= 0 && angle < growthAngle) return (growthAngle - angle) / growthAngle * growth + baseSize;
  return baseSize;
}

// The caller binds the texture and sets the blending first. at holds the centre, so a 0.1 high
// sprite at (0.5, 0.5) starts at left 0.4625, top 0.45. If the fill fails, the draw is skipped.
void SunSprite::DrawSprite(RenderDevice& device, const SunProjection& at, float size, uint32_t colour) {
  if (FillScreenQuad(device, device.GetViewport(), quad.get(), at.x - size * 0.5f * kSpriteAspect,
                     at.y - size * 0.5f, size * kSpriteAspect, size, colour, 0, 0, 1, 1) != kD3dOk)
    return;
  device.SetVertexShader(kFvfScreenVertex);
  device.SetStreamSource(0, quad.get(), sizeof(ScreenVertex));
  device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
}

// The moon uses the same direction and visible angle as the sun, but ignores brightness.
// screenAngle is updated even when nothing is drawn.
void SunSprite::DrawSun(SceneContext& context, float brightness, bool drawMoon) {
  if (!quad) return;
  RenderDevice& device = context.device;
  const SunProjection at = Project(device);
  screenAngle = at.screenAngle;
  if (!at.visible) return;
  if (drawMoon) {
    context.textures.BindTexture(0, moon);
    DrawSprite(device, at, kMoonSize, 0xFFFFFFFF);
    return;
  }
  context.textures.BindTexture(0, coronas[0]);
  DrawSprite(device, at, SunSize(at.screenAngle),
             Colour(0xFF, red * brightness, green * brightness, blue * brightness));
}

void SunSprite::DrawLensFlare(SceneContext& context, float brightness) {
  if (!quad) return;
  RenderDevice& device = context.device;
  const SunProjection at = Project(device);
  screenAngle = at.screenAngle;
  if (!at.visible) return;
  context.textures.BindTexture(0, coronas[0]);
  // Brightness dims the glow through its colour, with alpha kept at 255, but dims the elements
  // below through their alpha. Red at full brightness: 230 * 0.45 = 103.5, cut to 103.
  const float glow = kGlowShare * brightness;
  DrawSprite(device, at, SunSize(at.screenAngle), Colour(0xFF, red * glow, green * glow, blue * glow));
  // The axis runs from the sun through the screen centre. atan2 gives the angle the quadrant rules
  // would, and stays defined on the centre lines, where the quotient's divisor is 0.
  const float dx = at.x - 0.5f, dy = at.y - 0.5f;
  // From here the member holds the axis direction, from 0 to 360; the glow has already taken its
  // size from at.screenAngle.
  screenAngle = std::atan2(dy, dx) * kDegreesPerRadian;
  if (screenAngle < 0) screenAngle += 360;
  const float r = std::sqrt(dx * dx + dy * dy);
  const float axis = screenAngle * kRadiansPerDegree;
  const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(brightness * 255)) & 0xFF;
  for (int i = 0; i < flareCount; ++i) {
    const FlareElement& element = flares[i];
    SunProjection spot = at;
    // The minus sign puts positive positions across the centre from the sun. A sun at (0.8, 0.1)
    // with position 0.5 gives (0.35, 0.7).
    spot.x = -std::cos(axis) * r * element.position + 0.5f;
    spot.y = -std::sin(axis) * r * element.position + 0.5f;
    // An index out of range keeps the texture bound before it.
    if (element.corona >= 0 && element.corona < coronaCount)
      context.textures.BindTexture(0, coronas[element.corona]);
    DrawSprite(device, spot, element.size,
               Colour(alpha, static_cast<float>(element.red), static_cast<float>(element.green),
                      static_cast<float>(element.blue)));
  }
}

void SunSprite::DrawSunPass(SceneContext& context, int hour) {
  RenderDevice& device = context.device;
  const SunPasses passes = SunPassesForHour(hour);
  device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
  if (passes.sun) {
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    DrawSun(context, 1.0f, false);
  } else if (passes.moon) {
    // The moon covers the sky it stands on instead of adding to it; its picture's alpha cuts the disc.
    device.SetRenderState(RenderState::AlphaRef, 0);
    // Texture times vertex colour: the moon's white vertices let the picture's own colour and
    // alpha through.
    ModulateStageColour(device, 0);
    ModulateStageAlpha(device, 0);
    device.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    device.SetRenderState(RenderState::Lighting, 0);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::AlphaTestEnable, 1);
    DrawSun(context, 1.0f, true);
    device.SetRenderState(RenderState::AlphaBlendEnable, 0);
    device.SetRenderState(RenderState::AlphaTestEnable, 0);
    // Back to the additive blending set at the top, so the pass leaves the same blend factors
    // whatever the hour.
    device.SetRenderState(RenderState::DestBlend, kBlendOne);
  }
}

void SunSprite::DrawFlarePass(SceneContext& context, int hour) {
  RenderDevice& device = context.device;
  device.SetRenderState(RenderState::Ambient, 0xFFFFFFFF);
  ModulateStageAlpha(device, 0);
  device.SetRenderState(RenderState::Lighting, 0);
  // Without this, landscape already in the depth buffer could hide the flare's distant quads.
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
  // Checked after the states are set, so they change even in hours without a flare.
  if (SunPassesForHour(hour).flare) DrawLensFlare(context, 1.0f);
}

void LensFlare::Render(SceneContext& context) {
  sun_.DrawFlarePass(context, sun_.hour);
  // Needed at every hour, since DrawFlarePass switches depth testing off and blending on even when
  // it draws nothing.
  context.device.SetRenderState(RenderState::ZEnable, 1);
  context.device.SetRenderState(RenderState::AlphaBlendEnable, 0);
}
