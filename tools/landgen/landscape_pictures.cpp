#include "landscape_pictures.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Colour {
  float r, g, b;
};

// The dial's face; a little darker out where the numerals stand.
constexpr Colour kDialIvory{0.93f, 0.89f, 0.80f};

Colour Mix(const Colour& a, const Colour& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(const Colour& c, float s) {
  return Colour{c.r * s, c.g * s, c.b * s};
}

// Tiling noise of the picture at pixel (x, y): `cells` lattice cells across the picture.
float Tile(int x, int y, int size, int cells, uint32_t seed, int octaves = 1) {
  return TileFbm(static_cast<float>(x) * cells / size, static_cast<float>(y) * cells / size, seed, octaves,
                 cells);
}

// Distance in pixels to the nearest of a wrapping grid of jittered points, and that point's number.
float Pebbles(int x, int y, int size, int cells, uint32_t seed, uint32_t* which) {
  const float cell = static_cast<float>(size) / cells;
  const int cx = static_cast<int>(x / cell), cy = static_cast<int>(y / cell);
  float best = 1e9f;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int gx = cx + dx, gy = cy + dy;
      const int wx = (gx % cells + cells) % cells, wy = (gy % cells + cells) % cells;
      const float px = (gx + 0.15f + 0.7f * Hash01(seed, wx, wy)) * cell;
      const float py = (gy + 0.15f + 0.7f * Hash01(seed + 1, wx, wy)) * cell;
      const float d = std::hypot(x + 0.5f - px, y + 0.5f - py);
      if (d < best) {
        best = d;
        *which = static_cast<uint32_t>(wy * cells + wx);
      }
    }
  }
  return best;
}

struct GrassStyle {
  Colour low, high;  // the two greens the patches move between
  float patches;     // how strongly
  float detail;      // fine contrast
};

Colour Grass(int x, int y, const GrassStyle& style, uint32_t seed) {
  const int n = kGroundPictureSize;
  const float broad = Tile(x, y, n, 4, seed, 3);
  const float hue = Tile(x, y, n, 8, seed + 5, 2);
  Colour c = Mix(style.low, style.high, 0.5f + style.patches * broad);
  c = Mix(c, Colour{c.r * 1.12f + 0.03f, c.g * 1.04f, c.b * 0.85f}, 0.5f + 0.8f * hue);
  // Blades: fine speckle, dark gaps between them and the odd light tip.
  const float fine = Tile(x, y, n, 64, seed + 9, 2) * 0.7f + Tile(x, y, n, 128, seed + 11) * 0.3f;
  const float tips = Tile(x, y, n, 128, seed + 13);
  float shade = 1 + style.detail * fine;
  if (tips > 0.55f) shade += 0.10f;
  if (fine < -0.55f) shade -= 0.16f;
  return Scale(c, shade);
}

}  // namespace

void Picture::Set(int x, int y, float r, float g, float b, float a) {
  uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
  const float v[4] = {r, g, b, a};
  for (int i = 0; i < channels; ++i)
    p[i] = static_cast<uint8_t>(std::lround(std::clamp(v[i], 0.0f, 1.0f) * 255));
}

