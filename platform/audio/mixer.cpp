/*
 * Turns source frames into output samples in two stages. A Voice holds two neighbouring frames,
 * cur_ and nxt_, which Pull fills from a chunk buffer; Render blends them by frac_ and calls
 * Advance for each whole source frame passed. ComputeGains reduces volumes and 3-D placement to
 * left, right and pitch factors, and MixVoices hands these to Render for the playing voices,
 * summing into one float buffer before clipping. A jump in the source has to go through
 * SetPosition, because Prime must refill the pair from the new place.
 */
#include "mixer.h"

#include <algorithm>
#include <cmath>

namespace zaudio {
namespace {

constexpr size_t kChunkFrames = 2048;
constexpr size_t kRecentFrames = 16384;
constexpr float kSpeedOfSound = 343.0f;  // metres per second

float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Sub(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(Vec3 a) {
  return std::sqrt(Dot(a, a));
}
// A zero vector comes back as zero instead of dividing by zero, so a missing direction leads to
// zero dot products, not NaN.
Vec3 Normalized(Vec3 a) {
  const float l = Length(a);
  return l > 0 ? Vec3{a.x / l, a.y / l, a.z / l} : Vec3{};
}

// Linear pan law: the far side falls to 0 at full pan, the near side keeps full level.
void ApplyPan(float pan, VoiceGains* g) {
  g->left *= pan > 0 ? 1 - pan : 1;
  g->right *= pan < 0 ? 1 + pan : 1;
}

}  // namespace

// Both buffers have room for two samples a frame, whatever the source has. SetPosition(0) loads
// the first pair at once; if it fails, as for a source of no frames, ended_ keeps its initial
// true.
Voice::Voice(std::unique_ptr<PcmSource> source, VoiceGroup group, bool is3D)
    : source_(std::move(source)),
      group_(group),
      is3D_(is3D),
      chunk_(kChunkFrames * 2),
      recent_(kRecentFrames * 2) {
  SetPosition(0);
}

bool Voice::Pull(int16_t frame[2], uint64_t* index) {
  if (chunkPos_ == chunkLen_) {
    chunkLen_ = source_->Read(chunk_.data(), kChunkFrames);
    chunkPos_ = 0;
    if (chunkLen_ == 0) {
      // The readIndex_ test stops a source that yields nothing even at frame 0 from being rewound.
      if (!loop || readIndex_ == 0 || !source_->Seek(0)) {
        return false;
      }
      readIndex_ = 0;
      chunkLen_ = source_->Read(chunk_.data(), kChunkFrames);
      if (chunkLen_ == 0) {
        return false;
      }
    }
  }
  const int ch = source_->Channels();
  const int16_t* f = chunk_.data() + chunkPos_ * ch;
  frame[0] = f[0];
  frame[1] = ch == 2 ? f[1] : f[0];
  ++chunkPos_;
  *index = readIndex_++;
  return true;
}

void Voice::Prime() {
  // Frames buffered before the seek belong to the old place, so they are dropped first.
  chunkPos_ = chunkLen_ = 0;
  frac_ = 0;
  uint64_t index = 0;
  ended_ = !Pull(cur_, &index);
  curIndex_ = ended_ ? readIndex_ : index;
  uint64_t next = 0;
  nxtValid_ = !ended_ && Pull(nxt_, &next);
  if (!nxtValid_) {
    nxt_[0] = nxt_[1] = 0;
  }
}

void Voice::Play(bool restart) {
  if (restart || ended_) {
    // A voice played through its last frame has curIndex_ at Frames(), so even Play(false) starts
    // it over. A paused voice skips this and keeps its pair and frac_.
    if (!SetPosition(restart || curIndex_ >= source_->Frames() ? 0 : curIndex_)) {
      return;
    }
  }
  state_ = VoiceState::kPlaying;
}

bool Voice::SetPosition(uint64_t frame) {
  if (frame >= source_->Frames() || !source_->Seek(frame)) {
    return false;
  }
  readIndex_ = frame;
  Prime();
  return true;
}

void Voice::Remember(const int16_t frame[2]) {
  recent_[recentHead_ * 2] = frame[0];
  recent_[recentHead_ * 2 + 1] = frame[1];
  recentHead_ = (recentHead_ + 1) % kRecentFrames;
  recentCount_ = std::min(recentCount_ + 1, kRecentFrames);
}

void Voice::Advance() {
  Remember(cur_);
  if (!nxtValid_) {
    ended_ = true;
    ++curIndex_;
    return;
  }
  cur_[0] = nxt_[0];
  cur_[1] = nxt_[1];
  uint64_t next = 0;
  // The index of nxt is the one Pull gave it; a loop makes it 0 again.
  curIndex_ = readIndex_ - 1;
  // Pull moves readIndex_, so curIndex_ has to be taken before this call.
  nxtValid_ = Pull(nxt_, &next);
  if (!nxtValid_) {
    nxt_[0] = nxt_[1] = 0;
  }
}

size_t Voice::Decode(int16_t* out, size_t frames) {
  const int ch = source_->Channels();
  size_t done = 0;
  while (done < frames && !ended_) {
    out[done * ch] = cur_[0];
    if (ch == 2) {
      out[done * ch + 1] = cur_[1];
    }
    ++done;
    Advance();
  }
  return done;
}

size_t Voice::Recent(int16_t* out, size_t frames) const {
  const size_t n = std::min(frames, recentCount_);
  // Adding kRecentFrames first keeps the unsigned subtraction from wrapping: with the head at 2
  // and n = 4 this gives 16382, and the copy runs 16382, 16383, 0, 1.
  size_t at = (recentHead_ + kRecentFrames - n) % kRecentFrames;
  const int ch = source_->Channels();
  for (size_t i = 0; i < n; ++i) {
    out[i * ch] = recent_[at * 2];
    if (ch == 2) {
      out[i * ch + 1] = recent_[at * 2 + 1];
    }
    at = (at + 1) % kRecentFrames;
  }
  return n;
}

void Voice::Render(float* acc, size_t frames, double step, VoiceGains gains) {
  for (size_t i = 0; i < frames; ++i) {
    if (ended_) {
      state_ = VoiceState::kStopped;
      return;
    }
    const float f = static_cast<float>(frac_);
    const float l = cur_[0] + (nxt_[0] - cur_[0]) * f;
    const float r = cur_[1] + (nxt_[1] - cur_[1]) * f;
    acc[2 * i] += l * gains.left;
    acc[2 * i + 1] += r * gains.right;
    frac_ += step;
    // frac_ keeps its remainder between calls, so block borders leave no jump. With step 2.5 and
    // frac_ 0, two frames pass and 0.5 stays.
    while (frac_ >= 1.0 && !ended_) {
      frac_ -= 1.0;
      Advance();
    }
  }
  if (ended_) {
    state_ = VoiceState::kStopped;
  }
}

VoiceGains ComputeGains(const Voice& voice, const MixSettings& s) {
  VoiceGains g;
  const int group = voice.Group() == VoiceGroup::kSample ? s.sampleVolume : s.streamVolume;
  const float level = voice.volume / 100.0f * group / 100.0f * s.outputVolume / 100.0f;
  g.left = g.right = level;
  ApplyPan(voice.pan / 100.0f, &g);
  const Spatial& sp = voice.spatial;
  if (!voice.Is3D() || !s.use3D || sp.mode == Mode3D::kOff) {
    return g;
  }
  const Listener& ls = s.listener;
  // In the listener's own axes: x to the right, y up, z ahead.
  Vec3 local = sp.pos;
  if (sp.mode == Mode3D::kNormal) {
    const Vec3 rel = Sub(sp.pos, ls.pos);
    const Vec3 ahead = Normalized(ls.front);
    const Vec3 up = Normalized(ls.top);
    const Vec3 right = Normalized(Cross(up, ahead));
    local = {Dot(rel, right), Dot(rel, up), Dot(rel, ahead)};
  }
  const float d = Length(local);
  const float minD = sp.minDistance;
  float clamped = std::max(d, minD);
  if (sp.maxDistance > minD) {
    clamped = std::min(clamped, sp.maxDistance);
  }
  // Minimum 10, rolloff 1 and distance 40 give 10 / 40 = 0.25; with rolloff 2, distance 20 gives
  // 10 / 30.
  float att = minD / (minD + ls.rolloffFactor * (clamped - minD));
  if (d > 0 && (sp.insideAngle < 360 || sp.outsideAngle < 360) && Length(sp.orient) > 0) {
    // Angle between where the source points and the direction from the source to the listener.
    const Vec3 toListener =
        sp.mode == Mode3D::kNormal ? Sub(ls.pos, sp.pos) : Vec3{-local.x, -local.y, -local.z};
    const float c = Dot(Normalized(sp.orient), Normalized(toListener));
    // The cone angles are full widths, hence the doubling: a source facing straight away gives 360
    // degrees. Rounding can push c just past 1, where acos would return NaN, hence the clamp.
    const float angle = std::acos(std::clamp(c, -1.0f, 1.0f)) * 2 * 57.29578f;
    const float outside = sp.outsideVolume / 100.0f;
    if (angle > sp.outsideAngle) {
      att *= outside;
    } else if (angle > sp.insideAngle && sp.outsideAngle > sp.insideAngle) {
      // Inside 90, outside 180 and angle 135 give t = 0.5, so an outside volume of 20 yields 1 -
      // 0.8 * 0.5 = 0.6.
      const float t = (angle - sp.insideAngle) / static_cast<float>(sp.outsideAngle - sp.insideAngle);
      att *= 1 + (outside - 1) * t;
    }
  }
  g.left *= att;
  g.right *= att;
  if (d > 0) {
    ApplyPan(local.x / d, &g);
    if (sp.mode == Mode3D::kNormal && ls.dopplerFactor > 0) {
      const Vec3 u = Normalized(Sub(sp.pos, ls.pos));
      const float k = ls.distanceFactor * ls.dopplerFactor;
      const float toward = Dot(ls.vel, u) * k;  // listener moving towards the source
      const float away = Dot(sp.vel, u) * k;    // source moving away from the listener
      // The floor of 1 keeps the divisor positive when the source approaches at or above the speed
      // of sound.
      g.pitch = std::clamp((kSpeedOfSound + toward) / std::max(kSpeedOfSound + away, 1.0f), 0.1f, 10.0f);
    }
  }
  return g;
}

void MixVoices(Voice* const* voices, size_t count, const MixSettings& s, int16_t* out, size_t frames,
               std::vector<float>* scratch) {
  scratch->assign(frames * 2, 0.0f);
  for (size_t v = 0; v < count; ++v) {
    Voice& voice = *voices[v];
    if (voice.State() != VoiceState::kPlaying) {
      continue;
    }
    const VoiceGains g = ComputeGains(voice, s);
    const uint32_t rate = voice.rate ? voice.rate : voice.Source().Rate();
    const double step = static_cast<double>(rate) * g.pitch / s.outputRate;
    voice.Render(scratch->data(), frames, step, g);
  }
  // Clipping waits until the voices are summed, so 30000 + 30000 ends at 32767 rather than
  // wrapping.
  for (size_t i = 0; i < frames * 2; ++i) {
    const float v = std::nearbyint((*scratch)[i]);
    out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

}  // namespace zaudio
