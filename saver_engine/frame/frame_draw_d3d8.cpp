/*
 * Draws the loading screen and the clock and frame-rate glyphs, all with one pooled quad of four
 * vertices that is rewritten before each draw. DrawLoadingScreenFrames creates that quad and hands
 * back its handle, and LoadGlyphTextures fills the glyph slots; DrawOverlayGlyphs needs both done
 * first. The loading pictures live only for the length of that call, while the glyph textures stay
 * with TheTextureManager.
 */
#include "frame_draw_d3d8.h"

#include <cstdlib>

#include "d3dx8.h"
#include "log_file.h"
#include "media_data.h"

namespace {

void Log(LogFile* log, const char* text) {
  if (log) log->WriteLog(text);
}

// A picture of the program's "CustomData" resources as a texture; null when it cannot be made
// even small.
IDirect3DTexture8* LoadingPicture(IDirect3DDevice8* device, HMODULE module, int id) {
  // Each step runs only if the one before it succeeded, so a missing resource ends as null bytes
  // and size 0. Resource memory belongs to the module and is not freed here.
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "CustomData");
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = found ? SizeofResource(module, found) : 0;
  if (!bytes || size == 0) return nullptr;
  IDirect3DTexture8* texture = nullptr;
  // The first try keeps the picture's own format and takes its size from the file. The second asks
  // for 128 x 128 in a 16-bit format, 32768 bytes for the top level; that format has no alpha, so
  // a corner picture made this way covers its whole rectangle.
  if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
          device, bytes, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
          D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture))) {
    texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device, bytes, size, 128, 128, D3DX_DEFAULT, 0,
                                                   D3DFMT_R5G6B5, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                   0, nullptr, nullptr, &texture)))
      texture = nullptr;
  }
  return texture;
}

// The caller must already have bound the quad's buffer to stream 0; this only rewrites its
// vertices and draws them as two triangles.
void DrawQuad(IDirect3DDevice8* device, ItemHandle quad, const QuadRect& rect, D3DCOLOR colour) {
  // A quad whose buffer could not be made is skipped rather than drawn from stale vertices.
  if (TheBufferPool.BuildScreenQuad(quad, rect.x, rect.y, rect.w, rect.h, colour, 0, 0, 1, 1) == 0)
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

}  // namespace

HRESULT DrawLoadingScreenFrames(IDirect3DDevice8* device, HMODULE module, ItemHandle* overlayQuad,
                                LogFile* log, int* frameParity) {
  Log(log, "Load Not_table_alpha texture complete");
  *overlayQuad = -1;
  if (TheBufferPool.CreatePooledVertexBuffer(overlayQuad, kFvfScreenVertex, 4) == 0) {
    const ScreenVertex corner(0, 0, 0.99f, 1.0f, 0, 0, 0xFFFFFFFF);
    ScreenVertex quad[4] = {corner, corner, corner, corner};
    // Read in pairs, the corners are (0,1), (0,0), (1,1) and (1,0): bottom left, top left, bottom
    // right, top right, the zigzag order a triangle strip needs.
    const float us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
      quad[i].u = us[i];
      quad[i].v = vs[i];
    }
    TheBufferPool.FillPooledVertexBuffer(*overlayQuad, quad, sizeof quad);
  }

  IDirect3DTexture8* pictures[5] = {LoadingPicture(device, module, kLoadingBackgroundId)};
  for (int i = 0; i < 4; ++i) pictures[i + 1] = LoadingPicture(device, module, kLoadingCornerIds[i]);
  Log(log, "Load Loading Texture complete.");

  // These four states are changed below and put back at the end. Depth testing is not saved; it is
  // simply left on.
  DWORD savedBlend = 0, savedSource = 0, savedDest = 0, savedAlphaOp = 0;
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &savedBlend);
  device->GetRenderState(D3DRS_SRCBLEND, &savedSource);
  device->GetRenderState(D3DRS_DESTBLEND, &savedDest);
  device->GetTextureStageState(0, D3DTSS_ALPHAOP, &savedAlphaOp);

  // Twice, so that both buffers of the swap chain hold the picture while the scene loads.
  for (int pass = 0; pass < 2; ++pass) {
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    D3DVIEWPORT8 viewport = {};
    device->GetViewport(&viewport);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    QuadRect rects[5];
    LoadingScreenRects(static_cast<float>(viewport.Width), static_cast<float>(viewport.Height), rects);

    TheBufferPool.BindPooledVertexBuffer(0, *overlayQuad);
    device->SetTexture(0, pictures[0]);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    DrawQuad(device, *overlayQuad, rects[0], 0xFFFFFFFF);

    // The corners are blended by their alpha over the background just drawn, so the background has
    // to come first.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (int i = 1; i < 5; ++i) {
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      device->SetTexture(0, pictures[i]);
      DrawQuad(device, *overlayQuad, rects[i], 0xFFFFFFFF);
    }
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->EndScene();
    *frameParity = 1 - *frameParity;
    // The parity flips once per Present, so the two passes bring it back to its starting value,
    // for example 0, 1, 0.
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }

  Log(log, "Draw Loading Screen complete.");
  // The device holds a reference to a bound texture, so without this the last corner picture would
  // outlive its Release below.
  device->SetTexture(0, nullptr);
  for (IDirect3DTexture8* picture : pictures)
    if (picture) picture->Release();
  Log(log, "Unload Loading Data complete.");
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, savedBlend);
  device->SetRenderState(D3DRS_SRCBLEND, savedSource);
  device->SetRenderState(D3DRS_DESTBLEND, savedDest);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, savedAlphaOp);
  return 0;
}