Picture GroundPicture(GroundTexture texture) {
  const int n = texture == kGravel ? kGravelPictureSize : kGroundPictureSize;
  Picture picture(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      Colour c{0, 0, 0};
      switch (texture) {
        case kMeadow:
          c = Grass(x, y, GrassStyle{{0.24f, 0.44f, 0.13f}, {0.36f, 0.56f, 0.18f}, 0.55f, 0.12f}, 101);
          break;
        case kMeadowDark:
          c = Grass(x, y, GrassStyle{{0.16f, 0.34f, 0.11f}, {0.25f, 0.44f, 0.15f}, 0.5f, 0.12f}, 202);
          break;
        case kMeadowLight:
          c = Grass(x, y, GrassStyle{{0.38f, 0.52f, 0.19f}, {0.50f, 0.60f, 0.25f}, 0.55f, 0.12f}, 303);
          break;
        case kLawn:
          c = Grass(x, y, GrassStyle{{0.26f, 0.50f, 0.17f}, {0.30f, 0.55f, 0.19f}, 0.3f, 0.07f}, 404);
          break;
        case kGravel: {
          uint32_t which;
          const float d = Pebbles(x, y, n, 64, 505, &which);
          const float tone = 0.86f + 0.22f * Hash01(which, 7);
          const Colour stone =
              Mix(Colour{0.60f, 0.55f, 0.46f}, Colour{0.70f, 0.66f, 0.58f}, Hash01(which, 8));
          // Each pebble rounded, with darker sand in the gaps.
          const float body = 1 - Smoothstep(2.6f, 4.6f, d);
          c = Mix(Colour{0.44f, 0.39f, 0.31f}, Scale(stone, tone * (1.05f - 0.014f * d)), body);
          c = Scale(c, 1 + 0.05f * Tile(x, y, n, 32, 506));
          break;
        }
        case kDialStone: {
          // The plate's own ivory where the numerals stand, so that wherever a far view's depth
          // cannot tell the ground under the plate from its face, the face looks the same.
          const float mottle = Tile(x, y, n, 8, 606, 3);
          c = Scale(kDialIvory, 0.955f + 0.03f * mottle + 0.01f * Tile(x, y, n, 64, 607));
          break;
        }
      }
      picture.Set(x, y, c.r, c.g, c.b);
    }
  }
  return picture;
}

Picture MountainsPicture() {
  const int w = 512, h = 256;
  Picture picture(w, h, 3);
  for (int y = 0; y < h; ++y) {
    const float v = static_cast<float>(y) / h;
    for (int x = 0; x < w; ++x) {
      // Far hills seen through haze: blue-grey ridges over darker wooded flanks.
      const float forest = TileFbm(static_cast<float>(x) * 16 / w, v * 8, 707, 3, 16);
      const float rock = TileFbm(static_cast<float>(x) * 32 / w, v * 16, 708, 2, 32);
      Colour c = Mix(Colour{0.52f, 0.60f, 0.66f}, Colour{0.30f, 0.42f, 0.38f}, Smoothstep(0.0f, 0.6f, v));
      c = Scale(c, 1 + 0.08f * forest + 0.05f * rock);
      if (v < 0.18f) c = Mix(c, Colour{0.66f, 0.72f, 0.76f}, (0.18f - v) * 2.5f * (0.5f + 0.5f * rock));
      picture.Set(x, y, c.r, c.g, c.b);
    }
  }
  return picture;
}

Picture DialPicture() {
  const int n = kDialPictureSize;
  Picture picture(n, n, 3);
  const Colour ivory = kDialIvory, ink{0.28f, 0.23f, 0.18f}, bronze{0.58f, 0.42f, 0.22f};
  const float pixel = 2.0f / n;
  // A line of the given width (in picture units) at distance d: its coverage.
  auto line = [pixel](float d, float width) {
    return 1 - Smoothstep(width * 0.5f - pixel, width * 0.5f + pixel, d);
  };
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Picture units: -1 .. 1, up towards the twelve, right towards the three.
      const float px = (x + 0.5f) / n * 2 - 1, py = 1 - (y + 0.5f) / n * 2;
      const float r = std::hypot(px, py);
      const float angle = std::atan2(px, py);  // 0 at the twelve, clockwise
      const float marble = Fbm(px * 6, py * 6, 808, 4);
      Colour c = Scale(ivory, 1 + 0.035f * marble - 0.05f * Smoothstep(0.5f, 0.95f, r));
      // Engraved rosette between the centre and the inner ring.
      if (r > 0.1f && r < 0.36f) {
        const float wave = std::sin(36 * angle + 6 * std::sin(8 * angle + r * 30)) * std::sin(r * 90);
        c = Scale(c, 1 - 0.05f * line(std::fabs(wave), 0.35f) * Smoothstep(0.1f, 0.14f, r) *
                             (1 - Smoothstep(0.32f, 0.36f, r)));
      }
      c = Mix(c, ink, 0.7f * line(std::fabs(r - 0.38f), 0.004f));
      // The minute track: two circles and sixty ticks, the hours' longer and bolder.
      c = Mix(c, ink, line(std::fabs(r - 0.62f), 0.004f) + line(std::fabs(r - 0.70f), 0.004f));
      const float minute = angle / (2 * kPi) * 60;
      const float nearest = std::round(minute);
      const bool hour = static_cast<int>(std::lround(nearest + 60)) % 5 == 0;
      const float across = std::fabs(minute - nearest) * 2 * kPi / 60 * r;  // arc distance
      const float inner = hour ? 0.60f : 0.62f, outer = hour ? 0.72f : 0.70f;
      if (r > inner && r < outer) c = Mix(c, ink, line(across, hour ? 0.014f : 0.005f));
      // The rim: a dark line, then bronze with a rounded bevel's light.
      c = Mix(c, ink, line(std::fabs(r - 0.945f), 0.006f));
      if (r > 0.953f) {
        const float bevel = (r - 0.953f) / 0.047f;
        const Colour metal = Scale(bronze, 0.75f + 0.45f * std::sin(std::min(1.0f, bevel) * kPi) +
                                               0.05f * Fbm(px * 40, py * 40, 809, 2));
        c = Mix(c, metal, Smoothstep(0.953f, 0.953f + pixel, r));
      }
      picture.Set(x, y, c.r, c.g, c.b);
    }
  }
  return picture;
}

