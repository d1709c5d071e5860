// The sky box against the recording device: its box, its pictures by name, the cross-fade's vertex
// alpha, one set drawn face by face around the camera, and the sky list reader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "piece_fixture.h"
#include "rar_writer.h"
#include "scene_media.h"
#include "sky_box.h"

namespace {

// Each test starts with the box already built and an empty device log, so what the log holds comes
// from the test's own calls.
class Sky : public PieceTest {
 protected:
  void SetUp() override {
    sky.CreateDeviceObjects(context);
    device.log.clear();
  }
  // Reads the vertices back from the recorded device buffer, not from SkyBoxVertices, so creation,
  // filling and later alpha writes are all covered.
  std::vector<LitVertex> Box() const {
    return device.Contents<LitVertex>(buffers.VertexRecord(sky.box)->buffer.get());
  }
  SkyBox sky;
};

TEST_F(Sky, TheBoxIsAManagedListOfSixInwardFacesInsetFromThePicturesEdges) {
  const PooledVertexBuffer* record = buffers.VertexRecord(sky.box);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(kPoolManaged, record->buffer->pool);
  const std::vector<LitVertex> box = Box();
  ASSERT_EQ(36u, box.size());
  for (int face = 0; face < 6; ++face) {
    for (int i = 0; i < 6; ++i) {
      const LitVertex& v = box[6 * face + i];
      EXPECT_EQ(0xFFFFFFFFu, v.diffuse);
      // Exact float comparison works because the values are copied constants, never computed.
      // Taking the absolute value checks that each vertex sits on a corner of the box, whichever
      // face it belongs to.
      EXPECT_EQ(1000.0f, std::fabs(v.x));
      EXPECT_EQ(750.0f, std::fabs(v.y));
      EXPECT_EQ(1000.0f, std::fabs(v.z));
      EXPECT_TRUE(v.u == 0.0025f || v.u == 0.9975f);
      EXPECT_TRUE(v.v == 0.0025f || v.v == 0.9975f);
    }
  }
  // Face 0 lies on z = +1000, its picture's left edge at x = +1000; face 4 is the ceiling.
  EXPECT_EQ(-1000.0f, box[0].x);
  EXPECT_EQ(0.9975f, box[0].u);
  EXPECT_EQ(-1.0f, box[0].nz);
  // Vertex 6 opens face 1, the wall at z = -1000.
  EXPECT_EQ(1000.0f, box[6].z * -1);
  for (int i = 24; i < 30; ++i) EXPECT_EQ(750.0f, box[i].y);
  for (int i = 30; i < 36; ++i) EXPECT_EQ(-750.0f, box[i].y);
  // The top row of each wall picture is at the top of the box.
  for (int face = 0; face < 4; ++face)
    for (int i = 0; i < 6; ++i) {
      const LitVertex& v = box[6 * face + i];
      // Ceiling and floor are left out: their y is constant while v takes both values.
      EXPECT_EQ(v.y > 0 ? 0.0025f : 0.9975f, v.v) << face << " " << i;
    }
}

TEST_F(Sky, AlphaColoursEveryVertex) {
  const struct {
    int alpha;
    uint32_t colour;
  } cases[] = {
      {0, 0x00FFFFFFu}, {255, 0xFFFFFFFFu}, {128, 0x80FFFFFFu}, {300, 0xFFFFFFFFu}, {-5, 0x00FFFFFFu}};
  // The order makes each case visible: 300 follows 128 and -5 follows 300, so a call that ignored
  // an out-of-range alpha would leave the previous colour and fail.
  for (const auto& c : cases) {
    sky.SetSkyAlpha(context, c.alpha);
    for (const LitVertex& v : Box()) ASSERT_EQ(c.colour, v.diffuse) << c.alpha;
  }
}

TEST_F(Sky, LoadsEachSetsPicturesByNameAndLeavesMissingOnesUntextured) {
  RarWriter writer;
  // The one-byte contents serve as labels that tell the two textures apart on the device.
  writer.AddFile("Texture/SkyBox/day_5.jpg", {'c'});
  writer.AddFile("Texture/SkyBox/day34_2.jpg", {'z'});
  const MediaArchive media =
      SceneMedia({writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0});
  // Set 1 is loaded only if the count reaches 2. Set 0 has no names here and adds no texture, as
  // the count of two below confirms.
  sky.setCount = 2;
  const char* names[6] = {"Texture/SkyBox/mpcarentan_dn.jpg", "Texture/SkyBox/day_5.jpg",
                          "Texture/SkyBox/day34_2.jpg",       "Texture/SkyBox/day12_1.jpg",
                          "Texture/SkyBox/day34_1.jpg",       "Texture/SkyBox/day12_2.jpg"};
  for (int r = 0; r < 6; ++r) CopyTextureName(sky.sets[1].references[r].name, names[r]);
  sky.LoadSkyTextures(context, media);
  EXPECT_LE(0, sky.sets[1].references[1].slot);
  EXPECT_LE(0, sky.sets[1].references[2].slot);
  EXPECT_EQ(-1, sky.sets[1].references[0].slot);
  EXPECT_EQ(-1, sky.sets[1].references[3].slot);
  EXPECT_STREQ("Texture/SkyBox/day_5.jpg", sky.sets[1].references[1].name);
  // Loaded in face order: reference 2 (z = +1000) before reference 1 (the ceiling).
  ASSERT_EQ(2u, device.textures.size());
  EXPECT_EQ("z", device.textures[0]->image);
  EXPECT_EQ("c", device.textures[1]->image);

  // Each face with its own picture, the box centred on the camera, the view put back after.
  D3DXMATRIX view;
  // A different non-zero move on each axis exposes a component that was not cleared, or a view not
  // put back.
  D3DXMatrixTranslation(&view, 5, -7, 9);
  device.SetTransform(TransformType::View, view);
  sky.DrawSkyBox(context, 1);
  ASSERT_EQ(6u, device.draws.size());
  // Indexed by face, not by reference: face 0 uses reference 2, the first texture made, and face 4
  // uses reference 1, the second. The null entries also show that a missing picture unbinds the
  // one drawn before it, as on face 1 after face 0.
  const IDirect3DTexture8* faces[6] = {device.textures[0].get(), nullptr, nullptr, nullptr,
                                       device.textures[1].get(), nullptr};
  for (int k = 0; k < 6; ++k) {
    const RecordingRenderDevice::DrawState& face = device.draws[k];
    SCOPED_TRACE(k);
    EXPECT_EQ("DrawPrimitive TriangleList " + std::to_string(6 * k) + " 2", face.call);
    EXPECT_EQ(faces[k], face.textures[0]);
    EXPECT_EQ(buffers.VertexRecord(sky.box)->buffer.get(), face.streamSource);
    // Direct3D 8 takes a vertex format code through the same call as a shader handle, so the
    // format shows up here.
    EXPECT_EQ(static_cast<uint32_t>(kFvfLitVertex), face.vertexShader);
    const D3DXMATRIX& centred = face.transforms.at(TransformType::View);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(centred._41, centred._42, centred._43));
  }
  EXPECT_EQ(view, device.transforms[TransformType::View]);
}

