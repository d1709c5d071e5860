/*
 * Encodes bytes as a RAR 2.0 compressed stream while mirroring the state a decoder would hold.
 * Compress parses data into tokens, Send checks them and turns them into symbols, and Emit queues
 * and counts these; bits are written in EndEntry, because a block's Huffman codes depend on all
 * its symbols. Fix settles those codes when a block closes. An entry runs from BeginEntry to
 * EndEntry, with a block started before single symbols are sent. Window, distances, audio state
 * and tables live on between entries, so a later entry can build on earlier ones.
 */
#include <algorithm>
#include <cstring>
#include <queue>

#include "rar_writer.h"

using namespace rar20;

namespace {

// Code lengths travel in 4 bits or as differences modulo 16, so 15 is the longest that can be
// sent.
constexpr int kMaxCodeLength = 15;
constexpr int kDistOffset = kMainSymbols;
constexpr int kRepOffset = kMainSymbols + kDistSymbols;
constexpr uint32_t kMaxDistance = kWindowSize - 1;
constexpr uint32_t kMaxCodedLength = 255;  // largest length value a length code sends

// One coded symbol: index into the 1028 lengths of a definition (LZ: main, distance, repeat
// length tables one after the other; multimedia: 257 per channel), then its extra bits.
struct Op {
  uint16_t index;
  uint8_t extraBits;
  uint32_t extra;
};

struct Block {
  // 0 marks an LZ block; 1 to 4 is the number of interleaved multimedia channels.
  int channels = 0;
  // The definition's lengths are sent as differences from the previous definition instead of from
  // zero.
  bool keep = false;
  // Set once the codes are settled: freq no longer counts, and a symbol without a length can no
  // longer be sent.
  bool fixed = false;
  uint32_t freq[kTableBytes] = {};
  uint8_t lengths[kTableBytes] = {};
  uint16_t codes[kTableBytes] = {};
  std::vector<std::pair<uint32_t, int>> definition;  // bits written before the block's symbols
  int TableSize() const { return channels ? kAudioSymbols * channels : kLzLengths; }
};

// A run of symbols under one block within an entry. The block is shared because a later entry may
// go on with it, in a segment that does not write the definition again.
struct Segment {
  std::shared_ptr<Block> block;
  bool writesDefinition;
  std::vector<Op> ops;
};

class BitWriter {
 public:
  void Put(uint32_t value, int n) {
    if (n == 0) return;
    // The first bits put end up highest in the byte: 5 in three bits, then 1 in five bits, make
    // 10100001. Fewer than 8 bits remain between calls, so the accumulator has ample room.
    acc_ = (acc_ << n) | (value & ((uint64_t{1} << n) - 1));
    bits_ += n;
    while (bits_ >= 8) {
      bits_ -= 8;
      out_.push_back(static_cast<uint8_t>(acc_ >> bits_));
    }
    acc_ &= (uint64_t{1} << bits_) - 1;
  }
  std::vector<uint8_t> Finish() {
    // The last partial byte is filled up with zero bits at its low end.
    if (bits_) out_.push_back(static_cast<uint8_t>(acc_ << (8 - bits_)));
    bits_ = 0;
    acc_ = 0;
    return std::move(out_);
  }

