// Extracted, EntryAt, TestData: helpers of the archive reader's tests (extraction into a
// vector, finding a file header in archive bytes to damage it, and generated file contents).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The extracted file, or nothing when RarExtract refused (also checking that a refusal leaves
// no buffer and size 0 behind).
std::optional<Bytes> Extracted(const Bytes& archive, const char* name, const char* password = nullptr);

// Offset of the n-th block of type 0x74 in a well-formed archive.
size_t EntryAt(const Bytes& archive, int n);
void Put16At(Bytes& bytes, size_t at, uint16_t v);
void Put32At(Bytes& bytes, size_t at, uint32_t v);

// File contents of the kinds the round trips cover.
namespace TestData {
Bytes Text(size_t size);
Bytes Binary(size_t size, uint32_t seed);  // structured: records, counters, small floats
Bytes Runs(size_t size);
Bytes Random(size_t size, uint32_t seed);
Bytes BeyondWindow();                      // repeats at distances up to the whole window
Bytes Audio(size_t frames, int channels);  // interleaved 8-bit waves
}  // namespace TestData
