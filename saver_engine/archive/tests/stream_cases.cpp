/*
 * Builds a table of short RAR 2.0 streams, each written twice: as codes through the encoder, and
 * as plain bytes through the model. Each encoder call in a case is paired with the matching model
 * step in the same order, because both sides keep a history of distances that later repeat codes
 * refer to. The model works out matches from its own output alone, so an error in the encoder's
 * bookkeeping shows up as a difference. Callers open the first block before they run a case and
 * close the entry after it.
 */
#include "stream_cases.h"

#include <string>

// Every kind of match goes through here, so short matches and repeats enter the distance history
// too. The distance must be at least 1.
void Model::Copy(uint32_t length, uint32_t distance) {
  // The history is a ring of four: index counts all copies so far and its low two bits pick the
  // slot, so a fifth copy overwrites the first.
  history[index++ & 3] = distance;
  lastLength = length;
  lastDistance = distance;
  // Copying byte by byte lets a match read bytes it has just written: after "a", length 10 at
  // distance 1 gives eleven a's. Positions before the start of the output read as zero.
  for (uint32_t i = 0; i < length; ++i) out.push_back(out.size() >= distance ? out[out.size() - distance] : 0);
}

// 1 is the newest distance and 4 the oldest. After six copies, Old(1) reads slot 5 & 3 = 1. The
// unsigned subtraction may wrap without harm, since only the low two bits count.
uint32_t Model::Old(int which) const { return history[(index - static_cast<uint32_t>(which)) & 3]; }

namespace {

void Literals(Rar20Encoder& e, Model& m, const std::string& text) {
  for (char c : text) {
    e.Literal(static_cast<uint8_t>(c));
    m.out.push_back(static_cast<uint8_t>(c));
  }
}

}  // namespace

const std::vector<StreamCase>& StreamCases() {
  // Built once on first use, so the returned reference stays valid and callers in other files need
  // not worry about the order of static initialisation.
  static const std::vector<StreamCase> cases = {
        StreamCase{"overlapping_match_repeats_last_byte",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "a");
                     e.Match(10, 1);
                     m.Copy(10, 1);
                   }},
        StreamCase{"first_length_code_with_first_distance_code",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "x");
                     e.Match(3, 1);
                     m.Copy(3, 1);
                   }},
        StreamCase{"distance_before_stream_reads_cleared_window",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "q");
                     e.Match(5, 1000);
                     m.Copy(5, 1000);
                     e.ShortMatch(200);
                     m.Copy(2, 200);
                     // 1048575 is one less than the 1 MiB window of RAR 2.0. With one literal
                     // written, all three copies start before the stream, so the result is q and 5
                     // + 2 + 260 = 267 zeros.
                     e.Match(260, 1048575);
                     m.Copy(260, 1048575);
                   }},
        StreamCase{"every_short_distance_code",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, std::string(300, 'z').replace(0, 26, "abcdefghijklmnopqrstuvwxyz"));
                     // The values pair up as the first and last distance of each of the eight
                     // short codes: 1 to 4, 5 to 8, and so on up to 193 to 256. The 300 literals
                     // keep every copy inside the written output.
                     for (uint32_t d : {1u, 4u, 5u, 8u, 9u, 16u, 17u, 32u, 33u, 64u, 65u, 128u, 129u, 192u, 193u, 256u}) {
                       e.ShortMatch(d);
                       m.Copy(2, d);
                     }
                   }},
        StreamCase{"repeats_of_last_and_older_distances",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "0123456789abcdefghijklmnopqrstuvwxyz");
                     const uint32_t distances[] = {16, 5, 0x2100, 0x41000};
                     for (uint32_t d : distances) {
                       e.Match(7, d);
                       m.Copy(7, d);
                     }
                     e.RepeatLast();
                     m.Copy(m.lastLength, m.lastDistance);
                     for (int which = 1; which <= 4; ++which) {
                       const uint32_t length = which == 1 ? 260 : 3 + static_cast<uint32_t>(which) * 40;
                       // Read before the copy, which adds to the history and shifts what each
                       // number refers to. The lengths run 260, 83, 123, 163.
                       const uint32_t distance = m.Old(which);
                       e.RepeatOld(which, length);
                       m.Copy(length, distance);
                     }
                     // Repeats the copy just made, so 163 bytes again.
                     e.RepeatLast();
                     m.Copy(m.lastLength, m.lastDistance);
                   }},
        StreamCase{"every_length_code",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "pattern!");
                     for (uint32_t len = 3; len <= 258; len += 5) {
                       e.Match(len, 8);
                       m.Copy(len, 8);
                     }
                     // In RAR 2.0 a distance of 0x40000 or more adds two to the coded length, so
                     // the codes for 3 to 258 stand for 5 to 260 here. Fewer than 9000 bytes are
                     // written by then, so these copies give zeros.
                     for (uint32_t len = 5; len <= 260; len += 17) {
                       e.Match(len, 0x40000 + len);
                       m.Copy(len, 0x40000 + len);
                     }
                   }},
        StreamCase{"redefinitions_with_and_without_previous_lengths",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "first block of literals");
                     e.StartBlock(0, true);
                     Literals(e, m, "second, coded against the first");
                     e.Match(12, 9);
                     m.Copy(12, 9);
                     e.StartBlock(0, false);
                     Literals(e, m, "third, from scratch");
                     e.StartBlock(0, true);
                     // The distance 9 from the match two blocks earlier is still the newest, as
                     // new tables leave the history alone. Nine back from the end of "third, from
                     // scratch" the copy yields "m sc".
                     e.RepeatOld(1, 4);
                     m.Copy(4, m.Old(1));
                   }},
        StreamCase{"multimedia_blocks_between_lz_blocks",
                   [](Rar20Encoder& e, Model& m) {
                     Literals(e, m, "lz before");
                     e.StartBlock(4, false);
                     // 301 is 75 groups of four and one byte over, so the block ends between
                     // channels.
                     const Bytes wave = TestData::Audio(301, 4);
                     for (uint8_t b : wave) e.AudioByte(b);
                     m.out.insert(m.out.end(), wave.begin(), wave.end());
                     e.StartBlock(2, true);  // fewer channels may build on the four-channel lengths
                     const Bytes stereo = TestData::Audio(77, 2);
                     for (uint8_t b : stereo) e.AudioByte(b);
                     m.out.insert(m.out.end(), stereo.begin(), stereo.end());
                     e.StartBlock(0, false);
                     // Audio bytes count as output like any others: 9 + 301 + 77 = 387 bytes
                     // precede this match, so distance 1000 still reaches before the start and
                     // gives zeros.
                     e.Match(30, 1000);
                     m.Copy(30, 1000);
                   }}};
  return cases;
}