 private:
  std::vector<uint8_t> out_;
  uint64_t acc_ = 0;
  int bits_ = 0;
};

// Huffman code lengths of at most kMaxCodeLength bits; rare symbols are made commoner until
// the tree is shallow enough.
void HuffmanLengths(const uint32_t* freq, int n, uint8_t* lengths) {
  // Weights are altered on a copy, so the caller's counts survive a retry.
  std::vector<uint32_t> f(freq, freq + n);
  for (;;) {
    std::fill(lengths, lengths + n, 0);
    struct Node {
      uint64_t weight;
      int parent;
    };
    std::vector<Node> nodes;
    using Item = std::pair<uint64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    std::vector<int> leaf(n, -1);
    for (int s = 0; s < n; ++s) {
      if (!f[s]) continue;
      leaf[s] = static_cast<int>(nodes.size());
      nodes.push_back({f[s], -1});
      queue.push({f[s], leaf[s]});
    }
    // A lone symbol would sit at the root with depth 0 and have no code, so it gets one bit.
    if (nodes.size() < 2) {
      for (int s = 0; s < n; ++s) lengths[s] = f[s] ? 1 : 0;
      return;
    }
    while (queue.size() > 1) {
      // Equal weights are ordered by node number, which makes the lengths the same on each run.
      Item a = queue.top();
      queue.pop();
      Item b = queue.top();
      queue.pop();
      int parent = static_cast<int>(nodes.size());
      nodes.push_back({a.first + b.first, -1});
      nodes[a.second].parent = parent;
      nodes[b.second].parent = parent;
      queue.push({a.first + b.first, parent});
    }
    int deepest = 0;
    for (int s = 0; s < n; ++s) {
      if (leaf[s] < 0) continue;
      int depth = 0;
      for (int i = leaf[s]; nodes[i].parent >= 0; i = nodes[i].parent) ++depth;
      lengths[s] = static_cast<uint8_t>(std::min(depth, 255));
      deepest = std::max(deepest, depth);
    }
    if (deepest <= kMaxCodeLength) return;
    // Halving flattens the weights, and the low bit keeps a used symbol from reaching zero: 100
    // becomes 51, 8 becomes 5, 1 stays 1. As the weights near 1 the tree becomes almost balanced,
    // so the loop ends.
    for (uint32_t& w : f)
      if (w) w = (w >> 1) | 1;
  }
}

// Canonical codes in the decoder's order: by length, and by symbol within a length.
void CanonicalCodes(const uint8_t* lengths, int n, uint16_t* codes) {
  uint32_t count[16] = {};
  for (int s = 0; s < n; ++s) ++count[lengths[s]];
  // Unused symbols were counted under length 0 and would otherwise push up the first code.
  count[0] = 0;
  uint32_t next[16] = {};
  // Lengths 2, 1, 2 give next[1] = 0 and next[2] = 2, so the symbols get the codes 10, 0 and 11.
  for (int len = 1; len < 16; ++len) next[len] = (next[len - 1] + count[len - 1]) << 1;
  for (int s = 0; s < n; ++s)
    if (lengths[s]) codes[s] = static_cast<uint16_t>(next[lengths[s]]++);
}

// Gives a table at least two symbols, so its code is complete, and the symbol that asks for
// new tables, so the stream can always move on to the next definition.
void Complete(uint32_t* freq, int n, int required) {
  // -1 stands for no required symbol. Fillers are the lowest unused symbols, so an empty table
  // without one ends up with symbols 0 and 1.
  if (required >= 0 && !freq[required]) freq[required] = 1;
  int used = 0;
  for (int s = 0; s < n; ++s) used += freq[s] ? 1 : 0;
  for (int s = 0; used < 2 && s < n; ++s)
    if (!freq[s]) {
      freq[s] = 1;
      ++used;
    }
}

// Finds the last code whose base does not exceed value; the caller sends the remainder in that
// code's extra bits. A remainder too large for them is refused rather than cut.
int CodeFor(const uint8_t* bases, const uint8_t* bits, int count, uint32_t value) {
  int c = count - 1;
  while (c > 0 && bases[c] > value) --c;
  if (value - bases[c] >= (1u << bits[c])) throw std::logic_error("value outside the code table");
  return c;
}

// The loop has no bound of its own, so it needs base[0] to be no larger than the values passed in.
int DistanceCode(uint32_t distanceMinusOne) {
  int d = kDistSymbols - 1;
  while (kDistance.base[d] > distanceMinusOne) --d;
  return d;
}

// Which fields count depends on kind. Tokenize fills length and distance for repeats too, to weigh
// them and follow the history, but Send takes a repeat's distance, and kRepeatLast's length, from
// the mirror.
struct Token {
  enum Kind : uint8_t { kLiteral, kMatch, kRepeatLast, kRepeatOld, kShort } kind;
  uint8_t byte;
  uint8_t which;
  uint32_t length;
  uint32_t distance;
};

}  // namespace

struct Rar20Encoder::Impl {
  // Decoder mirror.
  std::vector<uint8_t> all;  // every byte of the stream, entries of a solid chain one after the other
  // A ring of the last four distances: the newest is at (historyIndex - 1) & 3. The index only
  // counts up, and its wrap at 32 bits does no harm since 4 divides that range.
  uint32_t history[4] = {};
  uint32_t historyIndex = 0;
  uint32_t lastDistance = 0;
  uint32_t lastLength = 0;
  int currentChannel = 0;
  int channelDelta = 0;
  RarAudioChannel channel[kMaxChannels] = {};
  // The lengths of the last definition made, against which the next one that keeps them is coded;
  // prevSize says how many it covered.
  uint8_t prevLengths[kTableBytes] = {};
  int prevSize = 0;

