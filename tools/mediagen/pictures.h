// GlyphPicture, LoadingBackground, LoadingLogo, kGlyphPictureSize: the pictures of zentrel's
// overlay and loading screen, drawn from code.
#pragma once

#include "raster.h"

constexpr int kGlyphPictureSize = 128;

// A white glyph on opaque black, kGlyphPictureSize square.
Canvas GlyphPicture(char c);

// Dusk over rolling hills: only gradients and horizontal bands, so it stretches to any aspect
// ratio without anything looking squashed.
Canvas LoadingBackground(int width, int height);

// 256 x 128 with alpha: the name under a small clock face, white with a warm glow.
Canvas LoadingLogo();
