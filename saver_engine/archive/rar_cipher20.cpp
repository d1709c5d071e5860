/*
 * Encrypts and decrypts 16-byte blocks in place with four 32-bit keys and a substitution table,
 * both derived from the password. SetKeys must come first; after that every block, in either
 * direction, changes the keys through MixKeys, so the result for a block depends on all blocks
 * before it. Calling SetKeys again restarts the sequence.
 */
#include "rar_cipher20.h"

#include <cstring>

#include "byte_reader.h"
#include "rar_crc32.h"

namespace {

// The format's published starting state of the version-2.0 encryption.
constexpr uint32_t kInitialKeys[4] = {0xD3A3B879u, 0x3F6D12F7u, 0x7515A235u, 0xA4E7F123u};
constexpr uint8_t kInitialSubst[256] = {
    215, 19,  149, 35,  73,  197, 192, 205, 249, 28,  16,  119, 48,  221, 2,   42,
    232, 1,   177, 233, 14,  88,  219, 25,  223, 195, 244, 90,  87,  239, 153, 137,
    255, 199, 147, 70,  92,  66,  246, 13,  216, 40,  62,  29,  217, 230, 86,  6,
    71,  24,  171, 196, 101, 113, 218, 123, 93,  91,  163, 178, 202, 67,  44,  235,
    107, 250, 75,  234, 49,  167, 125, 211, 83,  114, 157, 144, 32,  193, 143, 36,
    158, 124, 247, 187, 89,  214, 141, 47,  121, 228, 61,  130, 213, 194, 174, 251,
    97,  110, 54,  229, 115, 57,  152, 94,  105, 243, 212, 55,  209, 245, 63,  11,
    164, 200, 31,  156, 81,  176, 227, 21,  76,  99,  139, 188, 127, 17,  248, 51,
    207, 120, 189, 210, 8,   226, 41,  72,  183, 203, 135, 165, 166, 60,  98,  7,
    122, 38,  155, 170, 69,  172, 252, 238, 39,  134, 59,  128, 236, 27,  240, 80,
    131, 3,   85,  206, 145, 79,  154, 142, 159, 220, 201, 133, 74,  64,  20,  129,
    224, 185, 138, 103, 173, 182, 43,  34,  254, 82,  198, 151, 231, 180, 58,  10,
    118, 26,  102, 12,  50,  132, 22,  191, 136, 111, 162, 179, 45,  4,   148, 108,
    161, 56,  78,  126, 242, 222, 15,  175, 146, 23,  33,  241, 181, 190, 77,  225,
    0,   46,  169, 186, 68,  95,  237, 65,  53,  208, 253, 168, 9,   18,  100, 52,
    116, 184, 160, 96,  109, 37,  30,  106, 140, 104, 150, 5,   204, 117, 112, 84,
};

// n must be 1 to 31; a shift by 32 would be undefined.
uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

void RarCipher20::SetKeys(const char* password) {
  const uint32_t* crc = RarCrcTable();
  std::memcpy(key_, kInitialKeys, sizeof key_);
  std::memcpy(subst_, kInitialSubst, sizeof subst_);

  uint8_t psw[256] = {};
  size_t length = password ? std::strlen(password) : 0;
  if (length > kMaxPassword) length = kMaxPassword;
  std::memcpy(psw, password, length);

  // Each pair of password bytes picks a start n1 and an end n2, and entries are swapped while n1
  // walks up to n2, wrapping at 256. An odd length pairs its last byte with the zero padding.
  // Swaps alone keep every table value present exactly once.
  for (unsigned j = 0; j < 256; ++j) {
    for (size_t i = 0; i < length; i += 2) {
      unsigned n1 = crc[(psw[i] - j) & 0xFF] & 0xFF;
      unsigned n2 = crc[(psw[i + 1] + j) & 0xFF] & 0xFF;
      for (unsigned k = 1; n1 != n2; n1 = (n1 + 1) & 0xFF, ++k) {
        uint8_t t = subst_[n1];
        subst_[n1] = subst_[(n1 + i + k) & 0xFF];
        subst_[(n1 + i + k) & 0xFF] = t;
      }
    }
  }
  // The encrypted password is thrown away; the point is that each block stirs key_. A length of
  // 254 takes 16 blocks, which just fill the buffer.
  for (size_t i = 0; i < length; i += kBlockSize) EncryptBlock(psw + i);
  std::memset(psw, 0, sizeof psw);
}

uint32_t RarCipher20::Substitute(uint32_t t) const {
  return static_cast<uint32_t>(subst_[t & 0xFF]) | static_cast<uint32_t>(subst_[(t >> 8) & 0xFF]) << 8 |
         static_cast<uint32_t>(subst_[(t >> 16) & 0xFF]) << 16 | static_cast<uint32_t>(subst_[t >> 24]) << 24;
}

void RarCipher20::Crypt(uint8_t* block, bool encrypt) {
  uint8_t cipherText[kBlockSize];
  // The keys are mixed from the ciphertext in both directions, and decryption overwrites it in
  // place, so it is saved first.
  if (!encrypt) std::memcpy(cipherText, block, kBlockSize);
  uint32_t w[4];
  for (int i = 0; i < 4; ++i) w[i] = LoadLe32(block + 4 * i) ^ key_[i];
  for (int step = 0; step < 32; ++step) {
    // Decryption runs the same rounds with the keys in reverse order, starting at key_[3]. This
    // works because the halves are stored swapped below.
    int r = encrypt ? step : 31 - step;
    uint32_t t = (w[2] + Rotl(w[3], 11)) ^ key_[r & 3];
    uint32_t ta = w[0] ^ Substitute(t);
    t = (w[3] ^ Rotl(w[2], 17)) + key_[r & 3];
    uint32_t tb = w[1] ^ Substitute(t);
    w[0] = w[2];
    w[1] = w[3];
    w[2] = ta;
    w[3] = tb;
  }
  StoreLe32(block, w[2] ^ key_[0]);
  StoreLe32(block + 4, w[3] ^ key_[1]);
  StoreLe32(block + 8, w[0] ^ key_[2]);
  StoreLe32(block + 12, w[1] ^ key_[3]);
  MixKeys(encrypt ? block : cipherText);
}

void RarCipher20::EncryptBlock(uint8_t* block) { Crypt(block, true); }
void RarCipher20::DecryptBlock(uint8_t* block) { Crypt(block, false); }

void RarCipher20::MixKeys(const uint8_t* block) {
  const uint32_t* crc = RarCrcTable();
  // Each key takes four of the bytes: key_[0] gets 0, 4, 8 and 12.
  for (int i = 0; i < 16; ++i) key_[i & 3] ^= crc[block[i]];
}

void RarCipher20::Wipe() {
  // Writing through volatile keeps the compiler from dropping these stores as dead.
  volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(this);
  for (size_t i = 0; i < sizeof *this; ++i) p[i] = 0;
}
