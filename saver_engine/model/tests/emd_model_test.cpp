// EmdModel loading into pooled buffers and textures, placement, bounds and bone animation.
#include "emd_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "media_archive.h"
#include "model_test_support.h"
#include "rar_writer.h"
#include "sample_models.h"

namespace {

using BuildNormalLines = ModelTest;
using ComputeModelBounds = ModelTest;
using LoadEmd = ModelTest;
using LoadModelTextures = ModelTest;
using Placement = ModelTest;

// The comparison is symmetric and runs component by component, so callers may pass either the
// measured or the expected vector first; a miss of more than 1e-4 on one axis reports that axis
// with the label.
void ExpectNear(const D3DXVECTOR3& expected, float x, float y, float z, const char* what) {
  EXPECT_NEAR(expected.x, x, 1e-4f) << what;
  EXPECT_NEAR(expected.y, y, 1e-4f) << what;
  EXPECT_NEAR(expected.z, z, 1e-4f) << what;
}

// Transforms p as a row vector with w = 1 and divides by the resulting w, so the matrix's fourth
// row moves the point. A direction passed here would be moved as well.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 p) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &p, &m);
  return out;
}

// The byte counts in the call log follow from the record sizes: 12 x 36 = 432 for the axis lines,
// 8 x 56 = 448 for the mesh and 6 x 2 = 12 for each group's 16-bit indices. The log is compared in
// order, so the axis lines must be created first.
TEST_F(LoadEmd, BuildsVertexAndIndexBuffersAndCentresTheModel) {
  EmdModel model;
  ASSERT_EQ(0, LoadModel(context, &model, WriteEmd(TwoQuadModel("a.jpg", "b.tga"))));
  EXPECT_EQ(1, model.meshCount);
  EXPECT_EQ(2, model.materialCount);
  ASSERT_EQ(2u, model.meshes[0].groups.size());
  const ModelMesh& mesh = model.meshes[0];
  // Blending comes from the texture's extension: a.jpg is opaque, b.tga is blended.
  EXPECT_EQ(0, mesh.groups[0].blended);
  EXPECT_EQ(1, mesh.groups[1].blended);
  // The axis lines (12 LitVertex), then the mesh's 8 ModelVertex, then 6 indices per group.
  EXPECT_EQ((std::vector<std::string>{"CreateVertexBuffer 432 usage 0 fvf 0x152 pool 1 -> v1",
                                      "CreateVertexBuffer 448 usage 0 fvf 0x252 pool 1 -> v2",
                                      "CreateIndexBuffer 12 usage 0 pool 1 -> i1",
                                      "CreateIndexBuffer 12 usage 0 pool 1 -> i2"}),
            Calls("Create"));
  const std::vector<ModelVertex> vertices = Vertices(mesh.vertexBuffer);
  ASSERT_EQ(8u, vertices.size());
  EXPECT_EQ(-3.0f, vertices[0].x);
  EXPECT_EQ(1.0f, vertices[0].v0);
  EXPECT_EQ(-1.0f, vertices[0].nz);
  EXPECT_EQ(-1.0f, vertices[0].dx);  // (0, 1, 1) x (0, 0, -1)
  EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3}), Indices(mesh.groups[0].indexBuffer));
  // Both groups draw from the mesh's one vertex buffer, so the second quad's indices start at 4
  // and not at 0.
  EXPECT_EQ((std::vector<uint16_t>{4, 5, 6, 4, 6, 7}), Indices(mesh.groups[1].indexBuffer));

  // Not placed, the model stands on the origin at its box centre (0, 0, 5).
  ExpectNear(Apply(model.world, D3DXVECTOR3(0, 0, 5)), 0, 0, 0, "centre");
  // The world matrix subtracts the centre: (3, 1, 5) - (0, 0, 5) = (3, 1, 0). The box checked next
  // stays in the file's own coordinates, with z still 5.
  ExpectNear(Apply(model.world, D3DXVECTOR3(3, 1, 5)), 3, 1, 0, "corner");
  ExpectNear(model.boxMax, 3, 1, 5, "box maximum");
  ExpectNear(model.boxMin, -3, -1, 5, "box minimum");
}

