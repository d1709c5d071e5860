// ScreenVertex, LitVertex, ModelVertex: the three vertex layouts of the buffer pool; VertexStride.
#pragma once

#include <cstdint>

#include "d3d_codes.h"

constexpr uint32_t kFvfScreenVertex = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;
constexpr uint32_t kFvfLitVertex = kFvfXyz | kFvfNormal | kFvfDiffuse | kFvfTex1;
constexpr uint32_t kFvfModelVertex = kFvfXyz | kFvfNormal | kFvfDiffuse | kFvfTex2;

// Pre-transformed: x and y in pixels; drawn as four-vertex triangle strips for screen quads.
struct ScreenVertex {
  ScreenVertex() = default;
  ScreenVertex(float px, float py, float pz, float prhw, float pu, float pv, uint32_t colour)
      : x(px), y(py), z(pz), rhw(prhw), diffuse(colour), u(pu), v(pv) {}
  float x = 0, y = 0, z = 0, rhw = 0;
  uint32_t diffuse = 0;
  float u = 0, v = 0;
};

struct LitVertex {
  LitVertex() = default;
  LitVertex(float px, float py, float pz, float pnx, float pny, float pnz, float pu, float pv,
            uint32_t colour)
      : x(px), y(py), z(pz), nx(pnx), ny(pny), nz(pnz), diffuse(colour), u(pu), v(pv) {}
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  uint32_t diffuse = 0;
  float u = 0, v = 0;
};

// The format code covers only the first 44 bytes; the direction vector rides behind them in the
// stride, where the fixed-function pipeline never looks and the vertex shaders read it.
struct ModelVertex {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  uint32_t diffuse = 0;
  float u0 = 0, v0 = 0;
  float u1 = 0, v1 = 0;
  float dx = 0, dy = 0, dz = 0;
};

static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex must match format 0x144");
static_assert(sizeof(LitVertex) == 36, "LitVertex must match format 0x152");
static_assert(sizeof(ModelVertex) == 56, "ModelVertex must match format 0x252 plus its direction");

// Bytes per vertex of a known format; 0 for any other code, which the pool refuses.
inline int VertexStride(uint32_t format) {
  switch (format) {
    case kFvfScreenVertex:
      return static_cast<int>(sizeof(ScreenVertex));
    case kFvfLitVertex:
      return static_cast<int>(sizeof(LitVertex));
    case kFvfModelVertex:
      return static_cast<int>(sizeof(ModelVertex));
    default:
      return 0;
  }
}
