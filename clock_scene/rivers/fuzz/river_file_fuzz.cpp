// Feeds arbitrary bytes to the river file reader; what it accepts must hold only finite points and
// widths, and be written again and read back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "river_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t length) {
  if (length > 65536) return 0;
  auto file = std::make_unique<RiverFile>();
  if (!ReadRiverFile(bytes, length, file.get())) return 0;
  for (int i = 0; i < file->pathCount; ++i) {
    const RiverFilePath& path = file->paths[i];
    for (int k = 0; k < path.pointCount; ++k) {
      const RiverPoint& p = path.points[k];
      for (float v : {p.x, p.y, p.z, p.width})
        if (!std::isfinite(v)) std::abort();
    }
  }
  const std::vector<uint8_t> written = WriteRiverFile(*file);
  auto again = std::make_unique<RiverFile>();
  if (!ReadRiverFile(written.data(), written.size(), again.get())) std::abort();
  if (WriteRiverFile(*again) != written) std::abort();
  return 0;
}