TEST_F(LoadEmd, DamagedFileLeavesTheModelAsItWas) {
  EmdModel model;
  ASSERT_EQ(0, LoadModel(context, &model, WriteEmd(TwoQuadModel("a.jpg", "b.tga"))));
  std::vector<uint8_t> damaged = WriteEmd(GridModel(3));
  // One missing byte at the end is enough: the reader must get through the whole file before the
  // model is touched.
  damaged.resize(damaged.size() - 1);
  // Counted after the good load, so the comparison at the end sees only what the failed load
  // creates.
  const size_t before = Calls("Create").size();
  EXPECT_EQ(kModelFail, LoadModel(context, &model, damaged));
  EXPECT_EQ(1, model.meshCount);
  // Eight is the two-quad model's vertex count, which shows that the earlier mesh is still in
  // place.
  EXPECT_EQ(8, model.meshes[0].bufferVertexCount);
  EXPECT_EQ(2u, model.materials.size());
  // Only the axis-line buffer is remade: nothing of the damaged file was built.
  EXPECT_EQ(before + 1, Calls("Create").size());
}

TEST_F(LoadEmd, ReadsAFileByPathAndReportsOneThatCannotBeOpened) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "model_test_two_bones.emd";
  const std::vector<uint8_t> bytes = WriteEmd(TwoBoneModel());
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // LoadEmd opens the same path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EmdModel model;
  EXPECT_EQ(0, model.LoadEmd(context, path.string().c_str(), nullptr, 0));
  EXPECT_EQ(2, model.boneCount);
  // With the file removed, the same path serves as the one that cannot be opened.
  std::filesystem::remove(path);

  EmdModel missing;
  // Capture has to start before both failing loads, since each of them writes its own line to
  // stderr and the expected text holds the two.
  testing::internal::CaptureStderr();
  EXPECT_EQ(kModelFail, missing.LoadEmd(context, path.string().c_str(), nullptr, 0));
  EXPECT_EQ(kModelFail, missing.LoadEsa(path.string().c_str(), nullptr, 0));
  EXPECT_EQ("Couldn't open the model file.\nCouldn't open the model file.\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ(0, missing.meshCount);
}

TEST_F(LoadModelTextures, LoadsEachMaterialsTextureFromTheArchive) {
  EmdModel model;
  ASSERT_EQ(0, LoadModel(context, &model, WriteEmd(TwoQuadModel("green.bmp", "missing.tga"))));
  RarWriter writer;
  // Archive entries carry the folder in front of the file name. The material names only green.bmp;
  // the reader supplies the Texture folder.
  writer.AddFile("Texture\\green.bmp", {'g', 'r', 'e', 'e', 'n'});
  writer.AddFile("Texture\\other.tga", {'o'});
  const MediaArchive media{{writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0}, nullptr};
  model.LoadModelTextures(context, media);
  EXPECT_EQ(textures.slotCount() - 1, model.materials[0].texture.slot);
  // Needed beside the check above: with no slots at all, slotCount() - 1 would be -1 and would
  // match a texture that was never loaded.
  EXPECT_LE(0, model.materials[0].texture.slot);
  EXPECT_STREQ("green.bmp", model.materials[0].texture.name);
  // A name the archive lacks leaves the slot at -1 and does not disturb the other material.
  EXPECT_EQ(-1, model.materials[1].texture.slot);
  // Only textures that a material names are loaded, so other.tga stays unread although it is in
  // the archive.
  EXPECT_EQ(std::vector<std::string>{"green"}, Loaded());
}

