// The river path set against the recording device: its file both ways and hostile files, the
// ribbon it builds, its drawing and its editing.
#include "river_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "piece_fixture.h"
#include "rar_writer.h"
#include "scene_media.h"
#include "shader_asm.h"

namespace {

// Binary mode keeps the line ends as they stand on disk, so the assembler and the archive member
// are given the same bytes.
std::string ShaderText() {
  std::ifstream file(RIVER_SHADER_PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Fills the next free path directly, without going through the reader. Neither the path count nor
// the number of points is checked against the arrays, so a test must stay within what the set can
// hold.
void AddPath(RiverSet& set, const char* texture, int textureLength, bool closed,
             std::vector<RiverPoint> points) {
  RiverPath& path = set.paths[set.pathCount++];
  CopyTextureName(path.texture.name, texture);
  path.textureLength = textureLength;
  path.closed = closed;
  path.pointCount = static_cast<uint16_t>(points.size());
  for (size_t k = 0; k < points.size(); ++k) path.points[k] = points[k];
  // Neighbouring segments share a through point, so 4 points make 1 segment and 7 make 2. With 1
  // or 2 points the integer division gives 0, which the tests of paths without segments rely on.
  path.segmentCount = (path.pointCount - 1) / 3;
}

// A straight river along +x: through points at x = 0 and 30, handles between.
std::vector<RiverPoint> Straight(float width0, float width1) {
  // Handles at the thirds make x grow evenly along the curve, x = 30 t, so the expected positions
  // can be worked out by hand. The handles' width of 0 would show up in the ribbon if it were ever
  // blended in.
  return {{0, 1, 5, width0}, {10, 1, 5, 0}, {20, 1, 5, 0}, {30, 1, 5, width1}};
}

class Rivers : public PieceTest {
 protected:
  // Packs name and content pairs into a RAR archive in memory, so a test decides exactly which
  // files the loader finds.
  MediaArchive Archive(const std::vector<std::pair<std::string, std::string>>& files) {
    RarWriter writer;
    for (const auto& file : files)
      writer.AddFile(file.first, std::vector<uint8_t>(file.second.begin(), file.second.end()));
    archive = writer.Bytes();
    return SceneMedia({archive.data(), static_cast<uint32_t>(archive.size()), 0});
  }

  // SceneMedia is handed a pointer into these bytes, so they live in the fixture and not in the
  // function. The next call of Archive replaces them; finish with one archive before making
  // another.
  std::vector<uint8_t> archive;
};

// Goes round twice, once through memory and once through a file on disk, comparing the written
// bytes each time.
TEST_F(Rivers, FileRoundTripsByteForByte) {
  auto set = std::make_unique<RiverSet>();
  AddPath(*set, "water.jpg", 40, false, Straight(3, 5));
  // A closed path repeats its first point as its last; the seven points make two segments.
  AddPath(*set, "pond_water.tga", 7, true,
          {{1, 2, 3, 4},
           {5, 6, 7, 8},
           {9, 10, 11, 12},
           {13, 14, 15, 16},
           {17, 18, 19, 20},
           {21, 22, 23, 24},
           {1, 2, 3, 4}});
  // Names are stored with their end byte, 9 + 1 and 14 + 1 bytes, and a point is four floats, 16
  // bytes. That makes 4 + 86 + 139 = 229 bytes.
  const std::vector<uint8_t> bytes = set->RiverFileBytes();
  // path count, then per path count, name, length, closed, points
  EXPECT_EQ(4u + (4 + 10 + 4 + 4 + 4 * 16) + (4 + 15 + 4 + 4 + 7 * 16), bytes.size());

  auto loaded = std::make_unique<RiverSet>();
  const MediaArchive media = Archive({{"Texture\\water.jpg", "W"}});
  // A null file name makes the reader take the bytes it is handed; further down the name is given
  // and the bytes are null.
  ASSERT_EQ(kD3dOk, loaded->LoadRivers(context, nullptr, bytes.data(), bytes.size(), media));
  EXPECT_EQ(bytes, loaded->RiverFileBytes());
  EXPECT_EQ(2, loaded->pathCount);
  EXPECT_EQ(0, loaded->selectedPath);
  EXPECT_EQ(2, loaded->rebuildCountdown);
  EXPECT_EQ(1, loaded->paths[0].segmentCount);
  EXPECT_EQ(2, loaded->paths[1].segmentCount);
  EXPECT_EQ(1, loaded->paths[1].closed);
  EXPECT_EQ(-1, loaded->paths[1].selectedPoint);
  // Point 5 is a handle: its width means nothing to the ribbon but must survive the trip all the
  // same.
  EXPECT_FLOAT_EQ(24, loaded->paths[1].points[5].width);
  EXPECT_LE(0, loaded->paths[0].texture.slot);  // the archive holds it
  // A picture the archive lacks does not fail the load. The slot stays at -1 and the name is kept,
  // so saving still writes it.
  EXPECT_EQ(-1, loaded->paths[1].texture.slot);
  EXPECT_STREQ("pond_water.tga", loaded->paths[1].texture.name);

  const std::string file = ::testing::TempDir() + "rivers.erv";
  ASSERT_EQ(kD3dOk, loaded->SaveRivers(file.c_str()));
  auto reread = std::make_unique<RiverSet>();
  ASSERT_EQ(kD3dOk, reread->LoadRivers(context, file.c_str(), nullptr, 0, MediaArchive()));
  EXPECT_EQ(bytes, reread->RiverFileBytes());
  std::remove(file.c_str());
}

TEST_F(Rivers, ReaderIgnoresTheUpperHalfOfThePointCount) {
  auto set = std::make_unique<RiverSet>();
  AddPath(*set, "w", 1, false, Straight(1, 1));
  std::vector<uint8_t> bytes = set->RiverFileBytes();
  // The path count fills bytes 0 to 3 and the first point count bytes 4 to 7, low byte first. Read
  // as 32 bits the count would now be 0x34120004; the reader has to take the lower 16 bits, 4.
  bytes[6] = 0x12;  // upper half of the first path's point count
  bytes[7] = 0x34;
  auto loaded = std::make_unique<RiverSet>();
  ASSERT_EQ(kD3dOk, loaded->LoadRivers(context, nullptr, bytes.data(), bytes.size(), MediaArchive()));
  EXPECT_EQ(4, loaded->paths[0].pointCount);
  // The writer puts zeros in the upper half, so the odd bytes do not come back out.
  bytes[6] = bytes[7] = 0;
  EXPECT_EQ(bytes, loaded->RiverFileBytes());
}

// Files a set cannot hold are refused whole, and the set keeps what it had.
TEST_F(Rivers, HostileFilesAreRefusedAndChangeNothing) {
  auto good = std::make_unique<RiverSet>();
  AddPath(*good, "water.jpg", 40, false, Straight(3, 5));
  const std::vector<uint8_t> valid = good->RiverFileBytes();
  // Copies the valid file and overwrites four bytes of it, so that each case differs from a
  // loadable file in one value only.
  const auto withInt = [&](size_t offset, int32_t value) {
    std::vector<uint8_t> bytes = valid;
    std::memcpy(&bytes[offset], &value, 4);
    return bytes;
  };
  // The points start after the counts, "water.jpg" and its end, the length and the closed flag.
  constexpr size_t kFirstPoint = 4 + 4 + 10 + 4 + 4;
  // The first point starts at offset 26, which is no multiple of four, hence memcpy and not a
  // float pointer. A point holds x, y, z and width at 0, 4, 8 and 12: the last case writes at 26 +
  // 48 + 12 = 86, the final four bytes of the 90.
  const auto withFloat = [&](size_t offset, float value) {
    std::vector<uint8_t> bytes = valid;
    std::memcpy(&bytes[offset], &value, 4);
    return bytes;
  };
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // One path of 4 points, then a name of 128 letters and its end byte, 129 bytes in all.
  std::vector<uint8_t> longName = {1, 0, 0, 0, 4, 0, 0, 0};
  longName.insert(longName.end(), 128, 'a');
  longName.push_back(0);
  // Counts are tried negative, too large and larger than the data behind them: 7 points need 112
  // bytes where 64 follow. Cutting after 10 bytes ends the file two letters into the name.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"short count", {1, 0}},
      {"negative path count", withInt(0, -1)},
      {"26 paths", withInt(0, 26)},
      {"151 points", withInt(4, 151)},
      {"more points than bytes", withInt(4, 7)},
      {"name without its end", std::vector<uint8_t>(valid.begin(), valid.begin() + 10)},
      {"name longer than a texture name", longName},
      {"cut inside the points", std::vector<uint8_t>(valid.begin(), valid.end() - 1)},
      {"second path missing", withInt(0, 2)},
      {"x not a number", withFloat(kFirstPoint, std::nanf(""))},
      {"infinite y", withFloat(kFirstPoint + 16 + 4, kInfinity)},
      {"infinite z", withFloat(kFirstPoint + 2 * 16 + 8, -kInfinity)},
      {"width not a number", withFloat(kFirstPoint + 3 * 16 + 12, std::nanf(""))},
  };
  for (const auto& c : cases) {
    auto set = std::make_unique<RiverSet>();
    // Differs from the valid file in name, length, closed flag and widths, so even a partly
    // applied load would change the bytes compared below.
    AddPath(*set, "keep.jpg", 9, true, Straight(2, 2));
    const std::vector<uint8_t> before = set->RiverFileBytes();
    EXPECT_EQ(kErrFail, set->LoadRivers(context, nullptr, c.bytes.data(), c.bytes.size(), MediaArchive()))
        << c.what;
    EXPECT_EQ(before, set->RiverFileBytes()) << c.what;
  }
  // A named file that cannot be opened gives the same error as bad content.
  auto set = std::make_unique<RiverSet>();
  EXPECT_EQ(kErrFail, set->LoadRivers(context, "/nonexistent/rivers.erv", nullptr, 0, MediaArchive()));
}

TEST_F(Rivers, RibbonFollowsTheCurveWithItsWidthAndFadesAtAnOpenEnd) {
  auto set = std::make_unique<RiverSet>();
  AddPath(*set, "water.jpg", 10, false, Straight(2, 4));
  set->BuildRiverPath(context, 0);
  const RiverPath& path = set->paths[0];
  EXPECT_EQ(54, path.crossSections);
  const PooledVertexBuffer* ribbon = buffers.VertexRecord(path.ribbon);
  ASSERT_NE(nullptr, ribbon);
  // The buffer has room for 6 vertices for each of 55 sections, 330 in all. The surface itself
  // uses the first 108, two for each of the 54 cross sections.
  EXPECT_EQ(6u * 55 * sizeof(LitVertex), ribbon->bytes);
  const std::vector<LitVertex> v = device.Contents<LitVertex>(ribbon->buffer.get());
  // Pair j holds the sample at t = j / 54 and sits at index 2 (j - 1), so the first pair lies one
  // step past the start and the last, vertices 106 and 107, exactly on the end.
  for (int j = 1; j <= 54; ++j) {
    const LitVertex& a = v[2 * (j - 1)];
    const LitVertex& b = v[2 * (j - 1) + 1];
    SCOPED_TRACE(j);
    // Across a river along +x both sides lie at the sample's x, width to either side in z.
    const float width = 2 + 2 * j / 54.0f;
    // At j = 27 the width is 3, so the sides lie at z = 2 and 8, 6 apart around the river's z of
    // 5, and x is 15. The width runs evenly between the through points.
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(2 * width, std::fabs(a.z - b.z), 1e-3f);
    EXPECT_NEAR(5, (a.z + b.z) / 2, 1e-4f);
    EXPECT_NEAR(30.0f * j / 54, a.x, 1e-3f);
    EXPECT_EQ(1.0f, a.u);
    EXPECT_EQ(0.0f, b.u);
    // The texture repeats once per textureLength units of river: 15 units along, with a length of
    // 10, v is 1.5.
    EXPECT_NEAR(30.0f * j / 54 / 10, a.v, 1e-4f);
    // The fade is cut down to a whole number: halfway 127.5 becomes 127, and the end reaches 0.
    // Only alpha changes; the colour stays white.
    EXPECT_EQ(static_cast<uint32_t>(255 * (1 - j / 54.0f)), a.diffuse >> 24);
    EXPECT_EQ(0xFFFFFFu, a.diffuse & 0xFFFFFF);
  }
  EXPECT_EQ(0u, v[107].diffuse >> 24);
  // The display: the control polygon, then the curve from its last point back to its first.
  const std::vector<LitVertex> display =
      device.Contents<LitVertex>(buffers.VertexRecord(path.display)->buffer.get());
  // Vertices 0 to 3 are the control points. The curve starts at vertex 4 with x = 30 and is back
  // at x = 0 by vertex 53.
  ASSERT_EQ(58u, display.size());
  EXPECT_EQ(10.0f, display[1].x);
  EXPECT_NEAR(30, display[4].x, 1e-4f);
  EXPECT_NEAR(0, display[53].x, 1e-4f);
  EXPECT_EQ(0xFFFFFF00u, display[20].diffuse);
  EXPECT_FLOAT_EQ(30, path.working[3].x);
}

TEST_F(Rivers, AClosedPathStaysOpaqueAndAPathWithoutSegmentsBuildsNothing) {
  auto set = std::make_unique<RiverSet>();
  AddPath(*set, "w", 10, true, Straight(2, 2));
  // Two points give (2 - 1) / 3 = 0 segments, so there is no curve to sample and the ribbon index
  // stays at -1.
  AddPath(*set, "w", 10, false, {{0, 0, 0, 1}, {1, 0, 0, 1}});
  set->BuildRiverPath(context, 0);
  set->BuildRiverPath(context, 1);
  const std::vector<LitVertex> v =
      device.Contents<LitVertex>(buffers.VertexRecord(set->paths[0].ribbon)->buffer.get());
  // All 108 surface vertices are checked, so the fade of the open path must not appear even at the
  // last section.
  for (int i = 0; i < 108; ++i) EXPECT_EQ(0xFFFFFFFFu, v[i].diffuse) << i;
  EXPECT_EQ(0, set->paths[1].crossSections);
  EXPECT_EQ(-1, set->paths[1].ribbon);
}

TEST_F(Rivers, RebuildRunsWhileTheCountdownLasts) {
  auto set = std::make_unique<RiverSet>();
  AddPath(*set, "w", 10, false, Straight(2, 2));
  set->rebuildCountdown = 2;
  // The first two calls build and use up the countdown; the other two must neither build nor take
  // it below 0.
  for (int i = 0; i < 4; ++i) set->RebuildRivers(context);
  EXPECT_EQ(0, set->rebuildCountdown);
  EXPECT_EQ(4u, device.Calls("CreateVertexBuffer").size());  // ribbon and display, twice
}

TEST_F(Rivers, ShaderComesFromTheArchiveAndAssembles) {
  std::vector<uint32_t> tokens;
  std::string errors;
  const std::string text = ShaderText();
  // The directly assembled tokens are the yardstick for what the set gives the device, so the test
  // stops here if there are none.
  ASSERT_TRUE(d3dx::AssembleVertexShader(text.data(), text.size(), &tokens, &errors)) << errors;

  auto set = std::make_unique<RiverSet>();
  // A path and the editing switch are set beforehand to show that creating the shader also empties
  // the set.
  AddPath(*set, "w", 10, false, Straight(2, 2));
  set->editing = 1;
  const MediaArchive media = Archive({{"shaders\\River.vsh", text}});
  set->CreateRiverShader(device, media);
  EXPECT_EQ(0, set->pathCount);
  EXPECT_EQ(-1, set->selectedPath);
  EXPECT_EQ(0, set->editing);
  EXPECT_EQ(2, set->rebuildCountdown);
  ASSERT_NE(0u, set->shader.get());
  ASSERT_EQ(1u, device.vertexShaders.size());
  EXPECT_EQ(tokens, device.vertexShaders[0].function);
  // The elements of a stream are packed in the order declared, so this list must follow the
  // vertex's memory layout. Registers 0, 3, 5 and 7 are the usual places of position, normal,
  // diffuse colour and texture coordinates.
  const std::vector<uint32_t> declaration = {VsdStream(0),
                                             VsdRegister(0, kVsdtFloat3),
                                             VsdRegister(3, kVsdtFloat3),
                                             VsdRegister(5, kVsdtColor),
                                             VsdRegister(7, kVsdtFloat2),
                                             kVsdEnd};
  EXPECT_EQ(declaration, device.vertexShaders[0].declaration);

  // Made again, the shader takes the place of the first, and goes with the set.
  set->CreateRiverShader(device, media);
  // One live object after two creations means the first shader was released; none after the reset
  // means the set owns the second.
  EXPECT_EQ(1, device.LiveObjects());
  set.reset();
  EXPECT_EQ(0, device.LiveObjects());

  auto without = std::make_unique<RiverSet>();
  const MediaArchive empty = Archive({{"shaders\\grass.vsh", "vs.1.1"}});
  without->CreateRiverShader(device, empty);
  EXPECT_EQ(0u, without->shader.get());
}

TEST_F(Rivers, SurfacesDrawAsStripsInTheirStatesAndPutThemBack) {
  auto set = std::make_unique<RiverSet>();
  const MediaArchive media = Archive({{"shaders\\River.vsh", ShaderText()}});
  set->CreateRiverShader(device, media);
  // Paths have to be added after the shader is made, since making it sets the path count to 0. It
  // also sets the countdown to 2, which lets the rebuild below run.
  AddPath(*set, "w", 10, false, Straight(2, 2));
  AddPath(*set, "w", 10, false, {{0, 0, 0, 1}});
  set->RebuildRivers(context);
  device.log.clear();
  set->DrawRivers(context, 2.5f);
  // A strip of 108 vertices makes 106 triangles. The path with a single point has no ribbon and
  // adds no call.
  EXPECT_EQ(std::vector<std::string>{"DrawPrimitive TriangleStrip 0 106"}, device.Calls("DrawPrimitive"));
  EXPECT_FLOAT_EQ(2.5f, device.shaderConstants[1][0]);
  EXPECT_FLOAT_EQ(-0.001388f, device.shaderConstants[20][3]);
  EXPECT_FLOAT_EQ(10.05f, device.shaderConstants[21][3]);
  EXPECT_FLOAT_EQ(2, device.shaderConstants[22][2]);
  EXPECT_FLOAT_EQ(7, device.shaderConstants[23][2]);
  EXPECT_EQ(set->shader.get(), device.vertexShader);
  // These are read after the pass, so they are the values left for whatever draws next. The vertex
  // shader, in contrast, stays the river's.
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::Lighting));
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::ZWriteEnable));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaTestEnable));
  EXPECT_EQ(kBlendOne, device.RenderStateOf(RenderState::DestBlend));

  // The editor adds the selected path's curve.
  set->editing = 1;
  set->selectedPath = 0;
  device.log.clear();
  // The 58 display vertices make a strip of 57 lines, drawn after the surface.
  set->DrawRivers(context, 2.5f);
  EXPECT_EQ((std::vector<std::string>{"DrawPrimitive TriangleStrip 0 106", "DrawPrimitive LineStrip 0 57"}),
            device.Calls("DrawPrimitive"));
}

