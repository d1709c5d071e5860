// PcmSource, OpenPcmSource, DecodeAll: decoded 16-bit audio from WAV or Ogg Vorbis bytes in memory.
//
// A source hands out interleaved signed 16-bit frames (one or two channels) from a cursor that
// can be set to any frame. OpenPcmSource looks at the first bytes: "RIFF" goes to the WAV reader,
// "OggS" to libvorbisfile; anything else, or a file those readers refuse, gives nullptr. A source
// made with `borrow` reads the caller's bytes, which must outlive it; otherwise it keeps a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zaudio {

class PcmSource {
 public:
  virtual ~PcmSource() = default;
  virtual int Channels() const = 0;
  virtual uint32_t Rate() const = 0;
  virtual uint64_t Frames() const = 0;
  // Reads up to `frames` frames from the cursor; fewer only at the end of the audio.
  virtual size_t Read(int16_t* out, size_t frames) = 0;
  virtual bool Seek(uint64_t frame) = 0;
};

// Decoded frames held in memory and shared: every channel of one sample reads the same block.
struct PcmBlock {
  int channels = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;
  uint64_t Frames() const { return channels ? samples.size() / channels : 0; }
};

class BlockSource : public PcmSource {
 public:
  explicit BlockSource(std::shared_ptr<const PcmBlock> block) : block_(std::move(block)) {}
  int Channels() const override { return block_->channels; }
  uint32_t Rate() const override { return block_->rate; }
  uint64_t Frames() const override { return block_->Frames(); }
  size_t Read(int16_t* out, size_t frames) override;
  bool Seek(uint64_t frame) override;

 private:
  std::shared_ptr<const PcmBlock> block_;
  uint64_t cursor_ = 0;
};

std::unique_ptr<PcmSource> OpenPcmSource(const uint8_t* bytes, size_t size, bool borrow);

// Decodes a whole source from its start; nullptr when it holds no frame.
std::shared_ptr<PcmBlock> DecodeAll(PcmSource& source);

}  // namespace zaudio
