#include "meadow_pictures.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "noise.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kMoonSeed = 3141;

struct Colour {
  float r, g, b;
};

Colour Mix(Colour a, Colour b, float t) {
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A canvas that is transparent everywhere, in the given colour.
Canvas Transparent(int size, Colour under) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* px = canvas.At(x, y);
      px[0] = static_cast<uint8_t>(under.r * 255);
      px[1] = static_cast<uint8_t>(under.g * 255);
      px[2] = static_cast<uint8_t>(under.b * 255);
    }
  return canvas;
}

// One blade or stem from its foot up to its tip, in unit coordinates (y down), narrowing as it
// rises and shading from `foot` to `tip`.
void DrawBlade(Canvas& canvas, Point base, Point tip, float bend, float width, Colour foot, Colour top) {
  constexpr int kSteps = 14;
  Point previous = base;
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    // A quadratic lean: the blade bows sideways by `bend` and ends at its tip.
    const Point p{base.x + (tip.x - base.x) * t + bend * t * (1 - t), base.y + (tip.y - base.y) * t};
    const Colour c = Mix(foot, top, t);
    const float w = width * (1 - 0.85f * t) + 0.002f;
    DrawStrokes(canvas, {Stroke{{previous, p}, 1}}, 0, 0, static_cast<float>(canvas.width),
                static_cast<float>(canvas.height), w, c.r, c.g, c.b, 1);
    previous = p;
  }
}

// A flower head of `petals` round-tipped petals around a centre, in unit coordinates.
void DrawBlossom(Canvas& canvas, Point centre, float radius, int petals, float turn, Colour petal,
                 Colour heart) {
  const float size = static_cast<float>(canvas.width);
  std::vector<Stroke> strokes;
  for (int i = 0; i < petals; ++i) {
    const float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(petals);
    strokes.push_back(
        Stroke{{Point{centre.x + std::cos(a) * radius * 0.35f, centre.y + std::sin(a) * radius * 0.35f},
                Point{centre.x + std::cos(a) * radius * 0.75f, centre.y + std::sin(a) * radius * 0.75f}},
               1});
  }
  DrawStrokes(canvas, strokes, 0, 0, size, size, radius * 0.3f, petal.r, petal.g, petal.b, 1);
  // Shade towards the petals' bases, then the heart.
  DrawStrokes(canvas, {Stroke{{centre}, 1}}, 0, 0, size, size, radius * 0.42f, petal.r * 0.8f, petal.g * 0.8f,
              petal.b * 0.8f, 0.6f);
  DrawStrokes(canvas, {Stroke{{centre}, 1}}, 0, 0, size, size, radius * 0.22f, heart.r, heart.g, heart.b, 1);
}

// The grass shader greys every clump to 0.7 of its picture, so the greens are painted that much
// brighter than they should look.
const Colour kMidGreen{0.30f, 0.56f, 0.16f};
const Colour kFootGreen{0.14f, 0.34f, 0.08f};

// Blossom colours: clearly apart from each other and from the green, none of them shrill; no white,
// which the shader's grey would turn to the grey of stones.
const Colour kPetals[kBlossomKinds] = {
    {0.70f, 0.48f, 0.90f},  // lilac
    {0.98f, 0.84f, 0.22f},  // yellow
    {0.88f, 0.14f, 0.16f},  // red: the date
    {0.28f, 0.48f, 0.96f},  // blue
    {0.98f, 0.56f, 0.74f},  // pink
};
const Colour kHearts[kBlossomKinds] = {
    {0.98f, 0.88f, 0.40f}, {0.86f, 0.50f, 0.08f}, {0.20f, 0.08f, 0.05f},
    {0.98f, 0.96f, 0.70f}, {0.98f, 0.86f, 0.40f},
};

