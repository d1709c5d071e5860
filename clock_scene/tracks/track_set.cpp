// Loading, saving, rebuilding and travelling the tracks.
#include "track_set.h"

#include <cmath>
#include <cstring>

#include "geometry.h"
#include "text_words.h"
#include "whole_file.h"

namespace {

// Loads Bezier tracks into a fixed array, measures them and carries one mover along them with the
// speeds and pauses of their anchors. Both loaders parse into records first and hand them to
// SetRecords, which has RebuildTrack measure each track and decide whether it can be travelled.
// StartTrack puts the mover on an anchor; AdvanceTrack then spends the pause, adds distance,
// crosses anchors and walks the chords RebuildTrack summed to find the position. The curve
// parameter runs backwards: 1 at a segment's first anchor, 0 at its last. Changed points need
// RebuildTrack before the mover travels them.
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kDisplayCurvePoints = 50;
// The look point at the start of a segment and the look-ahead of the walk, in parameter units.
constexpr float kStartLookParameter = 0.965f;
constexpr float kLookAheadChords = 0.035f;
constexpr float kShortestSegment = 0.001f;

float ChordLength(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const D3DXVECTOR3 d = a - b;
  return D3DXVec3Length(&d);
}

// In [0, 360).
float WrapDegrees(float degrees) {
  // fmod keeps the sign of its input, so -30 stays -30 and needs the turn added to become 330.
  float v = std::fmod(degrees, 360.0f);
  if (v < 0) v += 360.0f;
  // A tiny negative such as -0.000001 rounds to exactly 360 when the turn is added, which would
  // fall outside the range.
  if (v >= 360.0f) v = 0;
  return v;
}

}  // namespace

// On false, yaw and pitch are left as they were, so a caller that ignores the result keeps its old
// heading.
bool HeadingOf(float dx, float dy, float dz, float* yaw, float* pitch) {
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The negated comparison also catches a NaN length, and the second test catches squares that
  // overflowed to infinity.
  if (!(length > 0) || !std::isfinite(length)) return false;
  dx /= length;
  dy /= length;
  dz /= length;
  *pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, dy))) / kRadiansPerDegree;
  if (dx == 0) {
    // Straight along z: the limits of the arctangent, in [0, 360); straight up or down has no yaw.
    *yaw = dz > 0 ? 90.0f : dz < 0 ? 270.0f : 0.0f;
    return true;
  }
  // The arctangent covers only -90 to 90, so the signs of dx and dz choose the quadrant: (-1, 1)
  // gives -45 + 180 = 135, and (1, -1) gives -45 + 360 = 315.
  float degrees = std::atan(dz / dx) / kRadiansPerDegree;
  if (dx < 0) degrees += 180.0f;
  if (dx > 0 && dz < 0) degrees += 360.0f;
  *yaw = degrees;
  return true;
}

// Does not check seg: the caller must keep it below segmentCount, which guarantees that point 3 *
// seg + 3 exists.
void TrackSet::Point(const CameraTrack& track, int seg, float t, D3DXVECTOR3* out) const {
  const D3DXVECTOR3 controls[4] = {PositionOf(track.points[3 * seg]), PositionOf(track.points[3 * seg + 1]),
                                   PositionOf(track.points[3 * seg + 2]),
                                   PositionOf(track.points[3 * seg + 3])};
  BezierPoint(out, t, controls);
}

int32_t TrackSet::LoadTracks(const char* fileName, const uint8_t* buffer, uint32_t size) {
  std::vector<uint8_t> storage;
  // Without a buffer the size argument is ignored and replaced by the file's; storage lives to the
  // end of the function because buffer then points into it.
  if (!buffer) {
    if (!ReadWholeFile(fileName, &storage)) return kErrFail;
    buffer = storage.data();
    size = static_cast<uint32_t>(storage.size());
  }
  // Parsing goes into a local list, so a refused file has not touched any track by the time of the
  // return.
  std::vector<TrackRecord> records;
  if (ReadTracks(buffer, size, &records) != kTrackFileOk) return kErrFail;
  SetRecords(records);
  return 0;
}

std::vector<TrackRecord> TrackSet::Records() const {
  std::vector<TrackRecord> records(static_cast<size_t>(trackCount));
  for (int t = 0; t < trackCount; ++t) {
    const CameraTrack& track = tracks[t];
    records[t].looped = track.looped;
    records[t].noCamera = track.noCamera;
    records[t].watch = track.watch;
    records[t].points.assign(track.points, track.points + track.pointCount);
  }
  return records;
}