TEST_F(BuildNormalLines, OneYellowToBlackLinePerBufferVertex) {
  EmdModel model;
  ASSERT_EQ(0, LoadModel(context, &model, WriteEmd(TwoBoneModel())));
  model.BuildNormalLines(context);
  EXPECT_EQ(3, model.normalLineCount);
  const PooledVertexBuffer* record = buffers.VertexRecord(model.normalLines);
  ASSERT_NE(nullptr, record);
  // Two LitVertex per line: 3 vertices give 6 entries, and vertex i owns entries 2i and 2i + 1.
  ASSERT_EQ(6u * sizeof(LitVertex), record->buffer->data.size());
  const LitVertex* lines = reinterpret_cast<const LitVertex*>(record->buffer->data.data());
  // Entries 2 and 3 are the second vertex's line: opaque yellow at the vertex itself, opaque black
  // at the far end.
  EXPECT_EQ(0xFFFFFF00u, lines[2].diffuse);
  EXPECT_EQ(2.0f, lines[2].y);
  EXPECT_EQ(0xFF000000u, lines[3].diffuse);
  EXPECT_EQ(-20.0f, lines[3].z);

  // A model that was never loaded has no vertices to draw from, and the call must leave the line
  // count at 0.
  EmdModel empty;
  empty.BuildNormalLines(context);
  EXPECT_EQ(0, empty.normalLineCount);
}

// Builds a model whose box runs from (-1, 0, -2) to (3, height, 2): 4 wide, 4 deep, with its
// centre at (1, height / 2, 0). Two opposite corners are enough to span it, so the single face
// repeats b. The load is checked with EXPECT because ASSERT cannot be used in a function that
// returns a value.
EmdModel BoxModel(SceneContext& context, float height) {
  MeshBuilder mesh("box");
  const int a = mesh.Vertex(-1, 0, -2, D3DXVECTOR3(0, 1, 0));
  const int b = mesh.Vertex(3, height, 2, D3DXVECTOR3(0, 1, 0));
  mesh.Group(-1, 0);
  mesh.Face(a, b, b);
  EmdFile file;
  file.meshes.push_back(mesh.Build());
  EmdModel model;
  EXPECT_EQ(0, LoadModel(context, &model, WriteEmd(file)));
  return model;
}

TEST_F(Placement, ScaleModelToHeightScalesAllAxesAboutTheCentre) {
  EmdModel model = BoxModel(context, 6);
  EXPECT_EQ(0.5f, model.ScaleModelToHeight(3.0f));
  ExpectNear(model.scale, 0.5f, 0.5f, 0.5f, "scale");
  // The scaled box is measured from the centre: half sizes (2, 3, 2) x 0.5 = (1, 1.5, 1).
  ExpectNear(model.scaledBoxMax, 1, 1.5f, 1, "scaled box");
  ExpectNear(model.scaledBoxMin, -1, -1.5f, -1, "scaled box");
  EXPECT_NEAR(0.5f, model.radiusRatio, 1e-6f);
  model.SetModelPosition(10, 20, 30);
  // Centre first, then scale, then position: (3, 6, 2) - (1, 3, 0) = (2, 3, 2), halved to (1, 1.5,
  // 1), plus (10, 20, 30). Another order would give a different point.
  ExpectNear(Apply(model.world, D3DXVECTOR3(3, 6, 2)), 11, 21.5f, 31, "scaled corner");
  // MoveModel adds to the position, where SetModelPosition replaces it: x goes from 10 to 11.
  model.MoveModel(1, 0, 0);
  ExpectNear(Apply(model.world, D3DXVECTOR3(1, 3, 0)), 11, 20, 30, "moved centre");
  // Factors are taken from the unscaled box and do not build on the scale in force: 1 / 4 = 0.25,
  // although the model is now only 2 wide. The depth gives 8 / 4 = 2 in the same way.
  EXPECT_EQ(0.25f, model.ScaleModelToWidth(1.0f));
  EXPECT_EQ(2.0f, model.ScaleModelToDepth(8.0f));
}

TEST_F(Placement, SetRotationMatrixIgnoresItsTranslation) {
  EmdModel model = BoxModel(context, 6);
  D3DXMATRIX turn;
  D3DXMatrixRotationZ(&turn, 0.5f);
  // A translation in the fourth row would shift the model away from its position if it were copied
  // along with the turn.
  turn._41 = 7;
  turn._42 = 8;
  turn._43 = 9;
  model.SetRotationMatrix(turn);
  EXPECT_EQ(0, model.rotation._41);
  EXPECT_EQ(0, model.rotation._43);
  EXPECT_EQ(turn._12, model.rotation._12);
  // The turn is about the box centre, so (1, 3, 0) still lands on the origin.
  ExpectNear(Apply(model.world, D3DXVECTOR3(1, 3, 0)), 0, 0, 0, "centre stays");
}

