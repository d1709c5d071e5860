// RenderModel's passes, material changes, culling and axis lines against the recording device.
#include <gtest/gtest.h>

#include <cmath>

#include "model_test_support.h"
#include "sample_models.h"

namespace {

const std::string kBlendOn = "SetRenderState AlphaBlendEnable 1";
const std::string kDrawTwo = "DrawIndexedPrimitive TriangleList 0 8 0 2";

std::vector<std::string> Between(const std::vector<std::string>& log, const std::string& first,
                                 const std::string& last) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& line : log) {
    if (line == first) in = true;
    if (in) out.push_back(line);
    if (in && line == last) break;
  }
  return out;
}

class Render : public ModelTest {
 protected:
  void Load(const EmdFile& file) {
    ASSERT_EQ(0, LoadModel(context, &model, WriteEmd(file)));
    log.clear();
  }
  EmdModel model;
};

TEST_F(Render, OpaqueGroupsFirstThenBlendedWithTheirStates) {
  Load(TwoQuadModel("a.jpg", "b.tga"));
  model.materials[0].texture.slot = -1;
  model.alphaReference = 90;
  model.SetModelPosition(1, 2, 3);
  log.clear();
  model.RenderModel(context);
  EXPECT_EQ(4, model.drawnTriangles);
  const std::vector<std::string> expected = {
      "SetTransform World 1 2 -2",  // centred on the box centre (0, 0, 5)
      // pass 0: the opaque group with material 0
      "SetVertexShader 0x252", "SetStreamSource 0 v2 56", "SetTexture 0 t-",
      "SetTextureStageState 0 AddressU 1", "SetTextureStageState 0 AddressV 1", "SetIndices i1 0", kDrawTwo,
      // pass 1: the blend states, then the blended group with material 1
      "SetTextureStageState 0 AlphaOp 4", "SetTextureStageState 0 AlphaArg1 2",
      "SetTextureStageState 0 AlphaArg2 0", kBlendOn, "SetRenderState AlphaTestEnable 1",
      "SetRenderState AlphaRef 90", "SetRenderState SrcBlend 5", "SetRenderState DestBlend 6",
      "SetVertexShader 0x252", "SetStreamSource 0 v2 56", "SetTexture 0 t-",
      "SetTextureStageState 0 AddressU 1", "SetTextureStageState 0 AddressV 1", "SetIndices i2 0", kDrawTwo,
      "SetRenderState AlphaTestEnable 0", "SetRenderState AlphaBlendEnable 0", "SetRenderState DestBlend 2",
      "SetTextureStageState 0 AddressU 1", "SetTextureStageState 0 AddressV 1", "SetTransform World 0 0 0"};
  EXPECT_EQ(expected, log);
}

TEST_F(Render, SameMaterialTwiceBindsOnceAndAddressModesFollowTheMaterial) {
  EmdFile file = TwoQuadModel("a.jpg", "b.jpg");
  file.materials[0].addressU = 0;
  file.materials[0].addressV = 5;
  file.meshes[0].groups[1].material = 0;
  file.meshes.push_back(file.meshes[0]);
  Load(file);
  model.RenderModel(context);
  EXPECT_EQ(8, model.drawnTriangles);
  EXPECT_EQ(4u, Calls("DrawIndexedPrimitive").size());
  EXPECT_EQ(std::vector<std::string>{"SetTexture 0 t-"}, Calls("SetTexture 0"));
  EXPECT_EQ(
      (std::vector<std::string>{"SetTextureStageState 0 AddressU 2", "SetTextureStageState 0 AddressV 1",
                                "SetTextureStageState 0 AlphaOp 4", "SetTextureStageState 0 AlphaArg1 2",
                                "SetTextureStageState 0 AlphaArg2 0", "SetTextureStageState 0 AddressU 1",
                                "SetTextureStageState 0 AddressV 1"}),
      Calls("SetTextureStageState"));
}

TEST_F(Render, MaterialMinusOneDrawsWithoutTextureAndLoadedTexturesBind) {
  EmdFile file = TwoQuadModel("a.jpg", "b.jpg");
  file.meshes[0].groups[0].material = -1;
  Load(file);
  model.materials[1].texture = textures.LoadTextureFromMemory("x", 1, "b.jpg", "Texture\\", false);
  log.clear();
  model.RenderModel(context);
  const std::string bound = "SetTexture 0 t" + std::to_string(Loaded().size());
  EXPECT_EQ((std::vector<std::string>{"SetTexture 0 t-", bound}), Calls("SetTexture 0"));
}

