// The terrain on the recording device: what LoadLand makes, the lists in the buffers, what
// DrawTerrain draws with which states, the ground textures from the archive, and refused files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "piece_fixture.h"
#include "rar_writer.h"
#include "scene_fixtures.h"
#include "scene_media.h"
#include "terrain.h"

namespace {

// Copies the bytes into a block from malloc that the tests hand to LoadLand. They keep no pointer
// to it and never free it, so its release is left to that call.
uint8_t* Image(const std::vector<uint8_t>& bytes) {
  uint8_t* image = static_cast<uint8_t*>(std::malloc(bytes.size()));
  std::memcpy(image, bytes.data(), bytes.size());
  return image;
}

// Each test gets a fresh Terrain and mostly loads it through Load, which serialises a LandFile and
// passes it on as a file image in memory. The device and the textures come from PieceTest, so the
// terrain's buffers can be counted as live objects of the recording device.
class TerrainTest : public PieceTest {
 protected:
  // Runs after tests that have released or deleted the buffers themselves and after one that never
  // loaded a file, so releasing has to work on an empty terrain too.
  void TearDown() override {
    terrain.ReleaseTerrainBuffers();
    textures.ReleaseAllTextures();
  }
  int32_t Load(const LandFile& land) {
    const std::vector<uint8_t> bytes = WriteLand(land);
    return terrain.LoadLand(device, "Data/Land.eld", Image(bytes), static_cast<uint32_t>(bytes.size()));
  }
  Terrain terrain;
};

TEST_F(TerrainTest, ConstructedEmptyWithTheBlackEntry) {
  EXPECT_STREQ("Black.bmp", terrain.textures[0].name);
  // The black entry stands in slot 0 although the count is still 0. A load counts it in: two named
  // textures give 3.
  EXPECT_EQ(0, terrain.textureCount);
  float y;
  terrain.TerrainHeightAt(-52, &y, -105, 0);
  EXPECT_EQ(0.075f, y);
  terrain.DrawTerrain(context);
  EXPECT_TRUE(device.Calls("DrawPrimitive").empty());
}

TEST_F(TerrainTest, LoadLandBuildsTheGridTexturesAndManagedListsOfTheWorstCaseRoom) {
  ASSERT_EQ(0, Load(SmallLand()));
  EXPECT_EQ(3, terrain.textureCount);
  EXPECT_STREQ("grass.jpg", terrain.textures[1].name);
  EXPECT_STREQ("soil.jpg", terrain.textures[2].name);
  EXPECT_EQ(1, terrain.paintTexture);
  EXPECT_EQ(10, terrain.tiling);
  EXPECT_FLOAT_EQ(40.0f / 3, terrain.cellX);
  EXPECT_FLOAT_EQ(10.0f, terrain.cellZ);
  // The editor's selection table is not made for the running saver.
  EXPECT_EQ(0u, terrain.selection.capacity());
  // Two buffers for each of the three textures, one opaque and one blend.
  ASSERT_EQ(6u, device.vertexBuffers.size());
  for (const auto& buffer : device.vertexBuffers) {
    EXPECT_EQ(kPoolManaged, buffer->pool);
    EXPECT_EQ(kUsageWriteOnly, buffer->usage);
    EXPECT_EQ(kFvfLitVertex, buffer->fvf);
  }
  // The room is fixed by the cells, not by what is used: 3 x 2 = 6 cells, 3 vertices a triangle,
  // 36 bytes a vertex. Opaque lists get 2 triangles a cell (1296 bytes), blend lists 4 (2592
  // bytes).
  EXPECT_EQ(2u * 6 * 3 * 36, device.vertexBuffers[0]->data.size());
  EXPECT_EQ(4u * 6 * 3 * 36, device.vertexBuffers[1]->data.size());
  // Columns 0 and 1 in grass, 2 and 3 in soil: cell column 0 grass, 2 soil, 1 mixed.
  EXPECT_EQ(4, terrain.batches[1].opaqueCount);
  EXPECT_EQ(4, terrain.batches[2].opaqueCount);
  // The mixed column has two cells, so four triangles, and each puts one black base triangle into
  // the opaque list of texture 0.
  EXPECT_EQ(4, terrain.batches[0].opaqueCount);
  const std::vector<LitVertex> grass = device.Contents<LitVertex>(terrain.batches[1].opaque.get());
  EXPECT_EQ(-20.0f, grass[0].x);
  EXPECT_EQ(10.0f, grass[0].z);
  // The plane rises by 3/40 per unit of x and falls by 0.2 per unit of z, so the upright part of
  // its normal is 1 / sqrt(1 + 0.0056 + 0.04), about 0.98.
  EXPECT_GT(grass[0].ny, 0.9f);
}

TEST_F(TerrainTest, TheHeightsOfTheLoadedGridFollowItsPlane) {
  ASSERT_EQ(0, Load(SmallLand()));
  // y = c + 2 r with c = (x + 20) / (40 / 3) and r = (10 - z) / 10.
  for (float x : {-19.0f, -3.0f, 7.5f, 19.0f}) {
    for (float z : {9.0f, 0.5f, -9.0f}) {
      float y;
      terrain.TerrainHeightAt(x, &y, z, 0);
      EXPECT_NEAR((x + 20) * 3 / 40 + 2 * (10 - z) / 10 + 0.075f, y, 1e-4f) << x << " " << z;
    }
  }
}

TEST_F(TerrainTest, ACheckerboardKeepsEveryTriangleOfItsBlendList) {
  LandFile land = SmallLand();
  land.nX = land.nZ = 9;
  land.vertices.clear();
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      TerrainVertex v;
      v.x = -20 + c * 5.0f;
      v.z = 10 - r * 2.5f;
      v.texture = (c + r) % 2 ? 2 : 1;
      land.vertices.push_back(v);
    }
  ASSERT_EQ(0, Load(land));
  // Each of the 64 cells adds three layers of texture 1, 192 triangles in all. That is more than
  // two a cell (128) but within the room of four (256).
  EXPECT_EQ(3 * 64, terrain.batches[1].blendCount);
  const std::vector<LitVertex> layers = device.Contents<LitVertex>(terrain.batches[1].blend.get());
  // Looks at the last vertex counted, number 575. One left at zero would sum to 0, while the
  // corners of the last cell sum to between 15 - 10 = 5 and 20 - 7.5 = 12.5.
  EXPECT_NE(0.0f, layers[3 * (3 * 64) - 1].x + layers[3 * (3 * 64) - 1].z);
}