TEST_F(Placement, RotateModelTurnsByTheD3dxRotations) {
  EmdModel model = BoxModel(context, 6);
  D3DXMATRIX x, y, z, expected;
  D3DXMatrixRotationX(&x, 30 * kRadiansPerDegree);
  D3DXMatrixRotationY(&y, 40 * kRadiansPerDegree);
  D3DXMatrixRotationZ(&z, 50 * kRadiansPerDegree);
  model.RotateModelX(30);
  model.RotateModelY(40);
  model.RotateModelZ(50);
  // Each call multiplies its turn on the right of the rotation so far, so the order of the calls
  // matters: x, then y, then z.
  expected = x * y * z;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected(r, c), model.rotation(r, c), 1e-6f);
}

TEST_F(Placement, EulerOrdersMultiplyTheInverseD3dxRotations) {
  const float ax = 20, ay = -35, az = 70;
  D3DXMATRIX x, y, z;
  // The angles are negated because SetModelAngles turns the opposite way to the D3DX functions,
  // and to RotateModelX, Y and Z.
  D3DXMatrixRotationX(&x, -ax * kRadiansPerDegree);
  D3DXMatrixRotationY(&y, -ay * kRadiansPerDegree);
  D3DXMatrixRotationZ(&z, -az * kRadiansPerDegree);
  // The position in this array is the eulerOrder value, so 0 is x y z and 5 is z y x.
  const D3DXMATRIX expected[6] = {x * y * z, x * z * y, y * x * z, y * z * x, z * x * y, z * y * x};
  for (uint8_t order = 0; order < 6; ++order) {
    EmdModel model;
    model.eulerOrder = order;
    model.SetModelAngles(ax, ay, az);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(expected[order](r, c), model.rotation(r, c), 1e-5f) << int(order);
  }
  EmdModel model;
  model.SetModelAngles(0, 90, 0);
  // D3DXMatrixRotationY by +90 degrees would send +x to -z; the inverse sends it to +z.
  ExpectNear(Apply(model.rotation, D3DXVECTOR3(1, 0, 0)), 0, 0, 1, "x goes to +z");
  const D3DXMATRIX before = model.rotation;
  // Orders run from 0 to 5. Any angles given with order 6 leave the rotation exactly as it was.
  model.eulerOrder = 6;
  model.SetModelAngles(45, 0, 0);
  EXPECT_EQ(before, model.rotation);
}

TEST_F(ComputeModelBounds, ModelWithoutMeshesIsRefusedAndKeepsItsBounds) {
  EmdModel model;
  model.boxMax = D3DXVECTOR3(1, 2, 3);
  EXPECT_EQ(kModelFail, model.ComputeModelBounds());
  ExpectNear(model.boxMax, 1, 2, 3, "unchanged");
}

TEST_F(ComputeModelBounds, MeshBoxesCentresRadiiAndTheModelBox) {
  EmdFile file;
  for (float offset : {0.0f, 10.0f}) {
    MeshBuilder mesh("m");
    const int a = mesh.Vertex(offset, 0, 0, D3DXVECTOR3(0, 1, 0));
    const int b = mesh.Vertex(offset + 2, 4, -4, D3DXVECTOR3(0, 1, 0));
    mesh.Group(-1, 0);
    mesh.Face(a, b, b);
    file.meshes.push_back(mesh.Build());
  }
  // The mesh without vertices goes to the front, so the offset meshes become 1 and 2 and the model
  // box has to be formed although mesh 0 has nothing to measure.
  file.meshes.insert(file.meshes.begin(), MeshBuilder("no vertices").Build());
  EmdModel model;
  ASSERT_EQ(0, LoadModel(context, &model, WriteEmd(file)));
  ExpectNear(model.meshes[2].boxMin, 10, 0, -4, "mesh minimum");
  ExpectNear(model.meshes[2].centre, 11, 2, -2, "mesh centre");
  // Half the box diagonal: sides 2, 4 and 4 give sqrt(4 + 16 + 16) / 2 = 3.
  EXPECT_FLOAT_EQ(3.0f, model.meshes[2].radius);
  ExpectNear(model.boxMax, 12, 4, 0, "model maximum");
  ExpectNear(model.boxMin, 0, 0, -4, "model minimum");
}

