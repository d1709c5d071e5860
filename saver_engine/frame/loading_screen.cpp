/*
 * Turns five in-memory pictures into textures, draws them as a background and four corner quads in
 * two presented frames, then lets the textures go. LoadingPictureBytes supplies the bytes and
 * DrawLoadingScreenFrames does the rest, taking its rectangles from LoadingScreenRects. All five
 * pictures share one quad: DrawQuad rewrites its corners just before each draw, so texture,
 * rewrite and draw must stay together for each picture.
 */
#include "loading_screen.h"

#include "log_file.h"
#include "overlay_layout.h"
#include "text_platform.h"

namespace {

// A picture as a texture at its own size, or else small and in a format every device makes; empty
// when even that fails.
void LoadingPicture(RenderDevice& device, const ImageBytes& picture, DevicePtr<IDirect3DTexture8>& texture) {
  if (!picture.data || picture.size == 0) return;
  if (device.CreateTextureFromImage(picture.data, picture.size, 0, kFormatUnknown, texture.Put(device)) >= 0)
    return;
  // R5G6B5 has no alpha channel, so a corner picture that falls back to this try loses its
  // transparency.
  device.CreateTextureFromImage(picture.data, picture.size, 128, kFormatR5G6B5, texture.Put(device));
}

void DrawQuad(SceneContext& context, ItemHandle quad, const QuadRect& rect) {
  // The draw depends on the rewrite succeeding (0); otherwise the quad could still hold the
  // previous picture's rectangle. White corners leave the texture's colours unchanged when
  // modulated.
  if (context.buffers.BuildScreenQuad(quad, rect.x, rect.y, rect.w, rect.h, 0xFFFFFFFF, 0, 0, 1, 1) == 0)
    context.device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
}

void Log(LogFile* log, const char* text) {
  if (log) log->WriteLog(text);
}

}  // namespace

void LoadingPictureBytes(ImageBytes pictures[5]) {
  for (int i = 0; i < 5; ++i) {
    const ResourceSpan bytes = ResourceBytes(kCustomDataType, kLoadingPictureIds[i]);
    pictures[i] = ImageBytes{bytes.data, bytes.size};
  }
}

void DrawLoadingScreenFrames(SceneContext& context, const ImageBytes pictures[5], ItemHandle quad,
                             int* frameParity, LogFile* log) {
  RenderDevice& device = context.device;
  DevicePtr<IDirect3DTexture8> textures[5];
  for (int i = 0; i < 5; ++i) LoadingPicture(device, pictures[i], textures[i]);
  Log(log, "Load Loading Texture complete.");

  // AlphaOp is a texture stage state, which the render state guard below does not cover, so it is
  // saved and put back by hand.
  const uint32_t savedAlphaOp = device.GetTextureStageState(0, StageState::AlphaOp);
  {
    ScopedRenderStates saved(device, RenderState::AlphaBlendEnable, RenderState::SrcBlend,
                             RenderState::DestBlend);
    // Twice, so that both buffers of the swap chain hold the picture while the scene loads.
    for (int pass = 0; pass < 2; ++pass) {
      device.Clear(kClearZBuffer, 0, 1.0f);
      device.BeginScene();
      const ViewportRecord viewport = device.GetViewport();
      device.SetRenderState(RenderState::ZEnable, 0);
      QuadRect rects[5];
      LoadingScreenRects(static_cast<float>(viewport.width), static_cast<float>(viewport.height), rects);

      context.buffers.BindPooledVertexBuffer(0, quad);
      device.SetTexture(0, textures[0].get());
      // The background replaces whatever the buffer held, which is why only depth was cleared
      // above.
      device.SetRenderState(RenderState::AlphaBlendEnable, 0);
      DrawQuad(context, quad, rects[0]);

      device.SetRenderState(RenderState::AlphaBlendEnable, 1);
      device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
      device.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
      for (int i = 1; i < 5; ++i) {
        // The stage's alpha drives the blend: at alpha 0.25 a corner pixel is a quarter picture
        // and three quarters background.
        device.SetTextureStageState(0, StageState::AlphaOp, kTopModulate);
        device.SetTexture(0, textures[i].get());
        DrawQuad(context, quad, rects[i]);
      }
      device.SetRenderState(RenderState::ZEnable, 1);
      device.EndScene();
      *frameParity = 1 - *frameParity;
      device.Present();
    }
    Log(log, "Draw Loading Screen complete.");
    // The device keeps a reference to a bound texture, so the last corner picture would outlive
    // its Release if it stayed bound.
    device.SetTexture(0, nullptr);
    for (DevicePtr<IDirect3DTexture8>& texture : textures) texture.Release();
    Log(log, "Unload Loading Data complete.");
  }
  device.SetTextureStageState(0, StageState::AlphaOp, savedAlphaOp);
}