  std::shared_ptr<Block> block;  // the tables in force
  std::vector<Segment> segments;  // of the current entry
  bool inEntry = false;
  bool continues = false;
  int entries = 0;
  size_t entryStart = 0;
  bool paddedEnds = false;

  // Run for the first entry only. Dropping the block forces that entry to define its own tables.
  void ResetStream() {
    all.clear();
    std::memset(history, 0, sizeof history);
    historyIndex = 0;
    lastDistance = lastLength = 0;
    currentChannel = channelDelta = 0;
    std::memset(channel, 0, sizeof channel);
    std::memset(prevLengths, 0, sizeof prevLengths);
    prevSize = 0;
    block.reset();
  }

  Segment& CurrentSegment() {
    if (!block) throw std::logic_error("no code tables: start a block first");
    // A segment begun here goes on with tables from an earlier entry, so it writes no definition;
    // StartBlock adds the segments that do.
    if (segments.empty() || segments.back().block != block) segments.push_back({block, false, {}});
    return segments.back();
  }

  bool Codable(const Op& op) const { return !block->fixed || block->lengths[op.index] != 0; }

  void Emit(const Op* ops, int count) {
    // Checking all symbols before queuing any means a refused token leaves no half behind.
    Segment& seg = CurrentSegment();
    for (int i = 0; i < count; ++i)
      if (!Codable(ops[i])) throw std::logic_error("symbol missing from the reused tables");
    for (int i = 0; i < count; ++i) {
      if (!block->fixed) ++block->freq[ops[i].index];
      seg.ops.push_back(ops[i]);
    }
  }

  void RequireMode(bool audio) const {
    if (!inEntry) throw std::logic_error("no entry begun");
    if (!block || (block->channels != 0) != audio)
      throw std::logic_error(audio ? "not in a multimedia block" : "not in an LZ block");
  }

  void MirrorCopy(uint32_t length, uint32_t distance) {
    // Each kind of match enters the history, repeats included; Tokenize has to do the same or its
    // distances would drift from these.
    history[historyIndex++ & 3] = distance;
    lastDistance = distance;
    lastLength = length;
    // Copying one byte at a time lets a match overlap itself: distance 1 and length 5 repeat the
    // last byte five times. A distance reaching before the start gives zeros.
    for (uint32_t i = 0; i < length; ++i) {
      size_t pos = all.size();
      all.push_back(pos >= distance ? all[pos - distance] : 0);
    }
  }

  // The symbols of one token, in stream order; 0 when the token cannot be sent.
  int Encode(const Token& t, Op* ops) const {
    switch (t.kind) {
      case Token::kLiteral:
        ops[0] = {t.byte, 0, 0};
        return 1;
      case Token::kMatch: {
        if (t.distance < 1 || t.distance > kMaxDistance) return 0;
        // The shortest length allowed grows with the distance, and just the excess is sent: if
        // LengthBonus is 0, length 10 goes out as 7.
        uint32_t bonus = 3 + LengthBonus(t.distance);
        if (t.length < bonus || t.length - bonus > kMaxCodedLength) return 0;
        int c = CodeFor(kLengthBase, kLengthBits, 28, t.length - bonus);
        int d = DistanceCode(t.distance - 1);
        ops[0] = {static_cast<uint16_t>(kSymMatch + c), kLengthBits[c], t.length - bonus - kLengthBase[c]};
        ops[1] = {static_cast<uint16_t>(kDistOffset + d), kDistance.bits[d], t.distance - 1 - kDistance.base[d]};
        return 2;
      }
      case Token::kRepeatLast:
        ops[0] = {kSymRepeatLast, 0, 0};
        return 1;
      case Token::kRepeatOld: {
        // Counts back from the newest, so which = 1 is the last distance used. A slot not yet
        // filled holds 0 and is refused below.
        uint32_t distance = history[(historyIndex - t.which) & 3];
        uint32_t bonus = 2 + RepeatLengthBonus(distance);
        if (t.which < 1 || t.which > 4 || distance == 0 || t.length < bonus || t.length - bonus > kMaxCodedLength)
          return 0;
        int c = CodeFor(kLengthBase, kLengthBits, 28, t.length - bonus);
        ops[0] = {static_cast<uint16_t>(kSymRepeatLast + t.which), 0, 0};
        ops[1] = {static_cast<uint16_t>(kRepOffset + c), kLengthBits[c], t.length - bonus - kLengthBase[c]};
        return 2;
      }
      case Token::kShort: {
        // The length is implied to be 2, so the symbol and its extra bits carry nothing but the
        // distance.
        if (t.distance < 1 || t.distance > 256) return 0;
        int c = CodeFor(kShortBase, kShortBits, 8, t.distance - 1);
        ops[0] = {static_cast<uint16_t>(kSymShortMatch + c), kShortBits[c], t.distance - 1 - kShortBase[c]};
        return 1;
      }
    }
    return 0;
  }