TEST_F(TerrainTest, DrawTerrainDrawsOpaqueListsThenAddsTheBlendLists) {
  ASSERT_EQ(0, Load(SmallLand()));
  RarWriter writer;
  // One name has backslashes and the other forward slashes, and both must be found. A single byte
  // of content will do, as only slots and texture pointers are compared.
  writer.AddFile("Texture\\Terra\\grass.jpg", {'g'});
  writer.AddFile("Texture/Terra/Black.bmp", {'b'});
  terrain.LoadTerrainTextures(
      context, SceneMedia({writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0}));
  EXPECT_LE(0, terrain.textures[0].texture.slot);
  EXPECT_LE(0, terrain.textures[1].texture.slot);
  EXPECT_EQ(-1, terrain.textures[2].texture.slot);
  EXPECT_STREQ("Texture/Terra/", terrain.textures[1].texture.folder);
  // Blending is switched on beforehand, so the opaque draws pass only if DrawTerrain turns it off
  // itself.
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  terrain.DrawTerrain(context);
  // The opaque lists of textures 0, 1 and 2 without blending, then the blend lists of 1 and 2 over
  // them.
  ASSERT_EQ(5u, device.draws.size());
  EXPECT_EQ("DrawPrimitive TriangleList 0 4", device.draws[0].call);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(i < 3 ? 0u : 1u, device.draws[i].RenderStateOf(RenderState::AlphaBlendEnable)) << i;
    EXPECT_EQ(static_cast<uint32_t>(kFvfLitVertex), device.draws[i].vertexShader) << i;
  }
  // Black.bmp under the mixed cells; soil is not in the archive.
  EXPECT_EQ(textures.GetTexture(terrain.textures[0].texture.slot), device.draws[0].textures[0]);
  EXPECT_NE(nullptr, device.draws[0].textures[0]);
  EXPECT_EQ(nullptr, device.draws[2].textures[0]);
  EXPECT_EQ(device.draws[2].textures[0], device.draws[4].textures[0]);
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::ZWriteEnable));
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::Lighting));
  // With these factors a layer is scaled by its vertex alpha and added to what is there. Alpha is
  // 255 at a layer's own corner and 0 at the other two, so over the black base the weights add up
  // to one: half way along an edge, each end gives half.
  EXPECT_EQ(static_cast<uint32_t>(kBlendSrcAlpha), device.RenderStateOf(RenderState::SrcBlend));
  EXPECT_EQ(static_cast<uint32_t>(kBlendOne), device.RenderStateOf(RenderState::DestBlend));
  EXPECT_TRUE(device.lightEnabled[0]);
}

