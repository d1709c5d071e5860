// RarDecodeTable, RarUnpack20State and RarUnpack20: the decoder of RAR 2.0 compressed entries
// (LZ over a 1 MB window with canonical Huffman codes, and the multimedia mode).
//
// One state decodes one entry after the other of a search through an archive; an entry that
// continues the solid stream resumes where the one before stopped. Packed bytes come from a
// callback (the archive reader, which also decrypts). Damaged input never reads or writes out of
// bounds and always ends: decoding stops once the stream is used up, and the result is judged by
// the caller's CRC check.
#pragma once

#include <cstdint>

#include "rar20_format.h"

struct RarDecodeTable {
  static constexpr int kFastBits = 10;
  uint32_t limit[16];
  uint32_t start[16];
  uint16_t symbols[rar20::kMainSymbols];
  uint16_t count;
  // For codes of up to kFastBits bits: (length << 10) | symbol by the code's leading bits; 0 when
  // the code is longer and the limits must be searched.
  uint16_t fast[1 << kFastBits];
};

// Where an entry's packed bytes come from: fills up to n bytes, returns how many it gave.
using RarPackedSource = uint32_t (*)(void* context, uint8_t* buffer, uint32_t n);

struct RarUnpackJob {
  RarPackedSource read;
  void* readContext;
  bool continuesSolid;      // file flag 0x0010
  uint32_t unpackedSize;
  uint8_t* output;          // null for an entry decoded only to fill the window
  uint32_t* outputSize;     // bytes copied to output so far
};

struct RarUnpack20State {
  static constexpr uint32_t kInputSize = 8192;
  // The bit reader looks two bytes past its position and decryption rounds up to whole blocks.
  static constexpr uint32_t kInputSlack = 32;

  uint8_t* window;          // rar20::kWindowSize bytes, owned by the caller, zeroed when given
  bool windowUsed;          // a fresh window needs no clearing
  uint32_t writePos;
  uint32_t flushedPos;

  uint8_t input[kInputSize + kInputSlack];
  uint32_t inPos;
  uint32_t inBit;
  uint32_t dataEnd;         // bytes of real data in input

  RarDecodeTable mainTable, distTable, repTable, levelTable;
  RarDecodeTable audioTable[rar20::kMaxChannels];
  uint8_t prevLengths[rar20::kTableBytes];

  uint32_t history[4];
  uint32_t historyIndex;
  uint32_t lastDistance;
  uint32_t lastLength;

  bool audio;
  int channels;
  int currentChannel;
  int channelDelta;
  rar20::RarAudioChannel channel[rar20::kMaxChannels];

  bool broken;              // the stream was damaged beyond decoding: stop
};

// Decodes one entry into the window (and into job.output when given). The state must have been
// zeroed once before the first entry of a search, with `window` set to a zeroed window.
void RarUnpack20(RarUnpack20State& st, const RarUnpackJob& job);

// RarBuildDecodeTable: canonical code tables from code lengths (low four bits of each byte).
void RarBuildDecodeTable(RarDecodeTable& table, const uint8_t* lengths, int symbolCount);