  // The token is encoded and queued before the mirror moves: a repeat must be looked up in the
  // history as the decoder sees it at that point, and a throw leaves the mirror as it was.
  void Send(const Token& t) {
    RequireMode(false);
    if (t.kind == Token::kRepeatLast && lastLength == 0) throw std::logic_error("no match to repeat");
    Op ops[2];
    int n = Encode(t, ops);
    if (!n) throw std::logic_error("token outside the format's ranges");
    Emit(ops, n);
    switch (t.kind) {
      case Token::kLiteral: all.push_back(t.byte); break;
      case Token::kMatch: MirrorCopy(t.length, t.distance); break;
      case Token::kRepeatLast: MirrorCopy(lastLength, lastDistance); break;
      case Token::kRepeatOld: MirrorCopy(t.length, history[(historyIndex - t.which) & 3]); break;
      case Token::kShort: MirrorCopy(2, t.distance); break;
    }
  }

  // Settles the block's codes and builds its definition. Calling it again does nothing, which
  // matters because prevLengths moves on with each definition and a second pass would code against
  // the wrong lengths.
  void Fix(Block& b) {
    if (b.fixed) return;
    const int size = b.TableSize();
    if (b.channels) {
      for (int c = 0; c < b.channels; ++c) {
        // Each channel has its own table, and any of them may be the one in turn when new tables
        // are asked for, so each needs that symbol.
        Complete(b.freq + kAudioSymbols * c, kAudioSymbols, kSymAudioNewTables);
        HuffmanLengths(b.freq + kAudioSymbols * c, kAudioSymbols, b.lengths + kAudioSymbols * c);
        CanonicalCodes(b.lengths + kAudioSymbols * c, kAudioSymbols, b.codes + kAudioSymbols * c);
      }
    } else {
      const int offsets[3] = {0, kDistOffset, kRepOffset};
      const int counts[3] = {kMainSymbols, kDistSymbols, kRepSymbols};
      for (int t = 0; t < 3; ++t) {
        // Only the main table holds the request for new tables; the other two just need two
        // symbols.
        Complete(b.freq + offsets[t], counts[t], t == 0 ? kSymNewTables : -1);
        HuffmanLengths(b.freq + offsets[t], counts[t], b.lengths + offsets[t]);
        CanonicalCodes(b.lengths + offsets[t], counts[t], b.codes + offsets[t]);
      }
    }

    // The definition: mode bits, then the lengths run-length coded against the last ones.
    if (!b.keep) std::memset(prevLengths, 0, sizeof prevLengths);
    struct LevelOp {
      uint8_t symbol, extraBits, extra;
    };
    std::vector<LevelOp> levelOps;
    for (int i = 0; i < size;) {
      const uint8_t v = b.lengths[i];
      int run = 1;
      if (v == 0) {
        while (i + run < size && b.lengths[i + run] == 0 && run < 138) ++run;
        // 11 to 138 zeros take symbol 18 with 7 extra bits, 3 to 10 take symbol 17 with 3. A run
        // of 200 becomes 138 and then 62. One or two zeros fall through and are sent singly.
        if (run >= 11) {
          levelOps.push_back({18, 7, static_cast<uint8_t>(run - 11)});
          i += run;
          continue;
        }
        if (run >= 3) {
          run = std::min(run, 10);
          levelOps.push_back({17, 3, static_cast<uint8_t>(run - 3)});
          i += run;
          continue;
        }
      } else if (i > 0 && b.lengths[i - 1] == v) {
        while (i + run < size && b.lengths[i + run] == v && run < 6) ++run;
        // Symbol 16 repeats the length just before it, so a run's first length is sent by itself:
        // seven fives become one single length and one repeat of six.
        if (run >= 3) {
          levelOps.push_back({16, 2, static_cast<uint8_t>(run - 3)});
          i += run;
          continue;
        }
      }
      // The difference wraps within 4 bits: 3 after an earlier 5 is sent as 14, and 5 + 14 gives 3
      // again modulo 16.
      levelOps.push_back({static_cast<uint8_t>((v - prevLengths[i]) & 15), 0, 0});
      ++i;
    }
    uint32_t levelFreq[kLevelSymbols] = {};
    for (const LevelOp& op : levelOps) ++levelFreq[op.symbol];
    Complete(levelFreq, kLevelSymbols, -1);
    uint8_t levelLengths[kLevelSymbols];
    uint16_t levelCodes[kLevelSymbols] = {};
    HuffmanLengths(levelFreq, kLevelSymbols, levelLengths);
    CanonicalCodes(levelLengths, kLevelSymbols, levelCodes);

    b.definition.clear();
    // The high bit marks multimedia and the low bit kept lengths. The channel count, the level
    // code's own lengths and the coded table lengths follow in that order.
    b.definition.push_back({(b.channels ? 2u : 0u) | (b.keep ? 1u : 0u), 2});
    if (b.channels) b.definition.push_back({static_cast<uint32_t>(b.channels - 1), 2});
    for (uint8_t len : levelLengths) b.definition.push_back({len, 4});
    for (const LevelOp& op : levelOps) {
      b.definition.push_back({levelCodes[op.symbol], levelLengths[op.symbol]});
      if (op.extraBits) b.definition.push_back({op.extra, op.extraBits});
    }

    // Lengths beyond this table are cleared, so leftovers of a larger one cannot serve as a base.
    std::memset(prevLengths, 0, sizeof prevLengths);
    std::memcpy(prevLengths, b.lengths, static_cast<size_t>(size));
    prevSize = size;
    b.fixed = true;
  }

