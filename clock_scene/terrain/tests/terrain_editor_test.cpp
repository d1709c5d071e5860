// The terrain editor: brushes, selection by rectangle and by picking, painting and the paint
// texture, deleting a texture entry, moving vertices, and lifting a segment clear of the ground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geometry.h"
#include "piece_fixture.h"
#include "scene_fixtures.h"
#include "terrain.h"
#include "test_camera.h"
#include "whole_file.h"

namespace {

class TerrainEditor : public PieceTest {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> bytes = WriteLand(SmallLand());
    uint8_t* image = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(image, bytes.data(), bytes.size());
    ASSERT_EQ(0, terrain.LoadLand(device, nullptr, image, static_cast<uint32_t>(bytes.size())));
  }
  void TearDown() override { terrain.ReleaseTerrainBuffers(); }
  // A camera high above the grid's middle looking straight down, +z up on the screen.
  void LookDown() {
    D3DXMATRIX view;
    BuildLookAtMatrix(&view, D3DXVECTOR3(0, 100, 0), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    SetTestCamera(device, view);
  }
  std::string WriteBrushes(const std::string& text) {
    const std::string path = ::testing::TempDir() + "brushes.txt";
    WriteWholeFile(path.c_str(), text.data(), text.size());
    return path;
  }
  Terrain terrain;
};

TEST_F(TerrainEditor, BrushesLoadFromTextAndABadFileLeavesThem) {
  ASSERT_EQ(0, terrain.LoadTerrainBrushes(
                   WriteBrushes("2\n1 0.5 1\n3 1 1 1 0 1 1  1 1 1 0 1 1  1 1 1 1 1 0\n").c_str()));
  ASSERT_EQ(2, terrain.brushCount);
  EXPECT_EQ(0, terrain.currentBrush);
  EXPECT_EQ(1, terrain.brushes[0].size);
  EXPECT_EQ(0, terrain.brushes[0].halfSize);
  EXPECT_EQ(0.5f, terrain.brushes[0].entries[0].weight);
  EXPECT_EQ(3, terrain.brushes[1].size);
  EXPECT_EQ(1, terrain.brushes[1].halfSize);
  EXPECT_EQ(0, terrain.brushes[1].entries[1].paint);
  EXPECT_EQ(0, terrain.brushes[1].entries[8].paint);
  // Weights that are not finite numbers: strtof reads them, and too large a number as infinity.
  for (const char* bad : {"1\n2 1 1 1", "x", "1\n-3", "3\n1 1 1", "1\n1 nan 1", "1\n1 NAN(1) 0", "1\n1 inf 1",
                          "1\n1 -Infinity 1", "1\n1 1e39 1", "1\n2 1 1 1 1 -1e39 1 1 1"}) {
    EXPECT_EQ(kErrFail, terrain.LoadTerrainBrushes(WriteBrushes(bad).c_str())) << bad;
    EXPECT_EQ(2, terrain.brushCount) << bad;
  }
  EXPECT_EQ(kErrFail, terrain.LoadTerrainBrushes("/nonexistent/brushes.txt"));
}

TEST_F(TerrainEditor, TheBrushCentresOnThePickedVertexAndStaysInTheGrid) {
  ASSERT_EQ(0,
            terrain.LoadTerrainBrushes(WriteBrushes("1\n3 1 1 1 1 1 1 1 1 1 1 1 0 1 1 1 1 1 1\n").c_str()));
  terrain.selection = {SelectedVertex{0, 0, 1, 1}};
  terrain.selectionCount = 1;
  terrain.ApplyTerrainBrush();
  // Corner vertex (0, 0): only the 2 x 2 entries that fall inside.
  ASSERT_EQ(4, terrain.selectionCount);
  EXPECT_EQ(0, terrain.selection[0].column);
  EXPECT_EQ(0, terrain.selection[1].paint);  // entry 5, (2, 1), of the brush
  terrain.paintTexture = 2;
  terrain.PaintSelectedVertices();
  EXPECT_EQ(2, terrain.vertices[0].texture);
  EXPECT_EQ(1, terrain.vertices[1].texture);  // flag 0
  EXPECT_EQ(2, terrain.vertices[4].texture);
}

TEST_F(TerrainEditor, PaintTextureStepsRoundTheNamedEntries) {
  terrain.NextPaintTexture();
  EXPECT_EQ(2, terrain.paintTexture);
  terrain.NextPaintTexture();
  EXPECT_EQ(1, terrain.paintTexture);
  terrain.PreviousPaintTexture();
  EXPECT_EQ(2, terrain.paintTexture);
}

TEST_F(TerrainEditor, DeletingATextureShiftsTheEntriesAndTheVertices) {
  terrain.paintTexture = 1;
  terrain.DeleteTerrainTexture();
  EXPECT_EQ(2, terrain.textureCount);
  EXPECT_STREQ("soil.jpg", terrain.textures[1].name);
  EXPECT_EQ(1, terrain.paintTexture);
  for (const TerrainVertex& v : terrain.vertices) EXPECT_EQ(1, v.texture);
  EXPECT_EQ(12, terrain.batches[1].opaqueCount);
  // The removed entry's two lists went back once each, through their owners (the recording
  // device fails a second release).
  EXPECT_EQ(4, device.LiveObjects());
  terrain.DeleteTerrainTexture();
  EXPECT_EQ(1, terrain.textureCount);
  EXPECT_EQ(2, device.LiveObjects());
  for (const TerrainVertex& v : terrain.vertices) EXPECT_EQ(0, v.texture);
  terrain.PaintSelectedVertices();
  terrain.NextPaintTexture();
  EXPECT_EQ(1, terrain.paintTexture);
}

TEST_F(TerrainEditor, MovingTheSelectionMovesOnlyItsVertices) {
  terrain.selection = {SelectedVertex{1, 2, 1, 1}};
  terrain.selectionCount = 1;
  terrain.MoveSelectedVertices(0, 3, -1);
  EXPECT_EQ(8.0f, terrain.vertices[9].y);
  EXPECT_EQ(-11.0f, terrain.vertices[9].z);
  EXPECT_EQ(4.0f, terrain.vertices[8].y);
}

TEST_F(TerrainEditor, ARectangleSelectsTheVerticesWhollyInsideIt) {
  LookDown();
  // The whole viewport holds every vertex; a rectangle round the middle only the middle ones.
  terrain.SelectVerticesInRect(device, 0, 0, 0, 800, 600);
  EXPECT_EQ(12, terrain.selectionCount);
  EXPECT_EQ(48u, terrain.selection.size());  // room for 4 x the vertices, from the first selection on
  terrain.SelectVerticesInRect(device, 0, 0, 0, 800, 600);
  EXPECT_EQ(12, terrain.selectionCount);
  terrain.SelectVerticesInRect(device, 0, 390, 0, 800, 600);
  EXPECT_EQ(6, terrain.selectionCount);  // x = 6.7 and 20: right of the middle
  terrain.SelectVerticesInRect(device, 2, 0, 0, 10, 10);
  EXPECT_EQ(2, terrain.selectionCount);
}

TEST_F(TerrainEditor, PickingHitsTheCellUnderTheCursorOrTheFarEdges) {
  LookDown();
  // Down through (0, -4): cell (1, 1), whose corner (c, r) is vertex (1, 1).
  terrain.PickTerrainVertex(device, 0.5f, 0.52f);
  ASSERT_EQ(1, terrain.selectionCount);
  EXPECT_EQ(1, terrain.selection[0].column);
  EXPECT_EQ(1, terrain.selection[0].row);
  // Off the grid: nothing is hit, and no edge vertex lies under the corner of the view.
  terrain.selectionCount = 0;
  terrain.PickTerrainVertex(device, 0.01f, 0.01f);
  EXPECT_EQ(0, terrain.selectionCount);
}

TEST_F(TerrainEditor, ASegmentIsLiftedByTheMostTheGroundRisesAboveIt) {
  // Ground y = c + 2 r: at z = 0 (between rows 1 and 2) 1 + c + ... along the segment.
  float y1 = 0, y2 = 0;
  terrain.LiftSegmentAboveTerrain(-20, &y1, 0, 20, &y2, 0);
  // Column 3 at x = 20: row 1 is z = 0, ground 3 + 2.
  EXPECT_NEAR(5.0f, y1, 1e-4f);
  EXPECT_NEAR(5.0f, y2, 1e-4f);
  float high1 = 50, high2 = 60;
  terrain.LiftSegmentAboveTerrain(-20, &high1, 0, 20, &high2, 0);
  EXPECT_EQ(50.0f, high1);
  EXPECT_EQ(60.0f, high2);
}

}  // namespace
