// The clock's generated media read back with the scene's own reader: numerals and hands shaped and
// laid out as the scene places and turns them, front faces facing out, and sky faces that meet
// without an edge and differ by the hour as the sets should.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "clock_models.h"
#include "emd_reader.h"
#include "model_writer.h"
#include "sky_box.h"
#include "sky_pictures.h"

namespace {

struct Box {
  D3DXVECTOR3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  D3DXVECTOR3 Centre() const { return (min + max) * 0.5f; }
  D3DXVECTOR3 Size() const { return max - min; }
};

// The file as the scene reads it, its box, and how many faces turn their front away from their
// vertices' normals (none should).
struct ReadBack {
  EmdFile file;
  Box box;
  int inwardFaces = 0;
  int faces = 0;
};

ReadBack Read(const EmdFile& made) {
  ReadBack r;
  const std::vector<uint8_t> bytes = WriteEmd(made);
  EXPECT_EQ(kModelOk, ReadEmd(bytes.data(), bytes.size(), &r.file));
  for (const ModelMesh& mesh : r.file.meshes) {
    for (const EmdVertex& v : mesh.vertices) {
      const float p[3] = {v.x, v.y, v.z};
      float* low[3] = {&r.box.min.x, &r.box.min.y, &r.box.min.z};
      float* high[3] = {&r.box.max.x, &r.box.max.y, &r.box.max.z};
      for (int k = 0; k < 3; ++k) {
        *low[k] = std::fmin(*low[k], p[k]);
        *high[k] = std::fmax(*high[k], p[k]);
      }
    }
    for (const ModelFaceGroup& group : mesh.groups) {
      for (int f = 0; f < group.faceCount; ++f) {
        const int* idx = group.vertices[f].index;
        const EmdVertex &a = mesh.vertices[idx[0]], &b = mesh.vertices[idx[1]], &c = mesh.vertices[idx[2]];
        const D3DXVECTOR3 ab(b.x - a.x, b.y - a.y, b.z - a.z), ac(c.x - a.x, c.y - a.y, c.z - a.z);
        D3DXVECTOR3 cross;
        D3DXVec3Cross(&cross, &ab, &ac);
        if (D3DXVec3Length(&cross) < 1e-6f) continue;  // the balance of a hand's box
        D3DXVECTOR3 n(0, 0, 0);
        for (const EmdVertex* v : {&a, &b, &c})
          n += D3DXVECTOR3(v->normals[0].x, v->normals[0].y, v->normals[0].z);
        ++r.faces;
        r.inwardFaces += D3DXVec3Dot(&cross, &n) <= 0;
      }
    }
  }
  return r;
}

TEST(ClockModels, NumeralsLieFlatThreeUnitsThickAndReadFromTheSixSide) {
  for (int digit = 0; digit < 10; ++digit) {
    const ReadBack r = Read(DigitModel(digit));
    EXPECT_NEAR(3.0f, r.box.Size().y, 1e-4) << digit;
    // The glyph's height runs along z, about 22 units with its stroke.
    EXPECT_NEAR(kDigitGlyphHeight, r.box.Size().z, 3.0f) << digit;
    EXPECT_LT(r.box.Size().x, r.box.Size().z) << digit;
    EXPECT_GT(r.faces, 100) << digit;
    EXPECT_EQ(0, r.inwardFaces) << digit;
    ASSERT_EQ(1u, r.file.materials.size());
    EXPECT_STREQ("numeral_brass.jpg", r.file.materials[0].texture.name);
  }
  // The glyph's top points to -z and its left to +x: the 7's stem ends at the bottom (+z), left of
  // the middle.
  const ReadBack seven = Read(DigitModel(7));
  for (const EmdVertex& v : seven.file.meshes[0].vertices) {
    if (v.z > 0.3f * kDigitGlyphHeight) {
      EXPECT_GT(v.x, -3.0f);
    }
  }
}

TEST(ClockModels, HandsTurnAboutTheCentreOfTheirBoxAndPointToTwelve) {
  const struct {
    HandKind kind;
    float thickness, length;
  } cases[] = {{HandKind::kSecond, 0.6f, 92}, {HandKind::kMinute, 0.15f, 86}, {HandKind::kHour, 0.17f, 58}};
  for (const auto& c : cases) {
    const ReadBack r = Read(HandModel(c.kind));
    EXPECT_NEAR(0, r.box.Centre().x, 1e-4);
    EXPECT_NEAR(0, r.box.Centre().y, 1e-4);
    EXPECT_NEAR(0, r.box.Centre().z, 1e-3);
    EXPECT_NEAR(c.thickness, r.box.Size().y, 1e-4);
    EXPECT_NEAR(-c.length, r.box.min.z, 1e-3);
    EXPECT_EQ(0, r.inwardFaces);
  }
}

TEST(ClockModels, TheRodStandsUprightAboutItsMiddle) {
  const ReadBack r = Read(RodModel());
  EXPECT_NEAR(14.5f, r.box.Size().y, 1e-3);
  EXPECT_NEAR(0, r.box.Centre().y, 1e-3);
  EXPECT_LT(r.box.Size().x, 3.0f);
  EXPECT_EQ(0, r.inwardFaces);
}

int Channel(const Rgb8& p, int x, int y, int c) {
  return p.pixels[(static_cast<size_t>(y) * p.width + x) * 3 + c];
}

TEST(SkyPictures, WallsMeetWithoutAnEdge) {
  constexpr int kSide = 64;
  // Around the box: each wall's right edge meets the next one's left edge.
  const int ring[4] = {2, 3, 5, 4};
  for (int set = 0; set < kSkySetCount; ++set) {
    for (int i = 0; i < 4; ++i) {
      const Rgb8 a = SkyFacePicture(set, ring[i], kSide), b = SkyFacePicture(set, ring[(i + 1) % 4], kSide);
      double edge = 0, inside = 0;
      for (int y = 0; y < kSide; ++y)
        for (int c = 0; c < 3; ++c) {
          edge += std::abs(Channel(a, kSide - 1, y, c) - Channel(b, 0, y, c));
          inside += std::abs(Channel(a, kSide - 2, y, c) - Channel(a, kSide - 1, y, c));
        }
      EXPECT_LE(edge, 2.5 * inside + 3 * kSide) << "set " << set << " wall " << ring[i];
    }
  }
}

TEST(SkyPictures, TheSetsFollowTheDay) {
  constexpr int kSide = 128;
  double mean[kSkySetCount][3] = {};
  for (int set = 0; set < kSkySetCount; ++set)
    for (int reference = 1; reference < kSkyFaceCount; ++reference) {
      const Rgb8 p = SkyFacePicture(set, reference, kSide);
      // The upper half of each wall and the whole ceiling: the sky above the horizon.
      const int rows = reference == 1 ? kSide : kSide / 2;
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kSide; ++x)
          for (int c = 0; c < 3; ++c) mean[set][c] += Channel(p, x, y, c);
    }
  const auto brightness = [&](int set) { return mean[set][0] + mean[set][1] + mean[set][2]; };
  EXPECT_GT(brightness(1), brightness(2));
  EXPECT_GT(brightness(0), brightness(2));
  EXPECT_GT(brightness(2), 1.5 * brightness(3));
  // Day is blue, dusk warmer than day, night dark blue.
  EXPECT_GT(mean[1][2], mean[1][0]);
  EXPECT_GT(mean[2][0] / mean[2][2], mean[1][0] / mean[1][2]);
  EXPECT_GT(mean[3][2], mean[3][0]);
}

TEST(SkyPictures, TheGlowStandsOnTheSideOfTheSun) {
  constexpr int kSide = 32;
  // Dusk: the sun sets towards -x (the wall of reference 3), the opposite wall is darker.
  const auto lowRow = [&](const Rgb8& p) {
    double red = 0;
    for (int x = 0; x < kSide; ++x) red += Channel(p, x, kSide / 2 - 2, 0);
    return red;
  };
  EXPECT_GT(lowRow(SkyFacePicture(2, 3, kSide)), 1.5 * lowRow(SkyFacePicture(2, 4, kSide)));
  // Morning: towards +x and -z (references 4 and 5) rather than -x.
  EXPECT_GT(lowRow(SkyFacePicture(0, 4, kSide)), lowRow(SkyFacePicture(0, 3, kSide)));
}

}  // namespace
