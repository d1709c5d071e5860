// The grass field against the recording device on a small terrain: the clumps of each cell, where
// they stand, the buffer grouped by type, the shader made once, and the draws with their states.
#include "grass_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "grass_shader.h"
#include "piece_fixture.h"
#include "rar_writer.h"
#include "scene_media.h"
#include "terrain_grid.h"

namespace {

constexpr float kCell = 10;

// The ground under the small terrain: a slope that does not pass through the origin.
float Ground(float x, float z) {
  return 0.5f * x + 0.25f * z + 3;
}

// nX columns and nZ rows, 10 units apart, row 0 at +z, on the sloping plane.
TerrainGrid SmallTerrain(int nX, int nZ) {
  TerrainGrid grid;
  grid.nX = nX;
  grid.nZ = nZ;
  grid.sizeX = kCell * (nX - 1);
  grid.sizeZ = kCell * (nZ - 1);
  grid.cellX = grid.cellZ = kCell;
  for (int r = 0; r < nZ; ++r)
    for (int c = 0; c < nX; ++c) {
      TerrainVertex v;
      v.x = -grid.sizeX / 2 + kCell * c;
      v.z = grid.sizeZ / 2 - kCell * r;
      v.y = Ground(v.x, v.z);
      grid.vertices.push_back(v);
    }
  return grid;
}

std::vector<uint8_t> MapBytes(const std::vector<int>& types) {
  std::vector<uint8_t> bytes;
  for (int t : types) {
    const uint32_t v = static_cast<uint32_t>(t);
    bytes.insert(bytes.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                               static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)});
  }
  return bytes;
}

