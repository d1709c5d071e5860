/*
 * Puts three kinds of source behind one Read and Seek interface: a cursor over a shared decoded
 * block, a cursor over raw WAV samples converted as they are read, and a libvorbisfile decoder fed
 * from memory through callbacks. OpenPcmSource builds the last two on a Bytes object, and
 * DecodeAll drains a source into a block that BlockSource can play. Both cursors stay within 0 to
 * Frames(), since Seek refuses more and Read stops there; the subtractions in Read depend on it.
 */
#include "pcm_source.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "byte_reader.h"
#include "wave_reader.h"

namespace zaudio {

size_t BlockSource::Read(int16_t* out, size_t frames) {
  const uint64_t left = block_->Frames() - cursor_;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(frames, left));
  const size_t ch = static_cast<size_t>(block_->channels);
  std::memcpy(out, block_->samples.data() + cursor_ * ch, n * ch * sizeof(int16_t));
  cursor_ += n;
  return n;
}

bool BlockSource::Seek(uint64_t frame) {
  // A frame equal to Frames() is allowed: it parks the cursor at the end, where the next Read
  // returns 0.
  if (frame > block_->Frames()) {
    return false;
  }
  cursor_ = frame;
  return true;
}

namespace {

// Bytes that a source either borrows or owns.
class Bytes {
 public:
  Bytes(const uint8_t* bytes, size_t size, bool borrow) {
    if (borrow) {
      data_ = bytes;
    } else {
      copy_.assign(bytes, bytes + size);
      // This pointer survives a move, because a moved vector hands over its heap buffer. A copied
      // Bytes would still point into the first object's buffer, so owned bytes are to be moved,
      // not copied.
      data_ = copy_.data();
    }
    size_ = size;
  }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  std::vector<uint8_t> copy_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

class WaveSource : public PcmSource {
 public:
  static std::unique_ptr<PcmSource> Make(const uint8_t* bytes, size_t size, bool borrow) {
    WaveInfo info;
    if (ReadWave(bytes, size, &info) != WaveError::kOk || info.Frames() == 0) {
      return nullptr;
    }
    // Taken while info.data still points into the caller's bytes; the constructor adds it to the
    // start of the kept bytes, which may lie elsewhere.
    const size_t offset = static_cast<size_t>(info.data - bytes);
    return std::unique_ptr<WaveSource>(new WaveSource(Bytes(bytes, size, borrow), info, offset));
  }
  int Channels() const override { return info_.channels; }
  uint32_t Rate() const override { return info_.sampleRate; }
  uint64_t Frames() const override { return info_.Frames(); }
  size_t Read(int16_t* out, size_t frames) override {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(frames, Frames() - cursor_));
    const size_t count = n * info_.channels;
    const size_t first = static_cast<size_t>(cursor_) * info_.channels;
    if (info_.bitsPerSample == 8) {
      // 8-bit WAV samples are unsigned with the centre at 128.
      for (size_t i = 0; i < count; ++i) {
        // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        out[i] = static_cast<int16_t>((info_.data[first + i] - 128) * 256);
      }
    } else {
      const uint8_t* p = info_.data + first * 2;
      for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<int16_t>(LoadLe16(p + 2 * i));
      }
    }
    cursor_ += n;
    return n;
  }
  bool Seek(uint64_t frame) override {
    if (frame > Frames()) {
      return false;
    }
    cursor_ = frame;
    return true;
  }

 private:
  // The info points into the bytes it was read from; it is re-pointed at the bytes kept here.
  WaveSource(Bytes bytes, const WaveInfo& info, size_t offset) : bytes_(std::move(bytes)), info_(info) {
    info_.data = bytes_.data() + offset;
  }
  Bytes bytes_;
  WaveInfo info_;
  uint64_t cursor_ = 0;
};

