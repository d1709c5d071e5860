// SaverApp's own drawing: the base Render and DrawLoadingScreen hooks, the glyph textures and the
// clock overlay that the base Render and the scene's Render draw.
#include "frame_draw_d3d8.h"
#include "saver_app.h"

// Also creates the quad behind overlayQuad, which DrawClockOverlay draws with, so this has to run
// before the first Render.
HRESULT SaverApp::DrawLoadingScreen(IDirect3DDevice8* target) {
  return DrawLoadingScreenFrames(target, instance, &overlayQuad, &log, &frameParity);
}

HRESULT SaverApp::Render(IDirect3DDevice8* target, int) {
  target->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
  target->BeginScene();
  DrawClockOverlay(target);
  target->EndScene();
  target->Present(nullptr, nullptr, nullptr, nullptr);
  return 0;
}

// The device argument is unused: the textures are made through the shared texture manager.
HRESULT SaverApp::LoadDigitTextures(IDirect3DDevice8*) {
  LoadGlyphTextures(glyphTextures, &log);
  return 0;
}

HRESULT SaverApp::DrawClockOverlay(IDirect3DDevice8* target) {
  // Filled by position, with the height ahead of the width, so this order must follow the members
  // of OverlayLayout.
  const OverlayLayout layout{glyphHeight, glyphWidth, glyphSpacing, clockX, clockY, fpsX, fpsY};
  OverlayInput input;
  LocalClockText(input.time);
  input.showTime = settings.ShowTime != 0;
  input.clock24 = settings.DigClock_24H != 0;
  input.showFps = settings.ShowFPS != 0;
  input.framesPerSecond = framesPerSecond;
  // Packs opaque alpha, then red, green and blue: the bytes 255, 128, 0 give 0xFFFF8000.
  const D3DCOLOR colour = 0xFF000000u | static_cast<D3DCOLOR>(glyphColour[0]) << 16 |
                          static_cast<D3DCOLOR>(glyphColour[1]) << 8 | glyphColour[2];
  return DrawOverlayGlyphs(target, LayoutClockOverlay(layout, input), glyphTextures, overlayQuad, glyphWidth,
                           glyphHeight, colour);
}

// Empties the whole shared manager, not just the glyphs.
HRESULT SaverApp::ReleaseTextures() {
  TheTextureManager.ReleaseAllTextures();
  return 0;
}