// Skinning of TwoBoneModel: bone 0 runs from (0, 0, 0) to (10, 0, 0) over 100 while turning 90
// degrees about y; bone 1 holds (0, 5, 0).
class Animation : public ModelTest {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can index meshes[0]
  // without checking it.
  void SetUp() override {
    const std::vector<uint8_t> esa = WriteEsa(animation);
    ASSERT_EQ(0, LoadModel(context, &model, WriteEmd(TwoBoneModel()), &esa));
  }
  // Returns a fresh copy of the buffer's contents; call it again after each AnimateModel to see
  // the new pose. It hides the base class's function of the same name, hence the qualified call.
  std::vector<ModelVertex> Vertices() const { return ModelTest::Vertices(model.meshes[0].vertexBuffer); }

  EsaAnimation animation = TwoBoneAnimation();
  EmdModel model;
};

TEST_F(Animation, LoadEsaStartsTheAnimation) {
  EXPECT_EQ(1, model.animated);
  EXPECT_EQ(200, model.animationLength);
  EXPECT_EQ(100, model.keyStep);
  // Keys at 0, 100 and 200: length / keyStep + 1 = 3.
  EXPECT_EQ(3u, model.bones[1].positionKeys.size());
}

TEST_F(Animation, SkinsPositionsAndNormalsBetweenKeys) {
  // The argument is a time step added to animationTime, not a time to jump to.
  model.AnimateModel(context, 50);
  EXPECT_EQ(50.0f, model.animationTime);
  const std::vector<ModelVertex> v = Vertices();
  const float h = 0.70710678f;
  // Bone 0 half-way: turned 45 degrees about y and moved to (5, 0, 0).
  ExpectNear(D3DXVECTOR3(v[0].x, v[0].y, v[0].z), 5 + h, 0, -h, "vertex 0");
  ExpectNear(D3DXVECTOR3(v[1].x, v[1].y, v[1].z), 5, 2, 0, "vertex 1");
  // Bone 1 does not turn, so the vertex is its bone-space point plus the bone's position: (0, 0,
  // 3) + (0, 5, 0).
  ExpectNear(D3DXVECTOR3(v[2].x, v[2].y, v[2].z), 0, 5, 3, "vertex 2 on bone 1");
  ExpectNear(D3DXVECTOR3(v[0].nx, v[0].ny, v[0].nz), -h, 0, -h, "turned normal");
  // Skinning rebuilds this vector from the turned normal, with (-1, 0, 0) as the first factor
  // where loading uses (0, 1, 1).
  ExpectNear(D3DXVECTOR3(v[0].dx, v[0].dy, v[0].dz), 0, -h, 0, "(-1, 0, 0) x normal");
  ExpectNear(D3DXVECTOR3(v[2].nx, v[2].ny, v[2].nz), 0, 0, -1, "still normal");
  EXPECT_EQ(0.0f, v[0].u0);
  EXPECT_EQ(0xFFFFFFFFu, v[0].diffuse);

  model.AnimateModel(context, 50);
  const std::vector<ModelVertex> at100 = Vertices();
  // 50 + 50 lands exactly on key 1: 90 degrees send (1, 0, 0) to (0, 0, -1), and the bone adds
  // (10, 0, 0).
  ExpectNear(D3DXVECTOR3(at100[0].x, at100[0].y, at100[0].z), 10, 0, -1, "vertex 0 at key 1");
}

