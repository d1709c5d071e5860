/*
 * Decodes a RAR 2.0 compressed entry through a one-megabyte ring window into the output buffer.
 * RarUnpack20 resets the state, fills the input, reads the code tables, then turns symbols into
 * literals, matches or audio bytes until the unpacked size is reached, flushing the window before
 * waiting bytes would be overwritten. Everything that lasts between steps lives in State. A solid
 * entry goes on with the window, tables and history its predecessor left there, so such entries
 * must be decoded in order on one State. Damage ends the loop early or sets broken.
 */
#include "rar_unpack20.h"

#include <cstring>

using namespace rar20;

namespace {

using State = RarUnpack20State;

// Refill points: far enough before the end of the input buffer that the largest step taken
// between two checks (a whole match, or one code-length symbol) stays inside it.
constexpr uint32_t kRefillMain = 8162;
// The table header before the first code length takes up to 2 + 2 + 19 * 4 = 80 bits, ten bytes.
constexpr uint32_t kRefillTables = 8167;
constexpr uint32_t kRefillLengths = 8187;
constexpr uint32_t kKeptBytes = 32;
constexpr uint32_t kShift = State::kInputSize - kKeptBytes;

// Returns the next 16 bits without taking them. Three bytes suffice for any inBit: at 3, the shift
// by 5 leaves 19 bits and the mask drops the 3 already used.
inline uint32_t Peek(const State& st) {
  const uint8_t* p = st.input + st.inPos;
  uint32_t v = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  return (v >> (8 - st.inBit)) & 0xFFFF;
}

inline void Skip(State& st, uint32_t n) {
  n += st.inBit;
  st.inPos += n >> 3;
  st.inBit = n & 7;
}

inline uint32_t GetBits(State& st, uint32_t n) {
  uint32_t v = Peek(st) >> (16 - n);
  Skip(st, n);
  return v;
}

// Bits taken past the end of the packed data mean the stream is damaged: valid streams end
// inside their data, and decoding on would only re-read stale bytes.
inline bool Exhausted(const State& st) { return st.inPos * 8 + st.inBit > st.dataEnd * 8; }

// A later call slides the last 32 bytes to the front and reads new data in behind them. inPos must
// already be at or past kShift, or the subtraction wraps.
void RarFillInput(State& st, const RarUnpackJob& job, bool first) {
  uint32_t at = 0;
  uint32_t n = 0;
  if (first) {
    st.dataEnd = 0;
    n = job.read(job.readContext, st.input, State::kInputSize);
  } else {
    std::memmove(st.input, st.input + kShift, kKeptBytes);
    st.inPos -= kShift;
    st.dataEnd = st.dataEnd > kShift ? st.dataEnd - kShift : 0;
    at = kKeptBytes;
    // A short read earlier was the end of the entry's data; nothing may follow it.
    if (st.dataEnd == kKeptBytes) n = job.read(job.readContext, st.input + at, State::kInputSize - at);
  }
  st.dataEnd = at == 0 ? n : st.dataEnd + n;
  // Peeks beyond the data then see zero bits, not leftovers of an earlier fill.
  std::memset(st.input + st.dataEnd, 0, sizeof st.input - st.dataEnd);
}

// Limits are left-aligned in 16 bits, so the first one above v gives the code's length, and the
// distance from the limit before it, shifted down, gives its rank among codes of that length.
uint32_t DecodeSlow(State& st, const RarDecodeTable& t, uint32_t v) {
  uint32_t len = 1;
  while (len < 15 && v >= t.limit[len]) ++len;
  Skip(st, len);
  uint32_t index = t.start[len] + ((v - t.limit[len - 1]) >> (16 - len));
  // A broken table can lead past the alphabet. Falling back to entry 0 still returns a symbol of
  // this alphabet, so callers can index their base tables with it.
  return t.symbols[index < t.count ? index : 0];
}

inline uint32_t RarDecodeSymbol(State& st, const RarDecodeTable& t) {
  // Codes have at most 15 bits, so the 16th is cleared; that also keeps v below a limit capped at
  // 0xFFFF.
  uint32_t v = Peek(st) & 0xFFFE;
  uint32_t f = t.fast[v >> (16 - RarDecodeTable::kFastBits)];
  if (f) {
    Skip(st, f >> 10);
    return f & 0x3FF;
  }
  return DecodeSlow(st, t, v);
}

// Reads the flags, the level code, then the table lengths written in that code. On false the mode
// may have changed while the symbol tables are still the old ones, so callers set broken.
bool RarReadCodeTables(State& st, const RarUnpackJob& job) {
  if (st.inPos > kRefillTables) RarFillInput(st, job, false);
  uint32_t bits = Peek(st);
  st.audio = (bits & 0x8000) != 0;
  if (!(bits & 0x4000)) std::memset(st.prevLengths, 0, sizeof st.prevLengths);
  Skip(st, 2);
  int tableSize = kLzLengths;
  if (st.audio) {
    // Bits of 0xA000, for example, mean audio, no lengths carried over, and 2 + 1 = 3 channels
    // with 771 lengths.
    st.channels = static_cast<int>((bits >> 12) & 3) + 1;
    if (st.currentChannel >= st.channels) st.currentChannel = 0;
    Skip(st, 2);
    tableSize = kAudioSymbols * st.channels;
  }

  uint8_t levels[kLevelSymbols];
  for (uint8_t& level : levels) level = static_cast<uint8_t>(GetBits(st, 4));
  RarBuildDecodeTable(st.levelTable, levels, kLevelSymbols);

  uint8_t lengths[kTableBytes] = {};
  for (int i = 0; i < tableSize;) {
    if (st.inPos > kRefillLengths) RarFillInput(st, job, false);
    uint32_t s = RarDecodeSymbol(st, st.levelTable);
    if (s < 16) {
      // Lengths are sent as differences modulo 16: a previous 14 and an s of 3 give 1.
      lengths[i] = static_cast<uint8_t>((s + st.prevLengths[i]) & 15);
      ++i;
    } else if (s == 16) {
      // Nothing precedes the first length: no valid stream repeats there.
      if (i == 0) return false;
      for (uint32_t n = GetBits(st, 2) + 3; n > 0 && i < tableSize; --n, ++i) lengths[i] = lengths[i - 1];
    } else {
      // Symbol 17 stands for 3 to 10 zeros, 18 for 11 to 138; a run is cut at the table's end.
      uint32_t n = s == 17 ? GetBits(st, 3) + 3 : GetBits(st, 7) + 11;
      for (; n > 0 && i < tableSize; --n) lengths[i++] = 0;
    }
  }

  if (st.audio) {
    for (int c = 0; c < st.channels; ++c)
      RarBuildDecodeTable(st.audioTable[c], lengths + kAudioSymbols * c, kAudioSymbols);
  } else {
    RarBuildDecodeTable(st.mainTable, lengths, kMainSymbols);
    RarBuildDecodeTable(st.distTable, lengths + kMainSymbols, kDistSymbols);
    RarBuildDecodeTable(st.repTable, lengths + kMainSymbols + kDistSymbols, kRepSymbols);
  }
  std::memcpy(st.prevLengths, lengths, sizeof st.prevLengths);
  return true;
}

void RarResetUnpackState(State& st, bool continuesSolid) {
  st.inPos = 0;
  st.inBit = 0;
  st.broken = false;
  if (continuesSolid) return;
  st.channelDelta = 0;
  st.currentChannel = 0;
  std::memset(st.channel, 0, sizeof st.channel);
  std::memset(st.history, 0, sizeof st.history);
  st.historyIndex = 0;
  st.lastDistance = 0;
  st.lastLength = 0;
  // A state not yet used skips this clearing, so its window has to arrive zeroed: a match may
  // reach behind the first byte written.
  if (st.windowUsed) std::memset(st.window, 0, kWindowSize);
  st.windowUsed = true;
  std::memset(st.prevLengths, 0, sizeof st.prevLengths);
  st.writePos = 0;
  st.flushedPos = 0;
}

// Copies the bytes waiting in the window to the output; false when they would not fit.
bool Flush(State& st, const RarUnpackJob& job) {
  uint32_t from = st.flushedPos;
  uint32_t to = st.writePos & kWindowMask;
  // Moved even when nothing is copied, so after an entry decoded without output the next solid one
  // delivers its own bytes alone.
  st.flushedPos = to;
  if (!job.output) return true;
  uint32_t waiting = (to - from) & kWindowMask;
  if (waiting > job.unpackedSize - *job.outputSize) return false;
  uint8_t* out = job.output + *job.outputSize;
  // From 0xFFFF0 to 0x10, 32 bytes wait: 16 at the window's end and 16 at its start.
  if (from + waiting > kWindowSize) {
    uint32_t head = kWindowSize - from;
    std::memcpy(out, st.window + from, head);
    std::memcpy(out + head, st.window, waiting - head);
  } else {
    std::memcpy(out, st.window + from, waiting);
  }
  *job.outputSize += waiting;
  return true;
}

inline void CopyMatch(State& st, uint32_t length, uint32_t distance) {
  // Repeated distances are entered again, so the ring holds those of the last four matches,
  // duplicates included.
  st.history[st.historyIndex++ & 3] = distance;
  st.lastDistance = distance;
  st.lastLength = length;
  uint8_t* w = st.window;
  uint32_t dst = st.writePos;
  uint32_t src = (dst - distance) & kWindowMask;
  if (dst + length <= kWindowSize && src + length <= kWindowSize) {
    // Forward byte order keeps overlapping matches repeating their pattern.
    for (uint32_t i = 0; i < length; ++i) w[dst + i] = w[src + i];
  } else {
    for (uint32_t i = 0; i < length; ++i) w[(dst + i) & kWindowMask] = w[(src + i) & kWindowMask];
  }
  st.writePos = (dst + length) & kWindowMask;
}

// A solid next entry starts with the tables that the stream announces after this one's end.
void RarReadLastTables(State& st, const RarUnpackJob& job) {
  // With fewer than five bytes left no tables are looked for, and the current ones stay in force.
  if (st.dataEnd < st.inPos + 5) return;
  if (st.audio) {
    if (RarDecodeSymbol(st, st.audioTable[st.currentChannel]) == kSymAudioNewTables &&
        !RarReadCodeTables(st, job))
      st.broken = true;
  } else if (RarDecodeSymbol(st, st.mainTable) == kSymNewTables && !RarReadCodeTables(st, job)) {
    st.broken = true;
  }
}

}  // namespace