TEST_F(Rivers, MovingPointsKeepsTheJointsSmooth) {
  auto set = std::make_unique<RiverSet>();
  AddPath(*set, "w", 10, false,
          {{0, 0, 0, 1},
           {10, 0, 0, 1},
           {20, 0, 0, 1},
           {30, 0, 0, 2},
           {35, 0, 0, 1},
           {50, 0, 0, 1},
           {60, 0, 0, 1}});
  set->selectedPath = 0;
  // Cleared so that the 2 seen after the move can only come from the move itself.
  set->rebuildCountdown = 0;
  RiverPath& path = set->paths[0];
  // A through point takes both its handles along.
  path.selectedPoint = 3;
  // Points 0, 3 and 6 are through points. Handles 2 and 4 belong to point 3 and move with it;
  // handle 1 belongs to point 0 and stays.
  set->MoveRiverPoint(0, 2, 1);
  EXPECT_EQ(2, set->rebuildCountdown);
  for (int k : {2, 3, 4}) {
    EXPECT_FLOAT_EQ(2, path.points[k].y) << k;
    EXPECT_FLOAT_EQ(1, path.points[k].z) << k;
  }
  EXPECT_FLOAT_EQ(0, path.points[1].y);
  // A handle turns its twin straight across the through point, keeping the twin's length.
  path.selectedPoint = 2;
  set->MoveRiverPoint(0, 0, -4);  // handle 2 now at (20, 2, -3), through point at (30, 2, 1)
  EXPECT_FLOAT_EQ(-3, path.points[2].z);
  const D3DXVECTOR3 through(30, 2, 1), handle(20, 2, -3),
      twin(path.points[4].x, path.points[4].y, path.points[4].z);
  // Here away is (10, 0, 4), about 10.77 long. The twin, 5 from the through point, should land
  // near (34.64, 2, 2.86). Length and direction are checked apart, since a cosine of 1 says
  // nothing about length.
  const D3DXVECTOR3 away = through - handle, out = twin - through;
  EXPECT_NEAR(5, VectorLength(out), 1e-4f);
  EXPECT_NEAR(1, DotProduct(away, out) / (VectorLength(away) * VectorLength(out)), 1e-5f);
  // Widths change at through points only and never fall below 0.1.
  set->ChangeRiverWidth(1);
  EXPECT_FLOAT_EQ(1, path.points[2].width);
  path.selectedPoint = 3;
  // 2 - 5 would be -3, so the lower limit takes hold.
  set->ChangeRiverWidth(-5);
  EXPECT_FLOAT_EQ(0.1f, path.points[3].width);
}

