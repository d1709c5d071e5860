// The library's exports: the state of one output (channels, samples, volumes, 3-D listener) under
// one lock shared with the mixer thread, and every export of the 2.1 interface. What this library
// does not offer fails with BASS_ERROR_NOTAVAIL, never with a pretended success.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "bass21.h"
#include "mixer.h"
#include "output_win32.h"
#include "pcm_source.h"

namespace zaudio {
namespace {

// One playing instance: a stream made by BASS_StreamCreateFile, or one voice of a sample made by
// BASS_SampleGetChannel. It owns its voice, so erasing the map entry destroys the voice too.
struct Channel {
  std::unique_ptr<Voice> voice;
  HSAMPLE sample = 0;  // 0 for a stream
  // A decoding channel is left out of the mix and refuses play, stop and pause. Its audio leaves
  // only through BASS_ChannelGetData.
  bool decode = false;
  Spatial pending;       // 3-D settings waiting for BASS_Apply3D
  uint64_t started = 0;  // play order, for taking over the oldest channel
};

// Decoded audio shared by the voices playing it. The shared_ptr lets several channels read one
// block, each through its own BlockSource.
struct Sample {
  std::shared_ptr<const PcmBlock> block;
  DWORD max = 1;
  DWORD flags = 0;
  // Handles of the live channels of this sample, in order of creation. Each must exist in
  // Library::channels, because the sample functions look them up with operator[], which would add
  // an entry with a null voice for an unknown handle. FreeChannel keeps the two in step.
  std::vector<DWORD> channels;
};

struct Library {
  // Not recursive: an export that holds it must not call another export that takes it. output.Open
  // and output.Close are called without it.
  std::mutex lock;
  bool initialised = false;
  int device = -1;
  OutputDevice output;
  MixSettings mix;  // the applied 3-D listener lives in here
  // What the listener setters write and the getters read. The mixer doesn't see it until
  // BASS_Apply3D copies it into mix.listener.
  Listener pendingListener;
  std::map<DWORD, Channel> channels;
  std::map<DWORD, Sample> samples;
  // Samples and channels draw on this one counter, so a sample handle given to a channel function
  // is not found. BASS_Free doesn't reset it, which keeps handles from before a BASS_Free from
  // matching new objects.
  DWORD nextHandle = 0x10000;
  uint64_t playCount = 0;
  // Work buffers of MixInto, kept here so that their capacity is reused from one mix to the next.
  std::vector<Voice*> playing;
  std::vector<float> scratch;
};

// The static is built on the first call, and the language makes that construction happen once even
// when two threads arrive together.
Library& Lib() {
  static Library lib;
  return lib;
}

// One code for the whole process, not one per thread. Successful calls overwrite it as well, so it
// has to be read right after the call that failed.
DWORD g_error = BASS_OK;

// Sets the code and hands back the caller's failure value, so that an export can fail in a single
// return statement whatever its return type.
template <typename T>
T Fail(DWORD code, T value) {
  g_error = code;
  return value;
}
BOOL Fail(DWORD code) {
  return Fail<BOOL>(code, FALSE);
}
void Succeed() {
  g_error = BASS_OK;
}

// The callback given to the output device. It holds the lock for the whole mix, because the raw
// voice pointers it collects stay valid only while no export can free a channel. Paused and
// stopped voices are skipped along with decoding ones.
void MixInto(int16_t* out, size_t frames) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> hold(lib.lock);
  lib.playing.clear();
  for (auto& [handle, ch] : lib.channels) {
    if (!ch.decode && ch.voice->State() == VoiceState::kPlaying) {
      lib.playing.push_back(ch.voice.get());
    }
  }
  MixVoices(lib.playing.data(), lib.playing.size(), lib.mix, out, frames, &lib.scratch);
}

// The pointer stays good while the lock is held and that channel isn't erased; adding or erasing
// other map entries doesn't move it.
Channel* FindChannel(Library& lib, DWORD handle) {
  auto it = lib.channels.find(handle);
  return it == lib.channels.end() ? nullptr : &it->second;
}

// Bytes in one frame of 16-bit samples: 2 for mono, 4 for stereo. The exports count in bytes and
// the voices in frames, so positions and lengths pass through this factor.
DWORD BlockAlign(const Channel& ch) {
  return static_cast<DWORD>(ch.voice->Source().Channels()) * 2;
}

// Gives the squared distance, which is enough for comparing channels and saves the root: an offset
// of (3, 0, 4) gives 25, not 5. It reads the applied positions, not the pending ones.
float Distance(const Library& lib, const Channel& ch) {
  const Vec3 p = ch.voice->spatial.pos, l = lib.mix.listener.pos;
  const float dx = p.x - l.x, dy = p.y - l.y, dz = p.z - l.z;
  return dx * dx + dy * dy + dz * dz;
}

// Takes the handle off its sample's list before the channel goes, so the list never names a dead
// channel. It changes that list, so callers must not be iterating over it. A pointer left in
// lib.playing does no harm, since MixInto clears the vector before using it.
void FreeChannel(Library& lib, DWORD handle) {
  auto it = lib.channels.find(handle);
  if (it == lib.channels.end()) {
    return;
  }
  if (it->second.sample) {
    auto s = lib.samples.find(it->second.sample);
    if (s != lib.samples.end()) {
      auto& list = s->second.channels;
      list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    }
  }
  lib.channels.erase(it);
}

DWORD AddChannel(Library& lib, Channel ch) {
  const DWORD handle = lib.nextHandle++;
  lib.channels.emplace(handle, std::move(ch));
  return handle;
}

// Reads `length` bytes from `offset` of a file (length 0: to its end).
bool ReadFileBytes(const char* name, DWORD offset, DWORD length, std::vector<uint8_t>* out) {
  FILE* f = std::fopen(name, "rb");
  if (!f) {
    return false;
  }
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  // This check must come before the subtraction below, which is unsigned and would wrap for an
  // offset past the end. An offset equal to the size passes and gives zero bytes.
  ok = ok && size >= 0 && offset <= static_cast<unsigned long>(size);
  if (ok) {
    const unsigned long left = static_cast<unsigned long>(size) - offset;
    // A length beyond the end is cut, not refused: with a size of 1000, an offset of 200 and a
    // length of 900, 800 bytes are read.
    const unsigned long want = length == 0 || length > left ? left : length;
    out->resize(want);
    ok = std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 &&
         std::fread(out->data(), 1, want, f) == want;
  }
  std::fclose(f);
  return ok;
}

// Opens the audio of a memory block or a file for a stream or a sample; sets the error on failure.
std::unique_ptr<PcmSource> OpenAudio(BOOL mem, const void* file, DWORD offset, DWORD length, bool borrow) {
  // `file` is either the memory block or the file name, depending on `mem`, so null is refused for
  // both.
  if (!file) {
    return Fail<std::unique_ptr<PcmSource>>(BASS_ERROR_ILLPARAM, nullptr);
  }
  std::unique_ptr<PcmSource> src;
  if (mem) {
    // A memory block has no end to find, so the "0 means to the end" rule of files can't apply
    // here.
    if (length == 0) {
      return Fail<std::unique_ptr<PcmSource>>(BASS_ERROR_ILLPARAM, nullptr);
    }
    src = OpenPcmSource(static_cast<const uint8_t*>(file) + offset, length, borrow);
  } else {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(static_cast<const char*>(file), offset, length, &bytes)) {
      return Fail<std::unique_ptr<PcmSource>>(BASS_ERROR_FILEOPEN, nullptr);
    }
    // Never borrowed, whatever the caller asked for: `bytes` is destroyed when this block ends,
    // before the source is used.
    src = OpenPcmSource(bytes.data(), bytes.size(), false);
  }
  if (!src) {
    return Fail<std::unique_ptr<PcmSource>>(BASS_ERROR_FILEFORM, nullptr);
  }
  return src;
}

