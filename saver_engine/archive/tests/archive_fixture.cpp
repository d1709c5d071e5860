/*
 * Turns a call of RarExtract into a value a test can compare, locates and patches header fields,
 * and generates file contents. Extraction wraps the archive bytes without copying them, checks the
 * outputs on success and on refusal, and frees the buffer once it is copied. The generators are
 * deterministic: where they need noise they draw it from one small generator with a fixed or given
 * seed, so a failing case fails again with the same bytes.
 */
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "byte_reader.h"
#include "memory_archive.h"

std::optional<Bytes> Extracted(const Bytes& archive, const char* name, const char* password) {
  MemoryArchive a;
  a.data = archive.data();
  a.size = static_cast<uint32_t>(archive.size());
  uint8_t* data = reinterpret_cast<uint8_t*>(&a);  // must be overwritten either way
  uint32_t size = 12345;
  if (!RarExtract(&data, &size, name, &a, password)) {
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    return std::nullopt;
  }
  // Success must give a buffer even at size 0, as a folder or an empty file does.
  EXPECT_NE(data, nullptr);
  Bytes out(data, data + size);
  std::free(data);
  return out;
}

size_t EntryAt(const Bytes& archive, int n) {
  // Skips the 7-byte marker and the 13-byte main header.
  size_t pos = 7 + 13;
  // Eleven bytes reach to the end of the size field at offset 7, so the loads below stay inside
  // the archive.
  while (pos + 11 <= archive.size()) {
    uint16_t flags = LoadLe16(&archive[pos + 3]);
    uint16_t headerSize = LoadLe16(&archive[pos + 5]);
    uint32_t dataSize = 0;
    if (flags & 0x8000) dataSize = LoadLe32(&archive[pos + 7]);
    // The countdown runs for blocks of type 0x74 alone: with n = 1 the first such block lowers it
    // to 0 and the second is returned.
    if (archive[pos + 2] == 0x74 && n-- == 0) return pos;
    pos += headerSize + dataSize;
  }
  ADD_FAILURE() << "no such entry";
  return 0;
}

void Put16At(Bytes& bytes, size_t at, uint16_t v) {
  StoreLe16(&bytes[at], v);
}

void Put32At(Bytes& bytes, size_t at, uint32_t v) {
  StoreLe32(&bytes[at], v);
}

namespace TestData {

namespace {
uint32_t Next(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  // The low bits of such a generator repeat after short periods, so the lowest eight are dropped.
  return state >> 8;
}
}  // namespace

Bytes Text(size_t size) {
  static const char* words[] = {"clock ", "landscape ", "grass ", "the ", "blossom ", "river ", "sky ",
                                "moon\n", "sun, ", "track ", "camera ", "numeral ", "hand ", "and "};
  Bytes out;
  uint32_t state = 7;
  while (out.size() < size) {
    const char* w = words[Next(state) % 14];
    while (*w && out.size() < size) out.push_back(static_cast<uint8_t>(*w++));
  }
  return out;
}

Bytes Binary(size_t size, uint32_t seed) {
  Bytes out;
  uint32_t state = seed;
  for (uint32_t record = 0; out.size() < size; ++record) {
    const float f = static_cast<float>(std::sin(record * 0.01)) * 100.0f;
    const uint8_t* fb = reinterpret_cast<const uint8_t*>(&f);
    const uint8_t fields[12] = {static_cast<uint8_t>(record), static_cast<uint8_t>(record >> 8), 0, 0,
                                fb[0], fb[1], fb[2], fb[3],
                                static_cast<uint8_t>(Next(state) % 4), 0xFF, 0, 0x3F};
    // The size check cuts the last record: 777 bytes are 64 records of 12 and 9 bytes of the next.
    for (uint8_t b : fields)
      if (out.size() < size) out.push_back(b);
  }
  return out;
}

Bytes Runs(size_t size) {
  Bytes out;
  uint32_t state = 3;
  while (out.size() < size) {
    uint8_t b = static_cast<uint8_t>(Next(state));
    size_t run = 1 + Next(state) % 700;
    while (run-- && out.size() < size) out.push_back(b);
  }
  return out;
}

Bytes Random(size_t size, uint32_t seed) {
  Bytes out(size);
  uint32_t state = seed;
  for (uint8_t& b : out) b = static_cast<uint8_t>(Next(state));
  return out;
}

Bytes BeyondWindow() {
  // Random blocks, each later copied from ever farther back, up to just under 1 MB.
  Bytes out = Random(1100000, 11);
  // Copying starts at 1050000, past the largest distance, so the source index never falls below 0.
  // At distance 300 the 6000-byte copy reads its own output and repeats a 300-byte pattern.
  const size_t distances[] = {300, 9000, 70000, 300000, 600000, 1000000, 1048575};
  size_t at = 1050000;
  for (size_t d : distances) {
    for (size_t i = 0; i < 6000 && at < out.size(); ++i, ++at) out[at] = out[at - d];
    at += 500;
  }
  return out;
}

// Values stay within 128 plus or minus 110, so the cast to a byte never wraps; the channels differ
// in frequency.
Bytes Audio(size_t frames, int channels) {
  Bytes out;
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out.push_back(static_cast<uint8_t>(128 + 90 * std::sin(i * (0.02 + 0.013 * c)) + 20 * std::sin(i * 0.31)));
  return out;
}

}  // namespace TestData
