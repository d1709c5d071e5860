// GradientNoise, Fbm, TileFbm, Hash01, Smoothstep: the smooth noise that the landscape's heights,
// tracks and pictures are shaped with; tileable when given a period.
#pragma once

#include <cstdint>

// Gradient noise in about -1 .. 1 at (x, y) on a lattice of one unit; with a period p > 0 the
// lattice wraps every p units in both directions, so a picture of p units tiles. seed picks the field.
float GradientNoise(float x, float y, uint32_t seed, int period = 0);
// Octaves of noise, each twice the frequency and gain times the amplitude; normalised to about -1 .. 1.
float Fbm(float x, float y, uint32_t seed, int octaves, float gain = 0.5f);
// The same tiling every `period` units of the first octave.
float TileFbm(float x, float y, uint32_t seed, int octaves, int period, float gain = 0.5f);
// A repeatable number in [0, 1) from integers.
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float Smoothstep(float edge0, float edge1, float x);
