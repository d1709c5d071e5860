#include "clock_overlay.h"

#include "media_archive.h"

namespace {

// The archive's password argument; the glyph archive is not encrypted.
const char kDigitsPassword[] = "MV R8K PD";

}  // namespace

void ClockOverlay::Load(SceneContext& context, MemoryArchive* digits) {
  if (!digits) return;
  const MediaArchive media{*digits, kDigitsPassword};
  for (int i = 0; i < kGlyphCount; ++i)
    context.textures.LoadTextureFromArchive(media, "Digits\\", kGlyphFileNames[i], &glyphs[i]);
}

void ClockOverlay::CreateDeviceObjects(SceneContext& context) {
  quad = -1;
  if (context.buffers.CreatePooledVertexBuffer(&quad, kFvfScreenVertex, 4) != 0) return;
  const float us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 1, 0};
  ScreenVertex corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = ScreenVertex(0, 0, 0.99f, 1.0f, us[i], vs[i], 0xFFFFFFFF);
  context.buffers.FillPooledVertexBuffer(quad, corners, sizeof corners);
}

void ClockOverlay::Render(SceneContext& context) {
  RenderDevice& device = context.device;
  const OverlayGlyphs placed = LayoutClockOverlay(layout, input);
  const uint32_t glyphColour = 0xFF000000u | static_cast<uint32_t>(colour[0]) << 16 |
                               static_cast<uint32_t>(colour[1]) << 8 | colour[2];
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetTexture(0, nullptr);
  context.buffers.BindPooledVertexBuffer(0, quad);
  const auto drawQuad = [&](float x, float y, float w, float h, uint32_t vertexColour) {
    // A quad whose buffer could not be made is skipped rather than drawn from stale vertices.
    if (context.buffers.BuildScreenQuad(quad, x, y, w, h, vertexColour, 0, 0, 1, 1) == 0)
      device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
  };
  for (int i = 0; i < placed.count; ++i) {
    const GlyphPlacement& glyph = placed.items[i];
    if (glyph.glyph < 0 || glyph.glyph >= kGlyphCount) continue;
    context.textures.BindTexture(0, glyphs[glyph.glyph]);
    // The shadow multiplies the picture by the inverse of the glyph, a little larger towards the
    // lower right, so the glyph reads on bright parts of the picture too.
    device.SetRenderState(RenderState::SrcBlend, kBlendZero);
    device.SetRenderState(RenderState::DestBlend, kBlendInvSrcColor);
    drawQuad(glyph.x, glyph.y, 1.07f * layout.glyphWidth, 1.07f * layout.glyphHeight, 0xFFFFFFFF);
    device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
    device.SetRenderState(RenderState::DestBlend, kBlendOne);
    drawQuad(glyph.x, glyph.y, layout.glyphWidth, layout.glyphHeight, glyphColour);
  }
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
}
