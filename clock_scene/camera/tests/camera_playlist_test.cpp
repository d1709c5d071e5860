// The camera's playlist and headings as tables: the shuffle's exchanges, its clamp and its rule for a
// new pass, the headings of directions (none for a direction without length), and the fixed views.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "camera_playlist.h"

namespace {

// Both ends are included, so Tracks(5, 21) gives 17 entries.
std::vector<PlaylistEntry> Tracks(int first, int last) {
  std::vector<PlaylistEntry> tracks;
  for (int t = first; t <= last; ++t) tracks.push_back({t, 0});
  return tracks;
}

// Draws from a list, counting them; after the list, the last value again.
struct ScriptedDraws {
  // Must hold at least one value, since the index is clamped to size() - 1.
  std::vector<int> values;
  int taken = 0;
  RandomDraw Draw() {
    // The returned draw points back at this object, which therefore has to outlive it.
    return [this] {
      const int v = values[std::min<size_t>(taken, values.size() - 1)];
      ++taken;
      return v;
    };
  }
};

TEST(CameraPlaylist, ExchangesTwentyFiveToOneHundredAndTwentyFiveTimes) {
  const struct { int first, swaps; } cases[] = {{0, 25}, {32767, 125}, {16384, 75}};
  for (const auto& c : cases) {
    CameraPlaylist playlist;
    // The first value sets the number of exchanges; the zeros after it swap entry 0 with itself.
    ScriptedDraws draws{{c.first, 0}};
    playlist.Shuffle(Tracks(5, 21), draws.Draw());
    // One draw for the number of exchanges and two for each of them: 25 exchanges take 51 draws,
    // 125 take 251.
    EXPECT_EQ(1 + 2 * c.swaps, draws.taken) << c.first;
    EXPECT_EQ(17, playlist.count);
    EXPECT_EQ(0, playlist.index);
  }
}

TEST(CameraPlaylist, TheTopDrawPicksTheLastEntryNotOnePast) {
  CameraPlaylist playlist;
  ScriptedDraws top{{32767}};
  playlist.Shuffle(Tracks(5, 21), top.Draw());
  // Every exchange swapped the last entry with itself: the order is the candidates' own.
  for (int i = 0; i < 17; ++i) EXPECT_EQ(5 + i, playlist.entries[i].index);
}

TEST(CameraPlaylist, ANewPassNeverBeginsWithTheShotThatEndedTheLast) {
  // A fixed seed makes the run repeatable, and the remainder keeps the draws within 0 to 32767.
  std::mt19937 engine(7);
  const RandomDraw draw = [&engine] { return static_cast<int>(engine() % 32768); };
  CameraPlaylist playlist;
  // This first shuffle has no earlier pass to avoid; the loop then checks 300 passes that do.
  playlist.Shuffle(Tracks(5, 21), draw);
  int startsChecked = 0;
  for (int pass = 0; pass < 300; ++pass) {
    // Copied before the next shuffle overwrites the entries.
    const PlaylistEntry last = playlist.entries[playlist.count - 1];
    playlist.Shuffle(Tracks(5, 21), draw);
    EXPECT_FALSE(playlist.entries[0] == last) << pass;
    ++startsChecked;
    // Every shot is still there once.
    std::vector<int> seen(22, 0);
    // The counts show that the swap which avoids a repeated start loses and doubles nothing.
    for (int i = 0; i < playlist.count; ++i) ++seen[playlist.entries[i].index];
    for (int t = 5; t <= 21; ++t) ASSERT_EQ(1, seen[t]);
  }
  EXPECT_EQ(300, startsChecked);
}

TEST(CameraPlaylist, OneShotRepeatsNoneLeavesItEmptyAndAHundredIsTheMost) {
  const RandomDraw half = [] { return 16384; };
  CameraPlaylist one;
  one.Shuffle({{3, 1}}, half);
  // The second shuffle meets its own last shot again, but with a single entry there is nothing to
  // trade it for.
  one.Shuffle({{3, 1}}, half);
  EXPECT_EQ(1, one.count);
  EXPECT_EQ((PlaylistEntry{3, 1}), one.entries[0]);

  CameraPlaylist none;
  // With no entries the exchange loop ends at once, so no index is drawn from an empty range.
  none.Shuffle({}, half);
  EXPECT_TRUE(none.Empty());

  CameraPlaylist many;
  // The list is cut to the first 100 candidates before it is shuffled, so tracks 100 to 149 can
  // never turn up.
  many.Shuffle(Tracks(0, 149), half);
  EXPECT_EQ(100, many.count);
  for (int i = 0; i < many.count; ++i) EXPECT_LT(many.entries[i].index, 100);
}

TEST(HeadingOf, YawAndPitchOfDirections) {
  const struct {
    D3DXVECTOR3 d;
    float yaw, pitch;
  } cases[] = {
      {{1, 0, 0}, 0, 0},    {{0, 0, 1}, 90, 0},   {{0, 0, -1}, -90, 0},
      {{-1, 0, 0}, 180, 0}, {{1, 0, -1}, 315, 0}, {{-1, 0, -1}, 225, 0},
      {{0, 2, 0}, 0, 90},   {{3, -3, 0}, 0, -45}, {{0, 0, -5}, -90, 0},
  };
  for (const auto& c : cases) {
    // Start values that no case expects, so an angle left unwritten would fail.
    float yaw = 1234, pitch = 1234;
    ASSERT_TRUE(HeadingOf(c.d, &yaw, &pitch));
    EXPECT_NEAR(c.yaw, yaw, 1e-3) << c.d.x << " " << c.d.y << " " << c.d.z;
    EXPECT_NEAR(c.pitch, pitch, 1e-3) << c.d.x << " " << c.d.y << " " << c.d.z;
  }
}

TEST(HeadingOf, ADirectionWithoutLengthKeepsTheLastView) {
  // The NaN length fails the comparison with 0 and the infinite one fails isfinite, so both end
  // like the zero vector.
  for (const D3DXVECTOR3& d : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(NAN, 0, 1), D3DXVECTOR3(INFINITY, 0, 0)}) {
    float yaw = 12, pitch = -3;
    EXPECT_FALSE(HeadingOf(d, &yaw, &pitch));
    EXPECT_EQ(12.0f, yaw);
    EXPECT_EQ(-3.0f, pitch);
  }
}

