// DrawLoadingScreenFrames, LoadGlyphTextures, DrawOverlayGlyphs: what the engine draws by itself
// on a Direct3D 8 device: the loading screen, and the clock overlay with its 15 glyph textures.
#pragma once

#include <d3d8.h>
#include <windows.h>

#include "buffer_pool.h"
#include "overlay_layout.h"
#include "texture_manager.h"

class LogFile;

// Resource ids of the loading screen's pictures (type "CustomData") and of the glyph archive.
constexpr int kLoadingBackgroundId = 489;
constexpr int kLoadingCornerIds[4] = {492, 493, 494, 495};
constexpr int kGlyphArchiveId = 452;

// Makes the overlay quad (*overlayQuad), then draws the loading screen into both buffers of the
// swap chain from the pictures of `module`; each present flips *frameParity. The pictures are
// released before it returns; one that cannot be made is drawn untextured.
HRESULT DrawLoadingScreenFrames(IDirect3DDevice8* device, HMODULE module, ItemHandle* overlayQuad,
                                LogFile* log, int* frameParity);

// Loads the glyphs from the digits archive of the running program through TheTextureManager; a
// glyph missing from the archive keeps slot -1.
void LoadGlyphTextures(TextureRef glyphs[kGlyphCount], LogFile* log);

// Draws the placed glyphs (between BeginScene and EndScene), each as a shadow quad that darkens
// the picture under it and the glyph added in `colour` (0xAARRGGBB). With no glyphs it only
// sets and restores its render states.
HRESULT DrawOverlayGlyphs(IDirect3DDevice8* device, const OverlayGlyphs& placed,
                          const TextureRef glyphs[kGlyphCount], ItemHandle overlayQuad, float glyphWidth,
                          float glyphHeight, D3DCOLOR colour);

// The local time as "HH:MM:SS".
void LocalClockText(char out[9]);