Vec3 ToVec(const BASS_3DVECTOR& v) {
  return {v.x, v.y, v.z};
}
BASS_3DVECTOR FromVec(const Vec3& v) {
  return {v.x, v.y, v.z};
}

}  // namespace
}  // namespace zaudio

using namespace zaudio;

// Declares `lib` and `hold` in the function's own scope, so the lock lasts until the export
// returns. The two macros below need the `lib` it declares.
#define LOCKED_LIBRARY  \
  Library& lib = Lib(); \
  std::lock_guard<std::mutex> hold(lib.lock)

#define REQUIRE_INIT(failValue) \
  if (!lib.initialised) return Fail(BASS_ERROR_INIT, failValue)

// Expands to a declaration and a separate if, so it must stand as a statement of its own and not
// as the body of an unbraced if. `ch` is valid until the export returns, unless the export frees
// the channel.
#define FIND_CHANNEL(ch, handle, failValue) \
  Channel* ch = FindChannel(lib, handle);   \
  if (!ch) return Fail(BASS_ERROR_HANDLE, failValue)

extern "C" {

DWORD WINAPI BASS_SetConfig(DWORD option, DWORD value) {
  LOCKED_LIBRARY;
  // Only the two group volumes can be set. No initialisation is needed, and BASS_Init doesn't
  // reset them, so values set before it stay in force.
  if (option != BASS_CONFIG_GVOL_SAMPLE && option != BASS_CONFIG_GVOL_STREAM) {
    return Fail<DWORD>(BASS_ERROR_NOTAVAIL, static_cast<DWORD>(-1));
  }
  if (value > 100) {
    return Fail<DWORD>(BASS_ERROR_ILLPARAM, static_cast<DWORD>(-1));
  }
  (option == BASS_CONFIG_GVOL_SAMPLE ? lib.mix.sampleVolume : lib.mix.streamVolume) = static_cast<int>(value);
  Succeed();
  return value;
}

DWORD WINAPI BASS_GetConfig(DWORD option) {
  LOCKED_LIBRARY;
  if (option != BASS_CONFIG_GVOL_SAMPLE && option != BASS_CONFIG_GVOL_STREAM) {
    return Fail<DWORD>(BASS_ERROR_NOTAVAIL, static_cast<DWORD>(-1));
  }
  Succeed();
  return static_cast<DWORD>(option == BASS_CONFIG_GVOL_SAMPLE ? lib.mix.sampleVolume : lib.mix.streamVolume);
}

DWORD WINAPI BASS_GetVersion() {
  return BASSVERSION;
}

// Leaves the code in place, so it can be read more than once.
DWORD WINAPI BASS_ErrorGetCode() {
  return g_error;
}

// Works in two locked steps with the opening of the device between them. `initialised` is set only
// after the device has opened, so a failed attempt can simply be repeated.
BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD flags, HWND, GUID*) {
  Library& lib = Lib();
  {
    std::lock_guard<std::mutex> hold(lib.lock);
    if (lib.initialised) {
      return Fail(BASS_ERROR_ALREADY);
    }
    // -1 asks for the default device, which is taken as number 1. Device 0 passes the check below
    // and goes on to Open.
    if (device == -1) {
      device = 1;
    }
    if (device < 0) {
      return Fail(BASS_ERROR_DEVICE);
    }
    if (freq < 8000 || freq > 192000) {
      return Fail(BASS_ERROR_FREQ);
    }
    // The mix settings are filled in before Open, since the mixer may call MixInto before this
    // function has taken the lock again.
    lib.mix.outputRate = freq;
    lib.mix.outputVolume = 100;
    lib.mix.use3D = (flags & BASS_DEVICE_3D) != 0;
    lib.mix.listener = Listener{};
    lib.pendingListener = Listener{};
  }
  // The mixer thread takes the lock itself, so the device opens outside it.
  const DWORD error = lib.output.Open(device, freq, &MixInto);
  std::lock_guard<std::mutex> hold(lib.lock);
  if (error != BASS_OK) {
    return Fail(error);
  }
  lib.initialised = true;
  lib.device = device;
  Succeed();
  return TRUE;
}

