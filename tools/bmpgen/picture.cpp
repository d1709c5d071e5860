/*
 * Computes small pictures from formulas and packs them as BMP and ICO bytes. Render asks a shading
 * function for the colour at 16 points in each pixel and averages them; Landscape and Clock are
 * such functions, built from distances and painted back to front, so a later shape covers an
 * earlier one. Coordinates run from 0 to 1 with y downwards, and colours are floats from 0 to 1
 * until Byte rounds them for the file. Both formats store rows bottom first with little-endian
 * numbers.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSamples = 4;  // per axis, for smooth edges

Rgba Mix(Rgba a, Rgba b, float t) {
  // Callers rely on the clamp: they pass fractions that run past 1, as the hill shading does.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Over an opaque colour the result stays opaque, whatever the alpha of the upper one.
Rgba Over(Rgba below, Rgba above) {
  return Mix(below, Rgba{above.r, above.g, above.b, 1.0f}, above.a);
}

Rgba Colour(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Projects the point onto the line and clamps to the ends, so a stroke drawn by distance gets
// round caps. The two ends must differ, since the squared length is the divisor.
float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The clock at (cx, cy) with radius r, in the same units as (x, y); returns a colour with alpha.
Rgba Clock(float x, float y, float cx, float cy, float r) {
  const float d = std::hypot(x - cx, y - cy);
  if (d > r) return {0, 0, 0, 0};
  // The face shades out to 0.86 of the radius and the rim takes the rest; at d = 0.93r the rim is
  // halfway between its two colours.
  Rgba c = d > 0.86f * r ? Mix(Colour(70, 60, 90), Colour(30, 25, 45), (d - 0.86f * r) / (0.14f * r))
                         : Mix(Colour(252, 248, 232), Colour(226, 218, 196), d / (0.86f * r));
  for (int hour = 0; hour < 12; ++hour) {
    // Angles start at twelve and run clockwise, hence sine for x and minus cosine for y: hour 3
    // gives a quarter turn and points right.
    const float a = hour * kPi / 6.0f;
    // The marks at 12, 3, 6 and 9 start further in and are thicker; all end at 0.8 of the radius.
    const float inner = hour % 3 == 0 ? 0.62f : 0.70f;
    const float width = hour % 3 == 0 ? 0.055f : 0.03f;
    const float tx = cx + std::sin(a) * r, ty = cy - std::cos(a) * r;
    if (DistanceToSegment(x, y, cx + (tx - cx) * inner, cy + (ty - cy) * inner, cx + (tx - cx) * 0.8f,
                          cy + (ty - cy) * 0.8f) < width * r)
      c = Colour(50, 45, 70);
  }
  // Hour, minute and second hand at 10:10:40, as parts of a turn: 10 of 60 minutes is a sixth, or
  // 60 degrees. The order is the drawing order, so the second hand lies on top, and the hub below
  // covers where they meet.
  const struct {
    float turns, length, width;
    Rgba colour;
  } hands[] = {{10.17f / 12.0f, 0.48f, 0.065f, Colour(40, 35, 60)},
               {10.0f / 60.0f, 0.72f, 0.045f, Colour(40, 35, 60)},
               {40.0f / 60.0f, 0.78f, 0.018f, Colour(200, 40, 40)}};
  for (const auto& hand : hands) {
    const float a = hand.turns * 2.0f * kPi;
    if (DistanceToSegment(x, y, cx, cy, cx + std::sin(a) * r * hand.length,
                          cy - std::cos(a) * r * hand.length) < hand.width * r)
      c = hand.colour;
  }
  if (d < 0.07f * r) c = Colour(200, 40, 40);
  return c;
}

// Both halves give the same middle colour at v = 0.5, so no seam shows.
Rgba Sky(float v) {
  if (v < 0.5f) return Mix(Colour(24, 36, 100), Colour(120, 90, 150), v / 0.5f);
  return Mix(Colour(120, 90, 150), Colour(252, 176, 96), (v - 0.5f) / 0.5f);
}

// One sample of the landscape at (u, v) in [0, 1] x [0, 1], aspect = width / height.
Rgba Landscape(float u, float v, float aspect) {
  const float horizon = 0.62f;
  Rgba c = Sky(v / horizon);
  // Horizontal places are multiplied by the aspect so that distances are in picture heights on
  // both axes; otherwise the sun and the clock would be ovals in a wide picture.
  const float sunX = 0.82f * aspect, sunY = 0.50f, sunR = 0.075f;
  const float sunD = std::hypot(u * aspect - sunX, v - sunY);
  // The glow's alpha is 0.45 at the sun's centre and reaches 0 at a distance of 0.45 / 1.6, about
  // 0.28.
  c = Over(c, Rgba{1.0f, 0.85f, 0.55f, std::clamp(0.45f - sunD * 1.6f, 0.0f, 1.0f)});
  if (sunD < sunR) c = Colour(255, 232, 160);

  const float backHill = 0.58f + 0.045f * std::sin(u * 7.0f + 1.3f) + 0.02f * std::sin(u * 17.0f);
  if (v > backHill) c = Mix(Colour(58, 104, 86), Colour(44, 84, 70), (v - backHill) * 6.0f);
  const float frontHill = 0.70f + 0.05f * std::sin(u * 4.2f + 0.4f);
  if (v > frontHill) {
    c = Mix(Colour(96, 170, 72), Colour(40, 110, 44), (v - frontHill) * 2.5f);
    // Blossoms scattered through the meadow, on a fixed pattern.
    const float gx = u * 38.0f, gy = v * 30.0f;
    // Offset from the middle of the grid cell, -0.5 to 0.5 on each axis.
    const float fx = gx - std::floor(gx) - 0.5f, fy = gy - std::floor(gy) - 0.5f;
    // One cell in five gets a blossom, and the remainder by 3 picks its colour. Column 5 of row 25
    // gives 35 + 325 = 360, divisible by both, so a yellow one.
    const int cell = static_cast<int>(std::floor(gx)) * 7 + static_cast<int>(std::floor(gy)) * 13;
    if ((cell % 5) == 0 && std::hypot(fx, fy) < 0.22f)
      c = (cell % 3) == 0   ? Colour(250, 220, 80)
          : (cell % 3) == 1 ? Colour(240, 120, 170)
                            : Colour(250, 250, 250);
  }

  // The clock on its post.
  const float cx = 0.36f * aspect, cy = 0.40f, r = 0.22f;
  // The post starts at the clock's centre; the clock is laid over it afterwards and hides the
  // upper part.
  if (std::fabs(u * aspect - cx) < 0.018f && v > cy && v < 0.80f) c = Colour(70, 60, 90);
  const Rgba clock = Clock(u * aspect, v, cx, cy, r);
  return Over(c, clock);
}

// Each sample's colour is weighted by its alpha, so transparent samples do not darken an edge: 8
// red and 8 empty samples give full red with alpha 0.5.
template <typename Shade>
Picture Render(int width, int height, Shade shade) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit in the middle of their quarters: 0.125, 0.375, 0.625 and 0.875 of a pixel.
          const Rgba s = shade((x + (sx + 0.5f) / kSamples) / width, (y + (sy + 0.5f) / kSamples) / height);
          sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
        }
      const float n = kSamples * kSamples;
      picture.at(x, y) =
          sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n} : Rgba{0, 0, 0, 0};
    }
  return picture;
}

uint8_t Byte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The 40-byte BITMAPINFOHEADER shared by both formats. A positive height means the bottom row
// comes first, so the callers write their rows in that order.
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t imageSize) {
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
}

}  // namespace

Picture DrawLandscape(int width, int height) {
  const float aspect = static_cast<float>(width) / height;
  return Render(width, height, [aspect](float u, float v) { return Landscape(u, v, aspect); });
}

Picture DrawClockFace(int size, bool onSky) {
  return Render(size, size, [onSky](float u, float v) {
    // A radius of 0.48 leaves a narrow margin around the clock, transparent unless the sky is
    // behind it.
    const Rgba clock = Clock(u, v, 0.5f, 0.5f, 0.48f);
    return onSky ? Over(Sky(v * 0.8f + 0.2f), clock) : clock;
  });
}

std::vector<uint8_t> BmpBytes(const Picture& picture) {
  // BMP rows are padded to a multiple of 4 bytes: 155 pixels take 465 bytes, stored as 468.
  const uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
  const uint32_t imageSize = rowBytes * static_cast<uint32_t>(picture.height);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, 14 + 40 + imageSize);
  Put32(out, 0);
  Put32(out, 14 + 40);
  PutInfoHeader(out, picture.width, picture.height, 24, imageSize);
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgba& p = picture.at(x, y);
      out.push_back(Byte(p.b));
      out.push_back(Byte(p.g));
      out.push_back(Byte(p.r));
    }
    for (uint32_t pad = static_cast<uint32_t>(picture.width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

// Expects square pictures, as the width serves for both sides. The bodies are built first because
// the directory in front of them needs their sizes and offsets.
std::vector<uint8_t> IcoBytes(const std::vector<Picture>& images) {
  std::vector<std::vector<uint8_t>> bodies;
  for (const Picture& picture : images) {
    const int size = picture.width;
    // One bit a pixel, padded to 4 bytes: 16 pixels still take 4, so a 16 x 16 image has 1024
    // bytes of colour and 64 of mask.
    const uint32_t maskRow = ((static_cast<uint32_t>(size) + 31) / 32) * 4;
    const uint32_t imageSize = static_cast<uint32_t>(size * size * 4) + maskRow * size;
    std::vector<uint8_t> body;
    PutInfoHeader(body, size, size * 2, 32, imageSize);  // colour and mask stacked
    for (int y = size - 1; y >= 0; --y)
      for (int x = 0; x < size; ++x) {
        const Rgba& p = picture.at(x, y);
        body.push_back(Byte(p.b));
        body.push_back(Byte(p.g));
        body.push_back(Byte(p.r));
        body.push_back(Byte(p.a));
      }
    for (int y = size - 1; y >= 0; --y) {
      std::vector<uint8_t> row(maskRow, 0);
      for (int x = 0; x < size; ++x)
        if (picture.at(x, y).a < 0.5f) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      body.insert(body.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(body));
  }
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // icon
  Put16(out, static_cast<uint32_t>(images.size()));
  // Image data follows the 6-byte header and 16 bytes per entry: with two images the first starts
  // at 38.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].width;
    // The size field is one byte, in which 0 stands for 256.
    out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
    out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<uint32_t>(bodies[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}
