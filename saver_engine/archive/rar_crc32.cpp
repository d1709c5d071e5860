#include "rar_crc32.h"

namespace {

// Eight tables let the loop fold eight bytes per step (slicing-by-8): stored media are checked
// at close to the speed they are copied.
struct CrcTables {
  uint32_t t[8][256];
};

constexpr CrcTables BuildCrc32Table() {
  CrcTables tables{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    tables.t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i)
    for (int k = 1; k < 8; ++k)
      tables.t[k][i] = (tables.t[k - 1][i] >> 8) ^ tables.t[0][tables.t[k - 1][i] & 0xFF];
  return tables;
}

constexpr CrcTables kCrc = BuildCrc32Table();

uint32_t LoadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

const uint32_t* RarCrcTable() { return kCrc.t[0]; }

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, size_t n) {
  const auto& t = kCrc.t;
  while (n >= 8) {
    uint32_t lo = LoadLe32(bytes) ^ crc;
    uint32_t hi = LoadLe32(bytes + 4);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    bytes += 8;
    n -= 8;
  }
  while (n--) crc = (crc >> 8) ^ t[0][(crc ^ *bytes++) & 0xFF];
  return crc;
}

uint32_t Crc32(const uint8_t* bytes, size_t n) { return ~Crc32Update(0xFFFFFFFFu, bytes, n); }
