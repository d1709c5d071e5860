// Reads any bytes as a track file and as its text form; what either reader accepts must write back
// to a file or text that reads again to the same tracks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "track_file.h"

namespace {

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
    CheckBinary(tracks);
    CheckText(tracks);
  }
  if (ReadTracksText(std::string(reinterpret_cast<const char*>(data), size), &tracks) == kTrackFileOk) {
    CheckBinary(tracks);
    CheckText(tracks);
  }
  return 0;
}
