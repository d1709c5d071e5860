// The meadow's media as the scene relies on them: the grass map's layout on the 60 x 60 grid and
// the pictures' alpha where the grass shader's alpha test keeps or drops them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "date_glyphs.h"
#include "grass_map.h"
#include "land_design.h"
#include "meadow_pictures.h"

namespace {

// The alpha test keeps pixels of alpha 100 and more.
constexpr int kKept = 100;

int Alpha(const Canvas& canvas, int x, int y) {
  return const_cast<Canvas&>(canvas).At(x, y)[3];
}

TEST(GrassMap, FileIsSixtyBySixtyCellsOfTheKnownTypes) {
  const GrassCells map = MeadowGrassMap();
  const std::vector<uint8_t> file = EncodeGrassMap(map);
  ASSERT_EQ(14400u, file.size());
  GrassCells read;
  read.SizeTo(60);
  read.Read(file.data(), file.size());
  int seen[10] = {};
  for (int i = 0; i < 3600; ++i) {
    ASSERT_EQ(map.cells[i], read.cells[i]);
    const int type = read.cells[i];
    ASSERT_TRUE((type >= 0 && type <= 5) || type == kCellBare) << i;
    ++seen[type];
  }
  for (int type : {0, 1, 2, 3, 4, 5, 9}) EXPECT_GT(seen[type], 20) << type;
}

TEST(GrassMap, GrassRingBareInsideAndAFramedDatePanel) {
  const GrassCells map = MeadowGrassMap();
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(kCellGrass, map.At(i, 0));
    EXPECT_EQ(kCellGrass, map.At(i, 59));
    EXPECT_EQ(kCellGrass, map.At(0, i));
    EXPECT_EQ(kCellGrass, map.At(59, i));
  }
  for (int c = 2; c <= 56; ++c) {
    EXPECT_EQ(4, map.At(c, 3)) << c;
    EXPECT_EQ(4, map.At(c, 11)) << c;
  }
  // Inside the frame only bare ground and the placeholder's date blossoms; between the glyphs bare.
  for (int r = 4; r <= 10; ++r)
    for (int c = 3; c <= 55; ++c) {
      const int type = map.At(c, r);
      EXPECT_TRUE(type == kCellBare || type == kCellDateBlossom) << c << "," << r;
      if (r < 5 || r > 9 || c == 50 || c == 31 || c == 37 || (c >= 43 && c <= 45)) {
        EXPECT_EQ(kCellBare, type);
      }
    }
  for (int c = 1; c < 59; ++c) {
    EXPECT_EQ(kCellBare, map.At(c, 12));
    EXPECT_EQ(kCellBare, map.At(c, 13));
    EXPECT_EQ(kCellBare, map.At(c, 56));
  }
}

// Nothing grows where the numerals stand or inside their ring, and the beds surround it.
TEST(GrassMap, ClockStaysBareAndTheBedsSurroundIt) {
  const GrassCells map = MeadowGrassMap();
  const float numerals[][2] = {{-52, -105},      {-90, -70.2f},   {-107.1f, -26.2f}, {-92.5f, 19.3f},
                               {-52.2f, 51.7f},  {0, 65.13f},     {52.2f, 51.7f},    {90.5f, 19.3f},
                               {107.1f, -26.2f}, {92.5f, -70.2f}, {74.5f, -70.2f},   {56, -105},
                               {38, -105},       {9, -115},       {-9, -115}};
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 60; ++c) {
      const CellPosition p = GridCellPosition(c, r);
      bool bare = std::hypot(p.x, p.z + 25) < 60;
      for (const auto& n : numerals) bare = bare || std::hypot(p.x - n[0], p.z - n[1]) < 12;
      if (bare) {
        EXPECT_EQ(kCellBare, map.At(c, r)) << c << "," << r;
      }
    }
  int blossoms = 0;
  for (int r = 14; r <= 55; ++r)
    for (int c = 1; c < 59; ++c) blossoms += map.At(c, r) >= 1 && map.At(c, r) <= 5;
  EXPECT_GT(blossoms, 400);
}

