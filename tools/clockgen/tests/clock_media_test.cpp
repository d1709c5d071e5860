// The clock's generated media read back with the scene's own reader: numerals and hands shaped and
// laid out as the scene places and turns them, front faces facing out, and sky faces that meet
// without an edge and differ by the hour as the sets should.
#include <gtest/gtest.h>

#include <algorithm>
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

// The glyph's ink across (x) and its box: the scene stands a numeral by its box's centre.
struct Ink {
  float left = 1e9f, right = -1e9f, boxCentre = 0;
};

Ink InkOf(int digit) {
  const ReadBack r = Read(DigitModel(digit));
  Ink ink;
  for (const EmdVertex& v : r.file.meshes[0].vertices) {
    if (std::fabs(v.y) < 1e-4f) continue;  // the box's balance lies in the middle of the slab
    ink.left = std::fmin(ink.left, v.x);
    ink.right = std::fmax(ink.right, v.x);
  }
  ink.boxCentre = r.box.Centre().x;
  return ink;
}

// The scene lays 10, 11 and 12 as two digits 18 apart, the first towards +x (the reader's left);
// their inks nearly meet, so each pair reads as one number, while each digit alone is centred on
// its spot and all stand on one line.
TEST(ClockModels, NumeralPairsCloseUpAndSingleDigitsSitCentred) {
  const float height = Read(DigitModel(0)).box.Size().z;
  for (int digit = 0; digit < 10; ++digit) {
    const ReadBack r = Read(DigitModel(digit));
    const Ink ink = InkOf(digit);
    EXPECT_NEAR(0.5f * (ink.left + ink.right), ink.boxCentre, 1e-3) << digit;
    EXPECT_NEAR(height, r.box.Size().z, 1e-3) << digit;
    EXPECT_NEAR(Read(DigitModel(0)).box.Centre().z, r.box.Centre().z, 1e-3) << digit;
  }
  const int pairs[][2] = {{1, 0}, {1, 1}, {1, 2}};
  for (const auto& pair : pairs) {
    const Ink first = InkOf(pair[0]), second = InkOf(pair[1]);
    const float firstEdge = 9 + (first.left - first.boxCentre);
    const float secondEdge = -9 + (second.right - second.boxCentre);
    const float gap = firstEdge - secondEdge;
    EXPECT_GT(gap, 0.5f) << pair[0] << pair[1];
    EXPECT_LT(gap, 0.12f * kDigitGlyphHeight) << pair[0] << pair[1];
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

int Luminance(const Rgb8& p, float u, float v) {
  const auto wrap = [](float t, int n) { return ((static_cast<int>(std::floor(t * n)) % n) + n) % n; };
  const uint8_t* px = &p.pixels[(static_cast<size_t>(wrap(v, p.height)) * p.width + wrap(u, p.width)) * 3];
  return (px[0] * 3 + px[1] * 6 + px[2]) / 10;
}

// The minute and hour hands read on the light dial by their dark middle and on the dark dial at
// night by their bright edges: their texture, where the top face samples it.
TEST(ClockModels, HandsShowADarkSpineInAPolishedRim) {
  const Rgb8 steel = MetalPicture(Metal::kEdgedSteel, 128);
  for (HandKind kind : {HandKind::kMinute, HandKind::kHour}) {
    const ReadBack r = Read(HandModel(kind));
    int spine = 0, rim = 0;
    for (const EmdVertex& v : r.file.meshes[0].vertices) {
      if (v.y < r.box.max.y - 1e-4f || v.normals[0].y < 0.99f) continue;  // the flat top only
      const int l = Luminance(steel, v.channels[0][0].u, v.channels[0][0].v);
      // Along the middle, between the round back and the tip, the spine; away from it the rim.
      if (std::fabs(v.x) < 1e-4f && v.z < 0 && v.z > 0.9f * r.box.min.z) {
        EXPECT_LT(l, 40) << v.z;
        ++spine;
      } else if (std::fabs(v.x) > 0.5f) {
        EXPECT_GT(l, 180) << v.x << "," << v.z;
        ++rim;
      }
    }
    EXPECT_GT(spine, 5);
    EXPECT_GT(rim, 5);
    // Broad enough to show from across the dial: the hour hand a sixth of its length, the minute
    // hand a twelfth.
    EXPECT_GT(r.box.Size().x, (kind == HandKind::kHour ? 0.17f : 0.08f) * r.box.Size().z / 2);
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

// The ceiling meets each wall's top row along one of its own edges, whichever way the box turns it.
TEST(SkyPictures, CeilingMeetsTheWallsWithoutAnEdge) {
  constexpr int kSide = 64;
  for (int set = 0; set < kSkySetCount; ++set) {
    const Rgb8 ceiling = SkyFacePicture(set, 1, kSide);
    for (int reference = 2; reference < kSkyFaceCount; ++reference) {
      const Rgb8 wall = SkyFacePicture(set, reference, kSide);
      double inside = 0;
      for (int x = 0; x < kSide; ++x)
        for (int c = 0; c < 3; ++c) inside += std::abs(Channel(wall, x, 0, c) - Channel(wall, x, 1, c));
      double best = 1e18;
      for (int edge = 0; edge < 4; ++edge)
        for (int reversed = 0; reversed < 2; ++reversed) {
          double d = 0;
          for (int i = 0; i < kSide; ++i) {
            const int k = reversed ? kSide - 1 - i : i;
            const int cx = edge == 0 ? k : edge == 1 ? k : edge == 2 ? 0 : kSide - 1;
            const int cy = edge == 0 ? 0 : edge == 1 ? kSide - 1 : k;
            for (int c = 0; c < 3; ++c) d += std::abs(Channel(wall, i, 0, c) - Channel(ceiling, cx, cy, c));
          }
          best = std::min(best, d);
        }
      EXPECT_LE(best, 2.5 * inside + 3 * kSide) << "set " << set << " wall " << reference;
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

// Below the horizon, where the meadow's edge may leave the box in view, lies far land in haze:
// green by day, not the grey of a sea.
TEST(SkyPictures, FarLandBelowTheHorizonIsGreenByDay) {
  constexpr int kSide = 64;
  for (int set : {0, 1}) {
    double rgb[3] = {};
    for (int reference = 2; reference < kSkyFaceCount; ++reference) {
      const Rgb8 p = SkyFacePicture(set, reference, kSide);
      for (int y = kSide * 5 / 8; y < kSide * 7 / 8; ++y)
        for (int x = 0; x < kSide; ++x)
          for (int c = 0; c < 3; ++c) rgb[c] += Channel(p, x, y, c);
    }
    EXPECT_GT(rgb[1], 1.1 * rgb[2]) << set;
    EXPECT_GT(rgb[1], 1.1 * rgb[0]) << set;
  }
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