// There is a single output, so this only confirms the device that is already open; any other
// number fails.
BOOL WINAPI BASS_SetDevice(DWORD device) {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  if (static_cast<int>(device) != lib.device) {
    return Fail(BASS_ERROR_DEVICE);
  }
  Succeed();
  return TRUE;
}

DWORD WINAPI BASS_GetDevice() {
  LOCKED_LIBRARY;
  REQUIRE_INIT(static_cast<DWORD>(-1));
  Succeed();
  return static_cast<DWORD>(lib.device);
}

BOOL WINAPI BASS_Free() {
  Library& lib = Lib();
  {
    std::lock_guard<std::mutex> hold(lib.lock);
    REQUIRE_INIT(FALSE);
    // Cleared first, so that calls which require initialisation fail while the device is closing.
    lib.initialised = false;
  }
  // Closed without the lock, because a mixer thread inside MixInto needs that lock to finish.
  // Voices are destroyed only after this, once the device no longer asks for audio.
  lib.output.Close();
  std::lock_guard<std::mutex> hold(lib.lock);
  lib.channels.clear();
  lib.samples.clear();
  lib.device = -1;
  Succeed();
  return TRUE;
}

// Resumes the device only. Voices that BASS_Stop stopped stay stopped until they are played again.
BOOL WINAPI BASS_Start() {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  lib.output.Pause(false);
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_Stop() {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  for (auto& [handle, ch] : lib.channels) {
    if (!ch.decode) {
      ch.voice->Stop();
    }
  }
  lib.output.Pause(true);
  Succeed();
  return TRUE;
}

// Voices keep their state, so those that were playing carry on when BASS_Start or any
// BASS_ChannelPlay resumes the device.
BOOL WINAPI BASS_Pause() {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  lib.output.Pause(true);
  Succeed();
  return TRUE;
}

// The output volume is ours, applied in the mix; the system's volume is never touched.
BOOL WINAPI BASS_SetVolume(DWORD volume) {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  // The parameter is unsigned, so a negative number from the caller arrives as a huge one and is
  // refused here too.
  if (volume > 100) {
    return Fail(BASS_ERROR_ILLPARAM);
  }
  lib.mix.outputVolume = static_cast<int>(volume);
  Succeed();
  return TRUE;
}

DWORD WINAPI BASS_GetVolume() {
  LOCKED_LIBRARY;
  REQUIRE_INIT(static_cast<DWORD>(-1));
  Succeed();
  return static_cast<DWORD>(lib.mix.outputVolume);
}

// Changes only the pending listener. The call (-1, 12, 0.5) keeps the distance factor, limits the
// rolloff to 10 and sets the doppler to 0.5; nothing is heard before BASS_Apply3D.
BOOL WINAPI BASS_Set3DFactors(float distf, float rollf, float doppf) {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  if (!lib.mix.use3D) {
    return Fail(BASS_ERROR_NO3D);
  }
  // Negative values leave a factor as it is.
  Listener& l = lib.pendingListener;
  if (distf >= 0) l.distanceFactor = distf;
  if (rollf >= 0) l.rolloffFactor = std::min(rollf, 10.0f);
  if (doppf >= 0) l.dopplerFactor = std::min(doppf, 10.0f);
  Succeed();
  return TRUE;
}

// Returns the pending values, so a caller reads back what it has just set even before
// BASS_Apply3D. Null pointers are skipped.
BOOL WINAPI BASS_Get3DFactors(float* distf, float* rollf, float* doppf) {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  if (!lib.mix.use3D) {
    return Fail(BASS_ERROR_NO3D);
  }
  const Listener& l = lib.pendingListener;
  if (distf) *distf = l.distanceFactor;
  if (rollf) *rollf = l.rolloffFactor;
  if (doppf) *doppf = l.dopplerFactor;
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_Set3DPosition(const BASS_3DVECTOR* pos, const BASS_3DVECTOR* vel, const BASS_3DVECTOR* front,
                               const BASS_3DVECTOR* top) {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  if (!lib.mix.use3D) {
    return Fail(BASS_ERROR_NO3D);
  }
  Listener& l = lib.pendingListener;
  if (pos) l.pos = ToVec(*pos);
  if (vel) l.vel = ToVec(*vel);
  // The two vectors describe one orientation and are taken only as a pair. If just one is given,
  // the old orientation stays and the call still succeeds.
  if (front && top) {
    l.front = ToVec(*front);
    l.top = ToVec(*top);
  }
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_Get3DPosition(BASS_3DVECTOR* pos, BASS_3DVECTOR* vel, BASS_3DVECTOR* front,
                               BASS_3DVECTOR* top) {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  if (!lib.mix.use3D) {
    return Fail(BASS_ERROR_NO3D);
  }
  const Listener& l = lib.pendingListener;
  if (pos) *pos = FromVec(l.pos);
  if (vel) *vel = FromVec(l.vel);
  if (front) *front = FromVec(l.front);
  if (top) *top = FromVec(l.top);
  Succeed();
  return TRUE;
}

// Publishes the pending listener and the pending settings of the channels under one lock, so a mix
// sees either the whole set of changes or none of it.
void WINAPI BASS_Apply3D() {
  LOCKED_LIBRARY;
  if (!lib.initialised) {
    g_error = BASS_ERROR_INIT;
    return;
  }
  lib.mix.listener = lib.pendingListener;
  for (auto& [handle, ch] : lib.channels) {
    ch.voice->spatial = ch.pending;
  }
  Succeed();
}

HSAMPLE WINAPI BASS_SampleLoad(BOOL mem, void* file, DWORD offset, DWORD length, DWORD max, DWORD flags) {
  LOCKED_LIBRARY;
  REQUIRE_INIT(0);
  if (max < 1 || max > 65535) {
    return Fail<HSAMPLE>(BASS_ERROR_ILLPARAM, 0);
  }
  // Borrowing the caller's memory is enough here, because the source lives only until this
  // function returns and DecodeAll has read it by then.
  std::unique_ptr<PcmSource> src = OpenAudio(mem, file, offset, length, true);
  if (!src) {
    return 0;
  }
  // A sample keeps its own decoded copy: the caller may free its bytes at once.
  Sample s;
  s.block = DecodeAll(*src);
  if (!s.block) {
    return Fail<HSAMPLE>(BASS_ERROR_FILEFORM, 0);
  }
  s.max = max;
  s.flags = flags;
  const DWORD handle = lib.nextHandle++;
  lib.samples.emplace(handle, std::move(s));
  Succeed();
  return handle;
}

void WINAPI BASS_SampleFree(HSAMPLE handle) {
  LOCKED_LIBRARY;
  auto it = lib.samples.find(handle);
  if (it == lib.samples.end()) {
    g_error = BASS_ERROR_HANDLE;
    return;
  }
  // Iterates over a copy, because FreeChannel erases from the sample's own list on each pass.
  for (DWORD ch : std::vector<DWORD>(it->second.channels)) {
    FreeChannel(lib, ch);
  }
  lib.samples.erase(handle);
  Succeed();
}

// Below the sample's maximum a new channel is simply added. At the maximum one has to be freed
// first, and its old handle is dead from then on. The new channel isn't started; that is left to
// BASS_ChannelPlay.
HCHANNEL WINAPI BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew) {
  LOCKED_LIBRARY;
  auto it = lib.samples.find(handle);
  if (it == lib.samples.end()) {
    return Fail<HCHANNEL>(BASS_ERROR_HANDLE, 0);
  }
  Sample& s = it->second;
  // A finished channel gives its place up first; then, when all are busy, the override rule
  // of the sample's flags picks the one to take over.
  DWORD victim = 0;
  if (s.channels.size() >= s.max) {
    for (DWORD h : s.channels) {
      if (lib.channels[h].voice->State() == VoiceState::kStopped) {
        victim = h;
        break;
      }
    }
    // BASS_SAMPLE_OVER_DIST contains the bits of the other two rules, so it also serves as the
    // mask for the whole field. Zero means no override. `onlynew` rules out the override too, but
    // not the reuse of a stopped channel above.
    const DWORD rule = s.flags & BASS_SAMPLE_OVER_DIST;
    if (!victim && !onlynew && rule) {
      // Starts below zero so that a key of 0, as for a channel exactly at the listener, can still
      // win.
      float best = -1;
      for (DWORD h : s.channels) {
        const Channel& c = lib.channels[h];
        // The highest key loses its place. By volume, channels at 80 and 30 give 21 and 71, so the
        // quieter goes; by play order, with playCount 9, starts of 4 and 7 give 5 and 2, so the
        // earlier goes; otherwise the farthest goes. On a tie the channel created first is taken.
        const float key = rule == BASS_SAMPLE_OVER_VOL   ? 101.0f - c.voice->volume
                          : rule == BASS_SAMPLE_OVER_POS ? static_cast<float>(lib.playCount - c.started)
                                                         : Distance(lib, c);
        if (key > best) {
          best = key;
          victim = h;
        }
      }
    }
    if (!victim) {
      return Fail<HCHANNEL>(BASS_ERROR_NOCHAN, 0);
    }
    // `s` stays valid across this call: only its channel list and the channel map change. Freeing
    // comes after the loops, which walk that same list.
    FreeChannel(lib, victim);
  }
  // Both the sample and the device must ask for 3-D. Otherwise the voice is a plain one and the
  // channel's 3-D functions fail with BASS_ERROR_NO3D.
  const bool is3D = (s.flags & BASS_SAMPLE_3D) && lib.mix.use3D;
  Channel ch;
  ch.voice = std::make_unique<Voice>(std::make_unique<BlockSource>(s.block), VoiceGroup::kSample, is3D);
  ch.voice->loop = (s.flags & BASS_SAMPLE_LOOP) != 0;
  ch.sample = handle;
  const DWORD h = AddChannel(lib, std::move(ch));
  s.channels.push_back(h);
  Succeed();
  return h;
}

// The channels stay alive under their handles and can be played again, but being stopped they are
// the first to be replaced in BASS_SampleGetChannel.
BOOL WINAPI BASS_SampleStop(HSAMPLE handle) {
  LOCKED_LIBRARY;
  auto it = lib.samples.find(handle);
  if (it == lib.samples.end()) {
    return Fail(BASS_ERROR_HANDLE);
  }
  for (DWORD h : it->second.channels) {
    lib.channels[h].voice->Stop();
  }
  Succeed();
  return TRUE;
}

HSTREAM WINAPI BASS_StreamCreateFile(BOOL mem, void* file, DWORD offset, DWORD length, DWORD flags) {
  LOCKED_LIBRARY;
  REQUIRE_INIT(0);
  // A stream from memory reads the caller's bytes while it lives, as the interface says.
  std::unique_ptr<PcmSource> src = OpenAudio(mem, file, offset, length, true);
  if (!src) {
    return 0;
  }
  Channel ch;
  const bool is3D = (flags & BASS_SAMPLE_3D) && lib.mix.use3D;
  ch.voice = std::make_unique<Voice>(std::move(src), VoiceGroup::kStream, is3D);
  ch.voice->loop = (flags & BASS_SAMPLE_LOOP) != 0;
  ch.decode = (flags & BASS_STREAM_DECODE) != 0;
  const DWORD h = AddChannel(lib, std::move(ch));
  Succeed();
  return h;
}

void WINAPI BASS_StreamFree(HSTREAM handle) {
  LOCKED_LIBRARY;
  Channel* ch = FindChannel(lib, handle);
  // A sample's channel is refused here; it is freed with its sample or when another channel takes
  // its place.
  if (!ch || ch->sample) {
    g_error = BASS_ERROR_HANDLE;
    return;
  }
  FreeChannel(lib, handle);
  Succeed();
}

QWORD WINAPI BASS_StreamGetLength(HSTREAM handle) {
  LOCKED_LIBRARY;
  Channel* ch = FindChannel(lib, handle);
  if (!ch || ch->sample) {
    return Fail<QWORD>(BASS_ERROR_HANDLE, static_cast<QWORD>(-1));
  }
  Succeed();
  // For example, 44100 stereo frames are 176400 bytes.
  return ch->voice->Source().Frames() * BlockAlign(*ch);
}

// Uses the source's own rate, so a frequency set through BASS_ChannelSetAttributes doesn't change
// the result: 176400 bytes of 44100 Hz stereo are 1 second.
float WINAPI BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, -1.0f);
  Succeed();
  return static_cast<float>(static_cast<double>(pos) / BlockAlign(*ch) / ch->voice->Source().Rate());
}

