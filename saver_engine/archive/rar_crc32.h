// Crc32Update, Crc32Copy, Crc32: the CRC-32 of zlib and PKZIP (reflected polynomial 0xEDB88320)
// that checks every extracted file; RarCrcTable: its byte table, which the version-2.0 cipher also
// mixes into its keys.
#pragma once

#include <cstddef>
#include <cstdint>

// Running form: start from 0xFFFFFFFF and complement the result for a file's check value.
uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, size_t n);
// Crc32Update that also copies the bytes to destination (null: no copy), in the same pass.
uint32_t Crc32Copy(uint32_t crc, uint8_t* destination, const uint8_t* bytes, size_t n);
// The check value of a whole buffer.
uint32_t Crc32(const uint8_t* bytes, size_t n);
// T[i]: i shifted right eight times through the polynomial.
const uint32_t* RarCrcTable();
