// The clock overlay and the loading screen against the recording device: what they make, what they
// draw with which states, and what they leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clock_overlay.h"
#include "loading_screen.h"
#include "log_file.h"
#include "memory_archive.h"
#include "piece_fixture.h"
#include "rar_writer.h"

namespace {

// Each test starts with an overlay whose device objects exist and with an empty call log, so the
// counts cover only what the test itself does. Count matches whole log lines, arguments included;
// a call with other values is not counted.
class Engine : public PieceTest {
 protected:
  void SetUp() override {
    overlay.CreateDeviceObjects(context);
    device.log.clear();
  }
  size_t Count(const std::string& line) const {
    return static_cast<size_t>(std::count(device.log.begin(), device.log.end(), line));
  }
  ClockOverlay overlay;
};

// Corner 0 takes the bottom edge of the picture (v = 1) and corner 3 its top right (u = 1, v = 0).
// The managed pool matters because Direct3D restores such buffers itself after a device reset.
TEST_F(Engine, OverlayQuadIsAManagedScreenQuadOfFourCorners) {
  const PooledVertexBuffer* record = buffers.VertexRecord(overlay.quad);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(kPoolManaged, record->buffer->pool);
  const std::vector<ScreenVertex> corners = device.Contents<ScreenVertex>(record->buffer.get());
  ASSERT_EQ(4u, corners.size());
  EXPECT_EQ(0.99f, corners[0].z);
  EXPECT_EQ(1.0f, corners[0].v);
  EXPECT_EQ(1.0f, corners[3].u);
  EXPECT_EQ(0.0f, corners[3].v);
}

TEST_F(Engine, OverlayLoadsTheGlyphsTheArchiveHolds) {
  RarWriter writer;
  // The archive entries carry a folder, while the name kept in the glyph is the bare file name
  // checked below.
  writer.AddFile("Digits\\digit_0.JPG", {'0'});
  writer.AddFile("Digits\\digit_P.JPG", {'P'});
  MemoryArchive archive{writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0};
  overlay.Load(context, &archive);
  // A slot of 0 or more means the glyph was loaded; one missing from the archive keeps -1.
  EXPECT_LE(0, overlay.glyphs[0].slot);
  EXPECT_LE(0, overlay.glyphs[kGlyphP].slot);
  EXPECT_EQ(-1, overlay.glyphs[1].slot);
  // The 13 glyphs that are not in the archive must not create textures.
  ASSERT_EQ(2u, device.textures.size());
  EXPECT_EQ("0", device.textures[0]->image);
  EXPECT_STREQ("digit_P.JPG", overlay.glyphs[kGlyphP].name);
}

TEST_F(Engine, OverlayDrawsAShadowAndAGlyphPerCharacterAndPutsItsStatesBack) {
  overlay.input.showTime = true;
  overlay.input.showFps = true;
  overlay.input.framesPerSecond = 60;
  // The three bytes are red, green and blue; with full alpha they become 0xFF123456, checked at
  // the end.
  overlay.colour[0] = 0x12;
  overlay.colour[1] = 0x34;
  overlay.colour[2] = 0x56;
  overlay.Render(context);
  // "00:00:00" and "60": ten characters, two quads each.
  EXPECT_EQ(20u, Count("DrawPrimitive TriangleStrip 0 2"));
  EXPECT_EQ(10u, Count("SetRenderState DestBlend 4"));  // the shadow: picture x (1 - glyph)
  EXPECT_EQ(10u, Count("SetRenderState DestBlend 2"));  // the glyph added
  EXPECT_EQ("SetRenderState ZEnable 0", device.log.front());
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::ZEnable));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
  // All quads go through the one vertex buffer, so after Render it holds the last one written.
  // That is a glyph in the overlay's colour, which shows that the shadow comes before its glyph.
  const std::vector<ScreenVertex> last =
      device.Contents<ScreenVertex>(buffers.VertexRecord(overlay.quad)->buffer.get());
  EXPECT_EQ(0xFF123456u, last[0].diffuse);
}

// With both displays off there are no placements, yet depth testing must still be back on
// afterwards.
TEST_F(Engine, OverlayWithNothingShownOnlySetsAndRestoresItsStates) {
  overlay.input.showTime = false;
  overlay.input.showFps = false;
  overlay.Render(context);
  EXPECT_TRUE(device.Calls("DrawPrimitive").empty());
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::ZEnable));
}

TEST_F(Engine, OverlayWithoutAQuadDrawsNothing) {
  // A handle of -1 stands for a quad that was never made; the overlay then has to skip its
  // drawing.
  overlay.quad = -1;
  overlay.Render(context);
  EXPECT_TRUE(device.Calls("DrawPrimitive").empty());
}

TEST_F(Engine, LoadingScreenFillsBothBuffersAndReleasesItsPictures) {
  const char background[] = "background", logo[] = "logo";
  // Entries 2 to 4 stay empty, so the run also covers missing pictures, whose quads are still
  // drawn.
  ImageBytes pictures[5];
  pictures[0] = ImageBytes{background, sizeof background};
  pictures[1] = ImageBytes{logo, sizeof logo};
  device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  // This value and the AlphaOp below differ from the ones the loading screen sets, so a forgotten
  // restore would show in the checks.
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
  device.SetTextureStageState(0, StageState::AlphaOp, kTopSelectArg2);
  LogFile log;
  int parity = 1;
  DrawLoadingScreenFrames(context, pictures, overlay.quad, &parity, &log);
  EXPECT_EQ(2, device.presents);
  EXPECT_EQ(2, device.scenesBegun);
  // Two presents flip the parity from 1 to 0 and back to 1.
  EXPECT_EQ(1, parity);
  // Five quads a pass: the background opaque, then the four corners blended.
  EXPECT_EQ(10u, Count("DrawPrimitive TriangleStrip 0 2"));
  // Each texture is bound once per pass, hence two times in all.
  EXPECT_EQ(2u, Count("SetTexture 0 t1"));
  EXPECT_EQ(2u, Count("SetTexture 0 t2"));
  // Only the two pictures there are became textures, and both are gone again.
  EXPECT_EQ(2u, device.textures.size());
  EXPECT_EQ(0, device.LiveObjects() - 1);  // the overlay quad stays
  EXPECT_EQ(kBlendSrcAlpha, device.RenderStateOf(RenderState::SrcBlend));
  EXPECT_EQ(kBlendOne, device.RenderStateOf(RenderState::DestBlend));
  EXPECT_EQ(kTopSelectArg2, device.StageStateOf(0, StageState::AlphaOp));
  // A texture left bound here would still be referenced by the device after its release.
  EXPECT_EQ(nullptr, device.boundTextures[0]);
}

TEST_F(Engine, LoadingPictureThatFailsIsRetriedSmallThenDrawnUntextured) {
  const char picture[] = "picture";
  ImageBytes pictures[5];
  pictures[0] = ImageBytes{picture, sizeof picture};
  // Two failures use up both tries for the only picture: first at its own size, then at 128 in
  // R5G6B5, which the log shows as format 23.
  device.failures = 2;
  int parity = 1;
  DrawLoadingScreenFrames(context, pictures, overlay.quad, &parity, nullptr);
  EXPECT_EQ(
      (std::vector<std::string>{"CreateTextureFromImage 0 0 failed", "CreateTextureFromImage 128 23 failed"}),
      device.Calls("CreateTextureFromImage"));
  // The failed picture costs no quads: five per pass are still drawn, and both frames are
  // presented.
  EXPECT_EQ(10u, Count("DrawPrimitive TriangleStrip 0 2"));
  EXPECT_EQ(2, device.presents);
}

}  // namespace