void TrackSet::SetRecords(const std::vector<TrackRecord>& records) {
  // Set before the loop because RebuildTrack ignores a current track that is not below trackCount.
  trackCount =
      records.size() < static_cast<size_t>(kMaxTracks) ? static_cast<int32_t>(records.size()) : kMaxTracks;
  for (int t = 0; t < trackCount; ++t) {
    CameraTrack& track = tracks[t];
    const TrackRecord& record = records[t];
    track.looped = record.looped;
    track.noCamera = record.noCamera;
    track.watch = record.watch;
    track.selectedPoint = -1;
    const size_t count =
        record.points.size() < static_cast<size_t>(kMaxTrackPoints) ? record.points.size() : kMaxTrackPoints;
    track.pointCount = static_cast<uint16_t>(count);
    std::copy(record.points.begin(), record.points.begin() + static_cast<long>(count), track.points);
    // RebuildTrack works on the current track only, so each track becomes current in turn.
    currentTrack = t;
    RebuildTrack();
  }
  // The mover's segment and distance are not reset here; AdvanceTrack checks them against the new
  // track before it uses them.
  currentTrack = 0;
}

int32_t TrackSet::SaveTracks(const char* fileName) const {
  const std::vector<uint8_t> bytes = WriteTracks(Records());
  return WriteWholeFile(fileName, bytes.data(), bytes.size()) ? 0 : kErrFail;
}

int32_t TrackSet::SaveTracksText(const char* fileName) const {
  const std::string text = WriteTracksText(Records());
  return WriteWholeFile(fileName, text.data(), text.size()) ? 0 : kErrFail;
}

int32_t TrackSet::LoadTracksText(const char* fileName) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(fileName, &bytes)) return kErrFail;
  std::vector<TrackRecord> records;
  if (ReadTracksText(std::string(bytes.begin(), bytes.end()), &records) != kTrackFileOk) return kErrFail;
  SetRecords(records);
  return 0;
}

void TrackSet::RebuildTrack() {
  if (currentTrack < 0 || currentTrack >= trackCount) return;
  CameraTrack& track = tracks[currentTrack];
  // Neighbouring segments share an anchor, so 7 points make 2 segments; points after the last
  // complete group, as with 6, belong to no segment.
  track.segmentCount = track.pointCount >= 4 ? (track.pointCount - 1) / 3 : 0;
  // Provisional: the measuring loop at the end clears it as soon as one segment proves unusable.
  track.travellable = track.segmentCount > 0;
  if (track.pointCount < 2) return;

  // A missing pool or a failed buffer costs only the display; the lengths below are measured in
  // either case.
  if (track.segmentCount > 0 && displayPool &&
      displayPool->CreatePooledVertexBuffer(&track.displayBuffer, kFvfLitVertex,
                                            kTrackDisplayVertices * track.segmentCount) == 0) {
    if (LitVertex* out = static_cast<LitVertex*>(displayPool->LockPooledVertexBuffer(track.displayBuffer))) {
      // Each segment must write exactly kTrackDisplayVertices: 5 before the curve, 50 on it and 3
      // after it make 58.
      auto put = [&out](const D3DXVECTOR3& p, uint32_t colour) {
        *out++ = LitVertex(p.x, p.y, p.z, 0, 0, 0, 0, 0, colour);
      };
      for (int k = 0; k < track.segmentCount; ++k) {
        const TrackPoint& anchor = track.points[3 * k];
        const D3DXVECTOR3 p0 = PositionOf(anchor), p1 = PositionOf(track.points[3 * k + 1]);
        const D3DXVECTOR3 p2 = PositionOf(track.points[3 * k + 2]), p3 = PositionOf(track.points[3 * k + 3]);
        put(p0, kYellow);
        put(p1, kYellow);
        // The strip is one unbroken line, so it goes back to the anchor after each side trip to a
        // handle or target.
        put(p0, kYellow);
        if (anchor.hasTarget) {
          put(D3DXVECTOR3(anchor.tx, anchor.ty, anchor.tz), kRed);
          put(p0, kRed);
        } else {
          // Repeats the anchor in place of the target line, so that the vertex count is the same
          // with and without a target.
          put(p0, kYellow);
          put(p0, kYellow);
        }
        // Dividing by one less than the count makes the first point fall on parameter 1 and the
        // last, i = 49, on 0, so the curve meets both anchors.
        for (int i = 0; i < kDisplayCurvePoints; ++i) {
          D3DXVECTOR3 c;
          Point(track, k, 1.0f - static_cast<float>(i) / (kDisplayCurvePoints - 1), &c);
          *out++ = LitVertex(c.x, c.y, c.z, c.x, c.y, c.z, 0, 0, kWhite);
        }
        put(p3, kYellow);
        put(p2, kYellow);
        put(p3, kYellow);
      }
      displayPool->UnlockPooledVertexBuffer(track.displayBuffer);
    }
  }

  for (int k = 0; k < track.segmentCount; ++k) {
    float length = 0;
    D3DXVECTOR3 previous;
    Point(track, k, 1.0f, &previous);
    // AdvanceTrack steps through these same parameters, which is why its running sum agrees with
    // the stored length up to rounding.
    for (int i = 1; i <= kSegmentChords; ++i) {
      D3DXVECTOR3 p;
      Point(track, k, 1.0f - static_cast<float>(i) / kSegmentChords, &p);
      length += ChordLength(p, previous);
      previous = p;
    }
    track.segmentLengths[k] = length;
    // A segment of no length would hold the mover on it for ever; four control points at one
    // place still sum to a rounding's length.
    if (!(length >= kShortestSegment) || !std::isfinite(length)) track.travellable = 0;
  }
}