// Builds canonical codes from lengths. Lengths {1, 2, 2} give limit[1] = 0x8000, limit[2] capped
// to 0xFFFF and start[2] = 1; the bits 11 (v = 0xC000) then have length 2 and index 1 + (0x4000 >>
// 14) = 2.
void RarBuildDecodeTable(RarDecodeTable& t, const uint8_t* lengths, int symbolCount) {
  uint32_t count[16] = {};
  for (int i = 0; i < symbolCount; ++i) ++count[lengths[i] & 15];
  count[0] = 0;
  t.limit[0] = 0;
  t.start[0] = 0;
  uint32_t n = 0;
  for (int len = 1; len < 16; ++len) {
    n = 2 * (n + count[len]);
    uint32_t limit = n << (15 - len);
    t.limit[len] = limit > 0xFFFF ? 0xFFFF : limit;
    t.start[len] = t.start[len - 1] + count[len - 1];
  }
  uint32_t next[16];
  std::memcpy(next, t.start, sizeof next);
  std::memset(t.symbols, 0, sizeof t.symbols);
  for (int s = 0; s < symbolCount; ++s)
    if (int len = lengths[s] & 15) t.symbols[next[len]++] = static_cast<uint16_t>(s);
  t.count = static_cast<uint16_t>(symbolCount);

  // The limits of lengths up to kFastBits are whole multiples of a kFastBits-bit prefix, so
  // every code that short is told by its prefix alone.
  constexpr int kShiftFast = 16 - RarDecodeTable::kFastBits;
  for (uint32_t p = 0; p < (1u << RarDecodeTable::kFastBits); ++p) {
    uint32_t v = p << kShiftFast;
    uint32_t len = 1;
    while (len < 15 && v >= t.limit[len]) ++len;
    if (len > RarDecodeTable::kFastBits) {
      t.fast[p] = 0;
      continue;
    }
    uint32_t index = t.start[len] + ((v - t.limit[len - 1]) >> (16 - len));
    // The length is at least 1, so a filled entry cannot be 0, the mark for the slow path. Symbols
    // stay below 298 and fit the low ten bits.
    t.fast[p] = static_cast<uint16_t>(len << 10 | t.symbols[index < t.count ? index : 0]);
  }
}