  void StartBlock(int channels, bool keep) {
    if (!inEntry) throw std::logic_error("no entry begun");
    if (channels < 0 || channels > kMaxChannels) throw std::logic_error("1 to 4 channels");
    if (block) {
      Op announce = block->channels
                        ? Op{static_cast<uint16_t>(kAudioSymbols * currentChannel + kSymAudioNewTables), 0, 0}
                        : Op{kSymNewTables, 0, 0};
      // The request for new tables belongs to the old block and must be queued before Fix, or it
      // would be missing from the counts. If the block is already fixed, Complete has seen to it
      // that the symbol has a code.
      Emit(&announce, 1);
      Fix(*block);
    }
    auto next = std::make_shared<Block>();
    next->channels = channels;
    next->keep = keep;
    // Tested after the old block is fixed, because Fix updates prevSize.
    if (keep && next->TableSize() > prevSize) throw std::logic_error("no earlier lengths to keep");
    // The turn carries over between blocks and starts again only if that channel no longer exists.
    if (channels && currentChannel >= channels) currentChannel = 0;
    block = next;
    // Added at once, so that a block left without symbols still writes its definition.
    segments.push_back({block, true, {}});
  }

  void AudioByte(uint8_t byte) {
    RequireMode(true);
    RarAudioChannel& v = channel[currentChannel];
    // The prediction can change the channel's state, so a copy is kept to undo it when the symbol
    // has no code.
    RarAudioChannel before = v;
    int savedDelta = channelDelta;
    int predicted = RarAudioPredict(v, channelDelta);
    // What is sent is the prediction error modulo 256: predicting 100 for a byte of 103 gives 253.
    unsigned s = static_cast<unsigned>(predicted - byte) & 0xFF;
    Op op{static_cast<uint16_t>(kAudioSymbols * currentChannel + s), 0, 0};
    if (!Codable(op)) {
      v = before;
      channelDelta = savedDelta;
      throw std::logic_error("symbol missing from the reused tables");
    }
    RarAudioLearn(v, channelDelta, predicted, s);
    Emit(&op, 1);
    all.push_back(byte);
    // Channels take turns byte by byte, starting over after the last.
    if (++currentChannel == block->channels) currentChannel = 0;
  }

