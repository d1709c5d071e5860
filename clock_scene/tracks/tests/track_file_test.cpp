// The track file and its text form: what the writers put out reads back to the same tracks and
// bytes, and what breaks the format's limits is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "scene_fixtures.h"
#include "track_file.h"

namespace {

// A file that consists of nothing but a track count, in the machine's own byte order.
std::vector<uint8_t> Int32(int32_t v) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

// The sum comes to 387 bytes. Only anchor 1 of the first track, point 3, has a target, so the 12
// extra bytes are counted once.
TEST(TrackFile, WritesTheLayoutAndReadsItBackByteForByte) {
  const std::vector<TrackRecord> tracks = SmallTracks();
  const std::vector<uint8_t> bytes = WriteTracks(tracks);
  // Count; per track 7 header bytes; 21 bytes a point and 12 more for a target.
  EXPECT_EQ(4u + 7 + 7 * 21 + 12 + 7 + 10 * 21, bytes.size());
  std::vector<TrackRecord> read;
  ASSERT_EQ(kTrackFileOk, ReadTracks(bytes.data(), bytes.size(), &read));
  ASSERT_EQ(2u, read.size());
  EXPECT_EQ(7u, read[0].points.size());
  EXPECT_EQ(1, read[0].points[3].hasTarget);
  EXPECT_EQ(20.0f, read[0].points[3].tz);
  EXPECT_EQ(1, read[1].looped);
  EXPECT_EQ(1, read[1].noCamera);
  EXPECT_EQ(0, read[1].watch);
  EXPECT_EQ(4.0f, read[1].points[3].pause);
  // Writing the tracks again compares every field at once, including those not checked one by one
  // above.
  EXPECT_EQ(bytes, WriteTracks(read));
}

// The two bytes after a track's point count carry the low bytes of its first x when written.
// Changing them must alter nothing that is read.
TEST(TrackFile, TheFillerHoldsTheFirstXAndIsNotRead) {
  std::vector<uint8_t> bytes = WriteTracks(SmallTracks());
  const float x = SmallTracks()[1].points[0].x;
  uint8_t low[4];
  std::memcpy(low, &x, 4);
  // The offset is 172: the count, the whole first track with its one target, and the second
  // track's two-byte point count.
  const size_t filler = 4 + 7 + 7 * 21 + 12 + 2;  // after the second track's point count
  EXPECT_EQ(low[0], bytes[filler]);
  EXPECT_EQ(low[1], bytes[filler + 1]);
  bytes[filler] ^= 0xFF;
  bytes[filler + 1] ^= 0x5A;
  std::vector<TrackRecord> read;
  ASSERT_EQ(kTrackFileOk, ReadTracks(bytes.data(), bytes.size(), &read));
  EXPECT_EQ(WriteTracks(SmallTracks()), WriteTracks(read));
}

TEST(TrackFile, FlagsCountOnlyForTheValueOne) {
  std::vector<uint8_t> bytes = WriteTracks(SmallTracks());
  // Track 0's header starts at byte 4 with two bytes of point count and two of filler, so its
  // three flags are at 4, 5 and 6 from there.
  bytes[4 + 4] = 2;       // looped
  bytes[4 + 5] = 1;       // no camera
  bytes[4 + 6] = 0xFF;    // watch
  bytes[4 + 7 + 12] = 2;  // the first point's has-target: no target follows
  // With a flag other than 1, speed follows the flag directly. The 12 target bytes have to go, or
  // they would be taken for speed and pause and every later point would be read from the wrong
  // place.
  bytes.erase(bytes.begin() + 4 + 7 + 21 * 3 + 13,
              bytes.begin() + 4 + 7 + 21 * 3 + 25);  // drop anchor 1's target
  bytes[4 + 7 + 21 * 3 + 12] = 3;
  std::vector<TrackRecord> read;
  ASSERT_EQ(kTrackFileOk, ReadTracks(bytes.data(), bytes.size(), &read));
  EXPECT_EQ(0, read[0].looped);
  EXPECT_EQ(1, read[0].noCamera);
  EXPECT_EQ(0, read[0].watch);
  EXPECT_EQ(0, read[0].points[0].hasTarget);
  EXPECT_EQ(0, read[0].points[3].hasTarget);
}

// Each file breaks one limit or stops in the middle of a different part, so each bounds check is
// met by itself. The cut in the target, for example, keeps 20 bytes of anchor 1: 13 up to and
// including its flag, then 7 of the 12 target bytes.
TEST(TrackFile, HostileFilesAreRefusedWhole) {
  const std::vector<uint8_t> good = WriteTracks(SmallTracks());
  // One above each limit: 51 tracks where 50 fit, and 151 points where 150 fit.
  std::vector<TrackRecord> fiftyOne(51), tooLong(1);
  tooLong[0].points.resize(151);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"a count cut short", {1, 0}},
      {"a negative count", Int32(-1)},
      {"more tracks than fit", WriteTracks(fiftyOne)},
      {"a track of more points than fit", WriteTracks(tooLong)},
      {"a count beyond the data", Int32(3)},
      {"cut inside a header", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
      {"cut inside a point", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"cut inside a target", std::vector<uint8_t>(good.begin(), good.begin() + 4 + 7 + 21 * 3 + 20)},
      {"cut at the last byte", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  for (const Case& c : cases) {
    // The output starts out filled, so a reader that clears it or stores some tracks before
    // failing is caught by the second check.
    std::vector<TrackRecord> read = SmallTracks();
    EXPECT_EQ(kTrackFileFail, ReadTracks(c.bytes.data(), c.bytes.size(), &read)) << c.what;
    EXPECT_EQ(WriteTracks(SmallTracks()), WriteTracks(read)) << c.what << ": the output was touched";
  }
}

// The bytes of the small tracks with one float changed at its byte offset.
std::vector<uint8_t> WithFloat(size_t offset, float value) {
  // The offsets passed in are valid only for the layout of SmallTracks. A change to its first
  // track's points or targets moves them.
  std::vector<uint8_t> bytes = WriteTracks(SmallTracks());
  std::memcpy(&bytes[offset], &value, 4);
  return bytes;
}

// Track 0's first point (no target) and its second anchor (with one), after the count and header.
constexpr size_t kPoint0 = 4 + 7, kAnchor1 = kPoint0 + 3 * 21;
// A point is x, y, z, a flag byte, a target if the flag is 1, then speed and pause. Speed is
// therefore 13 bytes into the first point but 25 into anchor 1, whose target takes 12 more; the
// target's z is at 13 + 8 = 21.
constexpr size_t kSpeed0 = kPoint0 + 13, kPause0 = kPoint0 + 17, kTargetZ1 = kAnchor1 + 21,
                 kSpeed1 = kAnchor1 + 25, kPause1 = kAnchor1 + 29;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Speed and pause appear here too, because an infinity or NaN in them must fail the file and not
// be clamped as a finite value is.
TEST(TrackFile, ValuesThatAreNotNumbersAreRefusedWhole) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a position that is not a number", WithFloat(kPoint0, kNaN)},
      {"an infinite height", WithFloat(kPoint0 + 4, kInfinity)},
      {"an infinite target", WithFloat(kTargetZ1, -kInfinity)},
      {"a speed that is not a number", WithFloat(kSpeed0, kNaN)},
      {"an infinite speed", WithFloat(kSpeed1, kInfinity)},
      {"an infinite pause", WithFloat(kPause1, kInfinity)},
      {"a pause that is not a number", WithFloat(kPause0, kNaN)},
  };
  for (const Case& c : cases) {
    std::vector<TrackRecord> read = SmallTracks();
    EXPECT_EQ(kTrackFileFail, ReadTracks(c.bytes.data(), c.bytes.size(), &read)) << c.what;
    EXPECT_EQ(WriteTracks(SmallTracks()), WriteTracks(read)) << c.what << ": the output was touched";
  }
}

