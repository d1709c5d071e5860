/*
 * Predicts each multimedia byte from its channel's recent deltas, then corrects the guess by the
 * coded difference. The two halves run in pairs, RarAudioPredict first, because RarAudioLearn
 * judges the deltas that the prediction used.
 */
#include <cstdlib>

#include "rar20_format.h"

namespace rar20 {

int RarAudioPredict(RarAudioChannel& v, int channelDelta) {
  ++v.byteCount;
  v.d[3] = v.d[2];
  v.d[2] = v.d[1];
  v.d[1] = v.lastDelta - v.d[0];
  v.d[0] = v.lastDelta;
  int sum = 8 * v.lastValue + v.k[0] * v.d[0] + v.k[1] * v.d[1] + v.k[2] * v.d[2] + v.k[3] * v.d[3] +
            v.k[4] * channelDelta;
  return (sum >> 3) & 0xFF;
}

uint8_t RarAudioLearn(RarAudioChannel& v, int& channelDelta, int predicted, unsigned s) {
  int value = predicted - static_cast<int>(s);
  // Scaled by 8 like the weighted sum before its shift, so one weight step changes e by exactly
  // one trial value.
  int e = static_cast<int8_t>(s) * 8;
  const int trial[5] = {v.d[0], v.d[1], v.d[2], v.d[3], channelDelta};
  v.error[0] += static_cast<uint32_t>(std::abs(e));
  for (int i = 0; i < 5; ++i) {
    v.error[1 + 2 * i] += static_cast<uint32_t>(std::abs(e - trial[i]));
    v.error[2 + 2 * i] += static_cast<uint32_t>(std::abs(e + trial[i]));
  }
  v.lastDelta = static_cast<int8_t>(value - v.lastValue);
  channelDelta = v.lastDelta;
  v.lastValue = value;

  if ((v.byteCount & 0x1F) == 0) {
    int best = 0;
    for (int i = 1; i < 11; ++i)
      if (v.error[i] < v.error[best]) best = i;
    for (uint32_t& sum : v.error) sum = 0;
    if (best > 0) {
      // Odd winners lower a weight, even ones raise it: best 6 raises k[2]. Weights stay within
      // -17 to 16.
      int& weight = v.k[(best - 1) / 2];
      if (best % 2 == 1) {
        if (weight >= -16) --weight;
      } else {
        if (weight < 16) ++weight;
      }
    }
  }
  return static_cast<uint8_t>(value);
}

}  // namespace rar20