TEST_F(Animation, TimeWrapsPastTheLengthButNotAtIt) {
  model.AnimateModel(context, 200);
  EXPECT_EQ(200.0f, model.animationTime);
  // At the last key bone 0 is back in its first pose, so vertex 0 is at (1, 0, 0) again.
  ExpectNear(D3DXVECTOR3(Vertices()[0].x, Vertices()[0].y, Vertices()[0].z), 1, 0, 0, "last key");
  model.AnimateModel(context, 1);
  EXPECT_EQ(1.0f, model.animationTime);
  model.AnimateModel(context, 649);  // 650 = 3 x 200 + 50
  EXPECT_EQ(50.0f, model.animationTime);
  model.AnimateModel(context, 350);  // 400 = 2 x 200 lands on the length
  EXPECT_EQ(200.0f, model.animationTime);
}

TEST_F(Animation, StoppedOrBonelessModelsDoNotMove) {
  model.StopModelAnimation();
  model.AnimateModel(context, 50);
  EXPECT_EQ(0.0f, model.animationTime);
  EXPECT_EQ(1.0f, Vertices()[0].x);

  EmdModel still;
  // No bones means a file of header only, which fits the two-quad model.
  EsaAnimation none;
  none.length = 466;
  none.keyStep = 100;
  const std::vector<uint8_t> esa = WriteEsa(none);
  ASSERT_EQ(0, LoadModel(context, &still, WriteEmd(TwoQuadModel("a.jpg", "b.jpg")), &esa));
  EXPECT_EQ(1, still.animated);
  // The animated flag alone is not enough: without bones the time does not advance either.
  still.AnimateModel(context, 50);
  EXPECT_EQ(0.0f, still.animationTime);
}

TEST_F(Animation, DamagedTimingNeitherHangsNorDividesByZeroNorReadsPastTheKeys) {
  // Each row overrides the timing of the loaded model and names where vertex 0 must end up. The
  // huge step with a negative length would keep a wrap that subtracts the length in a loop
  // running. Time 700 lies past the last key at 200, so that key's pose (1, 0, 0) is held.
  struct Case {
    const char* what;
    int length, keyStep;
    float dt;
    D3DXVECTOR3 vertex0;
  } cases[] = {
      {"zero length holds the first pose", 0, 100, 50, {1, 0, 0}},
      {"negative length", -5, 100, 1e9f, {1, 0, 0}},
      {"zero key step finds the keys by time", 200, 0, 50, {5 + 0.70710678f, 0, -0.70710678f}},
      {"negative key step", 200, -100, 100, {10, 0, -1}},
      {"keys short of the length hold the last key", 1000, 100, 700, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    model.animationLength = c.length;
    model.keyStep = c.keyStep;
    // All rows share one model, so the time left by the previous row has to be cleared.
    model.animationTime = 0;
    model.AnimateModel(context, c.dt);
    const ModelVertex v = Vertices()[0];
    ExpectNear(c.vertex0, v.x, v.y, v.z, c.what);
  }
  // Two keys at one time give no span to divide.
  for (ModelBone& bone : model.bones) {
    // The first and last keys hold the same pose, so (1, 0, 0) is right whichever of them is
    // chosen at time 30.
    for (PositionKey& key : bone.positionKeys) key.time = 0;
    for (RotationKey& key : bone.rotationKeys) key.time = 0;
  }
  model.animationLength = 200;
  model.keyStep = 100;
  model.animationTime = 0;
  model.AnimateModel(context, 30);
  ExpectNear(D3DXVECTOR3(1, 0, 0), Vertices()[0].x, Vertices()[0].y, Vertices()[0].z, "equal times");
  // A time set from outside before the first key holds the first key.
  model.animationTime = -500;
  // A step of 0 poses the model at the time as it stands.
  model.AnimateModel(context, 0);
  ExpectNear(D3DXVECTOR3(1, 0, 0), Vertices()[0].x, Vertices()[0].y, Vertices()[0].z, "negative time");
}

TEST_F(Animation, BonesWithoutKeysKeepTheirTransform) {
  model.bones[1].positionKeys.clear();
  model.bones[1].rotationKeys.clear();
  model.AnimateModel(context, 50);
  // Bone 1 stays the identity: vertex 2 keeps its bone-space position.
  const ModelVertex v = Vertices()[2];
  // Bone 1 would normally add (0, 5, 0); without keys that offset is absent.
  ExpectNear(D3DXVECTOR3(0, 0, 3), v.x, v.y, v.z, "identity bone");
}

}  // namespace
