/*
 * Grows the grass: LoadGrassMap fills the cells, BuildGrass scatters clumps over the terrain and
 * writes two crossed quads for each drawn one into a single vertex buffer, and DrawGrass draws
 * that buffer one texture at a time. The last two share the counts and the buffer's order by type,
 * so they must change together. After cells change, BuildGrass has to run again before the picture
 * follows. Without clumps, buffer or shader, DrawGrass returns without drawing.
 */
#include "grass_field.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry.h"
#include "grass_shader.h"
#include "media_archive.h"
#include "shader_media.h"
#include "terrain_grid.h"
#include "texture_stages.h"

namespace {

const char kTextureFolder[] = "Texture\\";
// The date stands in the first ten rows of the shipped 60-wide grid, where its blossoms grow denser.
constexpr int kDateCells = 600;
constexpr int kDenseClumps = 10, kClumps = 7;

// Two triangles of a quad 16 wide and 8 high, its foot (v = 1) on the ground.
const GrassVertex kQuadTemplate[6] = {
    {-8, 0, 0, 1.0f, 1.0f}, {8, 0, 0, 0.01f, 1.0f},  {8, 8, 0, 0.01f, 0.01f},
    {-8, 0, 0, 1.0f, 1.0f}, {8, 8, 0, 0.01f, 0.01f}, {-8, 8, 0, 1.0f, 0.01f},
};

// 0 ... 1 from one draw of the run-time library's rand().
float RandomUnit(const RandomDraw& random) {
  return std::clamp(static_cast<float>(random()) / kRandomMax, 0.0f, 1.0f);
}

int ClumpsOf(int type, int cell) {
  // Type 3 is dense only below cell 600, which is rows 0 to 9 at width 60; type 2 is dense
  // everywhere.
  return type == 2 || (type == kCellDateBlossom && cell < kDateCells) ? kDenseClumps : kClumps;
}

GrassVertex* WriteQuad(GrassVertex* out, const GrassClump& clump, float size, float degrees) {
  D3DXMATRIX turn, scale, m;
  D3DXMatrixRotationY(&turn, degrees * kRadiansPerDegree);
  // A size of 2 makes the quad 16 * 2 = 32 wide and 8 * 2.25 * 2 = 36 high in the buffer, which is
  // 8 by 9 in world units.
  D3DXMatrixScaling(&scale, size, 2.25f * size, size);
  D3DXMatrixMultiply(&m, &turn, &scale);
  // The buffer holds four times the world's positions; the shader's transform scales them back.
  m._41 = 4 * clump.x;
  m._42 = 4 * clump.y;
  m._43 = 4 * clump.z;
  for (const GrassVertex& corner : kQuadTemplate) {
    const D3DXVECTOR3 p(corner.x, corner.y, corner.z);
    D3DXVECTOR4 placed;
    D3DXVec3Transform(&placed, &p, &m);
    *out++ = GrassVertex{placed.x, placed.y, placed.z, corner.u, corner.v};
  }
  return out;
}

}  // namespace

void GrassPassStates(RenderDevice& device) {
  device.SetRenderState(RenderState::Lighting, 0);
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZWriteEnable, 1);
}

void GrassField::LoadGrassMap(int gridSize, const uint8_t* bytes, size_t byteCount) {
  cells.SizeTo(gridSize);
  if (bytes) cells.Read(bytes, byteCount);
}

void GrassField::CreateGrassShader(RenderDevice& device, const MediaArchive& media) {
  if (!shader)
    shader.Attach(device,
                  CreateShaderFromMedia(device, media, "shaders\\grass.vsh", GrassShaderDeclaration()));
}

void GrassField::LoadGrassTextures(SceneContext& context, const MediaArchive& media) {
  for (int t = 0; t < kDrawnCellTypes; ++t) {
    char file[32];
    std::snprintf(file, sizeof file, "grass0%i.tga", t);
    context.textures.LoadTextureFromArchive(media, kTextureFolder, file, &textures[t]);
  }
}

