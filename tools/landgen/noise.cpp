/*
 * Turns integer lattice coordinates and a seed into repeatable smooth noise, with no stored state.
 * Hashing gives each lattice corner a gradient direction, GradientNoise blends the four corners
 * around a point, and TileFbm sums octaves of that; Fbm is the same sum with wrapping off.
 * Changing a hash constant changes every field built on it.
 */
#include "noise.h"

#include <cmath>

namespace {

uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

uint32_t Hash(int x, int y, uint32_t seed) {
  return Mix(static_cast<uint32_t>(x) * 0x9E3779B1u ^ Mix(static_cast<uint32_t>(y) * 0x85EBCA77u ^ seed));
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without creases.
float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

int Wrap(int i, int period) {
  // A period of zero or less means no wrapping.
  if (period <= 0) return i;
  const int m = i % period;
  // The remainder keeps the sign of i: -1 with period 4 gives -1, then 3.
  return m < 0 ? m + period : m;
}

float Corner(int x, int y, uint32_t seed, float dx, float dy) {
  const float angle = static_cast<float>(Hash(x, y, seed) & 0xFFFF) / 65536.0f * 6.2831853f;
  return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

float Hash01(uint32_t a, uint32_t b, uint32_t c) {
  // Keeping 24 bits lets float hold the value exactly, so the result stays below 1.
  return static_cast<float>(Mix(a * 0x9E3779B1u ^ Mix(b * 0x85EBCA77u ^ Mix(c + 0x27D4EB2Fu))) >> 8) /
         16777216.0f;
}

float Smoothstep(float edge0, float edge1, float x) {
  float t = (x - edge0) / (edge1 - edge0);
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return t * t * (3 - 2 * t);
}

float GradientNoise(float x, float y, uint32_t seed, int period) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float dx = x - fx, dy = y - fy;
  const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
  const int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
  const float n00 = Corner(x0, y0, seed, dx, dy), n10 = Corner(x1, y0, seed, dx - 1, dy);
  const float n01 = Corner(x0, y1, seed, dx, dy - 1), n11 = Corner(x1, y1, seed, dx - 1, dy - 1);
  const float u = Fade(dx), v = Fade(dy);
  const float a = n00 + u * (n10 - n00), b = n01 + u * (n11 - n01);
  return 1.41421356f * (a + v * (b - a));
}

float TileFbm(float x, float y, uint32_t seed, int octaves, int period, float gain) {
  float sum = 0, amplitude = 1, total = 0, frequency = 1;
  for (int o = 0; o < octaves; ++o) {
    // The period grows with the frequency so all octaves repeat together: period 4 at frequency 2
    // wraps after 8 cells, still 4 units of x.
    sum += amplitude * GradientNoise(x * frequency, y * frequency, seed + 1013u * static_cast<uint32_t>(o),
                                     period > 0 ? period * static_cast<int>(frequency) : 0);
    total += amplitude;
    amplitude *= gain;
    frequency *= 2;
  }
  return sum / total;
}

float Fbm(float x, float y, uint32_t seed, int octaves, float gain) {
  return TileFbm(x, y, seed, octaves, 0, gain);
}
