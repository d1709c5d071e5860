/*
 * Paints each picture onto a Canvas from back to front, so the order of the blends decides what is
 * seen. GlyphPicture lays opaque black before its strokes, LoadingBackground layers sky, hills and
 * stars, and LoadingLogo leaves its ground transparent. Nothing varies between runs, as the stars
 * come from a fixed seed.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "glyphs.h"

Canvas GlyphPicture(char c) {
  Canvas canvas(kGlyphPictureSize, kGlyphPictureSize);
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) canvas.Blend(x, y, 0, 0, 0, 1);
  DrawStrokes(canvas, GlyphStrokes(c), 0, 0, kGlyphPictureSize, kGlyphPictureSize, kGlyphStrokeRadius, 1, 1,
              1, 1);
  return canvas;
}

namespace {

float Mix(float a, float b, float t) {
  return a + (b - a) * t;
}

// Eases from 0 at edge0 to 1 at edge1 and stays flat beyond; the edges must differ, as their
// difference is the divisor. Smooth(0.45, 0.72, 0.585) has t = 0.5 and gives 0.5.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Height of a hill line (fraction of the picture from the top) at horizontal fraction u.
float Ridge(float u, float base, float amplitude, float phase) {
  // The weights 0.6 and 0.4 add up to 1, so the line stays within amplitude of base: 0.65 to 0.75
  // for the first hill.
  return base - amplitude * (0.6f * std::sin(u * 6.2832f * 1.3f + phase) +
                             0.4f * std::sin(u * 6.2832f * 3.1f + 2 * phase));
}

// A fixed pseudo-random sequence, so every build makes the same picture.
uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  // The low bits of such a generator repeat after short periods, so the lowest eight are dropped.
  return state >> 8;
}

}  // namespace

Canvas LoadingBackground(int width, int height) {
  Canvas canvas(width, height);
  struct Rgb {
    float r, g, b;
  };
  const Rgb top{0.03f, 0.06f, 0.16f}, middle{0.16f, 0.22f, 0.40f}, glow{0.86f, 0.52f, 0.34f};
  struct Hill {
    float base, amplitude, phase;
    Rgb colour;
  } hills[3] = {{0.70f, 0.05f, 0.4f, {0.12f, 0.16f, 0.26f}},
                {0.79f, 0.04f, 2.1f, {0.07f, 0.10f, 0.17f}},
                {0.88f, 0.03f, 4.0f, {0.03f, 0.05f, 0.09f}}};
  for (int y = 0; y < height; ++y) {
    const float v = (y + 0.5f) / height;
    for (int x = 0; x < width; ++x) {
      const float u = (x + 0.5f) / width;
      const float sky = Smooth(0.0f, 0.72f, v);
      const float warm = Smooth(0.45f, 0.72f, v) * 0.55f;
      Rgb c{Mix(top.r, middle.r, sky), Mix(top.g, middle.g, sky), Mix(top.b, middle.b, sky)};
      c = Rgb{Mix(c.r, glow.r, warm), Mix(c.g, glow.g, warm), Mix(c.b, glow.b, warm)};
      canvas.Blend(x, y, c.r, c.g, c.b, 1);
      for (const Hill& hill : hills) {
        // One pixel of soft edge along the ridge.
        const float edge = (v - Ridge(u, hill.base, hill.amplitude, hill.phase)) * height + 0.5f;
        // A pixel centre on the ridge is covered by 0.5, half a pixel higher by 0, half a pixel
        // lower by 1. Later hills cover earlier ones, so the array must run from far to near.
        canvas.Blend(x, y, hill.colour.r, hill.colour.g, hill.colour.b, std::clamp(edge, 0.0f, 1.0f));
      }
    }
  }
  uint32_t state = 20240601u;
  for (int i = 0; i < 260; ++i) {
    const float sx = (NextRandom(state) % 10000) / 10000.0f * width;
    // Star centres stay above 0.55 of the height and the hills begin no higher than 0.65, so stars
    // can be drawn last without one sitting on a hill.
    const float sy = (NextRandom(state) % 10000) / 10000.0f * height * 0.55f;
    const float brightness = 0.35f + (NextRandom(state) % 1000) / 1000.0f * 0.65f;
    // Fainter towards the glow of the horizon.
    const float alpha = brightness * (1 - Smooth(0.2f, 0.55f, sy / height));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // A star in the middle of its pixel gives that pixel full strength, the side neighbours
        // 1.2 - 1 = 0.2 and the corners nothing.
        const float d = std::hypot(std::floor(sx) + dx + 0.5f - sx, std::floor(sy) + dy + 0.5f - sy);
        canvas.Blend(static_cast<int>(sx) + dx, static_cast<int>(sy) + dy, 1, 1, 0.92f,
                     alpha * std::clamp(1.2f - d, 0.0f, 1.0f));
      }
  }
  return canvas;
}

Canvas LoadingLogo() {
  Canvas canvas(256, 128);
  const char name[] = "ZENTREL";
  // Seven cells of 32 with 16 on either side fill the 256 pixels, so a longer name needs narrower
  // cells.
  const float cell = 32, left = 16, top = 62, tall = 46;
  // A clock face with hands at ten past ten, above the name.
  const std::vector<Stroke> face = {Stroke{Arc(0.5f, 0.5f, 0.42f, 0.42f, 0, 360), 1},
                                    Stroke{{{0.5f, 0.5f}, {0.5f, 0.2f}}, 1},
                                    Stroke{{{0.5f, 0.5f}, {0.3f, 0.38f}}, 1.2f}};
  // All glow is laid before any white, so one letter's glow cannot tint its neighbour's strokes.
  for (int pass = 0; pass < 2; ++pass) {
    // First a wide faint warm glow, then the white strokes over it.
    const float radius = pass == 0 ? kGlyphStrokeRadius * 2.6f : kGlyphStrokeRadius;
    const float g = pass == 0 ? 0.62f : 1.0f, b = pass == 0 ? 0.30f : 1.0f;
    const float alpha = pass == 0 ? 0.35f : 1.0f;
    DrawStrokes(canvas, face, 108, 6, 40, 40, radius * 1.1f, 1, g, b, alpha);
    for (int i = 0; name[i]; ++i)
      DrawStrokes(canvas, GlyphStrokes(name[i]), left + i * cell, top, cell, tall, radius, 1, g, b, alpha);
  }
  return canvas;
}