void LoadGlyphTextures(TextureRef glyphs[kGlyphCount], LogFile* log) {
  MemoryArchive archive = {};
  LoadMediaData(&archive, kGlyphArchiveId);
  for (int i = 0; i < kGlyphCount; ++i) {
    char name[64] = "Digits\\";
    // The prefix takes 7 characters and its sizeof is 8, so at most 56 more are appended; with the
    // terminating zero that fills the 64 bytes exactly.
    strncat(name, kGlyphFileNames[i], sizeof name - sizeof "Digits\\");
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    // A glyph that cannot be extracted leaves its slot as it was, and the loop goes on with the
    // next one.
    if (RarExtract(&bytes, &size, name, &archive, "MV R8K PD")) {
      glyphs[i] = TheTextureManager.LoadTextureFromMemory(bytes, size, kGlyphFileNames[i], "Digits\\", false);
      free(bytes);
    }
  }
  Log(log, "Load Digit textures complete");
}

HRESULT DrawOverlayGlyphs(IDirect3DDevice8* device, const OverlayGlyphs& placed,
                          const TextureRef glyphs[kGlyphCount], ItemHandle overlayQuad, float glyphWidth,
                          float glyphHeight, D3DCOLOR colour) {
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetTexture(0, nullptr);
  TheBufferPool.BindPooledVertexBuffer(0, overlayQuad);
  for (int i = 0; i < placed.count; ++i) {
    const GlyphPlacement& glyph = placed.items[i];
    // Guards the array access below, since a placement may carry an index outside the glyph table.
    if (glyph.glyph < 0 || glyph.glyph >= kGlyphCount) continue;
    TheTextureManager.BindTexture(0, glyphs[glyph.glyph]);
    // The shadow multiplies the picture by the inverse of the glyph, a little larger towards the
    // lower right, so the glyph reads on bright parts of the scene too.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    // The result is picture x (1 - glyph): a white texel turns the picture black and a black one
    // leaves it alone.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
    DrawQuad(device, overlayQuad, QuadRect{glyph.x, glyph.y, 1.07f * glyphWidth, 1.07f * glyphHeight},
             0xFFFFFFFF);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // The glyph is added on top, so its black texels leave the shadowed picture unchanged. The
    // shadow must therefore be drawn first, or it would darken the glyph as well.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    DrawQuad(device, overlayQuad, QuadRect{glyph.x, glyph.y, glyphWidth, glyphHeight}, colour);
  }
  // Sets fixed values instead of restoring saved ones: the caller gets depth testing on and
  // blending off whatever it had before, and the blend factors stay as the last glyph left them.
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  return 0;
}

// The caller must provide nine characters; the bound in the parameter is not enforced by the
// language.
void LocalClockText(char out[9]) {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  FormatClockText(now.wHour, now.wMinute, now.wSecond, out);
}
