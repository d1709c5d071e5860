// RarCipher20: the 16-byte block cipher of the RAR format's version-2.0 encryption, keyed by a
// password; each block also stirs the keys, so blocks must be handled in archive order.
#pragma once

#include <cstddef>
#include <cstdint>

class RarCipher20 {
 public:
  static constexpr size_t kBlockSize = 16;
  // Passwords longer than this are cut: the key schedule runs over a 256-byte buffer.
  static constexpr size_t kMaxPassword = 254;

  // RarSetCryptKeys: the format's initial keys and table, shuffled by the password.
  void SetKeys(const char* password);
  void EncryptBlock(uint8_t* block);
  void DecryptBlock(uint8_t* block);
  // Overwrites the key state, which would otherwise let the password be recovered.
  void Wipe();

 private:
  void Crypt(uint8_t* block, bool encrypt);
  void MixKeys(const uint8_t* block);
  uint32_t Substitute(uint32_t t) const;

  uint32_t key_[4] = {};
  uint8_t subst_[256] = {};
};
