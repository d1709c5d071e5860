#include "rar_crc32.h"

#include <cstring>

#include "byte_reader.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define RAR_CRC_CLMUL 1
#endif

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

uint32_t Crc32Table(uint32_t crc, const uint8_t* bytes, size_t n) {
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

}  // namespace

const uint32_t* RarCrcTable() { return kCrc.t[0]; }

uint32_t Crc32(const uint8_t* bytes, size_t n) { return ~Crc32Update(0xFFFFFFFFu, bytes, n); }

#if RAR_CRC_CLMUL
namespace {

// Carry-less multiplication folds 64 bytes at a time into four 128-bit lanes, then into one,
// and a Barrett reduction gives the 32-bit remainder (the method of Intel's "Fast CRC
// Computation for Generic Polynomials Using PCLMULQDQ"). The constants are powers of x modulo
// the bit-reflected polynomial: x^(4*128+32), x^(4*128-32), x^(128+32), x^(128-32), x^64, and
// the polynomial with its Barrett quotient.
#define RAR_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

RAR_CLMUL_TARGET inline __m128i Load(const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// x times both halves of k, plus the next 128 bits of data.
RAR_CLMUL_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// With a destination, every block is also stored there: a copy and its check in one pass.
RAR_CLMUL_TARGET inline __m128i Take(const uint8_t* at, uint8_t* out) {
  __m128i v = Load(at);
  if (out) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
  return v;
}

RAR_CLMUL_TARGET uint32_t Crc32Folded(uint32_t crc, const uint8_t* p, size_t n, uint8_t* out) {
  const __m128i fold4 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i fold1 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i fold64 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  auto at = [&out](size_t offset) { return out ? out + offset : nullptr; };
  __m128i x1 = _mm_xor_si128(Take(p, at(0)), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = Take(p + 16, at(16)), x3 = Take(p + 32, at(32)), x4 = Take(p + 48, at(48));
  for (p += 64, n -= 64, out = at(64); n >= 64; p += 64, n -= 64, out = at(64)) {
    x1 = Fold(x1, fold4, Take(p, at(0)));
    x2 = Fold(x2, fold4, Take(p + 16, at(16)));
    x3 = Fold(x3, fold4, Take(p + 32, at(32)));
    x4 = Fold(x4, fold4, Take(p + 48, at(48)));
  }
  x1 = Fold(x1, fold1, x2);
  x1 = Fold(x1, fold1, x3);
  x1 = Fold(x1, fold1, x4);
  for (; n >= 16; p += 16, n -= 16, out = at(16)) x1 = Fold(x1, fold1, Take(p, at(0)));

  // 128 bits to 64, then to 32 by Barrett reduction.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, fold1, 0x10));
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), fold64, 0x00));
  __m128i q = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
  q = _mm_clmulepi64_si128(_mm_and_si128(q, low32), barrett, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, q), 1));
}

bool HaveClmul() {
  static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return have;
}

}  // namespace
#endif

uint32_t Crc32Copy(uint32_t crc, uint8_t* destination, const uint8_t* bytes, size_t n) {
#if RAR_CRC_CLMUL
  if (n >= 64 && HaveClmul()) {
    const size_t whole = n & ~size_t{15};
    crc = Crc32Folded(crc, bytes, whole, destination);
    bytes += whole;
    n -= whole;
    if (destination) destination += whole;
  }
#endif
  if (destination && n) std::memcpy(destination, bytes, n);
  return Crc32Table(crc, bytes, n);
}

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, size_t n) { return Crc32Copy(crc, nullptr, bytes, n); }
