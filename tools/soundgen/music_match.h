// MusicMatch, MatchMusic: whether a recording of what a program played holds our music.
//
// How to call: both signals mono, as floats on the 16-bit scale, at the same rate:
//     const MusicMatch match = MatchMusic(recorded, music, 44100);
//     if (match.Pass()) ...
// The recording turns loud where the music starts; from there 2.5 s of it are compared with the
// music started anywhere in its first 1.5 s, for a loaded machine may start the output late. The
// level must lie within a factor of two of the music's and the spectra (the strength of every
// semitone from 41 Hz to 2.6 kHz) must agree.
//
// A loaded machine may also drop a block on the way out, leaving a gap of a tenth of a second. The
// spectrum is therefore measured over half-second frames and their strengths added: one measure
// over the whole stretch would add the tones before and after the gap out of phase and find a
// different spectrum, where the frames lose only the gap's share.
//
// Limits and bad input: a recording with less than a second of sound after it turns loud, or a
// music shorter than the stretch compared, never passes; nothing is read outside the vectors.
#pragma once

#include <vector>

struct MusicMatch {
  double soundFrom = 0;  // seconds into the recording where it turns loud
  double compared = 0;   // seconds of the recording compared
  double rmsHeard = 0;
  double rmsPlayed = 0;   // of the music where it matches best
  double similarity = 0;  // of the two spectra, 0 to 1
  double offset = 0;      // seconds into the music where it matches best

  bool Pass() const {
    return compared >= 1.0 && rmsHeard > 0.5 * rmsPlayed && rmsHeard < 2.0 * rmsPlayed && similarity > 0.85;
  }
};

MusicMatch MatchMusic(const std::vector<float>& recorded, const std::vector<float>& music, double rate);