void RarUnpack20(State& st, const RarUnpackJob& job) {
  RarResetUnpackState(st, job.continuesSolid);
  RarFillInput(st, job, true);
  if (!job.continuesSolid && !RarReadCodeTables(st, job)) st.broken = true;

  // Signed and 64 bits wide, so a size of 0 decodes nothing and a last match may run below zero.
  int64_t remaining = static_cast<int64_t>(job.unpackedSize) - 1;
  while (remaining >= 0 && !st.broken) {
    st.writePos &= kWindowMask;
    if (st.inPos > kRefillMain) RarFillInput(st, job, false);
    if (Exhausted(st)) break;
    // The room ahead must hold the longest match, 224 + 31 + 3 + 2 = 260 bytes, before it reaches
    // bytes still waiting. Equal positions mean that nothing waits, not that the window is full.
    if (((st.flushedPos - st.writePos) & kWindowMask) < 270 && st.flushedPos != st.writePos &&
        !Flush(st, job))
      break;

    if (st.audio) {
      rar20::RarAudioChannel& v = st.channel[st.currentChannel];
      uint32_t s = RarDecodeSymbol(st, st.audioTable[st.currentChannel]);
      if (s == kSymAudioNewTables) {
        // New tables produce no byte and may switch between audio and match mode, hence the return
        // to the loop's start.
        if (!RarReadCodeTables(st, job)) st.broken = true;
        continue;
      }
      int predicted = RarAudioPredict(v, st.channelDelta);
      st.window[st.writePos++] = RarAudioLearn(v, st.channelDelta, predicted, s);
      if (++st.currentChannel == st.channels) st.currentChannel = 0;
      --remaining;
      continue;
    }

    uint32_t s = RarDecodeSymbol(st, st.mainTable);
    if (s < 256) {
      st.window[st.writePos++] = static_cast<uint8_t>(s);
      --remaining;
      continue;
    }
    uint32_t length;
    uint32_t distance;
    if (s >= kSymMatch) {
      uint32_t c = s - kSymMatch;
      // Symbol 278 gives c = 8 and a length of 11 or 12; distance code 10 gives 33 to 48. The
      // bonus has to wait until the distance is known.
      length = kLengthBase[c] + 3u;
      if (kLengthBits[c]) length += GetBits(st, kLengthBits[c]);
      uint32_t d = RarDecodeSymbol(st, st.distTable);
      distance = kDistance.base[d] + 1;
      if (kDistance.bits[d]) distance += GetBits(st, kDistance.bits[d]);
      length += LengthBonus(distance);
    } else if (s == kSymNewTables) {
      if (!RarReadCodeTables(st, job)) st.broken = true;
      continue;
    } else if (s == kSymRepeatLast) {
      // Before any match both are 0, so nothing is copied; the symbol still uses up input, so the
      // loop ends.
      length = st.lastLength;
      distance = st.lastDistance;
    } else if (s < kSymShortMatch) {
      // historyIndex stands one past the newest entry: 257 steps back one, 260 four.
      distance = st.history[(st.historyIndex - (s - kSymRepeatLast)) & 3];
      uint32_t c = RarDecodeSymbol(st, st.repTable);
      length = kLengthBase[c] + 2u;
      if (kLengthBits[c]) length += GetBits(st, kLengthBits[c]);
      length += RepeatLengthBonus(distance);
    } else {
      uint32_t c = s - kSymShortMatch;
      // Covers distances 1 to 256: symbol 263 reads 3 bits for 9 to 16.
      distance = kShortBase[c] + 1u + GetBits(st, kShortBits[c]);
      length = 2;
    }
    remaining -= length;
    CopyMatch(st, length, distance);
  }
  if (!st.broken && !Exhausted(st)) RarReadLastTables(st, job);
  // Runs after damage too. The result is dropped, so *outputSize tells what was delivered; if the
  // last match overshot the unpacked size, the waiting bytes are not copied.
  Flush(st, job);
}
