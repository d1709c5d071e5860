// Reads any bytes as a track file and as its text form; what either reader accepts must hold only
// finite numbers, speeds and pauses in the editor's ranges, and write back to a file or text that
// reads again to the same tracks.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "track_file.h"

namespace {

void CheckValues(const std::vector<TrackRecord>& tracks) {
  for (const TrackRecord& track : tracks) {
    for (const TrackPoint& p : track.points) {
      for (float v : {p.x, p.y, p.z, p.tx, p.ty, p.tz, p.speed, p.pause})
        if (!std::isfinite(v)) std::abort();
      if (!(p.speed >= 0 && p.speed <= kMaxTrackSpeed && p.pause >= 0 && p.pause <= kMaxTrackPause))
        std::abort();
    }
  }
}

void CheckBinary(const std::vector<TrackRecord>& tracks) {
  const std::vector<uint8_t> written = WriteTracks(tracks);
  std::vector<TrackRecord> again;
  if (ReadTracks(written.data(), written.size(), &again) != kTrackFileOk) std::abort();
  if (WriteTracks(again) != written) std::abort();
}

void CheckText(const std::vector<TrackRecord>& tracks) {
  const std::string text = WriteTracksText(tracks);
  std::vector<TrackRecord> again;
  if (ReadTracksText(text, &again) != kTrackFileOk) std::abort();
  if (WriteTracksText(again) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<TrackRecord> tracks;
  if (ReadTracks(data, size, &tracks) == kTrackFileOk) {
    CheckValues(tracks);
    CheckBinary(tracks);
    CheckText(tracks);
  }
  if (ReadTracksText(std::string(reinterpret_cast<const char*>(data), size), &tracks) == kTrackFileOk) {
    CheckValues(tracks);
    CheckBinary(tracks);
    CheckText(tracks);
  }
  return 0;
}