// Blades over the clump's whole width, most of them short and a few tall ones leaning out, so that
// the clumps' outlines are ragged and neighbouring clumps run into one another rather than stand
// in rows of equal tufts.
void DrawGrassBlades(Canvas& canvas, std::mt19937& random, int count, float minHeight, float maxHeight) {
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < count; ++i) {
    const float x = 0.05f + 0.9f * unit(random);
    const float height = minHeight + (maxHeight - minHeight) * std::pow(unit(random), 1.6f);
    const float lean = (unit(random) - 0.5f) * 0.45f;
    const Colour top = Mix(Colour{0.40f, 0.80f, 0.20f}, Colour{0.66f, 0.96f, 0.34f}, unit(random));
    DrawBlade(canvas, Point{x, 1.02f}, Point{x + lean, 1.0f - height}, lean * 0.6f,
              0.028f + 0.012f * unit(random), kFootGreen, top);
  }
}

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A round picture from a function of the distance to the centre (0 at the centre, 1 at the edge).
// The sun's sprites are added to the sky with the vertex colour's alpha alone, so their colour is
// their light: premultiplied by their alpha, black where they are clear.
template <typename Shade>
Canvas Radial(int size, Shade shade, bool premultiplied = true) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      float rgba[4];
      shade(std::sqrt(dx * dx + dy * dy), dx, dy, rgba);
      if (premultiplied)
        for (int c = 0; c < 3; ++c) rgba[c] *= rgba[3];
      uint8_t* px = canvas.At(x, y);
      for (int c = 0; c < 4; ++c)
        px[c] = static_cast<uint8_t>(std::lround(std::clamp(rgba[c], 0.0f, 1.0f) * 255));
    }
  return canvas;
}

}  // namespace

Canvas GrassPicture(int kind) {
  Canvas canvas = Transparent(kGrassPictureSize, kMidGreen);
  std::mt19937 random(1234u + static_cast<unsigned>(kind));
  std::uniform_real_distribution<float> unit(0, 1);
  if (kind == 0) {
    DrawGrassBlades(canvas, random, 44, 0.3f, 0.92f);
    return canvas;
  }
  const int index = std::clamp(kind, 1, kBlossomKinds) - 1;
  DrawGrassBlades(canvas, random, 12, 0.25f, 0.55f);
  // Stems first, then their heads over every stem, so no stem crosses a flower.
  constexpr int kHeads = 6;
  Point heads[kHeads];
  for (int i = 0; i < kHeads; ++i) {
    const float x = 0.18f + 0.64f * (static_cast<float>(i) + unit(random)) / kHeads;
    heads[i] = Point{x, 0.12f + 0.44f * unit(random)};
    const float foot = x + (unit(random) - 0.5f) * 0.12f;
    DrawBlade(canvas, Point{foot, 1.02f}, heads[i], (unit(random) - 0.5f) * 0.1f, 0.016f, kFootGreen,
              Colour{0.36f, 0.70f, 0.22f});
  }
  for (int i = 0; i < kHeads; ++i)
    DrawBlossom(canvas, heads[i], 0.13f + 0.03f * unit(random), 5 + (kind == 5 ? 3 : 0), unit(random) * kPi,
                kPetals[index], kHearts[index]);
  return canvas;
}

Canvas CoronaPicture() {
  return Radial(kSunPictureSize, [](float r, float, float, float* out) {
    const float glow = std::pow(std::max(0.0f, 1 - r), 1.6f);
    const float core = 1 - Smooth(0.1f, 0.3f, r);
    out[0] = 1;
    out[1] = 0.92f + 0.08f * core;
    out[2] = 0.75f + 0.25f * core;
    out[3] = std::max(glow, core);
  });
}

Canvas CoronaCirclePicture() {
  return Radial(kSunPictureSize, [](float r, float, float, float* out) {
    const float disc = 1 - Smooth(0.88f, 0.98f, r);
    out[0] = out[1] = out[2] = 1;
    out[3] = disc * (0.35f + 0.45f * Smooth(0.5f, 0.9f, r));
  });
}

Canvas CoronaRingPicture() {
  return Radial(kSunPictureSize, [](float r, float, float, float* out) {
    const float ring = std::exp(-std::pow((r - 0.82f) / 0.045f, 2.0f));
    out[0] = out[1] = out[2] = 1;
    out[3] = ring;
  });
}

Canvas MoonPicture() {
  return Radial(
      kSunPictureSize,
      [](float r, float dx, float dy, float* out) {
        const float radius = 0.92f;
        float light = 0.93f - 0.25f * std::pow(std::min(r / radius, 1.0f), 3.0f);
        // Dark seas where a slow noise rises, with ragged shores, and a fine mottle over all; the
        // noise is fixed, so the moon always shows the same face.
        const float seas = Fbm(dx * 1.7f + 3.1f, dy * 1.7f + 1.3f, kMoonSeed, 4);
        light -= 0.17f * Smooth(0.0f, 0.22f, seas);
        light -= 0.05f * (0.5f + 0.5f * Fbm(dx * 9, dy * 9, kMoonSeed + 1, 3));
        out[0] = light * 0.96f;
        out[1] = light * 0.98f;
        out[2] = light;
        // The alpha test keeps every pixel above 0, so the disc's rim fades smoothly.
        out[3] = 1 - Smooth(radius - 0.02f, radius + 0.01f, r);
      },
      false);
}
