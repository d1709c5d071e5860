/*
 * Computes the constants and the vertex declaration for the grass draw, and repeats the shader's
 * arithmetic on the CPU. The constants tie the two together: ShadeGrassVertex takes its
 * coefficients from the registers that GrassShaderConstantsFor fills, so changing a register's
 * layout means changing the shader and this arithmetic alike. No state is kept between calls.
 */
#include "grass_shader.h"

#include <cmath>

#include "d3d_codes.h"

namespace {

constexpr float kPi = 3.14159265f;
// Positions in the buffer are four times the world's; the transform scales them back.
constexpr float kBufferToWorld = 0.25f;

// Floor rather than truncation keeps negative phases in the 0 to 1 range: -0.25 gives 0.75.
float Fraction(float x) {
  return x - std::floor(x);
}

float Dot4(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

}  // namespace

GrassShaderConstants GrassShaderConstantsFor(float windTime, const D3DXMATRIX& view,
                                             const D3DXMATRIX& projection) {
  GrassShaderConstants k = {};
  k.c[0] = D3DXVECTOR4(0, 0.5f, 1, 2);
  k.c[1] = D3DXVECTOR4(windTime, 0, 0, 0);
  D3DXMATRIX scaling, transform, transposed;
  D3DXMatrixScaling(&scaling, kBufferToWorld, kBufferToWorld, kBufferToWorld);
  D3DXMatrixMultiply(&transform, &scaling, &view);
  D3DXMatrixMultiply(&transform, &transform, &projection);
  // D3DX matrices multiply row vectors, so the transpose puts each column in one register, where a
  // single dot product yields one clip coordinate.
  D3DXMatrixTranspose(&transposed, &transform);
  for (int row = 0; row < 4; ++row) k.c[4 + row] = D3DXVECTOR4(&transposed.m[row][0]);
  // The first coefficient is not -1/6: the series is tuned for the wrapped angles it sees.
  k.c[8] = D3DXVECTOR4(-0.16161616f, 0.0083333f, -0.00019841f, 0.0000027557f);
  k.c[10] = D3DXVECTOR4(1.07f, 0, 0, 0);
  k.c[11] = D3DXVECTOR4(1.4f, 1.4f, 0, 0.25f);
  k.c[12] = D3DXVECTOR4(-0.2f, -0.133f, -0.233f, -0.1f);
  k.c[13] = D3DXVECTOR4(0.1f, 0.2f, 0.3f, 0.3f);
  k.c[14] = D3DXVECTOR4(-0.006f, -0.012f, 0.024f, 0.048f);
  k.c[15] = D3DXVECTOR4(-0.003f, -0.006f, -0.012f, -0.048f);
  // Cycles per unit of wind time: the first wave repeats after 1 / 0.225, about 4.4 units.
  k.c[16] = D3DXVECTOR4(0.225f, 0.45f, 0.525f, 1.05f);
  k.c[17] = D3DXVECTOR4(4, kPi / 2, kPi, 2 * kPi);
  k.c[18] = D3DXVECTOR4(0, 0, 0, 0);
  k.c[19] = D3DXVECTOR4(0.6f, 0.7f, 0.2f, 0);
  return k;
}

const uint32_t* GrassShaderDeclaration() {
  // Static, so the returned pointer stays valid. The order of the registers must match
  // GrassVertex's fields.
  static const uint32_t declaration[] = {VsdStream(0), VsdRegister(0, kVsdtFloat3),
                                         VsdRegister(7, kVsdtFloat2), kVsdEnd};
  return declaration;
}

GrassVertexShading ShadeGrassVertex(const GrassShaderConstants& constants, const D3DXVECTOR3& p, float v) {
  const D3DXVECTOR4* c = constants.c;
  GrassVertexShading out;
  const float time = c[1].x;
  float phase[4], angle[4], wave[4];
  for (int i = 0; i < 4; ++i) {
    // Height and x shift the phase but z does not, so vertices differing only in z sway alike.
    const float raw = p.x * c[14][i] + p.y * c[15][i] + time * c[16][i];
    phase[i] = Fraction(raw);
    angle[i] = (phase[i] * c[10].x - c[0].y) * c[17].w;
    const float a = angle[i], a2 = a * a, a3 = a2 * a, a5 = a3 * a2, a7 = a5 * a2, a9 = a7 * a2;
    wave[i] = a + a3 * c[8].x;
    wave[i] += a5 * c[8].y;
    wave[i] += a7 * c[8].z;
    wave[i] += a9 * c[8].w;
  }
  out.phase = D3DXVECTOR4(phase);
  out.angle = D3DXVECTOR4(angle);
  out.wave = D3DXVECTOR4(wave);
  out.displacement = D3DXVECTOR3(Dot4(out.wave, c[11]), Dot4(out.wave, c[12]), Dot4(out.wave, c[13]));
  // The foot at v = 1 gets weight 0 and stays planted; v = 0.5 gets 0.25.
  const float foot = c[0].z - v;
  out.weight = foot * foot;
  const D3DXVECTOR4 swayed(p.x + out.displacement.x * out.weight, p.y + out.displacement.y * out.weight,
                           p.z + out.displacement.z * out.weight, 1);
  out.position = D3DXVECTOR4(Dot4(swayed, c[4]), Dot4(swayed, c[5]), Dot4(swayed, c[6]), Dot4(swayed, c[7]));
  // With c18 all zero the light term vanishes, and every channel comes out at 0.7.
  const float light = Dot4(out.wave, c[18]);
  out.colour = D3DXVECTOR4(c[19].x * -light + c[19].y, c[19].z * -light + c[19].y, c[19].x * -light + c[19].y,
                           c[19].z * -light + c[19].y);
  return out;
}