TEST_F(Sky, ASetOutsideTheLoadedOnesDrawsNothingAndKeepsTheView) {
  sky.setCount = 4;
  // One below the range, the first index past it, and one further out.
  for (int set : {-1, 4, 7}) {
    device.log.clear();
    sky.DrawSkyBox(context, set);
    EXPECT_TRUE(device.log.empty()) << set;
  }
  // Index 2 now lies inside the array but past the sets in use, so this reaches the setCount test
  // and not the array bound.
  sky.setCount = 2;
  device.log.clear();
  sky.DrawSkyBox(context, 2);
  EXPECT_TRUE(device.log.empty());
}

// The count is written as given, whatever the number of names, so that lists can contradict
// themselves. It is stored in the machine's own byte order, as ReadSkyList copies it back.
std::vector<uint8_t> SkyList(int32_t count, const std::vector<std::string>& names) {
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &count, 4);
  for (const std::string& name : names) {
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
  }
  return bytes;
}

TEST_F(Sky, SkyListsFillTheSetsInFaceOrderOrAreRefusedWhole) {
  const std::vector<std::string> six = {"front", "back", "left", "right", "up", "down"};
  std::vector<std::string> twelve = six;
  twelve.insert(twelve.end(), six.begin(), six.end());
  // The final name differs from its twin in set 0, which proves that reading went on to the last
  // face of the second set.
  twelve[11] = "last";
  const std::vector<uint8_t> good = SkyList(2, twelve);
  ASSERT_EQ(0, sky.ReadSkyList(good.data(), good.size()));
  EXPECT_EQ(2, sky.setCount);
  // Names come in face order but land by reference: the first goes to 2, the second to 5 and the
  // sixth to 0.
  EXPECT_STREQ("front", sky.sets[0].references[2].name);
  EXPECT_STREQ("back", sky.sets[0].references[5].name);
  EXPECT_STREQ("down", sky.sets[0].references[0].name);
  EXPECT_STREQ("last", sky.sets[1].references[0].name);

  std::vector<uint8_t> cut = good;
  // Drops the zero that ends the twelfth name. Eleven names have been read by then, so this checks
  // that a late failure still leaves the sets alone.
  cut.pop_back();
  const std::vector<uint8_t> tooMany = SkyList(5, {});
  const std::vector<uint8_t> negative = SkyList(-1, {});
  const std::vector<uint8_t> longName = SkyList(1, {std::string(128, 'x'), "b", "c", "d", "e", "f"});
  const std::vector<uint8_t> empty = SkyList(0, {});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
  };
  const Case cases[] = {{"a name without its end", cut, -1},
                        {"five sets", tooMany, -1},
                        {"a negative count", negative, -1},
                        {"a name of 128 characters", longName, -1},
                        {"no count", {1, 0}, -1},
                        {"no sets", empty, 0}};
  for (const Case& c : cases) {
    // Set back for each case, since the accepted empty list brings the count to 0.
    sky.setCount = 2;
    EXPECT_EQ(c.result, sky.ReadSkyList(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_EQ(c.result == 0 ? 0 : 2, sky.setCount) << c.what;
    // Holds for the accepted empty list too: with a count of 0 no set is copied, so the earlier
    // names stay in the array.
    EXPECT_STREQ("front", sky.sets[0].references[2].name) << c.what;
  }
}

}  // namespace