  std::vector<Token> Tokenize(const uint8_t* data, size_t size) const;
};

namespace {

constexpr int kMaxHashBits = 17;
constexpr int kChainDepth = 12;

uint32_t Hash3(const uint8_t* p, int bits) {
  uint32_t v = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  return (v * 2654435761u) >> (32 - bits);
}

// Both pointers may run through the same buffer, so a match can be longer than its distance.
uint32_t MatchLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
  uint32_t n = 0;
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// A new definition may build on the one in force when that covered at least as many lengths.
bool KeepsLengths(const Block* current, int size) { return current && current->TableSize() >= size; }

uint32_t LengthExtraBits(uint32_t codedLength) {
  return kLengthBits[CodeFor(kLengthBase, kLengthBits, 28, std::min(codedLength, kMaxCodedLength))];
}

}  // namespace

// Greedy parse: at each position the candidate that saves the most bits over literals, among
// the last match again, the four last distances, the longest hash-chain match and a short match.
std::vector<Token> Rar20Encoder::Impl::Tokenize(const uint8_t* data, size_t size) const {
  std::vector<uint8_t> buf;
  // Keeps at most one window of earlier bytes, as matches cannot reach further back; positions
  // below count from this cut.
  const size_t keepFrom = all.size() > kWindowSize ? all.size() - kWindowSize : 0;
  buf.reserve(all.size() - keepFrom + size);
  buf.insert(buf.end(), all.begin() + static_cast<std::ptrdiff_t>(keepFrom), all.end());
  const size_t start = buf.size();
  buf.insert(buf.end(), data, data + size);
  const size_t end = buf.size();

  // A table in proportion to the data: small files are packed often and should be cheap.
  int hashBits = 10;
  while (hashBits < kMaxHashBits && (size_t{1} << hashBits) < end) ++hashBits;
  std::vector<int32_t> head(size_t{1} << hashBits, -1);
  // Links a position to the previous one with the same hash, while head holds the newest, so a
  // chain runs from near to far.
  std::vector<int32_t> prev(end, -1);
  std::vector<int32_t> last2(1 << 16, -1);
  auto insert = [&](size_t p) {
    // The last two positions have no three bytes left to hash; the last one has no pair either.
    if (p + 3 <= end) {
      uint32_t h = Hash3(&buf[p], hashBits);
      prev[p] = head[h];
      head[h] = static_cast<int32_t>(p);
    }
    if (p + 2 <= end) last2[buf[p] << 8 | buf[p + 1]] = static_cast<int32_t>(p);
  };
  // Enters the earlier bytes first, which lets an entry match into the entries before it.
  for (size_t p = 0; p < start; ++p) insert(p);

  uint32_t hist[4];
  // The parse moves copies of the match state, because Send moves the real one when the tokens are
  // replayed.
  std::memcpy(hist, history, sizeof hist);
  uint32_t histIndex = historyIndex;
  uint32_t lastDist = lastDistance;
  uint32_t lastLen = lastLength;

  std::vector<Token> tokens;
  size_t p = start;
  while (p < end) {
    const uint32_t room = static_cast<uint32_t>(std::min<size_t>(end - p, 260));
    Token best{Token::kLiteral, buf[p], 0, 1, 0};
    int bestGain = 0;
    auto lengthAt = [&](uint32_t distance) -> uint32_t {
      if (distance == 0 || distance > p) return 0;
      return MatchLength(&buf[p], &buf[p - distance], room);
    };
    auto consider = [&](const Token& t, int cost) {
      // Savings are estimates with 9 bits per literal: a match of 3 bytes costing 20 bits gains 7.
      // Only a larger gain replaces the choice, so earlier candidates win ties and a literal stays
      // when nothing gains.
      int gain = static_cast<int>(t.length) * 9 - cost;
      if (gain > bestGain) {
        bestGain = gain;
        best = t;
      }
    };

    // This symbol repeats the whole last length, so at least that many bytes have to agree.
    if (lastLen >= 2 && lengthAt(lastDist) >= lastLen) consider({Token::kRepeatLast, 0, 0, lastLen, lastDist}, 5);
    for (uint8_t which = 1; which <= 4; ++which) {
      uint32_t distance = hist[(histIndex - which) & 3];
      uint32_t bonus = 2 + RepeatLengthBonus(distance);
      uint32_t len = std::min(lengthAt(distance), bonus + kMaxCodedLength);
      if (len >= bonus) consider({Token::kRepeatOld, 0, which, len, distance}, 9 + static_cast<int>(LengthExtraBits(len - bonus)));
    }
    if (p + 3 <= end) {
      uint32_t bestLen = 0, bestDist = 0;
      int32_t q = head[Hash3(&buf[p], hashBits)];
      for (int depth = 0; q >= 0 && depth < kChainDepth; ++depth, q = prev[static_cast<size_t>(q)]) {
        uint32_t distance = static_cast<uint32_t>(p - static_cast<size_t>(q));
        // Distances grow along the chain, so the first one too far ends the search.
        if (distance > kMaxDistance) break;
        uint32_t len = MatchLength(&buf[p], &buf[static_cast<size_t>(q)], room);
        if (len > bestLen) {
          bestLen = len;
          bestDist = distance;
          if (len == room) break;
        }
      }
      uint32_t bonus = 3 + LengthBonus(bestDist);
      bestLen = std::min(bestLen, bonus + kMaxCodedLength);
      if (bestDist && bestLen >= bonus) {
        int cost = 12 + kDistance.bits[DistanceCode(bestDist - 1)] + static_cast<int>(LengthExtraBits(bestLen - bonus));
        consider({Token::kMatch, 0, 0, bestLen, bestDist}, cost);
      }
    }
    if (p + 2 <= end) {
      int32_t q = last2[buf[p] << 8 | buf[p + 1]];
      if (q >= 0 && p - static_cast<size_t>(q) <= 256)
        consider({Token::kShort, 0, 0, 2, static_cast<uint32_t>(p - static_cast<size_t>(q))}, 13);
    }

    if (best.kind != Token::kLiteral) {
      uint32_t distance = best.kind == Token::kRepeatOld ? hist[(histIndex - best.which) & 3] : best.distance;
      hist[histIndex++ & 3] = distance;
      lastDist = distance;
      lastLen = best.length;
    }
    tokens.push_back(best);
    // Positions inside a match are entered too, so later matches can start there. This comes after
    // the search, so a position never finds itself.
    for (uint32_t i = 0; i < best.length; ++i) insert(p + i);
    p += best.length;
  }
  return tokens;
}