QWORD WINAPI BASS_ChannelSeconds2Bytes(DWORD handle, float pos) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, static_cast<QWORD>(-1));
  if (pos < 0) {
    return Fail<QWORD>(BASS_ERROR_ILLPARAM, static_cast<QWORD>(-1));
  }
  Succeed();
  // Cuts to whole frames before multiplying, so the result never falls inside a frame. At 44100 Hz
  // stereo, 0.00003 s is 1.323 frames, hence 1 frame and 4 bytes; multiplying first would give 5.
  return static_cast<QWORD>(static_cast<double>(pos) * ch->voice->Source().Rate()) * BlockAlign(*ch);
}

// An unknown handle also returns "stopped"; only the error code tells the two apart.
DWORD WINAPI BASS_ChannelIsActive(DWORD handle) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, static_cast<DWORD>(BASS_ACTIVE_STOPPED));
  Succeed();
  switch (ch->voice->State()) {
    case VoiceState::kPlaying:
      return BASS_ACTIVE_PLAYING;
    case VoiceState::kPaused:
      return BASS_ACTIVE_PAUSED;
    default:
      return BASS_ACTIVE_STOPPED;
  }
}

// Only the loop flag can change after creation. Flags without it switch looping off, and other
// bits are ignored.
BOOL WINAPI BASS_ChannelSetFlags(DWORD handle, DWORD flags) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  ch->voice->loop = (flags & BASS_SAMPLE_LOOP) != 0;
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart) {
  LOCKED_LIBRARY;
  REQUIRE_INIT(FALSE);
  FIND_CHANNEL(ch, handle, FALSE);
  if (ch->decode) {
    return Fail(BASS_ERROR_DECODE);
  }
  // `restart` chooses between beginning again and carrying on from the current position.
  ch->voice->Play(restart != FALSE);
  // Counts up before it stores, so the first play gets 1 and a channel never played keeps 0. Each
  // further play renews the number, making the channel the youngest for the play-order override.
  ch->started = ++lib.playCount;
  // Undoes an earlier BASS_Pause or BASS_Stop. After BASS_Pause this also brings back the other
  // voices that were still playing.
  lib.output.Pause(false);
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelStop(DWORD handle) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  if (ch->decode) {
    return Fail(BASS_ERROR_DECODE);
  }
  ch->voice->Stop();
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelPause(DWORD handle) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  if (ch->decode) {
    return Fail(BASS_ERROR_DECODE);
  }
  // A channel that is stopped or already paused fails here, so a second pause in a row is an
  // error.
  if (ch->voice->State() != VoiceState::kPlaying) {
    return Fail(BASS_ERROR_NOPLAY);
  }
  ch->voice->Pause();
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  // -1 (or -101 for the pan) leaves a value as it is; a frequency of 0 means the original.
  if ((freq != -1 && freq != 0 && (freq < 100 || freq > 100000)) ||
      (volume != -1 && (volume < 0 || volume > 100)) || (pan != -101 && (pan < -100 || pan > 100))) {
    return Fail(BASS_ERROR_ILLPARAM);
  }
  Voice& v = *ch->voice;
  if (freq != -1) v.rate = static_cast<uint32_t>(freq);
  if (volume != -1) v.volume = volume;
  if (pan != -101) v.pan = pan;
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  const Voice& v = *ch->voice;
  // A stored rate of 0 stands for the original frequency, so the source's rate is reported in its
  // place.
  if (freq) *freq = v.rate ? v.rate : v.Source().Rate();
  if (volume) *volume = static_cast<DWORD>(v.volume);
  if (pan) *pan = v.pan;
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelSet3DAttributes(DWORD handle, int mode, float min, float max, int iangle, int oangle,
                                        int outvol) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  if (!ch->voice->Is3D()) {
    return Fail(BASS_ERROR_NO3D);
  }
  // Only upper limits are tested, since negative values mean "keep" below.
  if (mode > BASS_3DMODE_OFF || iangle > 360 || oangle > 360 || outvol > 100) {
    return Fail(BASS_ERROR_ILLPARAM);
  }
  // Negative values (and 0 for the distances) leave a setting as it is.
  Spatial& s = ch->pending;
  if (mode >= 0) s.mode = static_cast<Mode3D>(mode);
  if (min > 0) s.minDistance = min;
  if (max > 0) s.maxDistance = max;
  if (iangle >= 0) s.insideAngle = iangle;
  if (oangle >= 0) s.outsideAngle = oangle;
  if (outvol >= 0) s.outsideVolume = outvol;
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelGet3DAttributes(DWORD handle, DWORD* mode, float* min, float* max, DWORD* iangle,
                                        DWORD* oangle, DWORD* outvol) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  if (!ch->voice->Is3D()) {
    return Fail(BASS_ERROR_NO3D);
  }
  const Spatial& s = ch->pending;
  if (mode) *mode = static_cast<DWORD>(s.mode);
  if (min) *min = s.minDistance;
  if (max) *max = s.maxDistance;
  if (iangle) *iangle = static_cast<DWORD>(s.insideAngle);
  if (oangle) *oangle = static_cast<DWORD>(s.outsideAngle);
  if (outvol) *outvol = static_cast<DWORD>(s.outsideVolume);
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelSet3DPosition(DWORD handle, const BASS_3DVECTOR* pos, const BASS_3DVECTOR* orient,
                                      const BASS_3DVECTOR* vel) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  if (!ch->voice->Is3D()) {
    return Fail(BASS_ERROR_NO3D);
  }
  if (pos) ch->pending.pos = ToVec(*pos);
  if (orient) ch->pending.orient = ToVec(*orient);
  if (vel) ch->pending.vel = ToVec(*vel);
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelGet3DPosition(DWORD handle, BASS_3DVECTOR* pos, BASS_3DVECTOR* orient,
                                      BASS_3DVECTOR* vel) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  if (!ch->voice->Is3D()) {
    return Fail(BASS_ERROR_NO3D);
  }
  if (pos) *pos = FromVec(ch->pending.pos);
  if (orient) *orient = FromVec(ch->pending.orient);
  if (vel) *vel = FromVec(ch->pending.vel);
  Succeed();
  return TRUE;
}

