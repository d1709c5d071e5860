// The clock landscape's time of day as tables of instants: hand angles, day bands at their
// boundaries, flying hours, the sun's path, the date glyphs that change, and the random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "time_of_day.h"

namespace {

// The angles stand in the order second, minute, hour, the reverse of the time before them. They
// are compared with EXPECT_EQ, so each has to be exact.
struct HandCase {
  int h, m, s;
  float second, minute, hour;
};

// The rows where the hour hand has a remainder pin down that the fraction is cut off, not rounded:
// 23:59:59 is 11 h 59 min 59 s, 43199 / -120 = -359.99, which gives -359.
TEST(ClockHandAngles, FollowTheTimeWithTheHourHandInWholeDegrees) {
  const HandCase cases[] = {
      {0, 0, 0, 0, 0, 0},
      {12, 0, 0, 0, 0, -360},          // 12 stays 12: a full turn, drawn as 0
      {15, 45, 30, -180, -270, -112},  // (3 x 3600 + 45 x 60 + 30) / -120 = -112.75, truncated
      {23, 59, 59, -354, -354, -359},
      {13, 0, 0, 0, 0, -30},
      {0, 1, 59, -354, -6, 0},  // 119 s: less than one hour step
      {0, 2, 0, 0, -12, -1},
      {6, 30, 0, 0, -180, -195},
  };
  for (const HandCase& c : cases) {
    const HandAngles a = ClockHandAngles(c.h, c.m, c.s);
    EXPECT_EQ(c.second, a.second) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_EQ(c.minute, a.minute) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_EQ(c.hour, a.hour) << c.h << ":" << c.m << ":" << c.s;
  }
}

// The diffuse level needs no column, because it is 0.2 in every band and the loop checks it
// against that constant.
struct BandCase {
  int h, m;
  int phase, blend;
  float ambient;
};

// Most rows sit on the first or last minute of a band, where a wrong limit or divisor shows. At
// 6:59, 119 of 120 minutes have passed, so the blend is 119 / 120 x 255 = 252.9, cut to 252, and
// the light is 0.3 + 119 / 120 x 0.4 = 0.6967.
TEST(DayBand, PhasesBlendsAndLightAtTheBandBoundaries) {
  const BandCase cases[] = {
      {0, 0, 3, 0, 0.3f},       {4, 59, 3, 0, 0.3f},    {5, 0, 3, 0, 0.3f},       {6, 30, 3, 191, 0.6f},
      {6, 59, 3, 252, 0.6967f}, {7, 0, 0, 0, 0.7f},     {11, 59, 0, 254, 0.999f}, {12, 0, 1, 0, 1.0f},
      {19, 30, 1, 239, 1.0f},   {19, 59, 1, 254, 1.0f}, {20, 0, 2, 0, 1.0f},      {23, 59, 2, 253, 0.30292f},
  };
  for (const BandCase& c : cases) {
    const TimeOfDay band = DayBand(c.h, c.m);
    EXPECT_EQ(c.phase, band.skyPhase) << c.h << ":" << c.m;
    EXPECT_EQ(c.blend, band.skyBlend) << c.h << ":" << c.m;
    EXPECT_NEAR(c.ambient, band.ambientLevel, 1e-4) << c.h << ":" << c.m;
    EXPECT_EQ(0.2f, band.lightDiffuse);
  }
}

TEST(DayBand, EachSetIsFollowedByTheNextAndNightByMorning) {
  EXPECT_EQ(1, NextSkySet(0));
  EXPECT_EQ(2, NextSkySet(1));
  EXPECT_EQ(3, NextSkySet(2));
  EXPECT_EQ(0, NextSkySet(3));
}

TEST(FlyingInstances, ButterfliesFlyByTheHour) {
  // Indexed by hour, with -1 where none fly. The numbers are the same as kLastFlying in
  // time_of_day.cpp, so a change of hours has to be made in both tables.
  const int lastFlying[24] = {-1, -1, -1, -1, -1, -1, -1, -1, 3,  4,  5,  6,
                              8,  9,  9,  9,  9,  7,  5,  3,  -1, -1, -1, -1};
  for (int h = 0; h < 24; ++h) {
    const InstanceRange range = FlyingInstances(h);
    // Runs past instance 9 and starts below instance 2, so that a range that is too wide at either
    // end fails as well.
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(lastFlying[h] >= 0 && i >= 2 && i <= lastFlying[h], range.Contains(i)) << h << " " << i;
  }
  // At 17:00 instances 8 and 9 stop.
  EXPECT_TRUE(FlyingInstances(16).Contains(9));
  EXPECT_FALSE(FlyingInstances(17).Contains(8));
  // Hours outside the day must give the empty range, not an element outside the 24-entry table.
  EXPECT_FALSE(FlyingInstances(-1).Contains(2));
  EXPECT_FALSE(FlyingInstances(24).Contains(2));
}

struct SunCase {
  int h, m, s;
  float azimuth, elevation;
};

// At 13:30 the sun is 27000 s into its 54000 s, so the azimuth is -20 - 75 = -95, the middle of
// the arc, and the elevation peaks at 30. The moon reaches the same point at 2:00, three hours
// after 23:00.
TEST(SunPath, RisesCulminatesAndSetsAndTheMoonCrossesTheNight) {
  const SunCase cases[] = {
      {6, 0, 0, -20, 10},  {13, 30, 0, -95, 30},    {21, 0, 0, -170, 10},    {21, 59, 59, -179.9972f, 5.84f},
      {0, 0, 0, -145, 20}, {2, 0, 0, -95, 30},      {5, 59, 59, 4.9931f, 0}, {23, 0, 0, 0, 0},
      {23, 59, 59, 0, 0},  {12, 0, 0, -80, 29.02f},
  };
  for (const SunCase& c : cases) {
    // The default position passed as the previous one must not show in any result, since no row
    // uses hour 22.
    const SunPosition sun = SunPath(c.h, c.m, c.s, SunPosition{});
    EXPECT_NEAR(c.azimuth, sun.azimuth, 1e-3) << c.h << ":" << c.m;
    EXPECT_NEAR(c.elevation, sun.elevation, 0.01) << c.h << ":" << c.m;
  }
}

// The comparison is exact because the position has to come back untouched, not computed again.
TEST(SunPath, HourTwentyTwoKeepsThePositionBefore) {
  const SunPosition before{-178, 6};
  const SunPosition kept = SunPath(22, 30, 0, before);
  EXPECT_EQ(before.azimuth, kept.azimuth);
  EXPECT_EQ(before.elevation, kept.elevation);
}

TEST(LightDirection, ShinesFromTheSunDownwards) {
  // Noon-ish: the sun toward -z, so the light travels toward +z and down.
  const D3DXVECTOR3 d = LightDirection(SunPosition{-90, 30});
  // With azimuth -90 and elevation 30, y is -sin 30 = -0.5 and z is -cos 30 x sin(-90) = 0.866.
  EXPECT_NEAR(0, d.x, 1e-4);
  EXPECT_NEAR(-0.5f, d.y, 1e-4);
  EXPECT_NEAR(0.8660f, d.z, 1e-4);
  const D3DXVECTOR3 morning = LightDirection(SunPosition{0, 0});
  EXPECT_NEAR(-1, morning.x, 1e-6);
}

// Flattens each planting to {month flag, value, column}, so that a whole result, its order
// included, is compared in one EXPECT_EQ.
std::vector<std::vector<int>> Plantings(const DateGlyphs& shown, const LocalTime& now) {
  GlyphPlanting out[kDateGlyphCount];
  const int n = ChangedDateGlyphs(shown, DateGlyphsOf(now), out);
  std::vector<std::vector<int>> list;
  for (int i = 0; i < n; ++i) list.push_back({out[i].month ? 1 : 0, out[i].value, out[i].column});
  return list;
}

// A one-digit month and day check the leading zeros, and the year appears cut to two digits in one
// text and whole in the other.
TEST(DateGlyphs, TextsAreTheRuntimeLibrarysForms) {
  const DateGlyphs g = DateGlyphsOf(LocalTime{2027, 1, 9, 0, 0, 0});
  EXPECT_STREQ("01/09/27", g.date);
  EXPECT_STREQ("2027", g.year);
}

// The terminators in the empty texts differ from every digit, so each comparison reports a change.
// The order is day tens, day units, month as one glyph, then the year from its first digit.
TEST(DateGlyphs, AnEmptyShownDatePlantsTheWholeDate) {
  const std::vector<std::vector<int>> expected = {{0, 3, 51}, {0, 1, 46}, {1, 12, 0}, {0, 2, 19},
                                                  {0, 0, 14}, {0, 2, 9},  {0, 6, 4}};
  EXPECT_EQ(expected, Plantings(DateGlyphs{}, LocalTime{2026, 12, 31, 23, 59, 59}));
}

TEST(DateGlyphs, OnlyWhatChangedIsReplanted) {
  // From 12/31/2026 to 01/01/2027 the day's units digit stays 1, so column 46 is missing from the
  // expected list.
  const DateGlyphs newYearsEve = DateGlyphsOf(LocalTime{2026, 12, 31, 23, 59, 59});
  // 31 December 2026 to 1 January 2027: day tens 3 to 0, the month, the last year digit.
  const std::vector<std::vector<int>> midnight = {{0, 0, 51}, {1, 1, 0}, {0, 7, 4}};
  EXPECT_EQ(midnight, Plantings(newYearsEve, LocalTime{2027, 1, 1, 0, 0, 0}));
  // Another time on the same date must plant nothing.
  EXPECT_TRUE(Plantings(newYearsEve, LocalTime{2026, 12, 31, 0, 0, 0}).empty());
  const std::vector<std::vector<int>> nextDay = {{0, 2, 46}};
  EXPECT_EQ(nextDay, Plantings(DateGlyphsOf(LocalTime{2026, 3, 1, 0, 0, 0}), LocalTime{2026, 3, 2, 0, 0, 0}));
  // A new decade changes the year's last two digits.
  const std::vector<std::vector<int>> decade = {{0, 0, 51}, {1, 1, 0}, {0, 3, 9}, {0, 0, 4}};
  EXPECT_EQ(decade,
            Plantings(DateGlyphsOf(LocalTime{2029, 12, 31, 0, 0, 0}), LocalTime{2030, 1, 1, 0, 0, 0}));
}

// Draw 32767 of 17 scales to exactly 17 and has to be pulled back to 16. 16383 and 16384 of 2 fall
// on either side of 1.0, and a count of zero or less gives 0.
TEST(RandomIndex, TheTopDrawStaysBelowTheCount) {
  const struct {
    int draw, count, index;
  } cases[] = {{0, 17, 0},    {32766, 17, 16},  {32767, 17, 16}, {32767, 1, 0}, {16384, 2, 1},
               {16383, 2, 0}, {32767, 100, 99}, {5, 0, 0},       {32767, -3, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.index, RandomIndex(c.draw, c.count)) << c.draw << " " << c.count;
}

// Each step continues from the accumulator the last one left, so the order of the calls matters.
TEST(EventClock, RestartsAfterItsLimitAndGatesTheFade) {
  EventClock clock;
  clock.Start();
  EXPECT_EQ(2.0f, clock.limit);
  EXPECT_FALSE(clock.FadeAllowed());
  // The top draw makes the random part exactly 10, which gives the longest limit, 40.
  const RandomDraw top = [] { return kRandomMax; };
  EXPECT_FALSE(clock.Step(2.0f, top));  // not above the limit yet
  EXPECT_TRUE(clock.Step(0.5f, top));   // 200 ms after loading, give or take a frame
  EXPECT_EQ(0.0f, clock.accumulator);
  EXPECT_EQ(40.0f, clock.limit);
  EXPECT_FALSE(clock.Step(2.0f, top));
  EXPECT_FALSE(clock.FadeAllowed());  // paused for 200 ms after a restart
  EXPECT_FALSE(clock.Step(0.5f, top));
  EXPECT_TRUE(clock.FadeAllowed());
  // 2.5 + 38 = 40.5 passes the limit of 40, and a draw of 0 then gives the shortest limit, 30.
  EXPECT_TRUE(clock.Step(38.0f, [] { return 0; }));
  EXPECT_EQ(30.0f, clock.limit);
}

}  // namespace