TEST_F(Render, AllBlendedDrawsNothingInThePassZeroAndEmptyGroupsNothingAtAll) {
  EmdFile file = TwoQuadModel("a.tga", "b.tga");
  file.meshes[0].groups.push_back(ModelFaceGroup{});
  Load(file);
  model.RenderModel(context);
  const std::vector<std::string> draws = Calls("DrawIndexedPrimitive");
  EXPECT_EQ(2u, draws.size());
  // Both draws follow the blended pass's first state.
  const std::vector<std::string> pass1 =
      Between(log, "SetTextureStageState 0 AlphaOp 4", "SetRenderState DestBlend 2");
  size_t inPass1 = 0;
  for (const std::string& line : pass1) inPass1 += line == kDrawTwo;
  EXPECT_EQ(2u, inPass1);
}

TEST_F(Render, BlendAllBlendsTheOpaquePassToo) {
  Load(TwoQuadModel("a.jpg", "b.tga"));
  model.blendAll = 1;
  model.RenderModel(context);
  EXPECT_EQ(kBlendOn, log[1]);
  EXPECT_TRUE(Calls("SetTextureStageState 0 AlphaOp").empty());
  EXPECT_EQ(2u, Calls(kBlendOn).size());
}

TEST_F(Render, VertexShaderFollowsEachMeshBuffer) {
  Load(TwoQuadModel("a.jpg", "b.tga"));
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
  FrustumPlanesFromMatrices(view, projection, FrustumPlanes);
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
    EXPECT_EQ(c.triangles, model.drawnTriangles) << c.what;
  }
  model.SetModelPosition(0, 0, -10);
  model.cullingOn = 0;
  model.RenderModel(context);
  EXPECT_EQ(4, model.drawnTriangles);

  // With world-box culling off the caller's corners decide.
  model.cullingOn = 1;
  model.worldBoxCulling = 0;
  D3DXVECTOR3 corners[8];
  for (D3DXVECTOR3& corner : corners) corner = D3DXVECTOR3(0, 0, -5);
  model.cullingCorners = corners;
  model.RenderModel(context);
  EXPECT_EQ(0, model.drawnTriangles);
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
  device.SetRenderState(RenderState::FogEnable, 1);
  log.clear();
  model.RenderModel(context);
  EXPECT_EQ(
      (std::vector<std::string>{
          "SetRenderState Lighting 0", "SetRenderState ZEnable 0", "SetRenderState FogEnable 0",
          "SetTexture 0 t-", "SetVertexShader 0x152", "SetStreamSource 0 v1 36", "DrawPrimitive LineList 0 3",
          "DrawPrimitive LineList 10 1", "SetRenderState FogEnable 1", "SetRenderState ZEnable 1"}),
      std::vector<std::string>(log.end() - 10, log.end()));
  const PooledVertexBuffer* record = buffers.VertexRecord(model.axisLines);
  const std::vector<LitVertex> lines = device.Contents<LitVertex>(record->buffer);
  // Box 6 x 2 x 0: length = |(6, 2, 0)| / 4.
  const float length = std::sqrt(40.0f) / 4;
  EXPECT_FLOAT_EQ(1 + length, lines[0].x);
  EXPECT_EQ(0xFF00FFFFu, lines[0].diffuse);
  EXPECT_FLOAT_EQ(3 + length, lines[2].z);
  EXPECT_EQ(0xFFFFFF00u, lines[3].diffuse);
  EXPECT_FLOAT_EQ(2 + length, lines[10].y);
  EXPECT_EQ(0xFFFF00FFu, lines[10].diffuse);
  EXPECT_EQ(0xFFFF00FFu, lines[11].diffuse);
  EXPECT_EQ(2.0f, lines[11].y);
}

TEST_F(Render, NormalLinesDrawWithTheModelsWorld) {
  Load(TwoBoneModel());
  model.DrawNormalLines(context);
  EXPECT_TRUE(log.empty());
  model.BuildNormalLines(context);
  model.SetModelPosition(4, 0, 0);
  log.clear();
  model.DrawNormalLines(context);
  EXPECT_EQ("SetTransform World 3.5 -1 -1.5", log.front());  // box centre (0.5, 1, 1.5)
  EXPECT_EQ(std::vector<std::string>{"DrawPrimitive LineList 0 3"}, Calls("DrawPrimitive"));
  EXPECT_EQ("SetTransform World 0 0 0", log.back());
}

}  // namespace