bool TrackSet::TrackTravellable(int track) const {
  return track >= 0 && track < trackCount && tracks[track].travellable;
}

int32_t TrackSet::StartTrack(int track, int seg) {
  // Everything is checked before the first assignment, so a refusal leaves the mover as it was.
  if (!TrackTravellable(track) || seg < 0 || seg >= tracks[track].segmentCount) return kErrInvalidArg;
  currentTrack = track;
  finished = 0;
  distance = 0;
  segment = seg;
  const CameraTrack& t = tracks[track];
  const TrackPoint& anchor = t.points[3 * seg];
  // The mover first waits out the starting anchor's own pause; AdvanceTrack counts it down.
  pause = anchor.pause;
  D3DXVECTOR3 position, look;
  if (useTargets == 1 && anchor.hasTarget) {
    position = PositionOf(anchor);
    look = D3DXVECTOR3(anchor.tx, anchor.ty, anchor.tz);
  } else {
    Point(t, seg, 1.0f, &position);
    Point(t, seg, kStartLookParameter, &look);
  }
  x = position.x;
  y = position.y;
  z = position.z;
  // Sets the heading without easing. If the look point coincides with the position, the previous
  // yaw and pitch remain.
  HeadingOf(look.x - x, look.y - y, look.z - z, &yaw, &pitch);
  return 0;
}

// Closes the fraction dt * turnRate of the remaining angle: with dt 2 and rate 0.125, a pitch 40
// degrees off moves by 10. A fraction of 1 or more lands on the target instead of overshooting it.
void TrackSet::Turn(float targetYaw, float targetPitch, float dt) {
  const float step = dt * turnRate;
  const float dPitch = targetPitch - pitch;
  if (std::fabs(step * dPitch) >= std::fabs(dPitch))
    pitch = targetPitch;
  else
    pitch += step * dPitch;

  float current = yaw;
  if (current > 360.0f) current -= 360.0f;
  if (current < 0) current += 360.0f;
  float dYaw = targetYaw - current;
  // Takes the shorter way round: from yaw 350 to 10 the difference of -340 becomes +20.
  if (dYaw > 180.0f) dYaw -= 360.0f;
  if (dYaw < -180.0f) dYaw += 360.0f;
  if (std::fabs(dYaw) * step > std::fabs(dYaw))
    yaw += dYaw;
  else
    yaw += dYaw * step;
  yaw = WrapDegrees(yaw);
}

