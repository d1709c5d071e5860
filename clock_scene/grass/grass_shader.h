// GrassShaderConstants, GrassShaderConstantsFor, GrassShaderDeclaration, GrassVertexShading,
// ShadeGrassVertex: the grass shader's constants and, for tests, its computation on the CPU.
//
// The shader (grass.vsh, assembled at load) bends the upper part of every clump quad in a sum of
// four travelling sine waves of one time constant. ShadeGrassVertex does what the shader does, step
// for step and in single precision, so that a test can hold the device's output against it.
#pragma once

#include <cstdint>

#include "d3dx8math.h"

constexpr int kGrassConstantRegisters = 20;

// Registers c0 ... c19 as the draw sets them; c2, c3 and c9 stay unused.
struct GrassShaderConstants {
  D3DXVECTOR4 c[kGrassConstantRegisters];
};

// The constants of one draw: wind time in c1.x, and c4 ... c7 the transposed product of the scaling
// by 0.25 (the buffer holds four times the world's positions), the view and the projection.
GrassShaderConstants GrassShaderConstantsFor(float windTime, const D3DXMATRIX& view,
                                             const D3DXMATRIX& projection);

// Stream 0: register 0 the position (three floats), register 7 the texture coordinates (two).
const uint32_t* GrassShaderDeclaration();

struct GrassVertexShading {
  D3DXVECTOR4 phase;         // fractional phase of the four waves
  D3DXVECTOR4 angle;         // -pi ... pi
  D3DXVECTOR4 wave;          // the series sine of each angle
  D3DXVECTOR3 displacement;  // in buffer units, before the weight
  float weight = 0;          // (1 - v)^2
  D3DXVECTOR4 position;      // clip space, what oPos receives
  D3DXVECTOR4 colour;        // oD0, every channel 0 ... 1
};

// A buffer vertex at p whose texture coordinate v says how high on its quad it stands (1 at the
// foot), shaded with the constants; the texture coordinates pass through unchanged.
GrassVertexShading ShadeGrassVertex(const GrassShaderConstants& constants, const D3DXVECTOR3& p, float v);