std::string ShaderText() {
  std::ifstream file(GRASS_SHADER_PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A 4 x 4 grid with every kind of cell: the six drawn types, bare ground and an unknown type.
const std::vector<int> kSmallMap = {0, 1, 2, 3,  //
                                    4, 5, 9, 7,  //
                                    3, 3, 0, 2,  //
                                    9, 0, 5, 1};

class Grass : public PieceTest {
 protected:
  void SetUp() override {
    RarWriter writer;
    const std::string text = ShaderText();
    writer.AddFile("shaders\\grass.vsh", std::vector<uint8_t>(text.begin(), text.end()));
    for (int t = 0; t < 6; ++t) {
      const std::string name = "grass0" + std::to_string(t) + ".tga";
      if (t != 4) writer.AddFile("Texture\\" + name, std::vector<uint8_t>(name.begin(), name.end()));
    }
    archive = writer.Bytes();
    media = SceneMedia({archive.data(), static_cast<uint32_t>(archive.size()), 0});
    const std::vector<uint8_t> map = MapBytes(kSmallMap);
    field = std::make_unique<GrassField>();
    field->LoadGrassMap(4, map.data(), map.size());
    field->CreateGrassShader(device, media);
    field->LoadGrassTextures(context, media);
  }

  // A fixed sequence of draws over the whole range, the top draw of 32767 among them.
  RandomDraw random = [state = 7u]() mutable {
    state = state * 1103515245u + 12345u;
    const int draw = static_cast<int>((state >> 16) % 32768);
    return draw == 12345 ? 32767 : draw;
  };
  std::vector<uint8_t> archive;
  MediaArchive media;
  std::unique_ptr<GrassField> field;
};

TEST_F(Grass, EveryCellGetsItsClumpsDenserForOneBlossomAndTheDate) {
  const TerrainGrid terrain = SmallTerrain(4, 5);
  field->BuildGrass(device, terrain, random);
  // Type 2 everywhere and type 3 in the first 600 cells grow 10 clumps; every other cell 7.
  int expected = 0;
  for (int type : kSmallMap) expected += type == 2 || type == 3 ? 10 : 7;
  EXPECT_EQ(static_cast<size_t>(expected), field->clumps.size());
  const int counts[6] = {3 * 7, 2 * 7, 2 * 10, 3 * 10, 1 * 7, 2 * 7};
  for (int t = 0; t < 6; ++t) EXPECT_EQ(counts[t], field->counts[t]) << t;
}

// Column by column, row by row; each clump within its cell by whole units; the drawn ones standing
// on the terrain, 0.075 above it.
TEST_F(Grass, ClumpsStandInsideTheirCellOnTheGround) {
  const TerrainGrid terrain = SmallTerrain(4, 5);
  field->BuildGrass(device, terrain, random);
  size_t i = 0;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      const int type = kSmallMap[r * 4 + c];
      const TerrainVertex& v = terrain.Vertex(c, r);
      for (int k = 0; k < (type == 2 || type == 3 ? 10 : 7); ++k, ++i) {
        const GrassClump& clump = field->clumps[i];
        SCOPED_TRACE(testing::Message() << "cell " << c << "," << r << " clump " << k);
        EXPECT_EQ(type, clump.type);
        const float ox = clump.x - v.x, oz = clump.z - v.z;
        EXPECT_GE(ox, 0);
        EXPECT_LE(ox, kCell);
        EXPECT_GE(oz, 0);
        EXPECT_LE(oz, kCell);
        EXPECT_EQ(std::trunc(ox), ox);
        EXPECT_EQ(std::trunc(oz), oz);
        const bool drawn = type >= 0 && type <= 5;
        EXPECT_NEAR(drawn ? Ground(clump.x, clump.z) + 0.075f : v.y, clump.y, 1e-3f);
      }
    }
}

// The buffer: 12 vertices a clump, the types in order, each clump two crossed quads of its own
// size, four times the world's positions, foot on the ground at v = 1.
TEST_F(Grass, BufferHoldsTwoCrossedQuadsPerClumpGroupedByType) {
  const TerrainGrid terrain = SmallTerrain(4, 5);
  field->BuildGrass(device, terrain, random);
  ASSERT_NE(nullptr, field->buffer.get());
  EXPECT_EQ(kPoolManaged, field->buffer->pool);
  EXPECT_EQ(kUsageWriteOnly, field->buffer->usage);
  EXPECT_EQ(0x102u, field->buffer->fvf);
  EXPECT_EQ(field->clumps.size() * 12 * 20, field->buffer->data.size());
  const std::vector<GrassVertex> v = device.Contents<GrassVertex>(field->buffer.get());
  size_t n = 0;
  for (int t = 0; t < 6; ++t)
    for (const GrassClump& clump : field->clumps) {
      if (clump.type != t) continue;
      const GrassVertex* q = &v[n];
      const float s = (4 * clump.x - q[0].x) / 8;
      EXPECT_GE(s, 1.75f);
      EXPECT_LE(s, 2.25f);
      // First quad across x, second across z; feet at y = 4 y, tops 18 s higher.
      const float xs[6] = {-8, 8, 8, -8, 8, -8}, ys[6] = {0, 0, 8, 0, 8, 8};
      const float us[6] = {1, 0.01f, 0.01f, 1, 0.01f, 1}, vs[6] = {1, 1, 0.01f, 1, 0.01f, 0.01f};
      for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(4 * clump.x + xs[k] * s, q[k].x, 1e-3f);
        EXPECT_NEAR(4 * clump.y + ys[k] * 2.25f * s, q[k].y, 1e-3f);
        EXPECT_NEAR(4 * clump.z, q[k].z, 1e-3f);
        EXPECT_NEAR(4 * clump.x, q[6 + k].x, 1e-3f);
        EXPECT_NEAR(4 * clump.y + ys[k] * 2.25f * s, q[6 + k].y, 1e-3f);
        EXPECT_NEAR(4 * clump.z - xs[k] * s, q[6 + k].z, 1e-3f);
        EXPECT_EQ(us[k], q[k].u);
        EXPECT_EQ(vs[k], q[k].v);
        EXPECT_EQ(vs[k], q[6 + k].v);
      }
      n += 12;
    }
  EXPECT_EQ(12u * (field->clumps.size() - 3 * 7), n);  // the bare and unknown cells add nothing
}

