// TrackPoint, PositionOf, SetPosition, TrackRecord, ReadTracks, WriteTracks, WriteTracksText, ReadTracksText:
// the Bezier track file "Cam_Tracks.evd" and its text form.
//
// How to call: bytes and a length in, a result out; opening files belongs to the caller.
//     std::vector<TrackRecord> tracks;
//     if (ReadTracks(bytes, size, &tracks) == 0) { use(tracks); }
// The file is little-endian without header or padding: int32 track count, then per track a uint16
// point count, two filler bytes, the looped, no-camera and watch bytes, and per point x, y, z, a
// has-target byte, the target's x, y, z only when that byte is 1, speed and pause. A flag counts as
// set only for the value 1; the filler is not read.
//
// Limits and bad input: at most kMaxTracks tracks of at most kMaxTrackPoints points each. A negative
// or larger count, a position, target, speed or pause that is not a finite number, or a file that
// ends inside a record, yields kTrackFileFail with *out untouched. Speeds and pauses outside the
// editor's ranges (0 .. kMaxTrackSpeed, 0 .. kMaxTrackPause) are brought to the nearest end of
// them: the mover would otherwise stand still for ever or leap round its track every frame.
// Whether a track can be travelled (a segment of positive length) is the track set's business, not
// the reader's: the editor saves tracks of one point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3d_codes.h"
#include "d3dx8math.h"

constexpr int32_t kTrackFileOk = 0;
constexpr int32_t kTrackFileFail = kErrFail;
constexpr int kMaxTracks = 50;
constexpr int kMaxTrackPoints = 150;
// The ranges the editor keeps an anchor's values in.
constexpr float kMaxTrackPause = 100.0f;
constexpr float kMaxTrackSpeed = 35.0f;

// One control point. Only an anchor's (every third point's) pause, target and speed are used.
struct TrackPoint {
  float x = 0, y = 0, z = 0;
  float pause = 0;  // in the scene's time unit (100 ms)
  uint8_t hasTarget = 0;
  float tx = 0, ty = 0, tz = 0;
  float speed = 0;  // distance per time unit at this anchor
};

inline D3DXVECTOR3 PositionOf(const TrackPoint& p) {
  return D3DXVECTOR3(p.x, p.y, p.z);
}

inline void SetPosition(TrackPoint& p, const D3DXVECTOR3& v) {
  p.x = v.x;
  p.y = v.y;
  p.z = v.z;
}

// One track as the file holds it.
struct TrackRecord {
  uint8_t looped = 0;
  uint8_t noCamera = 0;
  uint8_t watch = 0;
  std::vector<TrackPoint> points;
};

int32_t ReadTracks(const uint8_t* data, size_t size, std::vector<TrackRecord>* out);
// The filler after each point count holds the low two bytes of the track's first x (0 without
// points), so that WriteTracks(ReadTracks(bytes)) gives back any file it wrote. Tracks beyond the
// limits are written as they are; the reader refuses or clamps them.
std::vector<uint8_t> WriteTracks(const std::vector<TrackRecord>& tracks);

// One value per line, a position or a target as three values on one line: the track count; per
// track the point count, looped, no camera and watch as 1 or 0; per point the position, has target
// as 1 or 0, the target when there is one, speed and pause. Numbers are written so that they read
// back to the same float.
std::string WriteTracksText(const std::vector<TrackRecord>& tracks);
// Whitespace-separated values in that order, with the binary reader's limits.
int32_t ReadTracksText(const std::string& text, std::vector<TrackRecord>* out);
