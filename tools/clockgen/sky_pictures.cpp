#include "sky_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sky_box.h"

namespace {

constexpr float kPi = 3.14159265f;

struct V3 {
  float x, y, z;
};
V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
float Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Unit(V3 a) {
  const float l = std::sqrt(Dot(a, a));
  return l > 0 ? a * (1.0f / l) : a;
}
V3 Mix(V3 a, V3 b, float t) {
  return a + (b - a) * t;
}
float Clamp01(float v) {
  return v < 0 ? 0 : v > 1 ? 1 : v;
}
float SmoothStep(float a, float b, float v) {
  const float t = Clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// The scene's heading: yaw from +x towards +z, pitch up.
V3 Heading(float azimuthDegrees, float elevationDegrees) {
  const float az = azimuthDegrees * kPi / 180, el = elevationDegrees * kPi / 180;
  return {std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)};
}

uint32_t Hash(int x, int y, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
               static_cast<uint32_t>(z) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

float Lattice(int x, int y, int z) {
  return (Hash(x, y, z) & 0xFFFF) / 65535.0f;
}

// Smooth value noise, 0 ... 1.
float Noise(float x, float y, float z) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
            iz = static_cast<int>(std::floor(z));
  const float fx = x - ix, fy = y - iy, fz = z - iz;
  const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy), uz = fz * fz * (3 - 2 * fz);
  float corners[2];
  for (int k = 0; k < 2; ++k) {
    const float a = Lattice(ix, iy, iz + k) + (Lattice(ix + 1, iy, iz + k) - Lattice(ix, iy, iz + k)) * ux;
    const float b =
        Lattice(ix, iy + 1, iz + k) + (Lattice(ix + 1, iy + 1, iz + k) - Lattice(ix, iy + 1, iz + k)) * ux;
    corners[k] = a + (b - a) * uy;
  }
  return corners[0] + (corners[1] - corners[0]) * uz;
}

float Fbm(float x, float y, float z, int octaves) {
  float sum = 0, amplitude = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Noise(x, y, z);
    total += amplitude;
    x = x * 2.03f + 17.1f;
    y = y * 2.03f + 3.7f;
    z = z * 2.03f + 9.2f;
    amplitude *= 0.5f;
  }
  return sum / total;
}

// Value noise whose lattice repeats every px by py cells, for pictures that tile.
float TilingNoise(float x, float y, int px, int py) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  const auto at = [&](int i, int j) { return Lattice(((i % px) + px) % px, ((j % py) + py) % py, 7); };
  const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * ux;
  const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * ux;
  return a + (b - a) * uy;
}

// How one set looks: the sky's gradient, the glow round the sun (or the moon), the light on the
// shared cloud field, and the stars.
struct SkyLook {
  V3 zenith, horizonToSun, horizonAway, ground;  // ground: the far land below the horizon, through haze
  float sunAzimuth, sunElevation;
  V3 glow;
  float glowTight, glowBroad;
  float cloudCover;
  V3 cloudLit, cloudShade;
  float stars;     // brightness of the stars, 0 for none
  float milkyWay;  // brightness of the faint band
};

const SkyLook kLooks[kSkySetCount] = {
    // Morning: soft blue, pale gold on the side of the low sun.
    {{0.30f, 0.50f, 0.80f},
     {0.97f, 0.86f, 0.68f},
     {0.70f, 0.80f, 0.92f},
     {0.32f, 0.43f, 0.22f},
     -38,
     12,
     {1.0f, 0.80f, 0.48f},
     0.22f,
     0.45f,
     0.34f,
     {1.0f, 0.93f, 0.82f},
     {0.60f, 0.62f, 0.74f},
     0,
     0},
    // Day: clear blue over a light haze, a few cumulus.
    {{0.17f, 0.40f, 0.80f},
     {0.74f, 0.85f, 0.96f},
     {0.68f, 0.81f, 0.95f},
     {0.34f, 0.48f, 0.24f},
     -110,
     35,
     {1.0f, 1.0f, 0.94f},
     0.10f,
     0.12f,
     0.42f,
     {1.0f, 1.0f, 1.0f},
     {0.64f, 0.69f, 0.80f},
     0,
     0},
    // Dusk: indigo over an orange-pink band on the sunset side.
    {{0.10f, 0.10f, 0.31f},
     {1.0f, 0.52f, 0.30f},
     {0.36f, 0.27f, 0.46f},
     {0.14f, 0.12f, 0.11f},
     -168,
     3,
     {1.0f, 0.58f, 0.28f},
     0.35f,
     0.75f,
     0.36f,
     {1.0f, 0.60f, 0.46f},
     {0.26f, 0.19f, 0.33f},
     0.35f,
     0},
    // Night: deep navy, stars of several sizes and a faint band.
    {{0.012f, 0.02f, 0.075f},
     {0.08f, 0.09f, 0.21f},
     {0.065f, 0.07f, 0.18f},
     {0.03f, 0.035f, 0.06f},
     -95,
     30,
     {0.45f, 0.55f, 0.80f},
     0.06f,
     0.05f,
     0.28f,
     {0.15f, 0.17f, 0.27f},
     {0.035f, 0.045f, 0.10f},
     1.0f,
     0.06f},
};