namespace {

struct WingStyle {
  Colour base, band, veins;
  float bandWidth;
  Colour spots;
  int spotCount;
  bool eye;
};

const WingStyle kWingStyles[8] = {
    {{0.95f, 0.52f, 0.08f},
     {0.08f, 0.06f, 0.05f},
     {0.10f, 0.07f, 0.05f},
     0.10f,
     {0.98f, 0.96f, 0.90f},
     9,
     false},
    {{0.18f, 0.48f, 0.96f},
     {0.05f, 0.06f, 0.12f},
     {0.10f, 0.25f, 0.55f},
     0.14f,
     {0.85f, 0.92f, 1.0f},
     5,
     false},
    {{0.98f, 0.88f, 0.42f},
     {0.12f, 0.10f, 0.08f},
     {0.15f, 0.12f, 0.08f},
     0.12f,
     {0.35f, 0.55f, 0.95f},
     6,
     false},
    {{0.96f, 0.96f, 0.92f},
     {0.55f, 0.55f, 0.52f},
     {0.80f, 0.80f, 0.76f},
     0.08f,
     {0.10f, 0.10f, 0.10f},
     2,
     false},
    {{0.10f, 0.08f, 0.08f},
     {0.92f, 0.25f, 0.10f},
     {0.18f, 0.14f, 0.12f},
     0.09f,
     {0.97f, 0.97f, 0.95f},
     5,
     false},
    {{0.42f, 0.80f, 0.36f},
     {0.85f, 0.95f, 0.70f},
     {0.30f, 0.60f, 0.28f},
     0.06f,
     {0.95f, 0.98f, 0.85f},
     4,
     false},
    {{0.55f, 0.30f, 0.78f},
     {0.20f, 0.10f, 0.30f},
     {0.35f, 0.18f, 0.50f},
     0.10f,
     {0.98f, 0.98f, 1.0f},
     6,
     false},
    {{0.72f, 0.20f, 0.14f},
     {0.25f, 0.12f, 0.10f},
     {0.45f, 0.12f, 0.10f},
     0.09f,
     {0.95f, 0.85f, 0.30f},
     0,
     true},
};

// Inside of an ellipse: below 1 inside, turned by `turn` radians.
float Ellipse(float u, float v, float cu, float cv, float ru, float rv, float turn) {
  const float du = u - cu, dv = v - cv;
  const float a = du * std::cos(turn) + dv * std::sin(turn), b = -du * std::sin(turn) + dv * std::cos(turn);
  return std::sqrt(a * a / (ru * ru) + b * b / (rv * rv));
}

}  // namespace

