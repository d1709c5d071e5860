/*
 * Works out which glyph or picture goes where, in fractions of the viewport, without touching a
 * device. FormatClockText makes the fixed-width text that LayoutTime later reads by position.
 * LayoutClockOverlay collects the time and then the frame rate in one list, with Place as the
 * single way in.
 */
#include "overlay_layout.h"

#include <cstdio>

// Entries 10 to 14 must keep the order of kGlyphColon to kGlyphP.
const char* const kGlyphFileNames[kGlyphCount] = {
    "digit_0.JPG",    "digit_1.JPG",   "digit_2.JPG", "digit_3.JPG", "digit_4.JPG",
    "digit_5.JPG",    "digit_6.JPG",   "digit_7.JPG", "digit_8.JPG", "digit_9.JPG",
    "digit_ddot.JPG", "digit_dot.JPG", "digit_A.JPG", "digit_M.JPG", "digit_P.JPG"};

void FormatClockText(int hour, int minute, int second, char out[9]) {
  const int fields[3] = {hour, minute, second};
  for (int i = 0; i < 3; ++i) {
    // Each field must fill exactly two characters: a negative value becomes 00 and 123 becomes 23.
    const int value = fields[i] < 0 ? 0 : fields[i] % 100;
    out[i * 3] = static_cast<char>('0' + value / 10);
    out[i * 3 + 1] = static_cast<char>('0' + value % 10);
    if (i < 2) out[i * 3 + 2] = ':';
  }
  out[8] = '\0';
}

namespace {

void Place(OverlayGlyphs& glyphs, int glyph, float x, float y) {
  // A full list drops further glyphs instead of writing past its end.
  if (glyphs.count >= static_cast<int>(sizeof glyphs.items / sizeof glyphs.items[0])) return;
  glyphs.items[glyphs.count++] = GlyphPlacement{glyph, x, y};
}

void LayoutTime(const OverlayLayout& layout, const OverlayInput& input, OverlayGlyphs& glyphs) {
  const float advance = layout.glyphWidth * layout.spacing;
  const char* t = input.time;
  if (input.clock24) {
    // In ASCII ':' follows '9', so ':' - '0' gives 10, which is kGlyphColon.
    for (int p = 0; p < 8; ++p) Place(glyphs, t[p] - '0', layout.clockX + p * advance, layout.clockY);
    return;
  }
  // Ten positions that end where the eight of the 24-hour text end.
  const float x0 = layout.clockX - 2 * advance;
  const int hour = (t[0] - '0') * 10 + (t[1] - '0');
  // Noon and the hour after it are afternoon: 12:30 is 12:30 PM.
  const bool afternoon = hour >= 12;
  // Hours 0 and 12 both give 0 here and are shown as 12; 13 gives 1.
  int shown = hour % 12;
  if (shown == 0) shown = 12;
  // A one-digit hour leaves the first position empty, so the other glyphs do not shift between 9
  // and 10 o'clock.
  if (shown >= 10) Place(glyphs, shown / 10, x0, layout.clockY);
  Place(glyphs, shown % 10, x0 + advance, layout.clockY);
  for (int p = 2; p < 8; ++p) Place(glyphs, t[p] - '0', x0 + p * advance, layout.clockY);
  Place(glyphs, afternoon ? kGlyphP : kGlyphA, x0 + 8 * advance, layout.clockY);
  Place(glyphs, kGlyphM, x0 + 9 * advance, layout.clockY);
}

void LayoutFrameRate(const OverlayLayout& layout, int framesPerSecond, OverlayGlyphs& glyphs) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%i", framesPerSecond);
  const float advance = layout.glyphWidth * layout.spacing;
  for (int p = 0; p < length; ++p) {
    // The only character below '0' that %i writes is the minus sign; there is no glyph for it, so
    // -5 is drawn as ".5".
    const int glyph = text[p] < '0' ? kGlyphDot : text[p] - '0';
    Place(glyphs, glyph, layout.fpsX + p * advance, layout.fpsY);
  }
}

}  // namespace

OverlayGlyphs LayoutClockOverlay(const OverlayLayout& layout, const OverlayInput& input) {
  OverlayGlyphs glyphs;
  if (input.showTime) LayoutTime(layout, input, glyphs);
  if (input.showFps) LayoutFrameRate(layout, input.framesPerSecond, glyphs);
  return glyphs;
}

void LoadingScreenRects(float viewportWidth, float viewportHeight, QuadRect out[5]) {
  // At a width of 1024 a picture covers 0.25 of the view. An empty viewport gives a zero size
  // instead of a division by zero.
  const float sx = viewportWidth > 0 ? 256.0f / viewportWidth : 0.0f;
  const float sy = viewportHeight > 0 ? 128.0f / viewportHeight : 0.0f;
  out[0] = QuadRect{0, 0, 1, 1};
  out[1] = QuadRect{1 - sx, 1 - sy, sx, sy};
  out[2] = QuadRect{0, 1 - sy, sx, sy};
  out[3] = QuadRect{0, 0, sx, sy};
  out[4] = QuadRect{1 - sx, 0, sx, sy};
}