TEST(FixedViewOf, TracksSeventeenToNineteenLookWhereTheyAlwaysDid) {
  const struct {
    int track;
    bool fixed;
    float yaw, pitch;
  } cases[] = {{16, false, 0, 0},           {17, true, 269.96f, -20.12f},
               {18, true, 269.57f, -0.97f}, {19, true, 268.95f, -14.87f},
               {20, false, 0, 0},           {-1, false, 0, 0}};
  for (const auto& c : cases) {
    // Tracks outside 17 to 19 must leave these zeros as they are, which is what their rows expect.
    float yaw = 0, pitch = 0;
    EXPECT_EQ(c.fixed, FixedViewOf(c.track, &yaw, &pitch)) << c.track;
    EXPECT_EQ(c.yaw, yaw) << c.track;
    EXPECT_EQ(c.pitch, pitch) << c.track;
  }
}

TEST(ClockView, LooksAtTheDialFromTheSideOfSix) {
  const CameraView view = ClockView();
  const D3DXMATRIX m = ViewMatrixOf(view);
  // The view's z axis (third column) is the direction looked in: towards -z and down.
  EXPECT_NEAR(0, m._13, 1e-5);
  // At yaw 270 and pitch -9 the direction is about (0, -0.156, -0.988).
  EXPECT_LT(m._33, -0.9f);
  EXPECT_LT(m._23, 0);
  // 65.13 is the z of the numeral 6, so the eye stands outside the dial on that side.
  EXPECT_GT(view.eye.z, 65.13f);
}

}  // namespace
