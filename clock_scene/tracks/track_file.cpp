/*
 * Turns sets of tracks into bytes or text and back. Both forms carry the same fields in the same
 * order, except for a filler found only in the binary one; the fields are not labelled, so each
 * writer and its reader must change together. The readers check counts before sizing a vector and
 * pass each point through UsablePoint. They build the result in a local vector that replaces *out
 * only after the last track has parsed, so a failed read leaves the caller's tracks alone.
 */
#include "track_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "byte_fields.h"
#include "text_words.h"

namespace {

// Point count, filler, three flags.
constexpr uint64_t kTrackHeaderBytes = 2 + 2 + 3;
// Position, has target, speed, pause.
constexpr uint64_t kPointMinBytes = 3 * 4 + 1 + 2 * 4;

// False for a point the mover cannot use; its speed and pause brought into the editor's ranges.
bool UsablePoint(TrackPoint* p) {
  // Finiteness comes first because std::clamp hands a NaN back unchanged and would turn an
  // infinity into an ordinary limit.
  const float values[] = {p->x, p->y, p->z, p->tx, p->ty, p->tz, p->speed, p->pause};
  for (float v : values)
    if (!std::isfinite(v)) return false;
  p->speed = std::clamp(p->speed, 0.0f, kMaxTrackSpeed);
  p->pause = std::clamp(p->pause, 0.0f, kMaxTrackPause);
  return true;
}

bool ReadPoint(ByteReader& in, TrackPoint* p) {
  uint8_t hasTarget;
  if (!in.F32(&p->x) || !in.F32(&p->y) || !in.F32(&p->z) || !in.Bytes(&hasTarget, 1)) return false;
  // Any byte other than 1 means no target, and then no target coordinates follow in the data.
  p->hasTarget = hasTarget == 1;
  if (p->hasTarget && (!in.F32(&p->tx) || !in.F32(&p->ty) || !in.F32(&p->tz))) return false;
  return in.F32(&p->speed) && in.F32(&p->pause) && UsablePoint(p);
}

bool ReadTrack(ByteReader& in, TrackRecord* track) {
  uint16_t count, filler;
  uint8_t flags[3];
  if (!in.U16(&count) || !in.U16(&filler) || !in.Bytes(flags, 3)) return false;
  // A point takes at least 21 bytes, so a count of 4 needs 84 bytes left. Checking this first
  // keeps a false count from sizing the vector.
  if (count > kMaxTrackPoints || !(CheckedSize(count) * kPointMinBytes).FitsIn(in.Left())) return false;
  track->looped = flags[0] == 1;
  track->noCamera = flags[1] == 1;
  track->watch = flags[2] == 1;
  track->points.resize(count);
  for (TrackPoint& p : track->points)
    if (!ReadPoint(in, &p)) return false;
  return true;
}

}  // namespace

int32_t ReadTracks(const uint8_t* data, size_t size, std::vector<TrackRecord>* out) {
  ByteReader in(data, size);
  uint32_t count;
  // With 7 header bytes per track, a count of 9 needs 63 more bytes; data that ends after the
  // count is refused here.
  if (!in.U32(&count) || count > kMaxTracks || !(CheckedSize(count) * kTrackHeaderBytes).FitsIn(in.Left()))
    return kTrackFileFail;
  std::vector<TrackRecord> tracks(count);
  for (TrackRecord& track : tracks)
    if (!ReadTrack(in, &track)) return kTrackFileFail;
  *out = std::move(tracks);
  return kTrackFileOk;
}

std::vector<uint8_t> WriteTracks(const std::vector<TrackRecord>& tracks) {
  ByteWriter out;
  out.I32(static_cast<int32_t>(tracks.size()));
  for (const TrackRecord& track : tracks) {
    uint32_t firstX = 0;
    if (!track.points.empty()) std::memcpy(&firstX, &track.points[0].x, 4);
    out.U16(static_cast<uint16_t>(track.points.size()));
    // The filler is the low half of the bits of the first x, or 0 for an empty track: 0.1f is
    // 0x3DCCCCCD and gives 0xCCCD. ReadTrack drops it.
    out.U16(static_cast<uint16_t>(firstX));
    out.U8(track.looped);
    out.U8(track.noCamera);
    out.U8(track.watch);
    for (const TrackPoint& p : track.points) {
      out.F32(p.x);
      out.F32(p.y);
      out.F32(p.z);
      out.U8(p.hasTarget);
      if (p.hasTarget == 1) {
        out.F32(p.tx);
        out.F32(p.ty);
        out.F32(p.tz);
      }
      out.F32(p.speed);
      out.F32(p.pause);
    }
  }
  // A member of a local is not moved implicitly, so without std::move the bytes would be copied.
  return std::move(out.bytes);
}

std::string WriteTracksText(const std::vector<TrackRecord>& tracks) {
  std::string text;
  AppendLine(&text, "%u", static_cast<unsigned>(tracks.size()));
  for (const TrackRecord& track : tracks) {
    AppendLine(&text, "%u", static_cast<unsigned>(track.points.size()));
    AppendLine(&text, "%d", track.looped == 1);
    AppendLine(&text, "%d", track.noCamera == 1);
    AppendLine(&text, "%d", track.watch == 1);
    for (const TrackPoint& p : track.points) {
      // Nine significant digits are enough to bring a float back exactly.
      AppendLine(&text, "%.9g %.9g %.9g", p.x, p.y, p.z);
      AppendLine(&text, "%d", p.hasTarget == 1);
      if (p.hasTarget == 1) AppendLine(&text, "%.9g %.9g %.9g", p.tx, p.ty, p.tz);
      AppendLine(&text, "%.9g", p.speed);
      AppendLine(&text, "%.9g", p.pause);
    }
  }
  return text;
}

int32_t ReadTracksText(const std::string& text, std::vector<TrackRecord>* out) {
  TextWords in(text);
  long count;
  // The count is signed, so a negative one must be refused before the cast to size_t makes it
  // huge.
  if (!in.Int(&count) || count < 0 || count > kMaxTracks) return kTrackFileFail;
  std::vector<TrackRecord> tracks(static_cast<size_t>(count));
  for (TrackRecord& track : tracks) {
    long points;
    if (!in.Int(&points) || points < 0 || points > kMaxTrackPoints) return kTrackFileFail;
    if (!in.Flag(&track.looped) || !in.Flag(&track.noCamera) || !in.Flag(&track.watch)) return kTrackFileFail;
    track.points.resize(static_cast<size_t>(points));
    for (TrackPoint& p : track.points) {
      if (!in.Float(&p.x) || !in.Float(&p.y) || !in.Float(&p.z) || !in.Flag(&p.hasTarget))
        return kTrackFileFail;
      if (p.hasTarget && (!in.Float(&p.tx) || !in.Float(&p.ty) || !in.Float(&p.tz))) return kTrackFileFail;
      if (!in.Float(&p.speed) || !in.Float(&p.pause) || !UsablePoint(&p)) return kTrackFileFail;
    }
  }
  *out = std::move(tracks);
  return kTrackFileOk;
}
