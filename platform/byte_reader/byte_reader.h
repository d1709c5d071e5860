// byte_reader.h: LoadLe16, LoadLe32, StoreLe16, StoreLe32, ByteReader and CheckedSize: the
// little-endian fields of the files we read, and size arithmetic on their numbers that cannot wrap.
//
// How to call: a reader of a file format takes bytes and a length and reads its fields through one
// ByteReader, checking each count against the bytes left before it reserves anything for it:
//     ByteReader in(bytes, size);
//     uint32_t count;
//     if (!in.U32(&count) || !(CheckedSize(count) * kRecordBytes).FitsIn(in.Left())) return kFail;
// A fixed header whose length the caller has already checked may instead be decoded at known
// offsets with LoadLe16 and LoadLe32; StoreLe16 and StoreLe32 write the same fields back.
//
// Limits: header-only, no allocation, nothing static; every call works on the caller's object.
// Fields are 8-, 16- and 32-bit integers and 32-bit IEEE floats, whole bytes, no alignment
// needed. CheckedSize counts in 64 bits whatever the target's size_t.
//
// Bad input: ByteReader never reads outside [data, data + size). A read that would pass the end
// reads nothing, leaves its output untouched and marks the reader failed; every later read then
// fails too, so a chain of reads may be checked once at its end. A null data pointer reads as no
// bytes. A CheckedSize whose arithmetic passed 64 bits stays invalid and fits in nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint16_t LoadLe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t LoadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline void StoreLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void StoreLe32(uint8_t* p, uint32_t v) {
  StoreLe16(p, static_cast<uint16_t>(v));
  StoreLe16(p + 2, static_cast<uint16_t>(v >> 16));
}

class CheckedSize {
 public:
  constexpr CheckedSize(uint64_t value) : value_(value) {}

  CheckedSize operator*(CheckedSize other) const {
    CheckedSize product(0);
    product.valid_ = valid_ && other.valid_ && !__builtin_mul_overflow(value_, other.value_, &product.value_);
    return product;
  }
  CheckedSize operator+(CheckedSize other) const {
    CheckedSize sum(0);
    sum.valid_ = valid_ && other.valid_ && !__builtin_add_overflow(value_, other.value_, &sum.value_);
    return sum;
  }

  bool Valid() const { return valid_; }
  // Meaningful only while Valid().
  uint64_t Value() const { return value_; }
  // True when the size is valid and at most `available` (bytes left, a limit, SIZE_MAX ...).
  bool FitsIn(uint64_t available) const { return valid_ && value_ <= available; }

 private:
  uint64_t value_;
  bool valid_ = true;
};

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : next_(data), left_(data ? size : 0) {}

  bool Bytes(void* out, size_t n) {
    if (!Take(n)) return false;
    if (n) std::memcpy(out, next_ - n, n);
    return true;
  }
  bool U16(uint16_t* out) {
    if (!Take(2)) return false;
    *out = LoadLe16(next_ - 2);
    return true;
  }
  bool U32(uint32_t* out) {
    if (!Take(4)) return false;
    *out = LoadLe32(next_ - 4);
    return true;
  }
  bool I32(int32_t* out) {
    uint32_t u;
    if (!U32(&u)) return false;
    std::memcpy(out, &u, 4);
    return true;
  }
  bool F32(float* out) {
    static_assert(sizeof(float) == 4, "files hold 32-bit floats");
    uint32_t u;
    if (!U32(&u)) return false;
    std::memcpy(out, &u, 4);
    return true;
  }
  // A zero-terminated 8-bit text: *text points at it inside the data, *length leaves out the
  // terminator, which is read too. Fails when no terminator is left.
  bool Text(const char** text, size_t* length) {
    const void* end = failed_ || !left_ ? nullptr : std::memchr(next_, 0, left_);
    if (!end) return Fail();
    const size_t n = static_cast<size_t>(static_cast<const uint8_t*>(end) - next_);
    *text = reinterpret_cast<const char*>(next_);
    *length = n;
    return Take(n + 1);
  }

  size_t Left() const { return failed_ ? 0 : left_; }
  bool Failed() const { return failed_; }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  bool Take(size_t n) {
    if (failed_ || n > left_) return Fail();
    if (n == 0) return true;
    next_ += n;
    left_ -= n;
    return true;
  }

  const uint8_t* next_;
  size_t left_;
  bool failed_ = false;
};
