// Vec3, Listener, Spatial, Voice, MixSettings, VoiceGains, ComputeGains, MixVoices: the mixing core.
//
// A Voice plays one PcmSource: it resamples it to the output rate by linear interpolation,
// loops it without a seam (the frame after the last is frame 0), and keeps what it played last
// for peeking. MixVoices adds every playing voice into 16-bit stereo with its volume, pan, group
// volume, the output volume and, for 3-D voices, distance attenuation, left/right panning relative
// to the listener, the sound cone and the Doppler shift. Nothing here locks: the caller does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pcm_source.h"

namespace zaudio {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

// The listener and the world factors, as the 3-D calls set them (left-handed, y up).
struct Listener {
  Vec3 pos, vel;
  Vec3 front{0, 0, 1};
  Vec3 top{0, 1, 0};
  float distanceFactor = 1.0f;  // metres per world unit (for the Doppler shift)
  float rolloffFactor = 1.0f;
  float dopplerFactor = 1.0f;
};

enum class Mode3D { kNormal = 0, kRelative = 1, kOff = 2 };

struct Spatial {
  Mode3D mode = Mode3D::kNormal;
  float minDistance = 1.0f;
  float maxDistance = 1e9f;
  int insideAngle = 360;
  int outsideAngle = 360;
  int outsideVolume = 100;
  Vec3 pos, orient, vel;
};

enum class VoiceState { kStopped, kPlaying, kPaused };
enum class VoiceGroup { kSample, kStream };

struct MixSettings {
  uint32_t outputRate = 44100;
  int outputVolume = 100;  // 0-100
  int sampleVolume = 100;  // 0-100, voices of samples
  int streamVolume = 100;  // 0-100, voices of streams
  bool use3D = true;
  Listener listener;
};

struct VoiceGains {
  float left = 1, right = 1;
  float pitch = 1;  // Doppler factor on the playback rate
};

class Voice {
 public:
  Voice(std::unique_ptr<PcmSource> source, VoiceGroup group, bool is3D);

  // Restart from frame 0, or carry on from where the voice is.
  void Play(bool restart);
  void Pause() {
    if (state_ == VoiceState::kPlaying) state_ = VoiceState::kPaused;
  }
  void Stop() { state_ = VoiceState::kStopped; }
  VoiceState State() const { return state_; }

  // Frame of the source that plays now; SetPosition fails past the end.
  uint64_t Position() const { return curIndex_; }
  bool SetPosition(uint64_t frame);

  // Reads source frames straight on (a decoding channel), looping when set; returns frames read.
  size_t Decode(int16_t* out, size_t frames);
  // Copies up to `frames` of the frames played most recently (oldest first); returns how many.
  size_t Recent(int16_t* out, size_t frames) const;

  // Adds `frames` output frames at `step` source frames per output frame into `acc` (stereo).
  void Render(float* acc, size_t frames, double step, VoiceGains gains);

  const PcmSource& Source() const { return *source_; }
  VoiceGroup Group() const { return group_; }
  bool Is3D() const { return is3D_; }

  bool loop = false;
  int volume = 100;   // 0-100
  int pan = 0;        // -100 (left) to 100 (right)
  uint32_t rate = 0;  // playback rate; 0 = the source's own
  Spatial spatial;

 private:
  bool Pull(int16_t frame[2], uint64_t* index);
  void Prime();
  void Advance();
  void Remember(const int16_t frame[2]);

  std::unique_ptr<PcmSource> source_;
  VoiceGroup group_;
  bool is3D_;
  VoiceState state_ = VoiceState::kStopped;

  std::vector<int16_t> chunk_;
  size_t chunkPos_ = 0, chunkLen_ = 0;
  uint64_t readIndex_ = 0;  // source frame that the next Pull returns

  int16_t cur_[2] = {0, 0}, nxt_[2] = {0, 0};
  uint64_t curIndex_ = 0;
  bool nxtValid_ = false;
  bool ended_ = true;
  double frac_ = 0;

  std::vector<int16_t> recent_;  // ring of the last frames played, two samples a frame
  size_t recentHead_ = 0, recentCount_ = 0;
};

VoiceGains ComputeGains(const Voice& voice, const MixSettings& settings);

// Mixes every playing voice into `out` (interleaved stereo), clipping to 16 bits.
void MixVoices(Voice* const* voices, size_t count, const MixSettings& settings, int16_t* out, size_t frames,
               std::vector<float>* scratch);

}  // namespace zaudio