void GrassField::BuildGrass(RenderDevice& device, const TerrainGrid& terrain, const RandomDraw& random) {
  clumps.clear();
  for (int& count : counts) count = 0;
  const int n = cells.size;
  // Cell and vertex share one index, so the widths must match, and the terrain needs at least n
  // rows. The old clumps and counts are already cleared, so a refusal here leaves nothing to draw.
  if (n == 0 || !terrain.HasGrid() || terrain.nX != n || terrain.nZ < n) return;
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) {
      const int cell = r * n + c;
      const int type = cells.cells[cell];
      const TerrainVertex& ground = terrain.Vertex(c, r);
      // Bare cells get clumps too: these take random draws and buffer room, but the passes below
      // write no quads for them.
      for (int i = ClumpsOf(type, cell); i > 0; --i) {
        const float ox = std::trunc(RandomUnit(random) * terrain.cellX);
        const float oz = std::trunc(RandomUnit(random) * terrain.cellX);
        clumps.push_back(GrassClump{ground.x + ox, ground.y, ground.z + oz, type});
      }
    }
  if (clumps.empty()) return;
  const uint32_t bytes = static_cast<uint32_t>(clumps.size() * kGrassVerticesPerClump * sizeof(GrassVertex));
  if (device.CreateVertexBuffer(bytes, kUsageWriteOnly, kFvfGrassVertex, kPoolManaged, buffer.Put(device)) !=
      kD3dOk)
    return;
  auto* out = static_cast<GrassVertex*>(device.Lock(buffer.get()));
  if (!out) {
    buffer.Release();
    return;
  }
  // One pass per type puts each type's vertices in one unbroken run, which DrawGrass can then draw
  // with a single call.
  for (int t = 0; t < kDrawnCellTypes; ++t)
    for (GrassClump& clump : clumps) {
      if (clump.type != t) continue;
      ++counts[t];
      // The clump stands off its vertex, so its height is taken again at its own x and z; the
      // vertex's height would leave it floating or sunk on a slope.
      terrain.TerrainHeightAt(clump.x, &clump.y, clump.z, 0);
      const float size = 2 + (RandomUnit(random) - 0.5f) / 2;
      out = WriteQuad(out, clump, size, 0);
      out = WriteQuad(out, clump, size, 90);
    }
  device.Unlock(buffer.get());
}

void GrassField::Render(SceneContext& context) {
  GrassPassStates(context.device);
  DrawGrass(context, windTime);
}

void GrassField::DrawGrass(SceneContext& context, float time) {
  if (clumps.empty() || !buffer || !shader) return;
  RenderDevice& device = context.device;
  const GrassShaderConstants k = GrassShaderConstantsFor(time, device.GetTransform(TransformType::View),
                                                         device.GetTransform(TransformType::Projection));
  // Array index and register number agree; registers 2, 3 and 9 are not written here.
  device.SetVertexShaderConstant(0, &k.c[0], 2);
  device.SetVertexShaderConstant(4, &k.c[4], 5);
  device.SetVertexShaderConstant(10, &k.c[10], 10);
  device.SetRenderState(RenderState::CullMode, kCullNone);
  device.SetRenderState(RenderState::AlphaRef, 100);
  ModulateStageColour(device, 0);
  ModulateStageAlpha(device, 0);
  device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
  // The alpha test cuts the blades out with blending off, so the clumps need no sorting from back
  // to front.
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::Lighting, 0);
  device.SetRenderState(RenderState::AlphaTestEnable, 1);
  device.SetVertexShader(shader.get());
  device.SetStreamSource(0, buffer.get(), sizeof(GrassVertex));
  int start = 0;
  for (int t = 0; t < kDrawnCellTypes; ++t) {
    if (counts[t] == 0) continue;
    context.textures.BindTexture(0, textures[t]);
    device.DrawPrimitive(PrimitiveType::TriangleList, start, 4 * counts[t]);
    // With counts 2 and 1 for the first two types, type 0 draws 8 triangles from vertex 0 and type
    // 1 draws 4 from vertex 24.
    start += kGrassVerticesPerClump * counts[t];
  }
  device.SetRenderState(RenderState::CullMode, kCullCounterClockwise);
  device.SetRenderState(RenderState::AlphaTestEnable, 0);
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
}

// The cells stay, so the same field can grow again once CreateGrassShader and BuildGrass have run.
void GrassField::ReleaseGrass() {
  buffer.Release();
  shader.Release();
  clumps.clear();
  for (int& count : counts) count = 0;
}