TEST_F(Grass, EveryRebuildDrawsANewFieldAndKeepsOneBuffer) {
  const TerrainGrid terrain = SmallTerrain(4, 5);
  field->BuildGrass(device, terrain, random);
  const std::vector<GrassClump> first = field->clumps;
  const std::vector<uint8_t> firstVertices = field->buffer->data;
  field->BuildGrass(device, terrain, random);
  field->BuildGrass(device, terrain, random);
  ASSERT_EQ(first.size(), field->clumps.size());
  int moved = 0;
  for (size_t i = 0; i < first.size(); ++i)
    moved += first[i].x != field->clumps[i].x || first[i].z != field->clumps[i].z;
  EXPECT_GT(moved, static_cast<int>(first.size()) / 2);
  EXPECT_NE(firstVertices, field->buffer->data);
  int live = 0;
  for (const auto& b : device.vertexBuffers) live += !b->released;
  EXPECT_EQ(1, live);
  EXPECT_EQ(1u, device.vertexShaders.size());  // the shader is made once, not per build
}

// Grids that the terrain does not hold are refused instead of read past its end.
TEST_F(Grass, GridsThatDoNotFitAreRefused) {
  const std::vector<uint8_t> map = MapBytes(kSmallMap);
  const struct {
    const char* what;
    int gridSize, nX, nZ;
  } cases[] = {
      {"fewer terrain rows than grid rows", 4, 4, 3}, {"another width", 4, 5, 5}, {"no terrain", 4, 0, 0},
      {"a grid wider than 60", 61, 61, 61},           {"no grid", 0, 4, 4},
  };
  for (const auto& c : cases) {
    auto grass = std::make_unique<GrassField>();
    grass->LoadGrassMap(c.gridSize, map.data(), map.size());
    const TerrainGrid terrain = c.nX > 0 ? SmallTerrain(c.nX, c.nZ) : TerrainGrid();
    grass->BuildGrass(device, terrain, random);
    EXPECT_TRUE(grass->clumps.empty()) << c.what;
    EXPECT_EQ(nullptr, grass->buffer.get()) << c.what;
    grass->DrawGrass(context, 1);
  }
  EXPECT_TRUE(device.Calls("DrawPrimitive").empty());
  auto wide = std::make_unique<GrassField>();
  wide->LoadGrassMap(61, map.data(), map.size());
  EXPECT_EQ(0, wide->cells.size);
}

// Without a map the grid is all grass; a short map fills only the cells it covers.
TEST_F(Grass, MissingOrShortMapsLeaveGrass) {
  auto grass = std::make_unique<GrassField>();
  grass->LoadGrassMap(4, nullptr, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kCellGrass, grass->cells.cells[i]);
  const std::vector<uint8_t> map = MapBytes({5, 4, 3});
  grass->LoadGrassMap(4, map.data(), map.size() - 1);
  EXPECT_EQ(5, grass->cells.At(0, 0));
  EXPECT_EQ(4, grass->cells.At(1, 0));
  EXPECT_EQ(kCellGrass, grass->cells.At(2, 0));
}