// The clouds lie on one layer above the meadow; each set lights the same layer.
float CloudCover(V3 d, float cover, float* lit, V3 sun) {
  if (d.y < 0.01f) return 0;
  const float x = d.x / d.y * 0.8f, z = d.z / d.y * 0.8f;
  const float density = Fbm(x, z, 0.5f, 5);
  const float threshold = 0.66f - 0.35f * cover;
  const float mask = SmoothStep(threshold, threshold + 0.16f, density) * SmoothStep(0.015f, 0.22f, d.y);
  if (mask <= 0) return 0;
  // Thinner towards the sun means lit: compare with a step towards it on the layer.
  float sx = sun.x, sz = sun.z;
  const float l = std::sqrt(sx * sx + sz * sz);
  if (l > 0) sx /= l, sz /= l;
  const float towards = Fbm(x + sx * 0.07f, z + sz * 0.07f, 0.5f, 5);
  *lit = Clamp01(0.55f + (density - towards) * 7.0f);
  return mask;
}

V3 SkyColour(const SkyLook& look, V3 d, float* cloudMask) {
  const V3 sun = Heading(look.sunAzimuth, look.sunElevation);
  const float elevation = std::asin(std::max(-1.0f, std::min(1.0f, d.y))) / (0.5f * kPi);
  // Where along the horizon: 1 under the sun, 0 opposite it.
  float toSun = 0.5f;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z), sunFlat = std::sqrt(sun.x * sun.x + sun.z * sun.z);
  if (flat > 0 && sunFlat > 0) toSun = 0.5f + 0.5f * (d.x * sun.x + d.z * sun.z) / (flat * sunFlat);
  const V3 horizon = Mix(look.horizonAway, look.horizonToSun, toSun * toSun);
  V3 colour;
  if (elevation >= 0) {
    colour = Mix(horizon, look.zenith, std::pow(elevation, 0.45f));
  } else {
    // Far land in the haze: fields and woods in soft patches, the haze thinning a few degrees
    // below the horizon.
    const float patches = 0.82f + 0.36f * Fbm(d.x * 7 + 5, d.y * 7, d.z * 7, 4);
    colour = Mix(horizon * 0.92f, look.ground * patches, 0.7f * SmoothStep(0.0f, 0.09f, -elevation));
  }
  const float c = std::max(0.0f, Dot(d, sun));
  // A soft halo only: the scene draws the sun itself where it stands at the hour.
  const float glow = look.glowTight * std::pow(c, 14.0f) +
                     look.glowBroad * std::pow(c, 5.0f) * std::exp(-std::max(0.0f, elevation) * 2.5f);
  colour = colour + look.glow * glow;
  if (look.milkyWay > 0 && elevation > -0.05f) {
    const V3 band = Unit({0.35f, 0.55f, -0.76f});
    const float across = Dot(d, band) / 0.2f;
    const float cloud = Fbm(d.x * 5 + 11, d.y * 5, d.z * 5, 4);
    colour = colour + V3{0.75f, 0.80f, 1.0f} * (look.milkyWay * std::exp(-across * across) * (0.35f + cloud));
  }
  float lit = 0.5f;
  const float mask = CloudCover(d, look.cloudCover, &lit, sun);
  *cloudMask = mask;
  if (mask > 0) {
    V3 cloud = Mix(look.cloudShade, look.cloudLit, lit);
    cloud = cloud + look.glow * (0.5f * look.glowBroad * std::pow(c, 6.0f));
    colour = Mix(colour, cloud, 0.95f * mask);
  }
  return colour;
}

// One face of the box: the point of each picture fraction (u, v) on it.
struct FaceFrame {
  V3 origin, across, down;  // (u, v) = (0.0025, 0.0025), and the moves to (0.9975, .) and (., 0.9975)
};

