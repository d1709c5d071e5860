// Rar20Encoder (the RAR 2.0 compressor: greedy LZ, multimedia mode, token-level calls for tests),
// RarWriter (RAR 2.x archives: stored, compressed, solid and encrypted entries, folders).
//
// The encoder mirrors the decoder's state symbol by symbol, so every call knows exactly which
// bytes the stream will decode to; token calls that the current code tables cannot express
// throw std::logic_error.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "rar20_format.h"

class Rar20Encoder {
 public:
  Rar20Encoder();
  ~Rar20Encoder();
  Rar20Encoder(const Rar20Encoder&) = delete;
  Rar20Encoder& operator=(const Rar20Encoder&) = delete;

  // Entry boundaries. Every entry after the first continues the solid stream (file flag 0x0010).
  void BeginEntry();
  struct Entry {
    std::vector<uint8_t> packed;    // not yet encrypted, whole bytes
    std::vector<uint8_t> unpacked;  // what the decoder produces from packed
    bool continuesSolid;
  };
  Entry EndEntry();

  // Starts a new table definition before the next symbols (mid-entry it is announced by the
  // new-tables symbol of the current tables). channels 0 = LZ, 1-4 = multimedia mode.
  // keepPrevious codes the new lengths as changes to the last definition's; it needs a last
  // definition of at least as many lengths.
  void StartBlock(int channels, bool keepPrevious);

  // Token-level calls: one symbol each.
  void Literal(uint8_t byte);
  void Match(uint32_t length, uint32_t distance);  // 270-297 with a coded distance
  void RepeatLast();                                // 256: last length at last distance
  void RepeatOld(int which, uint32_t length);       // 257-260: which = 1 (newest) to 4
  void ShortMatch(uint32_t distance);               // 261-268: length 2, distance 1-256
  void AudioByte(uint8_t byte);                     // in a multimedia block

  // Greedy LZ over data. reuseTables keeps the current tables when they can code every symbol
  // (a solid entry then starts without a definition); new blocks follow every blockSymbols.
  void Compress(const uint8_t* data, size_t size, bool reuseTables = true, size_t blockSymbols = 1 << 16);
  // Multimedia mode for the whole of data with 1-4 channels.
  void CompressAudio(const uint8_t* data, size_t size, int channels, size_t blockSymbols = 1 << 16);

  // With encryption the decoder may read one symbol past the entry's end out of the cipher
  // padding; a harmless symbol there keeps it from taking the padding for new tables.
  void SetPaddedEnds(bool padded);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

struct RarPackOptions {
  bool compress = false;
  bool solid = false;          // compressed entries form one stream; implies compress
  std::string password;        // empty: not encrypted
  uint32_t dosTime = 0x30210000;  // a fixed time keeps builds reproducible
};

class RarWriter {
 public:
  explicit RarWriter(RarPackOptions options = {});
  ~RarWriter();

  // name uses '\' or '/' between folders; it is stored with '\'.
  void AddFile(const std::string& name, const std::vector<uint8_t>& data);
  void AddAudioFile(const std::string& name, const std::vector<uint8_t>& data, int channels);
  void AddFolder(const std::string& name);
  // An entry whose packed data the caller shaped with the encoder's token calls; the encoder
  // must be the writer's own (solid archives) or a fresh one per entry.
  void AddEncoded(const std::string& name, Rar20Encoder::Entry entry);
  Rar20Encoder& Encoder();

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void AddEntry(const std::string& name, const std::vector<uint8_t>& unpacked, std::vector<uint8_t> packed,
                uint8_t method, uint16_t flags, uint32_t attributes);
  Rar20Encoder& EncoderForEntry();

  RarPackOptions options_;
  std::vector<uint8_t> bytes_;
  std::unique_ptr<Rar20Encoder> encoder_;
};
