// OverlayLayout, OverlayInput, GlyphPlacement, OverlayGlyphs, LayoutClockOverlay, FormatClockText,
// QuadRect, LoadingScreenRects: where the clock overlay and the loading screen put their quads.
#pragma once

#include <cstdint>

// Glyph indices of the overlay's 15 textures; a character c of a time or number selects c - '0'.
constexpr int kGlyphCount = 15;
constexpr int kGlyphColon = 10;
constexpr int kGlyphDot = 11;
constexpr int kGlyphA = 12;
constexpr int kGlyphM = 13;
constexpr int kGlyphP = 14;

// File names of the glyphs in the digits archive, by index.
extern const char* const kGlyphFileNames[kGlyphCount];

// Fractions of the viewport; the advance from one glyph to the next is glyphWidth x spacing.
struct OverlayLayout {
  float glyphHeight = 0.048f;
  float glyphWidth = 0.037f;
  float spacing = 1.0f;
  float clockX = 0.7f, clockY = 0.92f;
  float fpsX = 0.01f, fpsY = 0.01f;
};

struct OverlayInput {
  char time[9] = "00:00:00";  // "HH:MM:SS", 24-hour
  bool showTime = true;
  bool clock24 = true;
  bool showFps = false;
  int framesPerSecond = 0;
};

struct GlyphPlacement {
  int glyph = 0;
  float x = 0, y = 0;  // top-left corner, fractions of the viewport
};

// At most 10 glyphs of the time and the 11 characters of any int.
struct OverlayGlyphs {
  GlyphPlacement items[24];
  int count = 0;
};

// Writes "HH:MM:SS" (and a terminating zero) for a clock reading.
void FormatClockText(int hour, int minute, int second, char out[9]);

// The glyphs of the time (24-hour, or 12-hour with A/P and M) and of the frame rate, in drawing order.
OverlayGlyphs LayoutClockOverlay(const OverlayLayout& layout, const OverlayInput& input);

struct QuadRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// The loading screen's five quads for a viewport in pixels: the background over the whole view,
// then the 256 x 128 pixel images at the bottom-right, bottom-left, top-left and top-right corners.
void LoadingScreenRects(float viewportWidth, float viewportHeight, QuadRect out[5]);