BOOL WINAPI BASS_ChannelSetPosition(DWORD handle, QWORD pos) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, FALSE);
  // The state is read before the seek, so that a channel which was playing can be set playing
  // again afterwards. Play(false) keeps the new position.
  const VoiceState state = ch->voice->State();
  // A byte position inside a frame is rounded down: byte 10 of a stereo source is frame 2, which
  // starts at byte 8.
  if (!ch->voice->SetPosition(pos / BlockAlign(*ch))) {
    return Fail(BASS_ERROR_POSITION);
  }
  if (state == VoiceState::kPlaying) {
    ch->voice->Play(false);
  }
  Succeed();
  return TRUE;
}

QWORD WINAPI BASS_ChannelGetPosition(DWORD handle) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, static_cast<QWORD>(-1));
  Succeed();
  return ch->voice->Position() * BlockAlign(*ch);
}

// A decoding channel hands out its next frames; a playing one, the frames it played last.
DWORD WINAPI BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length) {
  LOCKED_LIBRARY;
  FIND_CHANNEL(ch, handle, static_cast<DWORD>(-1));
  if (length & 0xC0000000u) {
    return Fail<DWORD>(BASS_ERROR_NOTAVAIL, static_cast<DWORD>(-1));  // FFT and float data
  }
  const DWORD align = BlockAlign(*ch);
  // A paused channel still passes and can return recent frames. Decoding channels skip this test,
  // since they are never started.
  if (!ch->decode && ch->voice->State() == VoiceState::kStopped) {
    return Fail<DWORD>(BASS_ERROR_NOPLAY, static_cast<DWORD>(-1));
  }
  if (length == 0 || !buffer) {
    return Fail<DWORD>(BASS_ERROR_ILLPARAM, static_cast<DWORD>(-1));
  }
  int16_t* out = static_cast<int16_t*>(buffer);
  // Only whole frames are delivered: 1023 bytes of stereo make 255 frames, and 1020 is returned.
  const size_t frames = length / align;
  const size_t got = ch->decode ? ch->voice->Decode(out, frames) : ch->voice->Recent(out, frames);
  if (ch->decode && got == 0) {
    return Fail<DWORD>(BASS_ERROR_NOPLAY, static_cast<DWORD>(-1));  // the end of the stream
  }
  Succeed();
  return static_cast<DWORD>(got * align);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// `params` comes with its own parentheses, which lets a whole parameter list pass as one macro
// argument. The functions take no lock and look at neither the handle nor the initialisation, so
// the answer is the same in every state.
#define BASS_NOT_AVAILABLE(ret, name, params, value) \
  ret WINAPI name params {                           \
    return Fail<ret>(BASS_ERROR_NOTAVAIL, value);    \
  }
#define BASS_NOT_AVAILABLE_VOID(name, params) \
  void WINAPI name params {                   \
    g_error = BASS_ERROR_NOTAVAIL;            \
  }

// The failure value follows the return type: null for pointers, 0 for handles, FALSE for BOOL and
// -1 for numbers. BASS_ChannelIsSliding is the exception and returns 0, which reads as "not
// sliding".
BASS_NOT_AVAILABLE(char*, BASS_GetDeviceDescription, (DWORD device), nullptr)
BASS_NOT_AVAILABLE(void*, BASS_GetDSoundObject, (DWORD object), nullptr)
BASS_NOT_AVAILABLE(BOOL, BASS_GetInfo, (BASS_INFO * info), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_Update, (), FALSE)
BASS_NOT_AVAILABLE(float, BASS_GetCPU, (), -1.0f)
BASS_NOT_AVAILABLE(BOOL, BASS_SetEAXParameters, (int env, float vol, float decay, float damp), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_GetEAXParameters, (DWORD * env, float* vol, float* decay, float* damp), FALSE)
BASS_NOT_AVAILABLE(HMUSIC, BASS_MusicLoad,
                   (BOOL mem, void* file, DWORD offset, DWORD length, DWORD flags, DWORD freq), 0)
BASS_NOT_AVAILABLE_VOID(BASS_MusicFree, (HMUSIC handle))
BASS_NOT_AVAILABLE(char*, BASS_MusicGetName, (HMUSIC handle), nullptr)
BASS_NOT_AVAILABLE(DWORD, BASS_MusicGetLength, (HMUSIC handle, BOOL playlen), static_cast<DWORD>(-1))
BASS_NOT_AVAILABLE(BOOL, BASS_MusicSetAttribute, (HMUSIC handle, DWORD attrib, DWORD value), FALSE)
BASS_NOT_AVAILABLE(DWORD, BASS_MusicGetAttribute, (HMUSIC handle, DWORD attrib), static_cast<DWORD>(-1))
BASS_NOT_AVAILABLE(void*, BASS_SampleCreate, (DWORD length, DWORD freq, DWORD max, DWORD flags), nullptr)
BASS_NOT_AVAILABLE(HSAMPLE, BASS_SampleCreateDone, (), 0)
BASS_NOT_AVAILABLE(BOOL, BASS_SampleGetInfo, (HSAMPLE handle, BASS_SAMPLE* info), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_SampleSetInfo, (HSAMPLE handle, BASS_SAMPLE* info), FALSE)
BASS_NOT_AVAILABLE(HSTREAM, BASS_StreamCreate,
                   (DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, DWORD user), 0)
BASS_NOT_AVAILABLE(HSTREAM, BASS_StreamCreateURL,
                   (char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, DWORD user), 0)
BASS_NOT_AVAILABLE(HSTREAM, BASS_StreamCreateFileUser,
                   (BOOL buffered, DWORD flags, STREAMFILEPROC* proc, DWORD user), 0)
BASS_NOT_AVAILABLE(char*, BASS_StreamGetTags, (HSTREAM handle, DWORD tags), nullptr)
BASS_NOT_AVAILABLE(DWORD, BASS_StreamGetFilePosition, (HSTREAM handle, DWORD mode), static_cast<DWORD>(-1))
BASS_NOT_AVAILABLE(char*, BASS_RecordGetDeviceDescription, (DWORD device), nullptr)
BASS_NOT_AVAILABLE(BOOL, BASS_RecordInit, (int device), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_RecordSetDevice, (DWORD device), FALSE)
BASS_NOT_AVAILABLE(DWORD, BASS_RecordGetDevice, (), static_cast<DWORD>(-1))
BASS_NOT_AVAILABLE(BOOL, BASS_RecordFree, (), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_RecordGetInfo, (BASS_RECORDINFO * info), FALSE)
BASS_NOT_AVAILABLE(char*, BASS_RecordGetInputName, (int input), nullptr)
BASS_NOT_AVAILABLE(BOOL, BASS_RecordSetInput, (int input, DWORD setting), FALSE)
BASS_NOT_AVAILABLE(DWORD, BASS_RecordGetInput, (int input), static_cast<DWORD>(-1))
BASS_NOT_AVAILABLE(HRECORD, BASS_RecordStart,
                   (DWORD freq, DWORD chans, DWORD flags, RECORDPROC* proc, DWORD user), 0)
BASS_NOT_AVAILABLE(DWORD, BASS_ChannelGetDevice, (DWORD handle), static_cast<DWORD>(-1))
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelGetInfo, (DWORD handle, BASS_CHANNELINFO* info), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelPreBuf, (DWORD handle), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelSlideAttributes,
                   (DWORD handle, int freq, int volume, int pan, DWORD time), FALSE)
