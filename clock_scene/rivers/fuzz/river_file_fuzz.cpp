// Feeds arbitrary bytes to the river file reader; what it accepts is written again and read back,
// and must come back the same.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "river_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t length) {
  if (length > 65536) return 0;
  auto file = std::make_unique<RiverFile>();
  if (!ReadRiverFile(bytes, length, file.get())) return 0;
  const std::vector<uint8_t> written = WriteRiverFile(*file);
  auto again = std::make_unique<RiverFile>();
  if (!ReadRiverFile(written.data(), written.size(), again.get())) std::abort();
  if (WriteRiverFile(*again) != written) std::abort();
  return 0;
}