// Finite values outside 0 to 35 for speed and 0 to 100 for pause are clamped and the file is still
// accepted. 3e38 is huge but still finite as a float, so it belongs here and not among the refused
// ones. The limits themselves must come back unchanged.
TEST(TrackFile, SpeedsAndPausesComeInTheEditorsRanges) {
  struct Case {
    const char* what;
    size_t offset;
    float value, read;
  } cases[] = {
      {"a huge speed", kSpeed1, 3e38f, 35},          {"a speed past the range", kSpeed0, 35.5f, 35},
      {"a negative speed", kSpeed0, -2, 0},          {"a huge pause", kPause1, 1e30f, 100},
      {"a pause past the range", kPause0, 101, 100}, {"a negative pause", kPause1, -0.5f, 0},
      {"the longest pause", kPause1, 100, 100},      {"the fastest speed", kSpeed1, 35, 35},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = WithFloat(c.offset, c.value);
    std::vector<TrackRecord> read;
    ASSERT_EQ(kTrackFileOk, ReadTracks(bytes.data(), bytes.size(), &read)) << c.what;
    // Offsets before anchor 1 belong to point 0 and the others to point 3, the only two points
    // that the cases change.
    const TrackPoint& p = read[0].points[c.offset < kAnchor1 ? 0 : 3];
    EXPECT_EQ(c.read, c.offset == kSpeed0 || c.offset == kSpeed1 ? p.speed : p.pause) << c.what;
  }
  // The text reader must clamp in the same way: speed 99 becomes 35, pause 1e30 becomes 100, and
  // the negative pair of the last point becomes 0.
  std::vector<TrackRecord> read;
  ASSERT_EQ(kTrackFileOk,
            ReadTracksText("1 4 0 0 0  0 0 0 0 99 1e30  1 0 0 0 1 0  2 0 0 0 1 0  3 0 0 0 -4 -7", &read));
  EXPECT_EQ(35.0f, read[0].points[0].speed);
  EXPECT_EQ(100.0f, read[0].points[0].pause);
  EXPECT_EQ(0.0f, read[0].points[3].speed);
  EXPECT_EQ(0.0f, read[0].points[3].pause);
}