Rar20Encoder::Rar20Encoder() : impl_(std::make_unique<Impl>()) {}
Rar20Encoder::~Rar20Encoder() = default;

void Rar20Encoder::BeginEntry() {
  Impl& s = *impl_;
  if (s.inEntry) throw std::logic_error("entry already begun");
  s.inEntry = true;
  // After the first entry the stream continues: the window, history and tables are those the
  // previous entry left.
  s.continues = s.entries > 0;
  if (!s.continues) s.ResetStream();
  s.segments.clear();
  s.entryStart = s.all.size();
}


void Rar20Encoder::SetPaddedEnds(bool padded) { impl_->paddedEnds = padded; }

void Rar20Encoder::StartBlock(int channels, bool keepPrevious) {
  impl_->StartBlock(channels, keepPrevious);
}

void Rar20Encoder::Literal(uint8_t byte) { impl_->Send({Token::kLiteral, byte, 0, 1, 0}); }
void Rar20Encoder::Match(uint32_t length, uint32_t distance) {
  impl_->Send({Token::kMatch, 0, 0, length, distance});
}
void Rar20Encoder::RepeatLast() { impl_->Send({Token::kRepeatLast, 0, 0, 0, 0}); }
void Rar20Encoder::RepeatOld(int which, uint32_t length) {
  // Tested before the cast to a byte, where 257 would pass as 1.
  if (which < 1 || which > 4) throw std::logic_error("which is 1 to 4");
  impl_->Send({Token::kRepeatOld, 0, static_cast<uint8_t>(which), length, 0});
}
void Rar20Encoder::ShortMatch(uint32_t distance) { impl_->Send({Token::kShort, 0, 0, 2, distance}); }
void Rar20Encoder::AudioByte(uint8_t byte) { impl_->AudioByte(byte); }

