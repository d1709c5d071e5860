// RenderMeadowMusic, RenderClockTick, WaveFileImage: our own synthesised music and effect.
//
// Both pieces are built on a circular time line: whatever rings past the end of the loop is
// added back at its start, so the sound runs on without a seam when it loops. Everything is
// computed from fixed seeds, so every run writes the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

constexpr uint32_t kMusicRate = 44100;
constexpr uint32_t kTickRate = 44100;

// A calm piece for a clock in a meadow: 64 s of pad chords, a soft bass, bell tones and the odd
// bird, interleaved stereo.
std::vector<int16_t> RenderMeadowMusic();

// Two seconds of a soft "tick ... tock", mono.
std::vector<int16_t> RenderClockTick();

// A RIFF WAVE image of 16-bit PCM.
std::vector<uint8_t> WaveFileImage(const std::vector<int16_t>& samples, int channels, uint32_t rate);

}  // namespace soundgen