FaceFrame FrameOf(int reference) {
  LitVertex vertices[kSkyBoxVertexCount];
  SkyBoxVertices(vertices);
  int face = 0;
  while (kSkyFaceReference[face] != reference) ++face;
  FaceFrame frame{};
  V3 a{}, b{};
  for (int i = 0; i < 6; ++i) {
    const LitVertex& v = vertices[6 * face + i];
    const V3 p{v.x, v.y, v.z};
    if (v.u < 0.5f && v.v < 0.5f) frame.origin = p;
    if (v.u > 0.5f && v.v < 0.5f) a = p;
    if (v.u < 0.5f && v.v > 0.5f) b = p;
  }
  frame.across = a - frame.origin;
  frame.down = b - frame.origin;
  return frame;
}

constexpr float kInsetLow = 0.0025f, kInsetHigh = 0.9975f;

struct Star {
  V3 direction;
  float brightness;
  V3 tint;
};

std::vector<Star> Stars() {
  std::vector<Star> stars;
  uint32_t seed = 1234567u;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0f;
  };
  const V3 band = Unit({0.35f, 0.55f, -0.76f});
  const V3 tints[3] = {{1, 1, 1}, {0.80f, 0.88f, 1.0f}, {1.0f, 0.90f, 0.76f}};
  while (stars.size() < 3200) {
    const float z = 2 * next() - 1, a = 2 * kPi * next();
    const float r = std::sqrt(1 - z * z);
    const V3 d{r * std::cos(a), z, r * std::sin(a)};
    // More of the faint ones crowd into the band.
    const float inBand = std::exp(-std::pow(Dot(d, band) / 0.2f, 2.0f));
    const float b = std::pow(next(), 7.0f);
    if (b < 0.05f && next() > 0.25f + 0.75f * inBand) continue;
    stars.push_back({d, 0.12f + 1.4f * b, tints[static_cast<int>(next() * 3) % 3]});
  }
  return stars;
}

}  // namespace

Rgb8 SkyFacePicture(int set, int reference, int side) {
  const SkyLook& look = kLooks[set];
  const FaceFrame frame = FrameOf(reference);
  std::vector<V3> light(static_cast<size_t>(side) * side);
  std::vector<float> clouds(light.size());
  const float span = kInsetHigh - kInsetLow;
  for (int py = 0; py < side; ++py) {
    for (int px = 0; px < side; ++px) {
      const float fu = ((px + 0.5f) / side - kInsetLow) / span, fv = ((py + 0.5f) / side - kInsetLow) / span;
      const V3 d = Unit(frame.origin + frame.across * fu + frame.down * fv);
      const size_t at = static_cast<size_t>(py) * side + px;
      light[at] = SkyColour(look, d, &clouds[at]);
    }
  }
  if (look.stars > 0) {
    const V3 normal = Unit(frame.origin + frame.across * 0.5f + frame.down * 0.5f);
    const float planeDistance = Dot(frame.origin, normal);
    const float acrossSquared = Dot(frame.across, frame.across), downSquared = Dot(frame.down, frame.down);
    for (const Star& star : Stars()) {
      const float facing = Dot(star.direction, normal);
      if (facing <= 0.05f || star.direction.y < 0) continue;
      const V3 onFace = star.direction * (planeDistance / facing) - frame.origin;
      const float x = (kInsetLow + Dot(onFace, frame.across) / acrossSquared * span) * side - 0.5f;
      const float y = (kInsetLow + Dot(onFace, frame.down) / downSquared * span) * side - 0.5f;
      if (x < -4 || y < -4 || x > side + 3 || y > side + 3) continue;
      // Dusk shows only the brightest, high up; haze near the horizon hides the faint ones.
      const float elevation = std::asin(star.direction.y) / (0.5f * kPi);
      float strength = look.stars * star.brightness * SmoothStep(0.0f, 0.12f, elevation);
      if (set == 2) strength *= SmoothStep(0.35f, 0.8f, elevation) * SmoothStep(0.3f, 0.9f, star.brightness);
      if (strength <= 0.01f) continue;
      const float sigma = 0.34f + 0.46f * std::min(1.0f, star.brightness);
      for (int oy = -3; oy <= 3; ++oy) {
        for (int ox = -3; ox <= 3; ++ox) {
          const int qx = static_cast<int>(std::floor(x)) + ox, qy = static_cast<int>(std::floor(y)) + oy;
          if (qx < 0 || qy < 0 || qx >= side || qy >= side) continue;
          const float dx = qx - x, dy = qy - y;
          const size_t at = static_cast<size_t>(qy) * side + qx;
          const float w = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma)) * (1 - clouds[at]);
          light[at] = light[at] + star.tint * (strength * w);
        }
      }
    }
  }
  Rgb8 picture{side, side, std::vector<uint8_t>(light.size() * 3)};
  uint32_t dither = 99991u;
  for (size_t i = 0; i < light.size(); ++i) {
    dither = dither * 1103515245u + 12345u;
    const float jitter = ((dither >> 16) & 0xFF) / 255.0f - 0.5f;
    const float rgb[3] = {light[i].x, light[i].y, light[i].z};
    for (int c = 0; c < 3; ++c)
      picture.pixels[3 * i + c] = static_cast<uint8_t>(std::lround(Clamp01(rgb[c]) * 254.0f + jitter + 0.5f));
  }
  return picture;
}