class VorbisSource : public PcmSource {
 public:
  explicit VorbisSource(Bytes bytes) : bytes_(std::move(bytes)) {}
  ~VorbisSource() override {
    if (open_) {
      ov_clear(&file_);
    }
  }
  // Must succeed before the source is read. The library keeps `this` as its data source, so the
  // object has to stay at one address from here on.
  bool Open() {
    ov_callbacks io{&ReadFn, &SeekFn, nullptr, &TellFn};
    if (ov_open_callbacks(this, &file_, nullptr, 0, io) != 0) {
      return false;
    }
    // Set before the checks below, so that the destructor also clears a stream that opened but is
    // refused. After a failed open the library has already cleaned up.
    open_ = true;
    const vorbis_info* vi = ov_info(&file_, -1);
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    if (!vi || (vi->channels != 1 && vi->channels != 2) || vi->rate <= 0 || total <= 0) {
      return false;
    }
    channels_ = vi->channels;
    rate_ = static_cast<uint32_t>(vi->rate);
    frames_ = static_cast<uint64_t>(total);
    return true;
  }
  int Channels() const override { return channels_; }
  uint32_t Rate() const override { return rate_; }
  uint64_t Frames() const override { return frames_; }
  size_t Read(int16_t* out, size_t frames) override {
    size_t done = 0;
    // ov_read gives at most one decoded packet per call, often less than wanted, so the loop runs
    // until the request is filled or the stream stops.
    while (done < frames) {
      int section = 0;
      const size_t want = (frames - done) * channels_ * sizeof(int16_t);
      const long got = ov_read(&file_, reinterpret_cast<char*>(out + done * channels_),
                               static_cast<int>(std::min<size_t>(want, 1 << 16)), 0, 2, 1, &section);
      if (got == OV_HOLE) {
        continue;  // a gap in the data: the decoder picks up at the next page
      }
      if (got <= 0) {
        break;
      }
      // A chained stream whose later part changes the layout is cut at that point.
      const vorbis_info* vi = ov_info(&file_, section);
      if (!vi || vi->channels != channels_) {
        break;
      }
      done += static_cast<size_t>(got) / (channels_ * sizeof(int16_t));
    }
    return done;
  }
  bool Seek(uint64_t frame) override {
    if (frame > frames_) {
      return false;
    }
    return ov_pcm_seek(&file_, static_cast<ogg_int64_t>(frame)) == 0;
  }

 private:
  static size_t ReadFn(void* ptr, size_t size, size_t count, void* self) {
    auto* s = static_cast<VorbisSource*>(self);
    if (size == 0) {
      return 0;
    }
    const size_t left = s->bytes_.size() - s->pos_;
    // Whole items only, as with fread: with 10 bytes left, size 4 and count 5 give 2 items and
    // move pos_ by 8. Dividing avoids the overflow that size * count could have.
    const size_t n = std::min(count, left / size);
    std::memcpy(ptr, s->bytes_.data() + s->pos_, n * size);
    s->pos_ += n * size;
    return n;
  }
  static int SeekFn(void* self, ogg_int64_t offset, int whence) {
    auto* s = static_cast<VorbisSource*>(self);
    const ogg_int64_t size = static_cast<ogg_int64_t>(s->bytes_.size());
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos_) : size;
    // Keeps pos_ within 0 to size, on which the subtraction in ReadFn relies. With 100 bytes and
    // pos_ at 30, SEEK_CUR takes offsets from -30 to 70.
    if (offset < -base || offset > size - base) {
      return -1;
    }
    s->pos_ = static_cast<size_t>(base + offset);
    return 0;
  }
  static long TellFn(void* self) { return static_cast<long>(static_cast<VorbisSource*>(self)->pos_); }

  Bytes bytes_;
  size_t pos_ = 0;
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 0;
  uint32_t rate_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<PcmSource> OpenPcmSource(const uint8_t* bytes, size_t size, bool borrow) {
  if (!bytes || size < 4) {
    return nullptr;
  }
  if (std::memcmp(bytes, "RIFF", 4) == 0) {
    return WaveSource::Make(bytes, size, borrow);
  }
  if (std::memcmp(bytes, "OggS", 4) == 0) {
    auto src = std::make_unique<VorbisSource>(Bytes(bytes, size, borrow));
    if (!src->Open()) {
      return nullptr;
    }
    return src;
  }
  return nullptr;
}

std::shared_ptr<PcmBlock> DecodeAll(PcmSource& source) {
  // The source may have been read already, so its cursor is set back first.
  if (!source.Seek(0)) {
    return nullptr;
  }
  auto block = std::make_shared<PcmBlock>();
  block->channels = source.Channels();
  block->rate = source.Rate();
  const size_t chunk = 4096;
  std::vector<int16_t> buf(chunk * block->channels);
  for (;;) {
    const size_t n = source.Read(buf.data(), chunk);
    block->samples.insert(block->samples.end(), buf.begin(), buf.begin() + n * block->channels);
    // Relies on Read coming up short only at the end. An exact multiple of the chunk, such as 8192
    // frames, takes one more Read that returns 0.
    if (n < chunk) {
      break;
    }
  }
  if (block->samples.empty()) {
    return nullptr;
  }
  return block;
}

}  // namespace zaudio