// Round the gravel a lawn: mostly grass, a few blossoms; the colours stand together in beds.
TEST(GrassMap, LawnRoundTheDialIsGrassWithBlossomsForAccents) {
  const GrassCells map = MeadowGrassMap();
  int cells = 0, grass = 0, blossoms = 0, kinds[6] = {};
  for (int r = 14; r <= 55; ++r)
    for (int c = 1; c < 59; ++c) {
      const CellPosition p = GridCellPosition(c, r);
      const float rho = DialRadiusAt(p.x, p.z);
      if (rho < 137 || rho > 146) continue;
      const int type = map.At(c, r);
      ++cells;
      grass += type == kCellGrass;
      blossoms += type >= 1 && type <= 5;
      if (type >= 1 && type <= 5) ++kinds[type];
    }
  ASSERT_GT(cells, 60);
  EXPECT_GT(grass, cells * 7 / 10);
  EXPECT_LT(blossoms, cells * 15 / 100);
  for (int kind = 1; kind <= 5; ++kind) EXPECT_LT(kinds[kind], cells / 10) << kind;
}

// At each hour where the grid has room, a bed of one colour; grass or bare paths between beds.
TEST(GrassMap, EachHourHasABedOfOneColour) {
  const GrassCells map = MeadowGrassMap();
  int colours[12] = {};
  int beds = 0;
  for (int hour = 0; hour < 12; ++hour) {
    int seen[10] = {}, cells = 0, pathCells = 0, pathBlossoms = 0;
    for (int r = 14; r <= 55; ++r)
      for (int c = 1; c < 59; ++c) {
        const CellPosition p = GridCellPosition(c, r);
        const float rho = DialRadiusAt(p.x, p.z);
        if (rho < 162 || rho > 188) continue;
        const float v = (p.z - layout::kDialZ) / std::cos(layout::kTiltDegrees * 0.017453292f);
        float off = std::atan2(-p.x, -v) * 57.29578f - hour * 30.0f;
        off = std::remainder(off, 360.0f);
        const int type = map.At(c, r);
        if (std::fabs(off) < 6) {
          ++seen[type];
          ++cells;
        } else if (off > 13 && off < 17) {
          ++pathCells;
          pathBlossoms += type >= 1 && type <= 5;
        }
      }
    if (cells < 4) continue;
    ++beds;
    const int* most = std::max_element(seen + 1, seen + 6);
    colours[hour] = static_cast<int>(most - seen);
    EXPECT_GE(*most, cells * 85 / 100) << "hour " << hour;
    EXPECT_LE(pathBlossoms, pathCells / 4) << "after hour " << hour;
  }
  EXPECT_GE(beds, 8);
  // All five colours have beds.
  std::set<int> distinct(colours, colours + 12);
  distinct.erase(0);
  EXPECT_EQ(5u, distinct.size());
}

// Beyond the beds the meadow's grass gathers in tufts round bare patches, not in even rows.
TEST(GrassMap, MeadowGrassHasBarePatches) {
  const GrassCells map = MeadowGrassMap();
  int cells = 0, bare = 0;
  for (int r = 14; r <= 55; ++r)
    for (int c = 1; c < 59; ++c) {
      const CellPosition p = GridCellPosition(c, r);
      if (DialRadiusAt(p.x, p.z) < 205) continue;
      ++cells;
      bare += map.At(c, r) == kCellBare;
    }
  ASSERT_GT(cells, 200);
  EXPECT_GT(bare, cells / 10);
  EXPECT_LT(bare, cells * 4 / 10);
}

TEST(GrassMap, PlaceholderDateIsReplacedWholeByAnyDate) {
  const auto plant = [](GrassCells& cells, int day, int month, int year) {
    PlantChangedGlyphs(cells, DateGlyphs{}, DateGlyphsOf(LocalTime{year, month, day, 0, 0, 0}));
  };
  GrassCells map = MeadowGrassMap();
  plant(map, 17, 6, 2031);
  GrassCells again = MeadowGrassMap();
  plant(again, 28, 8, 1988);
  plant(again, 17, 6, 2031);
  EXPECT_EQ(0, std::memcmp(map.cells, again.cells, sizeof map.cells));
}