TEST_F(TerrainTest, WithoutNamedTexturesTheListIsDrawnUntextured) {
  LandFile land = SmallLand();
  land.names.clear();
  land.nX = land.nZ = 6;
  // A 6 x 6 grid has 5 x 5 cells. Half of 5 rounds down to 2, so 2 x 2 cells of two triangles make
  // the 8 drawn below.
  land.vertices.assign(36, TerrainVertex());
  for (int i = 0; i < 36; ++i) {
    land.vertices[i].x = static_cast<float>(i % 6);
    land.vertices[i].z = -static_cast<float>(i / 6);
  }
  ASSERT_EQ(0, Load(land));
  // Drops the calls made while loading, so that the one SetTexture counted below comes from
  // drawing.
  device.log.clear();
  terrain.DrawTerrain(context);
  EXPECT_EQ(1u, device.Calls("SetTexture 0 t-").size());
  EXPECT_EQ("DrawPrimitive TriangleList 0 8", device.Calls("DrawPrimitive")[0]);  // rows and columns 0, 1
}

TEST_F(TerrainTest, ARefusedFileLeavesTheTerrainAsItWas) {
  ASSERT_EQ(0, Load(SmallLand()));
  LandFile bad = SmallLand();
  bad.vertices[3].texture = 9;
  EXPECT_EQ(kErrFail, Load(bad));
  // Without an image the path itself is opened, so this refusal comes from the missing file and
  // not from its content.
  EXPECT_EQ(kErrFail, terrain.LoadLand(device, "/nonexistent/Land.eld", nullptr, 0));
  EXPECT_EQ(3, terrain.textureCount);
  EXPECT_EQ(4, terrain.nX);
  EXPECT_EQ(4, terrain.batches[1].opaqueCount);
  // Still the six buffers of the first load: the refused ones neither replaced them nor left any
  // of their own.
  EXPECT_EQ(6, device.LiveObjects());
}

TEST_F(TerrainTest, ReloadingAndReleasingGiveTheBuffersBack) {
  ASSERT_EQ(0, Load(SmallLand()));
  ASSERT_EQ(0, Load(SmallLand()));
  EXPECT_EQ(6, device.LiveObjects());
  terrain.ReleaseTerrainBuffers();
  EXPECT_EQ(0, device.LiveObjects());
  EXPECT_EQ(0, terrain.batches[1].opaqueCount);
  // Needs no file: the lists are built again from the grid, which outlives its buffers, and so the
  // count returns to 4.
  terrain.RecreateTerrainBuffers(device);
  EXPECT_EQ(6, device.LiveObjects());
  EXPECT_EQ(4, terrain.batches[1].opaqueCount);
  terrain.DeleteTerrainBuffers();
  EXPECT_EQ(0, device.LiveObjects());
}

TEST_F(TerrainTest, SaveLandWritesTheFileItLoaded) {
  ASSERT_EQ(0, Load(SmallLand()));
  const std::string path = ::testing::TempDir() + "Land.eld";
  ASSERT_EQ(0, terrain.SaveLand(path.c_str()));
  Terrain again;
  ASSERT_EQ(0, again.LoadLand(device, path.c_str(), nullptr, 0));
  EXPECT_EQ(terrain.vertices.size(), again.vertices.size());
  // Vertex 7 is column 3 of row 1 (1 * 4 + 3), with height 3 + 2 * 1 = 5.
  EXPECT_EQ(again.vertices[7].y, terrain.vertices[7].y);
  EXPECT_EQ(kErrFail, terrain.SaveLand("/nonexistent/dir/Land.eld"));
  // TearDown releases only the fixture's terrain, so this second one has to give its buffers back
  // here.
  again.ReleaseTerrainBuffers();
}

}  // namespace
