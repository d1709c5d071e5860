// The EMD and ESA readers against files made by the writers: corners, materials, limits, damaged
// files and round trips.
#include "emd_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "model_writer.h"
#include "sample_models.h"

namespace {

// Every ordered comparison with NaN is false, so a plain range check can let it through. That is
// why the tables below use it as well as infinity.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A damaged file is refused and the output stays as it was.
void ExpectRefused(const EmdFile& file, const char* what) {
  const std::vector<uint8_t> bytes = WriteEmd(file);
  EmdFile read;
  // Two empty meshes mark the output. A reader that cleared or filled it before finding the damage
  // would change the count.
  read.meshes.resize(2);
  EXPECT_EQ(kModelFail, ReadEmd(bytes.data(), bytes.size(), &read)) << what;
  EXPECT_EQ(2u, read.meshes.size()) << what;
}

// One row of a table of damaged files: what is damaged, and how.
template <typename File>
struct Damage {
  // Used as the label of a failed check, since all rows of a table run through the same
  // assertions.
  const char* what;
  // A plain function pointer, so the lambdas in the tables must not capture anything; each changes
  // the file it is handed in place.
  void (*damage)(File&);
};

// For bytes that should be good. A failure is recorded but the function still returns, so a caller
// that indexes the result may find it empty.
EmdFile Read(const std::vector<uint8_t>& bytes) {
  EmdFile file;
  EXPECT_EQ(kModelOk, ReadEmd(bytes.data(), bytes.size(), &file));
  return file;
}

// A single triangle mesh of three vertices with one normal and one coordinate each.
MeshBuilder Triangle(int material = -1) {
  // Adds the vertices and a group with one channel but no face; callers add the faces themselves
  // and so choose which corners are used.
  MeshBuilder mesh("tri");
  const D3DXVECTOR3 n(0, 0, -1);
  mesh.Vertex(0, 0, 0, n, {{0, 0}});
  mesh.Vertex(0, 1, 0, n, {{0, 1}});
  mesh.Vertex(1, 0, 0, n, {{1, 0}});
  mesh.Group(material, 1);
  return mesh;
}

TEST(ReadEmd, SharedCornersBecomeOneVertexAndSplitCornersTwo) {
  EmdFile quad = TwoQuadModel("a.jpg", "b.tga");
  const EmdFile read = Read(WriteEmd(quad));
  ASSERT_EQ(1u, read.meshes.size());
  const ModelMesh& mesh = read.meshes[0];
  EXPECT_EQ(8, mesh.bufferVertexCount);  // two quads of four shared corners
  // firstVertex holds, for each file vertex, the buffer index of its first corner. With one corner
  // per vertex the two numberings are the same.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}), mesh.firstVertex);

  // The first vertex gets a second normal, used by the second face only: it splits in two.
  MeshBuilder split = Triangle();
  split.Face(0, 1, 2);
  // The second face uses the same three vertices in another order, so its first corner is vertex 0
  // again.
  split.Face(0, 2, 1);
  EmdFile file;
  file.meshes.push_back(split.Build());
  ModelMesh& m = file.meshes[0];
  EmdNormal up;
  up.y = 1;
  m.vertices[0].normals.push_back(up);
  // Face 1, first corner: it now takes vertex 0's second normal, while face 0 keeps the first.
  m.groups[0].normals[1].index[0] = 1;
  const ModelMesh splitRead = Read(WriteEmd(file)).meshes[0];
  // Vertex 0 takes two places and vertices 1 and 2 one each. That moves the later ones up, so
  // firstVertex becomes 0, 2, 3.
  EXPECT_EQ(4, splitRead.bufferVertexCount);
  ASSERT_EQ(2u, splitRead.vertices[0].corners.size());
  EXPECT_EQ(0, splitRead.vertices[0].corners[0].normal);
  EXPECT_EQ(1, splitRead.vertices[0].corners[1].normal);
  EXPECT_EQ((std::vector<int>{0, 2, 3}), splitRead.firstVertex);
  // A group stores for each face which corner of the vertex it uses, counted within that vertex
  // and not in the buffer.
  EXPECT_EQ(0, splitRead.groups[0].corners[0].index[0]);
  EXPECT_EQ(1, splitRead.groups[0].corners[1].index[0]);
  // WriteGroupIndices gets no size, so the caller provides three indices per face.
  std::vector<uint16_t> indices(6);
  WriteGroupIndices(splitRead, splitRead.groups[0], indices.data());
  // Index = firstVertex + corner. Face 0 gives 0 + 0, 2, 3; face 1 gives 0 + 1, 3, 2.
  EXPECT_EQ((std::vector<uint16_t>{0, 2, 3, 1, 3, 2}), indices);
}

TEST(ReadEmd, VerticesCarryPositionNormalCoordinatesAndLoadedDirection) {
  MeshBuilder mesh("two channels");
  const int v = mesh.Vertex(1, 2, 3, D3DXVECTOR3(0.5f, 0.25f, 2), {{0.1f, 0.2f}, {0.7f, 0.8f}});
  mesh.Group(-1, 2);
  // All three corners share position, normal and coordinates, so they collapse into one buffer
  // vertex.
  mesh.Face(v, v, v);
  EmdFile file;
  file.meshes.push_back(mesh.Build());
  const ModelMesh read = Read(WriteEmd(file)).meshes[0];
  ASSERT_EQ(1, read.bufferVertexCount);
  ModelVertex out;
  // Writes bufferVertexCount vertices without being told the room; a single one fits because the
  // count was asserted to be 1.
  WriteMeshVertices(read, &out);
  EXPECT_EQ(1, out.x);
  EXPECT_EQ(3, out.z);
  EXPECT_EQ(0.25f, out.ny);
  EXPECT_EQ(0xFFFFFFFFu, out.diffuse);
  EXPECT_EQ(0.2f, out.v0);
  EXPECT_EQ(0.7f, out.u1);
  // (0, 1, 1) x (0.5, 0.25, 2)
  EXPECT_FLOAT_EQ(1.75f, out.dx);
  EXPECT_FLOAT_EQ(0.5f, out.dy);
  EXPECT_FLOAT_EQ(-0.5f, out.dz);
}

TEST(ReadEmd, VertexWithoutChannelsHasZeroCoordinates) {
  const ModelMesh read = Read(WriteEmd(TwoBoneModel())).meshes[0];
  // -1 marks a channel the vertex does not have; the vertex writer must give zeros for it and not
  // use it as an index.
  EXPECT_EQ(-1, read.vertices[0].corners[0].channel0);
  EXPECT_EQ(-1, read.vertices[0].corners[0].channel1);
  std::vector<ModelVertex> out(3);
  WriteMeshVertices(read, out.data());
  EXPECT_EQ(0, out[2].u0);
  EXPECT_EQ(0, out[2].v1);
}

TEST(ReadEmd, BlendedGroupsFollowTheTextureName) {
  // The extensions .tga and .dds count in either case. In the last row the list holds a .tga
  // material but the group uses none (-1), so it is not blended.
  struct Case {
    const char* texture;
    int material;
    bool blended;
  } cases[] = {{"leaf.tga", 0, true}, {"LEAF.TGA", 0, true},    {"bump.dds", 0, true},
               {"bump.DDS", 0, true}, {"ground.jpg", 0, false}, {"sky.bmp", 0, false},
               {"", 0, false},        {"leaf.tga", -1, false}};
  for (const Case& c : cases) {
    EmdFile file;
    file.materials = {MakeMaterial(c.texture)};
    MeshBuilder mesh = Triangle(c.material);
    // Triangle() leaves the group empty, so each case adds one face to make it a drawable mesh.
    mesh.Face(0, 1, 2);
    file.meshes.push_back(mesh.Build());
    EXPECT_EQ(c.blended ? 1 : 0, Read(WriteEmd(file)).meshes[0].groups[0].blended)
        << c.texture << " " << c.material;
  }
}

TEST(ReadEmd, MaterialsKeepAddressModesAndTakeFixedPowerAlphaAndFolder) {
  EmdFile file;
  file.materials = {MakeMaterial("a.jpg", 0, 1), MakeMaterial("b.jpg", 7, 0)};
  // A value other than 50, so that the check below shows the reader setting its own power.
  file.materials[0].material.power = 7;
  std::strcpy(file.materials[1].texture2.name, "detail.jpg");
  const EmdFile read = Read(WriteEmd(file));
  ASSERT_EQ(2u, read.materials.size());
  EXPECT_EQ(0, read.materials[0].addressU);
  EXPECT_EQ(1, read.materials[0].addressV);
  // Address modes are passed on as they stand in the file, without being limited to a range here.
  EXPECT_EQ(7, read.materials[1].addressU);
  EXPECT_EQ(50.0f, read.materials[0].material.power);
  EXPECT_EQ(0.75f, read.materials[0].material.diffuse[1]);
  EXPECT_EQ(0.25f, read.materials[0].material.ambient[2]);
  EXPECT_EQ(1.0f, read.materials[0].material.diffuse[3]);
  EXPECT_EQ(0.0f, read.materials[0].material.emissive[0]);
  EXPECT_STREQ("Texture\\", read.materials[0].texture.folder);
  EXPECT_STREQ("detail.jpg", read.materials[1].texture2.name);
  // Reading only names the texture; no slot is assigned until the textures are loaded.
  EXPECT_EQ(-1, read.materials[1].texture.slot);
}

TEST(ReadEmd, LongNamesAreCutToTheirFields) {
  EmdFile file = TwoBoneModel();
  file.materials = {MakeMaterial("m.jpg")};
  std::vector<uint8_t> bytes = WriteEmd(file);
  // Lengthen the material's texture name and the mesh name in place.
  const std::string longTexture(200, 't'), longMesh(100, 'm');
  // Names end in a zero byte and carry no length, so a longer one can be spliced in without
  // touching any other field. The ASSERT leaves only the lambda, not the test.
  auto replace = [&bytes](const std::string& from, const std::string& to) {
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find(from);
    ASSERT_NE(std::string::npos, at);
    bytes.erase(bytes.begin() + at, bytes.begin() + at + from.size());
    bytes.insert(bytes.begin() + at, to.begin(), to.end());
  };
  // The length 6 takes in the terminating zero, so the whole name is matched and replaced together
  // with its end.
  replace(std::string("m.jpg", 6), longTexture + std::string(1, '\0'));
  replace(std::string("arm", 4), longMesh + std::string(1, '\0'));
  const EmdFile read = Read(bytes);
  // The fields hold 127 and 63 characters plus the terminating zero.
  EXPECT_EQ(std::string(127, 't'), read.materials[0].texture.name);
  EXPECT_EQ(std::string(63, 'm'), read.meshes[0].name);
  // The bones follow the materials in the file. Reading their names correctly shows that the part
  // of the texture name that was cut off was still consumed.
  EXPECT_STREQ("root", read.bones[0].name);
  EXPECT_EQ(0, read.bones[1].parent);
}

TEST(ReadEmd, OnlyTheFirst9950MeshesAreRead) {
  EmdFile file;
  file.meshes.resize(10000);
  std::vector<uint8_t> bytes = WriteEmd(file);
  // Whatever follows the 9950th mesh is never looked at.
  const size_t end9950 = 4 + 2 + 4 + 4 + 4 + 9950 * 9;
  bytes.resize(end9950);
  // One stray byte cannot make up another mesh, so an attempt to read number 9951 would fail.
  bytes.push_back(0xEE);
  const EmdFile read = Read(bytes);
  EXPECT_EQ(9950u, read.meshes.size());
}

TEST(ReadEmd, OnlyTheLow16BitsOfTheMaterialCountCount) {
  EmdFile file;
  file.materials = {MakeMaterial("a.jpg")};
  std::vector<uint8_t> bytes = WriteEmd(file);
  // The count is little-endian and starts at byte 6, after the 4-byte magic and 2-byte version.
  // Byte 8 is therefore worth 0x10000, and a reader using all 32 bits would look for 65537
  // materials.
  bytes[8] = 1;  // count 0x10001
  EXPECT_EQ(1u, Read(bytes).materials.size());
}

TEST(ReadEmd, MeshesOf65536BufferVerticesAreTheLimit) {
  // Indices are 16 bits wide and reach 0 to 65535, so 65536 vertices is the most one mesh can
  // address.
  for (int corners : {65536, 65537}) {
    MeshBuilder mesh("big");
    for (int i = 0; i < corners; ++i) mesh.Vertex(static_cast<float>(i), 0, 0, D3DXVECTOR3(0, 1, 0));
    mesh.Group(-1, 0);
    // Only corners used by a face become buffer vertices, so every vertex has to appear in one.
    for (int i = 0; i + 2 < corners; i += 3) mesh.Face(i, i + 1, i + 2);
    const int rest = corners % 3;
    // Uses up what the triples leave. 65536 leaves one vertex, giving face (65535, 65535, 65535);
    // 65537 leaves two, giving (65535, 65536, 65536).
    if (rest) mesh.Face(corners - rest, corners - 1, corners - 1);
    EmdFile file;
    file.meshes.push_back(mesh.Build());
    const std::vector<uint8_t> bytes = WriteEmd(file);
    EmdFile read;
    EXPECT_EQ(corners <= 65536 ? kModelOk : kModelFail, ReadEmd(bytes.data(), bytes.size(), &read))
        << corners;
  }
}

// A file whose one field is damaged is refused and the output stays as it was.
TEST(ReadEmd, DamagedIndicesAreRefused) {
  // The lists are as short as they can be: three vertices with one normal and one coordinate each,
  // one material and one bone. Index 1, or 3 for a vertex, is thus the first one past the end. A
  // material of -1 is allowed and means none, so -2 is the first bad value below.
  const Damage<EmdFile> cases[] = {
      {"vertex index past the list", [](EmdFile& f) { f.meshes[0].groups[0].vertices[0].index[1] = 3; }},
      {"negative vertex index", [](EmdFile& f) { f.meshes[0].groups[0].vertices[0].index[2] = -1; }},
      {"normal index past the vertex's normals",
       [](EmdFile& f) { f.meshes[0].groups[0].normals[0].index[0] = 1; }},
      {"negative normal index", [](EmdFile& f) { f.meshes[0].groups[0].normals[0].index[0] = -1; }},
      {"coordinate index past the channel",
       [](EmdFile& f) { f.meshes[0].groups[0].channels[0][0].index[0] = 1; }},
      {"group without the vertices' channel", [](EmdFile& f) { f.meshes[0].groups[0].channels.clear(); }},
      {"material past the list", [](EmdFile& f) { f.meshes[0].groups[0].material = 1; }},
      {"material below -1", [](EmdFile& f) { f.meshes[0].groups[0].material = -2; }},
      {"bone index past the list",
       [](EmdFile& f) {
         // The file has a single bone, so index 1 is out of range. The normal gets a valid
         // influence as well, which keeps the two lists equally long and leaves the bone index as
         // the only error.
         f.meshes[0].vertices[0].influences.push_back(BoneInfluence{1, 1, 0, 0, 0});
         f.meshes[0].vertices[0].normals[0].influences.push_back(BoneInfluence{0, 1, 0, 0, 0});
       }},
      {"normal's bone index past the list",
       [](EmdFile& f) {
         // The reverse case: the vertex's bone is valid and only the normal's is not.
         f.meshes[0].vertices[0].influences.push_back(BoneInfluence{0, 1, 0, 0, 0});
         f.meshes[0].vertices[0].normals[0].influences.push_back(BoneInfluence{-1, 1, 0, 0, 0});
       }},
  };
  for (const auto& c : cases) {
    // Built anew for each row, because the damage changes the file for good.
    EmdFile file;
    file.materials = {MakeMaterial("a.jpg")};
    file.bones = {MakeBone("only", -1)};
    MeshBuilder mesh = Triangle(0);
    mesh.Face(0, 1, 2);
    file.meshes.push_back(mesh.Build());
    {
      // The same file must load before it is damaged; otherwise a mistake in the setup would pass
      // for a correct refusal.
      const std::vector<uint8_t> good = WriteEmd(file);
      EmdFile read;
      ASSERT_EQ(kModelOk, ReadEmd(good.data(), good.size(), &read)) << c.what;
    }
    c.damage(file);
    ExpectRefused(file, c.what);
  }
}

// NaN or infinity in a number the model is placed, skinned or drawn with.
TEST(ReadEmd, NonFiniteNumbersAreRefused) {
  // Rows touch different vertices, so a check of the first vertex alone would not be enough. Both
  // the values in model space and those in a bone's space are covered.
  const Damage<EmdFile> cases[] = {
      {"position x", [](EmdFile& f) { f.meshes[0].vertices[0].x = kNaN; }},
      {"position y", [](EmdFile& f) { f.meshes[0].vertices[1].y = kInfinity; }},
      {"position z", [](EmdFile& f) { f.meshes[0].vertices[3].z = -kInfinity; }},
      {"bone weight", [](EmdFile& f) { f.meshes[0].vertices[0].influences[0].weight = kNaN; }},
      {"point in the bone's space", [](EmdFile& f) { f.meshes[0].vertices[1].influences[0].y = kInfinity; }},
      {"normal", [](EmdFile& f) { f.meshes[0].vertices[2].normals[0].z = kNaN; }},
      {"normal in the bone's space",
       [](EmdFile& f) { f.meshes[0].vertices[2].normals[0].influences[0].x = -kInfinity; }},
      {"texture u", [](EmdFile& f) { f.meshes[0].vertices[3].channels[0][0].u = kInfinity; }},
      {"texture v", [](EmdFile& f) { f.meshes[0].vertices[0].channels[0][0].v = kNaN; }},
  };
  for (const auto& c : cases) {
    // The grid has what the rows reach into: at least four vertices with influences, normals and a
    // coordinate channel.
    EmdFile file = GridModel(2);
    c.damage(file);
    ExpectRefused(file, c.what);
  }
  // Shows that the undamaged grid is accepted, so the refusals above come from the numbers alone.
  const std::vector<uint8_t> good = WriteEmd(GridModel(2));
  EmdFile read;
  EXPECT_EQ(kModelOk, ReadEmd(good.data(), good.size(), &read));
}

TEST(ReadEmd, CountsBeyondTheBytesLeftAreRefused) {
  const std::vector<uint8_t> good = WriteEmd(TwoBoneModel());
  // The offsets below hold only for this exact layout. If the sample model changes, this stops the
  // test before the wrong bytes are patched.
  ASSERT_EQ(311u, good.size());
  // The offsets of the model's counts: bones, meshes, vertices, the first vertex's influences,
  // normals and channels, face groups, faces and the group's channels.
  for (size_t at : {10, 31, 39, 55, 79, 115, 271, 279, 307}) {
    // The largest positive int, a value that is negative as an int (-16), about a million, and
    // 1024. The last is modest but still more than the 311 bytes of the file could hold.
    for (uint32_t huge : {0x7FFFFFFFu, 0xFFFFFFF0u, 0x00100000u, 0x00000400u}) {
      std::vector<uint8_t> bytes = good;
      // Counts are stored with the low byte first.
      for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(huge >> (8 * i));
      EmdFile read;
      EXPECT_EQ(kModelFail, ReadEmd(bytes.data(), bytes.size(), &read)) << "count at " << at << " = " << huge;
    }
  }
}

TEST(ReadEmd, EveryTruncationIsRefused) {
  for (const EmdFile& file : {TwoQuadModel("a.jpg", "b.tga"), TwoBoneModel()}) {
    const std::vector<uint8_t> bytes = WriteEmd(file);
    // Runs from the empty input up to one byte short of the full file, so a cut inside each field
    // is covered.
    for (size_t size = 0; size < bytes.size(); ++size) {
      EmdFile read;
      EXPECT_EQ(kModelFail, ReadEmd(bytes.data(), size, &read)) << size;
    }
  }
}

TEST(ReadEmd, WrongMagicOrVersionIsRefused) {
  const std::vector<uint8_t> good = WriteEmd(TwoBoneModel());
  // Bytes 0 to 3 are the magic and 4 and 5 the version. Changing a single bit is enough for
  // refusal.
  for (size_t at : {0, 2, 3, 4, 5}) {
    std::vector<uint8_t> bytes = good;
    bytes[at] ^= 1;
    EmdFile read;
    EXPECT_EQ(kModelFail, ReadEmd(bytes.data(), bytes.size(), &read)) << at;
  }
  EmdFile read;
  // Null with size 0 is refused like other short input and is not read from.
  EXPECT_EQ(kModelFail, ReadEmd(nullptr, 0, &read));
}

TEST(ReadEmd, EmptyGroupsNameAtMostEightChannels) {
  // The limit of 8 applies even to a group without faces, where no indices follow to be checked
  // against it.
  for (int channels : {8, 9}) {
    MeshBuilder mesh("empty groups");
    mesh.Group(-1, channels);
    EmdFile file;
    file.meshes.push_back(mesh.Build());
    const std::vector<uint8_t> bytes = WriteEmd(file);
    EmdFile read;
    EXPECT_EQ(channels <= 8 ? kModelOk : kModelFail, ReadEmd(bytes.data(), bytes.size(), &read));
  }
}

TEST(WriteEmd, RoundTripsByteForByte) {
  for (const EmdFile& file : {TwoQuadModel("a.jpg", "b.tga"), TwoBoneModel(), GridModel(5), EmdFile{}}) {
    const std::vector<uint8_t> bytes = WriteEmd(file);
    // Comparing bytes covers each field that is stored, without naming them. The empty EmdFile
    // checks a file whose counts are all zero.
    EXPECT_EQ(bytes, WriteEmd(Read(bytes)));
  }
}

TEST(ReadEsa, KeysPerBone) {
  const EsaAnimation animation = TwoBoneAnimation();
  const std::vector<uint8_t> bytes = WriteEsa(animation);
  EsaAnimation read;
  // The caller supplies the bone count, here 2; it decides how many key lists are read after the
  // header.
  ASSERT_EQ(kModelOk, ReadEsa(bytes.data(), bytes.size(), 2, &read));
  EXPECT_EQ(200, read.length);
  EXPECT_EQ(100, read.keyStep);
  ASSERT_EQ(2u, read.bones.size());
  EXPECT_EQ(100, read.bones[0].positions[1].time);
  EXPECT_EQ(10.0f, read.bones[0].positions[1].x);
  EXPECT_EQ(animation.bones[0].rotations[1].rotation, read.bones[0].rotations[1].rotation);
  EXPECT_EQ(5.0f, read.bones[1].positions[2].y);
  EXPECT_EQ(bytes, WriteEsa(read));
}

TEST(ReadEsa, OneBoneWithItsOwnKeyCounts) {
  EsaAnimation animation;
  animation.length = 466;
  animation.keyStep = 100;
  BoneKeys keys;
  // Two position keys but one rotation key: each list has its own count. The time 466 is not a
  // multiple of the key step and must be read as it stands.
  keys.positions = {{0, 1, 2, 3}, {466, 4, 5, 6}};
  keys.rotations = {{0, D3DXQUATERNION(0, 0, 0, 1)}};
  animation.bones = {keys};
  const std::vector<uint8_t> bytes = WriteEsa(animation);
  // The 14-byte header, a count, two position keys of 16 bytes (time and three floats), a count,
  // and one rotation key of 20 bytes (time and four floats): 74 in all.
  ASSERT_EQ(14u + 4 + 2 * 16 + 4 + 20, bytes.size());
  EsaAnimation read;
  ASSERT_EQ(kModelOk, ReadEsa(bytes.data(), bytes.size(), 1, &read));
  ASSERT_EQ(1u, read.bones.size());
  EXPECT_EQ(2u, read.bones[0].positions.size());
  EXPECT_EQ(466, read.bones[0].positions[1].time);
  EXPECT_EQ(6.0f, read.bones[0].positions[1].z);
  ASSERT_EQ(1u, read.bones[0].rotations.size());
  EXPECT_EQ(1.0f, read.bones[0].rotations[0].rotation.w);
  EXPECT_EQ(bytes, WriteEsa(read));
}

TEST(ReadEsa, NoBonesReadsOnlyTheHeader) {
  EsaAnimation still;
  still.length = 466;
  still.keyStep = 100;
  const std::vector<uint8_t> bytes = WriteEsa(still);
  ASSERT_EQ(14u, bytes.size());
  EsaAnimation read;
  // With a bone count of 0 the header is the whole file, and the length is still filled in.
  ASSERT_EQ(kModelOk, ReadEsa(bytes.data(), bytes.size(), 0, &read));
  EXPECT_EQ(466, read.length);
  EXPECT_TRUE(read.bones.empty());
}

TEST(ReadEsa, NonFiniteKeysAreRefused) {
  const Damage<EsaAnimation> cases[] = {
      {"position x", [](EsaAnimation& a) { a.bones[0].positions[1].x = kNaN; }},
      {"position y", [](EsaAnimation& a) { a.bones[1].positions[0].y = kInfinity; }},
      {"position z", [](EsaAnimation& a) { a.bones[1].positions[2].z = -kInfinity; }},
      {"rotation x", [](EsaAnimation& a) { a.bones[0].rotations[2].rotation.x = kNaN; }},
      {"rotation w", [](EsaAnimation& a) { a.bones[1].rotations[1].rotation.w = kInfinity; }},
  };
  for (const auto& c : cases) {
    EsaAnimation animation = TwoBoneAnimation();
    c.damage(animation);
    const std::vector<uint8_t> bytes = WriteEsa(animation);
    EsaAnimation read;
    // Marks the output: the animation's real length is 200, so a reader that stored the header
    // before checking the keys would overwrite the 7.
    read.length = 7;
    EXPECT_EQ(kModelFail, ReadEsa(bytes.data(), bytes.size(), 2, &read)) << c.what;
    EXPECT_EQ(7, read.length) << c.what;
  }
}

TEST(ReadEsa, TruncatedHugeOrForeignFilesAreRefused) {
  const std::vector<uint8_t> bytes = WriteEsa(TwoBoneAnimation());
  for (size_t size = 0; size < bytes.size(); ++size) {
    EsaAnimation read;
    EXPECT_EQ(kModelFail, ReadEsa(bytes.data(), size, 2, &read)) << size;
  }
  EsaAnimation read;
  // The data ends after the second bone, so the third bone's key count is already past the end.
  EXPECT_EQ(kModelFail, ReadEsa(bytes.data(), bytes.size(), 3, &read));  // made for two bones
  std::vector<uint8_t> huge = bytes;
  // The header takes 14 bytes and the count is little-endian, so this sets its top byte and adds
  // 0x40000000. At 16 bytes a key that part comes to 2^34, which leaves 0 in 32 bits; a size check
  // done in 32 bits would miss it.
  huge[14 + 3] = 0x40;  // first position-key count
  EXPECT_EQ(kModelFail, ReadEsa(huge.data(), huge.size(), 2, &read));
  std::vector<uint8_t> badMagic = bytes;
  badMagic[1] = 'x';
  EXPECT_EQ(kModelFail, ReadEsa(badMagic.data(), badMagic.size(), 2, &read));
  // A negative bone count is an error and is not taken as zero bones.
  EXPECT_EQ(kModelFail, ReadEsa(bytes.data(), bytes.size(), -1, &read));
}

}  // namespace