TEST_F(Grass, DrawsEachTypeOnceWithItsTextureInTheGrassStates) {
  const TerrainGrid terrain = SmallTerrain(4, 5);
  field->BuildGrass(device, terrain, random);
  D3DXMATRIX view, projection;
  D3DXMatrixTranslation(&view, 3, -2, 40);
  D3DXMatrixScaling(&projection, 1.5f, 2, 1);
  device.SetTransform(TransformType::View, view);
  device.SetTransform(TransformType::Projection, projection);
  device.log.clear();
  field->DrawGrass(context, 12.5f);
  const std::vector<std::string> draws = {
      "DrawPrimitive TriangleList 0 84",    "DrawPrimitive TriangleList 252 56",
      "DrawPrimitive TriangleList 420 80",  "DrawPrimitive TriangleList 660 120",
      "DrawPrimitive TriangleList 1020 28", "DrawPrimitive TriangleList 1104 56"};
  EXPECT_EQ(draws, device.Calls("DrawPrimitive"));
  std::vector<std::string> bound;
  for (const std::string& line : device.Calls("SetTexture 0 ")) bound.push_back(line.substr(13));
  const std::string t4 = "t-";  // grass04.tga is missing: drawn untextured
  EXPECT_EQ((std::vector<std::string>{"t1", "t2", "t3", "t4", t4, "t5"}), bound);
  // The constants of the draw, from the device's view and projection.
  const GrassShaderConstants k = GrassShaderConstantsFor(12.5f, view, projection);
  for (int reg : {0, 1, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
    EXPECT_EQ(k.c[reg], D3DXVECTOR4(device.shaderConstants[reg])) << reg;
  EXPECT_EQ(field->shader.get(), device.vertexShader);
  EXPECT_EQ(20, device.streamStride);
  EXPECT_EQ(field->buffer.get(), device.streamSource);
  EXPECT_EQ(100u, device.RenderStateOf(RenderState::AlphaRef));
  EXPECT_EQ(kTopModulate, device.StageStateOf(0, StageState::ColorOp));
  EXPECT_EQ(kTopModulate, device.StageStateOf(0, StageState::AlphaOp));
  EXPECT_EQ(kTaTexture, device.StageStateOf(0, StageState::AlphaArg1));
  EXPECT_EQ(kTaDiffuse, device.StageStateOf(0, StageState::AlphaArg2));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::Lighting));
  EXPECT_EQ(kBlendSrcAlpha, device.RenderStateOf(RenderState::SrcBlend));
  // Left behind: culling back to counter-clockwise, alpha test off, destination blend one.
  EXPECT_EQ(kCullCounterClockwise, device.RenderStateOf(RenderState::CullMode));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaTestEnable));
  EXPECT_EQ(kBlendOne, device.RenderStateOf(RenderState::DestBlend));
  // While drawing: no culling, alpha test on, its pictures' alpha cut at 100, the shader's source
  // over inverse source alpha (with blending off).
  for (const RecordingRenderDevice::DrawState& draw : device.draws) {
    EXPECT_EQ(kCullNone, draw.RenderStateOf(RenderState::CullMode));
    EXPECT_EQ(1u, draw.RenderStateOf(RenderState::AlphaTestEnable));
    EXPECT_EQ(100u, draw.RenderStateOf(RenderState::AlphaRef));
    EXPECT_EQ(kBlendInvSrcAlpha, draw.RenderStateOf(RenderState::DestBlend));
    EXPECT_EQ(field->shader.get(), draw.vertexShader);
  }
}

TEST_F(Grass, TypesWithoutClumpsAreSkipped) {
  const std::vector<uint8_t> map = MapBytes({9, 9, 5, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1});
  field->LoadGrassMap(4, map.data(), map.size());
  field->BuildGrass(device, SmallTerrain(4, 4), random);
  device.log.clear();
  field->DrawGrass(context, 0);
  EXPECT_EQ((std::vector<std::string>{"DrawPrimitive TriangleList 0 28", "DrawPrimitive TriangleList 84 28"}),
            device.Calls("DrawPrimitive"));
}

TEST_F(Grass, WithoutAShaderNothingIsDrawn) {
  for (const std::string& text : {std::string(), std::string("vs.1.1\nbogus r0, v0\n")}) {
    RarWriter writer;
    if (!text.empty()) writer.AddFile("shaders\\grass.vsh", std::vector<uint8_t>(text.begin(), text.end()));
    const std::vector<uint8_t> bytes = writer.Bytes();
    const MediaArchive other = SceneMedia({bytes.data(), static_cast<uint32_t>(bytes.size()), 0});
    auto grass = std::make_unique<GrassField>();
    grass->LoadGrassMap(4, nullptr, 0);
    grass->CreateGrassShader(device, other);
    EXPECT_EQ(0u, grass->shader.get());
    grass->BuildGrass(device, SmallTerrain(4, 4), random);
    EXPECT_FALSE(grass->clumps.empty());
    grass->DrawGrass(context, 0);
  }
  EXPECT_TRUE(device.Calls("DrawPrimitive").empty());
}

TEST_F(Grass, ShaderIsMadeOnceAndReleasedWithTheBuffer) {
  field->CreateGrassShader(device, media);
  field->BuildGrass(device, SmallTerrain(4, 4), random);
  ASSERT_EQ(1u, device.vertexShaders.size());
  EXPECT_EQ(GrassShaderDeclaration()[1], device.vertexShaders[0].declaration[1]);
  field->ReleaseGrass();
  EXPECT_TRUE(device.vertexShaders[0].deleted);
  EXPECT_EQ(0u, field->shader.get());
  EXPECT_EQ(nullptr, field->buffer.get());
  for (const auto& b : device.vertexBuffers) EXPECT_TRUE(b->released);
}

}  // namespace
