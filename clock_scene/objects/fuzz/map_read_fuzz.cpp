// Reads any bytes as a map file and as its text form; a map the binary reader accepts must write
// back to the bytes it was read from, and what either reader accepts must survive the text form.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "map_file.h"

namespace {

void CheckText(const MapFile& map) {
  if (!HasTextForm(map)) return;
  const std::string text = WriteMapText(map);
  MapFile again;
  if (ReadMapText(text, &again) != kMapFileOk) std::abort();
  if (WriteMapText(again) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  MapFile map;
  if (ReadMap(data, size, &map) == kMapFileOk) {
    const std::vector<uint8_t> written = WriteMap(map);
    if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) std::abort();
    CheckText(map);
  }
  if (ReadMapText(std::string(reinterpret_cast<const char*>(data), size), &map) == kMapFileOk) CheckText(map);
  return 0;
}