Rgb8 SphereMapPicture(int side) {
  Rgb8 picture{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 3)};
  for (int py = 0; py < side; ++py) {
    for (int px = 0; px < side; ++px) {
      float nx = 2 * (px + 0.5f) / side - 1, ny = 1 - 2 * (py + 0.5f) / side;
      const float r = std::sqrt(nx * nx + ny * ny);
      if (r > 1) nx /= r, ny /= r;
      // Light from above, a bright horizon band, a dark floor and two soft windows.
      // The reflection is added to the metals' own colour: kept low where flat faces look (the
      // top, for the dial seen from above), so brass stays golden and dark steel dark by day,
      // yet enough that both still show on the dim dial at night.
      const float top = SmoothStep(-0.2f, 0.9f, ny);
      V3 c = Mix(V3{0.06f, 0.05f, 0.05f}, V3{0.27f, 0.30f, 0.35f}, top);
      c = c + V3{0.22f, 0.21f, 0.19f} * std::exp(-ny * ny / 0.02f);
      const float w1 = std::exp(-((nx + 0.45f) * (nx + 0.45f) + (ny - 0.52f) * (ny - 0.52f)) / 0.018f);
      const float w2 = std::exp(-((nx - 0.55f) * (nx - 0.55f) + (ny - 0.38f) * (ny - 0.38f)) / 0.03f);
      c = c + V3{0.48f, 0.48f, 0.46f} * w1 + V3{0.30f, 0.28f, 0.24f} * w2;
      const float rgb[3] = {c.x, c.y, c.z};
      uint8_t* out = &picture.pixels[(static_cast<size_t>(py) * side + px) * 3];
      for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(std::lround(Clamp01(rgb[k]) * 255.0f));
    }
  }
  return picture;
}

Rgb8 MetalPicture(Metal metal, int side) {
  const V3 base = metal == Metal::kBrass        ? V3{0.76f, 0.53f, 0.19f}
                  : metal == Metal::kRedEnamel  ? V3{0.78f, 0.12f, 0.08f}
                  : metal == Metal::kEdgedSteel ? V3{0.06f, 0.08f, 0.15f}
                                                : V3{0.64f, 0.66f, 0.70f};
  const V3 polished{0.90f, 0.91f, 0.93f};
  Rgb8 picture{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 3)};
  for (int py = 0; py < side; ++py) {
    for (int px = 0; px < side; ++px) {
      const float u = static_cast<float>(px) / side, v = static_cast<float>(py) / side;
      V3 c = base;
      float brush;
      if (metal == Metal::kEdgedSteel) {
        // The hands run along v: deep blued steel up to u 0.6, from their spine out, polished
        // steel beyond, at their rim; brushed along their length.
        c = Mix(base, polished, SmoothStep(0.58f, 0.62f, u));
        brush = 0.6f * TilingNoise(u * 96, v * 4, 96, 4) + 0.4f * TilingNoise(u * 192, v * 8, 192, 8);
      } else {
        // Fine brushing along one direction, repeating with the picture; faint, since one picture
        // covers a whole numeral and coarse streaks would read as the grain of wood. The brass is a
        // deep gold, so the numerals stand out from the pale paving once the reflection is added.
        brush = 0.6f * TilingNoise(u * 16, v * 96, 16, 96) + 0.4f * TilingNoise(u * 32, v * 192, 32, 192);
      }
      c = c * (0.93f + 0.1f * brush);
      const float rgb[3] = {c.x, c.y, c.z};
      uint8_t* out = &picture.pixels[(static_cast<size_t>(py) * side + px) * 3];
      for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(std::lround(Clamp01(rgb[k]) * 255.0f));
    }
  }
  return picture;
}