// Each clump picture stands on its bottom row (v = 1), shows something above it, and is clear
// at the top corners and along the sides near the top.
TEST(GrassPictures, StandOnTheirFootWithAlphaForTheAlphaTest) {
  for (int kind = 0; kind <= kBlossomKinds; ++kind) {
    const Canvas picture = GrassPicture(kind);
    ASSERT_EQ(128, picture.width);
    SCOPED_TRACE(kind);
    int footKept = 0, kept = 0, topKept = 0, bottomKept = 0;
    for (int x = 0; x < 128; ++x) footKept += Alpha(picture, x, 127) >= kKept;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const bool on = Alpha(picture, x, y) >= kKept;
        kept += on;
        topKept += on && y < 32;
        bottomKept += on && y >= 96;
      }
    EXPECT_GE(footKept, 8);
    EXPECT_GT(kept, 128 * 128 / 12);
    // Open towards the top, so that the clumps read as separate blades and flowers.
    EXPECT_LT(topKept, bottomKept);
    EXPECT_LT(kept, 128 * 128 * 2 / 3);
    EXPECT_EQ(0, Alpha(picture, 0, 0));
    EXPECT_EQ(0, Alpha(picture, 127, 0));
    // Transparent pixels keep a green, not black, for the filtered edges.
    EXPECT_GT(picture.pixels[1], 60);
  }
}

// The blossoms differ: the mean colour of their kept pixels in the upper half is each its own.
TEST(GrassPictures, BlossomsHaveFiveDistinctColours) {
  float means[kBlossomKinds][3] = {};
  for (int kind = 1; kind <= kBlossomKinds; ++kind) {
    const Canvas picture = GrassPicture(kind);
    int n = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 128; ++x) {
        const uint8_t* px = const_cast<Canvas&>(picture).At(x, y);
        // Only the petals: pixels that are not green-dominated.
        if (px[3] < kKept || (px[1] > px[0] && px[1] > px[2] && kind != 2)) continue;
        for (int c = 0; c < 3; ++c) means[kind - 1][c] += px[c];
        ++n;
      }
    ASSERT_GT(n, 200) << kind;
    for (float& m : means[kind - 1]) m /= static_cast<float>(n);
  }
  for (int a = 0; a < kBlossomKinds; ++a)
    for (int b = a + 1; b < kBlossomKinds; ++b) {
      const float d = std::fabs(means[a][0] - means[b][0]) + std::fabs(means[a][1] - means[b][1]) +
                      std::fabs(means[a][2] - means[b][2]);
      EXPECT_GT(d, 80) << a + 1 << " and " << b + 1;
    }
}

TEST(SunPictures, RadialShapesWithAlpha) {
  const Canvas corona = CoronaPicture(), ring = CoronaRingPicture(), circle = CoronaCirclePicture(),
               moon = MoonPicture();
  const int c = 128;
  EXPECT_GT(Alpha(corona, c, c), 240);
  EXPECT_LT(Alpha(corona, c + 120, c), 10);
  EXPECT_LT(Alpha(corona, c + 100, c), Alpha(corona, c + 50, c));
  EXPECT_EQ(0, Alpha(corona, 0, 0));
  EXPECT_LT(Alpha(ring, c, c), 5);
  EXPECT_GT(Alpha(ring, c + 105, c), 200);  // 0.82 of the radius
  EXPECT_GT(Alpha(circle, c + 100, c), Alpha(circle, c, c));
  // Added to the sky: no light where they are clear.
  for (const Canvas* added : {&corona, &ring, &circle}) {
    const uint8_t* clear = const_cast<Canvas*>(added)->At(2, 2);
    EXPECT_EQ(0, clear[0] + clear[1] + clear[2]);
  }
  EXPECT_EQ(255, Alpha(moon, c, c));
  EXPECT_EQ(0, Alpha(moon, 2, 2));
  EXPECT_EQ(0, Alpha(moon, c + 125, c));
}

}  // namespace