Picture WingPicture(int kind) {
  const WingStyle& style = kWingStyles[kind % 8];
  const int n = kWingPictureSize;
  Picture picture(n, n, 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // u along the span from the hinge, v from the front edge back.
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      const float fore = Ellipse(u, v, 0.47f, 0.27f, 0.52f, 0.23f, -0.18f);
      const float hind = Ellipse(u, v, 0.33f, 0.66f, 0.36f, 0.30f, 0.35f);
      const float inside = std::min(fore, hind);
      // A soft edge two pixels wide keeps the alpha-tested outline clean.
      const float edge = 2.0f / n;
      const float alpha =
          1 - Smoothstep(1 - edge * 2.5f, 1 + edge * 1.5f, inside) * (u > 0.02f ? 1.0f : 0.0f);
      Colour c = style.base;
      // Darker towards the body.
      c = Scale(c, 0.75f + 0.25f * Smoothstep(0.0f, 0.3f, u));
      // Veins radiate from the hinge.
      const float ray = std::atan2(v - 0.45f, u + 0.05f) * 9;
      c = Mix(c, style.veins,
              0.8f * (1 - Smoothstep(0.0f, 0.12f, std::fabs(ray - std::round(ray)))) *
                  Smoothstep(0.12f, 0.3f, u));
      // The band along the outer edge, with spots in it.
      const float band = Smoothstep(1 - style.bandWidth * 1.6f, 1 - style.bandWidth, inside);
      c = Mix(c, style.band, band);
      // Spots in the band, along the outer edges of both wings.
      for (int s = 0; s < style.spotCount; ++s) {
        const float t = (s + 0.5f) / style.spotCount;
        const bool front = t < 0.6f;
        const float phi = front ? -1.3f + 1.9f * t / 0.6f : -0.2f + 1.6f * (t - 0.6f) / 0.4f;
        const float k = 1 - style.bandWidth * 0.6f;
        const float cu = front ? 0.47f : 0.33f, cv = front ? 0.27f : 0.66f, ru = front ? 0.52f : 0.36f,
                    rv = front ? 0.23f : 0.30f, turn = front ? -0.18f : 0.35f;
        const float a = ru * k * std::cos(phi), b = rv * k * std::sin(phi);
        const float su = cu + a * std::cos(turn) - b * std::sin(turn),
                    sv = cv + a * std::sin(turn) + b * std::cos(turn);
        const float d = std::hypot(u - su, v - sv);
        c = Mix(c, style.spots, (1 - Smoothstep(0.016f, 0.026f, d)) * band);
      }
      if (style.eye) {
        const float d = std::hypot(u - 0.72f, v - 0.25f);
        c = Mix(c, Colour{0.95f, 0.85f, 0.30f}, 1 - Smoothstep(0.10f, 0.115f, d));
        c = Mix(c, Colour{0.10f, 0.10f, 0.12f}, 1 - Smoothstep(0.07f, 0.08f, d));
        c = Mix(c, Colour{0.25f, 0.45f, 0.90f}, 1 - Smoothstep(0.035f, 0.045f, d));
        const float d2 = std::hypot(u - 0.5f, v - 0.75f);
        c = Mix(c, Colour{0.10f, 0.10f, 0.12f}, 1 - Smoothstep(0.06f, 0.07f, d2));
        c = Mix(c, Colour{0.30f, 0.50f, 0.90f}, 1 - Smoothstep(0.03f, 0.04f, d2));
      }
      // Fine scales.
      c = Scale(c, 1 + 0.06f * Fbm(u * 40, v * 40, 900 + kind, 1));
      picture.Set(x, y, c.r, c.g, c.b, alpha);
    }
  }
  return picture;
}

Picture ButterflyBodyPicture() {
  const int n = 64;
  Picture picture(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Rings along the body (v runs along it) on a dark brown, with fine hair.
      const float ring = 0.5f + 0.5f * std::sin(static_cast<float>(y) / n * 2 * kPi * 7);
      const Colour c = Scale(Colour{0.16f, 0.12f, 0.09f}, 0.8f + 0.35f * ring + 0.1f * Hash01(x, y));
      picture.Set(x, y, c.r, c.g, c.b);
    }
  }
  return picture;
}