void Rar20Encoder::Compress(const uint8_t* data, size_t size, bool reuseTables, size_t blockSymbols) {
  Impl& s = *impl_;
  if (!s.inEntry) throw std::logic_error("no entry begun");
  if (size == 0) return;
  std::vector<Token> tokens = s.Tokenize(data, size);

  // New tables are needed if there are none, if a multimedia block is in force, or if a later
  // entry begins and the caller does not want the old ones reused.
  bool needBlock = !s.block || s.block->channels != 0 || (s.continues && s.segments.empty() && s.block->fixed && !reuseTables);
  if (!needBlock && s.block->fixed) {
    // The tables in force must code every symbol; the history moves as the tokens go.
    Op ops[2];
    uint32_t saved[4];
    std::memcpy(saved, s.history, sizeof saved);
    uint32_t savedIndex = s.historyIndex;
    for (const Token& t : tokens) {
      int n = s.Encode(t, ops);
      for (int i = 0; i < n; ++i) needBlock |= !s.Codable(ops[i]);
      if (needBlock) break;
      // The history decides how repeats encode, so it has to move during this trial; it is put
      // back afterwards because Send moves it for real.
      if (t.kind != Token::kLiteral) s.history[s.historyIndex++ & 3] = t.distance;
    }
    std::memcpy(s.history, saved, sizeof saved);
    s.historyIndex = savedIndex;
  }
  if (needBlock) StartBlock(0, KeepsLengths(s.block.get(), kLzLengths));

  size_t sinceBlock = 0;
  for (const Token& t : tokens) {
    // Tested before a token is sent, so data ending exactly on a block boundary leaves no empty
    // block behind.
    if (sinceBlock == blockSymbols) {
      StartBlock(0, true);
      sinceBlock = 0;
    }
    s.Send(t);
    ++sinceBlock;
  }
}

// Begins a new block on each call, even when a multimedia block is in force. blockSymbols is a
// divisor and must be at least 1.
void Rar20Encoder::CompressAudio(const uint8_t* data, size_t size, int channels, size_t blockSymbols) {
  Impl& s = *impl_;
  StartBlock(channels, KeepsLengths(s.block.get(), kAudioSymbols * channels));
  for (size_t i = 0; i < size; ++i) {
    if (i && i % blockSymbols == 0) StartBlock(channels, true);
    s.AudioByte(data[i]);
  }
}

Rar20Encoder::Entry Rar20Encoder::EndEntry() {
  Impl& s = *impl_;
  if (!s.inEntry) throw std::logic_error("no entry begun");
  // An empty first entry still gets a block and so writes tables; an empty later one can rely on
  // those in force and writes no symbols.
  if (!s.continues && s.segments.empty()) StartBlock(0, false);
  // The last block is not followed by another, so nothing else would settle its codes before they
  // are written.
  s.Fix(*s.block);

  BitWriter out;
  for (const Segment& seg : s.segments) {
    if (seg.writesDefinition)
      for (const auto& [value, bits] : seg.block->definition) out.Put(value, bits);
    for (const Op& op : seg.ops) {
      out.Put(seg.block->codes[op.index], seg.block->lengths[op.index]);
      out.Put(op.extra, op.extraBits);
    }
  }
  // Adds one ordinary symbol after the entry's last, skipping the request for new tables. In a
  // multimedia block it comes from the table of the channel whose turn it is. It is not added to
  // the mirror, so the entry's plain bytes do not include it.
  if (s.paddedEnds && !s.segments.empty()) {
    const Block& b = *s.block;
    const int from = b.channels ? kAudioSymbols * s.currentChannel : 0;
    const int ask = b.channels ? from + kSymAudioNewTables : kSymNewTables;
    for (int i = from; i < from + (b.channels ? kAudioSymbols : kMainSymbols); ++i)
      if (b.lengths[i] && i != ask) {
        out.Put(b.codes[i], b.lengths[i]);
        break;
      }
  }

  // unar (1.10) reads past a multimedia stream's last code and gives up when the data end
  // there; two spare bytes are fewer than the decoder's check before the tables after an entry.
  out.Put(0, 16);

  // Returns the packed bytes, the plain bytes added since BeginEntry, and whether the entry
  // depends on earlier ones.
  Entry entry{out.Finish(), std::vector<uint8_t>(s.all.begin() + static_cast<std::ptrdiff_t>(s.entryStart), s.all.end()),
              s.continues};
  s.segments.clear();
  s.inEntry = false;
  ++s.entries;
  return entry;
}