TEST_F(Rivers, EditInputMovesAlongTheSwitchedAxesAndPicksUnderTheCursor) {
  auto set = std::make_unique<RiverSet>();
  AddPath(*set, "w", 10, false, Straight(2, 2));
  set->BuildRiverPath(context, 0);
  set->selectedPath = 0;
  RiverPath& path = set->paths[0];
  path.selectedPoint = 1;
  set->RiverEditInput(device, 8, 4, 0, false, 0, 0);
  EXPECT_FLOAT_EQ(10, path.points[1].x);  // nothing is switched on: nothing moves
  set->editing = 1;
  set->RiverEditInput(device, 8, 4, 0, false, 0, 0);
  EXPECT_FLOAT_EQ(10, path.points[1].x);
  set->moveX = set->moveY = 1;
  // Input moves a point by a quarter unit per step: 8 takes x from 10 to 12 and 4 takes y from 1
  // to 2. The z axis is not switched on.
  set->RiverEditInput(device, 8, 4, 0, false, 0, 0);
  EXPECT_FLOAT_EQ(12, path.points[1].x);
  EXPECT_FLOAT_EQ(2, path.points[1].y);
  EXPECT_FLOAT_EQ(5, path.points[1].z);

  // A view of x and z from above, 20 units away: world (x, z) at pixel (400 + 10 x, 300 - 10 z), and
  // the picking box of 2 clip-space units 40 pixels wide and 30 high.
  device.SetTransform(TransformType::View, D3DXMATRIX(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 10, 1));
  // The projection gives w = 20 at any depth, so there is no perspective. On an 800 by 600 screen
  // x = 30 becomes 0.5 * 30 / 20 = 0.75, pixel 400 + 300 = 700.
  device.SetTransform(TransformType::Projection,
                      D3DXMATRIX(0.5f, 0, 0, 0, 0, 20 / 30.0f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 20));
  // Point 3 lies at pixel (700, 250), and the click is 5 pixels off both ways, inside the box. The
  // later click at (900, 300) is 200 pixels from the nearest point.
  set->RiverEditInput(device, 0, 0, 0, true, 400 + 10 * 30 + 5, 300 - 10 * 5 + 5);
  EXPECT_EQ(3, path.selectedPoint);
  set->RiverEditInput(device, 0, 0, 0, true, 400 + 10 * 30 + 200, 300);
  EXPECT_EQ(3, path.selectedPoint);  // a click beside every point keeps the selection
}

}  // namespace
