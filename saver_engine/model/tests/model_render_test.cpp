// RenderModel's passes, material changes, culling and axis lines against the recording device.
#include <gtest/gtest.h>

#include <cmath>

#include "model_test_support.h"
#include "sample_models.h"

namespace {

// One quad of TwoQuadModel: two triangles starting at index 0, over the 8 vertices that both quads
// keep in one buffer.
const std::string kDrawTwo = "DrawIndexedPrimitive TriangleList 0 8 0 2";

// Each test loads a model from its written bytes, draws it, and checks the logged calls and the
// device state recorded with each draw.
class Render : public ModelTest {
 protected:
  void Load(const EmdFile& file) {
    ASSERT_EQ(0, LoadModel(context, &model, WriteEmd(file)));
    // Drops whatever loading logged, so that Calls counts only what the test itself causes.
    // device.draws is not cleared here.
    log.clear();
  }
  EmdModel model;
};

TEST_F(Render, OpaqueGroupsFirstThenBlendedWithTheirStates) {
  Load(TwoQuadModel("a.jpg", "b.tga"));
  // A negative slot means no texture, so stage 0 must be empty in the draws below.
  model.materials[0].texture.slot = -1;
  model.alphaReference = 90;
  model.SetModelPosition(1, 2, 3);
  model.RenderModel(context);
  EXPECT_EQ(4, model.drawnTriangles);
  ASSERT_EQ(2u, device.draws.size());
  const RecordingRenderDevice::DrawState& opaque = device.draws[0];
  const RecordingRenderDevice::DrawState& blended = device.draws[1];
  // Both in the model's world, centred on the box centre (0, 0, 5), from the mesh's buffer.
  for (const RecordingRenderDevice::DrawState& draw : device.draws) {
    EXPECT_EQ(kDrawTwo, draw.call);
    const D3DXMATRIX& world = draw.transforms.at(TransformType::World);
    // The translation is the position less the box centre: (1, 2, 3) - (0, 0, 5) = (1, 2, -2).
    EXPECT_EQ(D3DXVECTOR3(1, 2, -2), D3DXVECTOR3(world._41, world._42, world._43));
    EXPECT_EQ(static_cast<uint32_t>(kFvfModelVertex), draw.vertexShader);
    // The groups of a mesh share its vertex buffer; only the index buffer differs from group to
    // group.
    EXPECT_EQ(buffers.VertexRecord(model.meshes[0].vertexBuffer)->buffer.get(), draw.streamSource);
    EXPECT_EQ(nullptr, draw.textures[0]);
    EXPECT_EQ(kAddressWrap, draw.StageStateOf(0, StageState::AddressU));
    EXPECT_EQ(kAddressWrap, draw.StageStateOf(0, StageState::AddressV));
  }
  // The opaque group with material 0 first, as the device was...
  EXPECT_EQ(buffers.IndexRecord(model.meshes[0].groups[0].indexBuffer)->buffer.get(), opaque.indices);
  EXPECT_EQ(0u, opaque.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(0u, opaque.RenderStateOf(RenderState::AlphaTestEnable));
  // ...then the blended group, its alpha the texture's times the vertex colour's, tested against
  // the model's reference and blended over what is there.
  EXPECT_EQ(buffers.IndexRecord(model.meshes[0].groups[1].indexBuffer)->buffer.get(), blended.indices);
  EXPECT_EQ(kTopModulate, blended.StageStateOf(0, StageState::AlphaOp));
  EXPECT_EQ(kTaTexture, blended.StageStateOf(0, StageState::AlphaArg1));
  EXPECT_EQ(kTaDiffuse, blended.StageStateOf(0, StageState::AlphaArg2));
  EXPECT_EQ(1u, blended.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(1u, blended.RenderStateOf(RenderState::AlphaTestEnable));
  EXPECT_EQ(90u, blended.RenderStateOf(RenderState::AlphaRef));
  EXPECT_EQ(kBlendSrcAlpha, blended.RenderStateOf(RenderState::SrcBlend));
  EXPECT_EQ(kBlendInvSrcAlpha, blended.RenderStateOf(RenderState::DestBlend));
  // Afterwards: no alpha test, no blending, destination one, wrapping, and the world it found.
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaTestEnable));
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
  EXPECT_EQ(kBlendOne, device.RenderStateOf(RenderState::DestBlend));
  EXPECT_EQ(kAddressWrap, device.StageStateOf(0, StageState::AddressU));
  const D3DXMATRIX& world = device.transforms[TransformType::World];
  // The translation must be back at zero, or whatever is drawn next would move with this model.
  EXPECT_EQ(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(world._41, world._42, world._43));
}

TEST_F(Render, SameMaterialTwiceBindsOnceAndAddressModesFollowTheMaterial) {
  EmdFile file = TwoQuadModel("a.jpg", "b.jpg");
  file.materials[0].addressU = 0;
  file.materials[0].addressV = 5;
  // Must come before the mesh is copied: then all four groups of the two meshes use material 0,
  // and 4 groups of 2 triangles give the 8 expected.
  file.meshes[0].groups[1].material = 0;
  file.meshes.push_back(file.meshes[0]);
  Load(file);
  model.RenderModel(context);
  EXPECT_EQ(8, model.drawnTriangles);
  EXPECT_EQ(4u, device.draws.size());
  // One bind for four draws: the current material is remembered across groups and also across
  // meshes. The log writes a null texture as "t-".
  EXPECT_EQ(std::vector<std::string>{"SetTexture 0 t-"}, Calls("SetTexture 0"));
  // Address 0 mirrors, anything else wraps; set once for the one material and put back after.
  for (const RecordingRenderDevice::DrawState& draw : device.draws) {
    EXPECT_EQ(kAddressMirror, draw.StageStateOf(0, StageState::AddressU));
    EXPECT_EQ(kAddressWrap, draw.StageStateOf(0, StageState::AddressV));
  }
  // One call sets the mirror mode and one restores wrapping; a call for each group would give
  // more.
  EXPECT_EQ(2u, Calls("SetTextureStageState 0 AddressU").size());
  EXPECT_EQ(kAddressWrap, device.StageStateOf(0, StageState::AddressU));
}

TEST_F(Render, MaterialMinusOneDrawsWithoutTextureAndLoadedTexturesBind) {
  EmdFile file = TwoQuadModel("a.jpg", "b.jpg");
  // Material -1 has no entry in the materials array, so the group must draw with an empty stage
  // instead of looking one up.
  file.meshes[0].groups[0].material = -1;
  Load(file);
  // The recording device keeps the bytes as they are, so a single "x" can stand for an image.
  model.materials[1].texture = textures.LoadTextureFromMemory("x", 1, "b.jpg", "Texture\\", false);
  log.clear();
  model.RenderModel(context);
  // The log numbers textures from 1 in the order made, so the newest one's number equals the count
  // of those made so far.
  const std::string bound = "SetTexture 0 t" + std::to_string(Loaded().size());
  EXPECT_EQ((std::vector<std::string>{"SetTexture 0 t-", bound}), Calls("SetTexture 0"));
}

TEST_F(Render, AllBlendedDrawsNothingInThePassZeroAndEmptyGroupsNothingAtAll) {
  EmdFile file = TwoQuadModel("a.tga", "b.tga");
  // A default group has no faces. It must add no draw, which leaves the count at two.
  file.meshes[0].groups.push_back(ModelFaceGroup{});
  Load(file);
  model.RenderModel(context);
  // Both draws in the blended pass.
  ASSERT_EQ(2u, device.draws.size());
  for (const RecordingRenderDevice::DrawState& draw : device.draws) {
    EXPECT_EQ(kDrawTwo, draw.call);
    EXPECT_EQ(1u, draw.RenderStateOf(RenderState::AlphaTestEnable));
    EXPECT_EQ(kTopModulate, draw.StageStateOf(0, StageState::AlphaOp));
  }
}

TEST_F(Render, BlendAllBlendsTheOpaquePassToo) {
  Load(TwoQuadModel("a.jpg", "b.tga"));
  // This also keeps the blended pass from touching AlphaOp: no such call is expected from either
  // pass, while the first test finds kTopModulate in its blended draw.
  model.blendAll = 1;
  model.RenderModel(context);
  ASSERT_EQ(2u, device.draws.size());
  for (const RecordingRenderDevice::DrawState& draw : device.draws)
    EXPECT_EQ(1u, draw.RenderStateOf(RenderState::AlphaBlendEnable));
  // The alpha stays what the caller made it.
  EXPECT_TRUE(Calls("SetTextureStageState 0 AlphaOp").empty());
  EXPECT_EQ(0u, device.RenderStateOf(RenderState::AlphaBlendEnable));
}

TEST_F(Render, VertexShaderFollowsEachMeshBuffer) {
  Load(TwoQuadModel("a.jpg", "b.tga"));
  // The log shows the handle in hexadecimal: 77 is 0x4D. The model has one mesh with a group in
  // each of the two passes, hence two calls.
  model.vertexShader = 77;
  model.RenderModel(context);
  EXPECT_EQ(2u, Calls("SetVertexShader 0x4D").size());
}

TEST_F(Render, MeshesOutsideTheFrustumAreSkipped) {
  Load(TwoQuadModel("a.jpg", "b.tga"));
  D3DXMATRIX view, projection;
  BuildLookAtMatrix(&view, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
  projection =
      D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0);  // 90 degrees, near 1, far 100
  // Replaces the open frustum of the fixture. The planes go straight into the context, so the
  // device's own transforms play no part in the culling.
  FrustumPlanesFromMatrices(view, projection, context.frustum);
  // The box reaches 3 to either side of the position, and at depth 10 the view is 10 wide to each
  // side. At x = -10 the box spans -13 to -7 and still shows in part, so the mesh is drawn whole;
  // at x = -20 it spans -23 to -17 and is dropped.
  struct Case {
    const char* what;
    D3DXVECTOR3 position;
    int triangles;
  } cases[] = {{"in front", {0, 0, 10}, 4},
               {"behind the camera", {0, 0, -10}, 0},
               {"straddling the left plane", {-10, 0, 10}, 4},
               {"wholly left", {-20, 0, 10}, 0},
               {"past the far plane", {0, 0, 200}, 0}};
  for (const Case& c : cases) {
    model.SetModelPosition(c.position.x, c.position.y, c.position.z);
    model.RenderModel(context);
    // The count belongs to one RenderModel call: it falls from 4 to 0 and rises to 4 again without
    // a reset by the test.
    EXPECT_EQ(c.triangles, model.drawnTriangles) << c.what;
  }
  model.SetModelPosition(0, 0, -10);
  // The same place behind the camera gave 0 triangles in the table; with culling off the model is
  // drawn regardless.
  model.cullingOn = 0;
  model.RenderModel(context);
  EXPECT_EQ(4, model.drawnTriangles);

  // With world-box culling off the caller's corners decide.
  model.cullingOn = 1;
  model.worldBoxCulling = 0;
  D3DXVECTOR3 corners[8];
  for (D3DXVECTOR3& corner : corners) corner = D3DXVECTOR3(0, 0, -5);
  // The model holds a pointer, not a copy: changing the array below changes the next result
  // without setting it again. The array must therefore outlive the RenderModel calls that read it.
  model.cullingCorners = corners;
  model.RenderModel(context);
  EXPECT_EQ(0, model.drawnTriangles);
  // The model itself still stands at z = -10, so only the corners, now between near 1 and far 100,
  // can explain the 4 triangles.
  for (D3DXVECTOR3& corner : corners) corner = D3DXVECTOR3(0, 0, 5);
  model.RenderModel(context);
  EXPECT_EQ(4, model.drawnTriangles);
}

TEST_F(Render, AxisLinesOnlyWhenShownWithTheHighlightedAxisInMagenta) {
  Load(TwoQuadModel("a.jpg", "b.tga"));
  model.RenderModel(context);
  EXPECT_TRUE(Calls("DrawPrimitive LineList").empty());

  model.showAxes = 1;
  model.highlightedAxis = 2;
  model.SetModelPosition(1, 2, 3);
  // Fog and lighting are switched on first, so that the zeros found in the line draws must come
  // from RenderModel.
  device.SetRenderState(RenderState::FogEnable, 1);
  device.SetRenderState(RenderState::Lighting, 1);
  // The first RenderModel already recorded two draws; without this the count and the indices 2 and
  // 3 below would be off.
  device.draws.clear();
  model.RenderModel(context);
  // The three axes, then the highlighted one over them in magenta: unlit, over everything, no fog.
  const PooledVertexBuffer* record = buffers.VertexRecord(model.axisLines);
  // Two draws for the quads, then two for the lines.
  ASSERT_EQ(4u, device.draws.size());
  EXPECT_EQ("DrawPrimitive LineList 0 3", device.draws[2].call);
  // Value 2 selects the line in vertices 10 and 11, which the checks below show to run along y.
  EXPECT_EQ("DrawPrimitive LineList 10 1", device.draws[3].call);
  for (int i : {2, 3}) {
    const RecordingRenderDevice::DrawState& lines = device.draws[i];
    EXPECT_EQ(0u, lines.RenderStateOf(RenderState::Lighting));
    EXPECT_EQ(0u, lines.RenderStateOf(RenderState::ZEnable));
    EXPECT_EQ(0u, lines.RenderStateOf(RenderState::FogEnable));
    EXPECT_EQ(nullptr, lines.textures[0]);
    EXPECT_EQ(record->buffer.get(), lines.streamSource);
    EXPECT_EQ(static_cast<uint32_t>(kFvfLitVertex), lines.vertexShader);
  }
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::FogEnable));
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::ZEnable));
  const std::vector<LitVertex> lines = device.Contents<LitVertex>(record->buffer.get());
  // Box 6 x 2 x 0: length = |(6, 2, 0)| / 4.
  const float length = std::sqrt(40.0f) / 4;
  // The line vertices already include the model's position: length is about 1.58, so the x axis
  // ends at about 2.58.
  EXPECT_FLOAT_EQ(1 + length, lines[0].x);
  EXPECT_EQ(0xFF00FFFFu, lines[0].diffuse);
  EXPECT_FLOAT_EQ(3 + length, lines[2].z);
  EXPECT_EQ(0xFFFFFF00u, lines[3].diffuse);
  EXPECT_FLOAT_EQ(2 + length, lines[10].y);
  EXPECT_EQ(0xFFFF00FFu, lines[10].diffuse);
  EXPECT_EQ(0xFFFF00FFu, lines[11].diffuse);
  // The other end of the highlighted line lies at the model's own y, without an offset for the box
  // centre.
  EXPECT_EQ(2.0f, lines[11].y);
}

TEST_F(Render, NormalLinesDrawWithTheModelsWorld) {
  Load(TwoBoneModel());
  model.DrawNormalLines(context);
  // Until BuildNormalLines has run there is nothing to draw, and not even the world transform may
  // be set.
  EXPECT_TRUE(log.empty());
  model.BuildNormalLines(context);
  // Moved after the lines were built: they follow through the world transform and need no
  // rebuilding.
  model.SetModelPosition(4, 0, 0);
  log.clear();
  model.DrawNormalLines(context);
  // Position less box centre again: (4, 0, 0) - (0.5, 1, 1.5) = (3.5, -1, -1.5).
  EXPECT_EQ("SetTransform World 3.5 -1 -1.5", log.front());  // box centre (0.5, 1, 1.5)
  EXPECT_EQ(std::vector<std::string>{"DrawPrimitive LineList 0 3"}, Calls("DrawPrimitive"));
  EXPECT_EQ("SetTransform World 0 0 0", log.back());
}

}  // namespace