int32_t TrackSet::AdvanceTrack(float dt) {
  finished = 0;
  if (!TrackTravellable(currentTrack) || segment < 0 || segment >= tracks[currentTrack].segmentCount) {
    // Nothing to travel: the user's flight ends here.
    finished = 1;
    return 0;
  }
  // A step that is not a positive, finite time counts as the smallest one, as a zero step does.
  if (!(dt > 0) || !std::isfinite(dt)) dt = 0.0001f;
  if (!(distance >= 0) || !std::isfinite(distance)) distance = 0;
  const CameraTrack& track = tracks[currentTrack];

  // While a pause lasts the distance stands still, but the position and heading below are still
  // worked out, so the mover can go on turning.
  if (pause > 0) {
    pause -= dt;
    if (pause < 0) {
      // The part of the step beyond the pause is spent moving: pause 3 and dt 5 leave 2.
      dt = -pause;
      pause = 0;
    }
  }
  // A pause the file made negative (or not a number) holds nothing.
  if (!(pause > 0)) {
    pause = 0;
    const float s0 = track.points[3 * segment].speed, s3 = track.points[3 * segment + 3].speed;
    // Speed changes linearly with distance between the two anchors: 1 and 3 on a length of 10 give
    // 2 at distance 5. The division relies on the minimum length that travellable guarantees.
    float v = s0 + (s3 - s0) * distance / track.segmentLengths[segment];
    // The floor keeps the mover from stalling at speed 0, and the negated test also replaces a
    // NaN.
    if (!(v >= 0.01f)) v = 0.01f;
    distance += dt * v;
    if (!std::isfinite(distance)) distance = 0;
    float total = 0;
    for (int k = 0; k < track.segmentCount; ++k) total += track.segmentLengths[k];
    // Whole laps lead back to the same segment, so segment stays: with lengths 4 and 6, distance
    // 23 becomes 3.
    if (distance > total) {
      // Whole laps at once: a step of any length then crosses each anchor at most once more.
      distance = std::fmod(distance, total);
      finished = 1;
      pause = track.points[3 * segment].pause;
    }
    // Carries the excess into the next segment: distance 7 on a length of 4 continues at 3. When
    // several anchors are crossed, the last one's pause replaces the earlier ones.
    while (distance > track.segmentLengths[segment]) {
      distance -= track.segmentLengths[segment];
      if (++segment >= track.segmentCount) {
        // Wraps whatever the looped flag says; finished tells the caller that the end was passed.
        segment = 0;
        finished = 1;
      }
      pause = track.points[3 * segment].pause;
    }
  }

  // The chords are treated as straight, so the mover keeps an even pace along the curve.
  D3DXVECTOR3 previous, point;
  Point(track, segment, 1.0f, &previous);
  // The first pass, i = 0, measures the start against itself and adds nothing; chord i then ends
  // at parameter 1 - i / kSegmentChords.
  int i = -1;
  float sum = 0, chord = 0;
  while (sum < distance && i < kSegmentChords) {
    ++i;
    Point(track, segment, 1.0f - static_cast<float>(i) / kSegmentChords, &point);
    chord = ChordLength(point, previous);
    sum += chord;
    previous = point;
  }
  // With chords of length 1 and distance 2.5 the walk stops at i = 3 with sum 3, so u = (2 + 0.5)
  // / 150. At distance 0 the walk does not run and u stays 0.
  float u = 0;
  if (sum < distance)
    u = 1;  // the walk's sum fell short of the stored length by a rounding
  else if (i > 0 && chord > 0)
    u = (static_cast<float>(i - 1) + (distance - (sum - chord)) / chord) / kSegmentChords;
  D3DXVECTOR3 position;
  Point(track, segment, 1.0f - u, &position);
  x = position.x;
  y = position.y;
  z = position.z;

  // A mover exactly at a segment's start, or exactly on a chord's end, keeps its heading for this
  // step.
  if (sum != distance && chord > 0) {
    const TrackPoint& anchor = track.points[3 * segment];
    D3DXVECTOR3 direction;
    // The target of the segment's first anchor steers the heading along the whole segment.
    if (useTargets == 1 && anchor.hasTarget) {
      direction = D3DXVECTOR3(anchor.tx, anchor.ty, anchor.tz) - position;
    } else {
      D3DXVECTOR3 ahead;
      // The look point lies 0.035 of a chord ahead, about 0.00023 in the parameter.
      Point(track, segment, 1.0f - (kSegmentChords * u + kLookAheadChords) / kSegmentChords, &ahead);
      direction = ahead - position;
    }
    float targetYaw, targetPitch;
    if (HeadingOf(direction.x, direction.y, direction.z, &targetYaw, &targetPitch))
      Turn(targetYaw, targetPitch, dt);
  }
  return 0;
}

MoverState TrackSet::Mover() const {
  MoverState state;
  state.track = currentTrack;
  state.segment = segment;
  state.distance = distance;
  state.yaw = yaw;
  state.pitch = pitch;
  state.x = x;
  state.y = y;
  state.z = z;
  state.finished = finished;
  return state;
}

// Takes the values unchecked; StartTrack and AdvanceTrack test track and segment before they index
// with them.
void TrackSet::SetMover(const MoverState& state) {
  currentTrack = state.track;
  segment = state.segment;
  distance = state.distance;
  yaw = state.yaw;
  pitch = state.pitch;
  x = state.x;
  y = state.y;
  z = state.z;
  finished = state.finished;
}