BASS_NOT_AVAILABLE(DWORD, BASS_ChannelIsSliding, (DWORD handle), 0)
BASS_NOT_AVAILABLE(DWORD, BASS_ChannelGetLevel, (DWORD handle), static_cast<DWORD>(-1))
BASS_NOT_AVAILABLE(HSYNC, BASS_ChannelSetSync,
                   (DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, DWORD user), 0)
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelRemoveSync, (DWORD handle, HSYNC sync), FALSE)
BASS_NOT_AVAILABLE(HDSP, BASS_ChannelSetDSP, (DWORD handle, DSPPROC* proc, DWORD user, int priority), 0)
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelRemoveDSP, (DWORD handle, HDSP dsp), FALSE)
BASS_NOT_AVAILABLE(HFX, BASS_ChannelSetFX, (DWORD handle, DWORD type, int priority), 0)
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelRemoveFX, (DWORD handle, HFX fx), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelSetEAXMix, (DWORD handle, float mix), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelGetEAXMix, (DWORD handle, float* mix), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelSetLink, (DWORD handle, DWORD chan), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_ChannelRemoveLink, (DWORD handle, DWORD chan), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_FXSetParameters, (HFX handle, void* par), FALSE)
BASS_NOT_AVAILABLE(BOOL, BASS_FXGetParameters, (HFX handle, void* par), FALSE)
#pragma GCC diagnostic pop

}  // extern "C"