// Exactly 50 tracks and exactly 150 points must pass, the counterpart of the 51 and 151 refused
// above. The fifty tracks also show that a track without points is accepted.
TEST(TrackFile, LimitsThemselvesAreRead) {
  std::vector<TrackRecord> fifty(50), longest(1);
  longest[0].points.resize(150);
  for (const auto& tracks : {fifty, longest}) {
    const std::vector<uint8_t> bytes = WriteTracks(tracks);
    std::vector<TrackRecord> read;
    EXPECT_EQ(kTrackFileOk, ReadTracks(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(bytes, WriteTracks(read));
  }
}

TEST(TrackFile, TextFormHasOneValueALineAndReadsBackExactly) {
  std::vector<TrackRecord> tracks = SmallTracks();
  // Neither 0.1 nor 1e-7 has an exact float value, so the text must carry enough digits to give
  // back the same bits.
  tracks[0].points[1].x = 0.1f;
  tracks[0].points[2].y = 1e-7f;
  const std::string text = WriteTracksText(tracks);
  // Two tracks, then seven points and three flags for the first, then its first point: the
  // position with its three numbers on one line, no target, speed 1 and pause 0.
  EXPECT_EQ("2\n7\n0\n0\n0\n0 10 0\n0\n1\n0\n", text.substr(0, 23));
  std::vector<TrackRecord> read;
  ASSERT_EQ(kTrackFileOk, ReadTracksText(text, &read));
  EXPECT_EQ(WriteTracks(tracks), WriteTracks(read));
  EXPECT_EQ(text, WriteTracksText(read));
}

// The texts cover counts beyond the limits, values that run out, words in place of numbers, and
// nan or inf in a position, target, speed and pause. The one that ends in "4 5 6 1" has its target
// and speed but no pause.
TEST(TrackFile, HostileTextsAreRefused) {
  const std::string good = WriteTracksText(SmallTracks());
  const char* cases[] = {"",
                         "1",
                         "51",
                         "-1",
                         "1 151 0 0 0",
                         "1 1 0 0 0 1 2",
                         "1 1 0 0 0 1 2 x 0 1 0",
                         "two",
                         "1 1 0 0 0 1 2 3 1 4 5 6 1",
                         "1 1 0 0 0 nan 2 3 0 1 0",
                         "1 1 0 0 0 1 2 3 1 4 inf 6 1 0",
                         "1 1 0 0 0 1 2 3 0 inf 0",
                         "1 1 0 0 0 1 2 3 0 1 -inf"};
  for (const char* text : cases) {
    // Starts empty on each pass, so a reader that stores tracks before it fails is caught below.
    std::vector<TrackRecord> read;
    EXPECT_EQ(kTrackFileFail, ReadTracksText(text, &read)) << text;
    EXPECT_TRUE(read.empty()) << text;
  }
  std::vector<TrackRecord> read;
  // The cut has to remove the last value entirely, since a number that merely lost some digits
  // would still parse.
  EXPECT_EQ(kTrackFileFail, ReadTracksText(good.substr(0, good.size() - 3), &read));
}

}  // namespace
