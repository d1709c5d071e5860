/*
 * Plays samples and streams through the BASS library, which is carried as a resource, written to a
 * temporary file and loaded at run time. AudioLibrary looks after that file, the module and the
 * function pointers; SoundSys keeps the volumes and two lists of records, whose indexes are the
 * handles callers hold. InitSound has to succeed before anything sounds. If it fails, `enabled`
 * goes to 0 and the later calls pass without touching the library, so callers need no checks of
 * their own. ShutdownSound gives everything back and unloads the library.
 */
#include "sound_sys.h"

#include <cstdio>
#include <cstring>

#include "log_file.h"

namespace {

constexpr DWORD kOutputRate = 44100;

// The calls the layer makes: a library without any of them is no use to it.
const char* const kCalledExports[] = {"BASS_Init",
                                      "BASS_ErrorGetCode",
                                      "BASS_Start",
                                      "BASS_GetVolume",
                                      "BASS_SetVolume",
                                      "BASS_SetConfig",
                                      "BASS_Set3DFactors",
                                      "BASS_Apply3D",
                                      "BASS_SampleLoad",
                                      "BASS_StreamCreateFile",
                                      "BASS_SampleGetChannel",
                                      "BASS_ChannelIsActive",
                                      "BASS_ChannelPlay",
                                      "BASS_ChannelSetFlags",
                                      "BASS_ChannelPause",
                                      "BASS_ChannelStop",
                                      "BASS_ChannelSetAttributes",
                                      "BASS_ChannelSet3DAttributes",
                                      "BASS_ChannelSet3DPosition",
                                      "BASS_ChannelSetSync",
                                      "BASS_SampleStop",
                                      "BASS_SampleFree",
                                      "BASS_StreamFree",
                                      "BASS_Stop",
                                      "BASS_Free"};

// At most 127 characters are copied. strncpy writes no terminator when the source fills the room,
// so the last byte is set by hand.
void CopyName(char (&dst)[128], const char* src) {
  std::strncpy(dst, src, sizeof dst - 1);
  dst[sizeof dst - 1] = '\0';
}

}  // namespace

// On success the file is complete and closed, and `tempFile_` names it. A length of MAX_PATH or
// more means that the directory did not fit in the buffer. When no file was made the name is
// emptied, so that Unload has nothing to delete.
bool AudioLibrary::WriteTempFile(const void* bytes, DWORD size) {
  char dir[MAX_PATH];
  const DWORD len = GetTempPathA(MAX_PATH, dir);
  if (len == 0 || len >= MAX_PATH || GetTempFileNameA(dir, "bas", 0, tempFile_) == 0) {
    tempFile_[0] = '\0';
    return false;
  }
  // GetTempFileNameA has created the file: from here on every failure must delete it.
  HANDLE file =
      CreateFileA(tempFile_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  // The name stays in `tempFile_` on this way out, and on a short write below: Load then calls
  // Unload, which deletes the file by that name.
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes, size, &written, nullptr);
  // The file was opened without sharing, so it must be closed before LoadLibraryA can open it.
  CloseHandle(file);
  return ok && written == size;
}

// Works in two passes: first each pointer of the BASS_FUNCTIONS list is filled, with null where
// the export is missing, then the exports that are really called are demanded. A function in the
// list that nobody calls may thus be absent. A new call needs its name in kCalledExports as well,
// or a library without it would be accepted and the call would go through null.
bool AudioLibrary::Bind() {
// The member's name is also the export's name, and decltype gives the cast its type, so one list
// entry serves both.
#define BASS_BIND_EXPORT(ret, name, params) \
  name = reinterpret_cast<decltype(name)>(reinterpret_cast<void*>(GetProcAddress(module_, #name)));
  BASS_FUNCTIONS(BASS_BIND_EXPORT)
#undef BASS_BIND_EXPORT
  for (const char* name : kCalledExports) {
    if (!GetProcAddress(module_, name)) {
      return false;
    }
  }
  return true;
}

// Returns true only with the module loaded and each called export found; any other outcome leaves
// nothing loaded. Each resource step runs only if the one before gave something, so a single test
// of the pointer and the size covers them all.
bool AudioLibrary::Load() {
  // Lets go of an earlier module and its file first, so that loading twice does not leave them
  // behind.
  Unload();
  HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(471), L"BASS");
  HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  const DWORD size = res ? SizeofResource(nullptr, res) : 0;
  if (!bytes || size == 0) {
    return false;
  }
  if (WriteTempFile(bytes, size)) {
    module_ = LoadLibraryA(tempFile_);
  }
  if (!module_ || !Bind()) {
    Unload();
    return false;
  }
  return true;
}

// May be called at any time and repeatedly, also after a Load that got only part of the way, as
// each part is undone only if it is there.
void AudioLibrary::Unload() {
  if (module_) {
    // The module goes before the file, because Windows does not delete a DLL that is still loaded.
    FreeLibrary(module_);
    module_ = nullptr;
  }
#define BASS_UNBIND_EXPORT(ret, name, params) name = nullptr;
  BASS_FUNCTIONS(BASS_UNBIND_EXPORT)
#undef BASS_UNBIND_EXPORT
  if (tempFile_[0]) {
    DeleteFileA(tempFile_);
    tempFile_[0] = '\0';
  }
}

// One list for the whole program, made at the first call. It is handed out by reference, so
// changes made by callers change the list itself.
std::vector<SampleRecord>& SoundSys::Samples() {
  static std::vector<SampleRecord> list;
  return list;
}

std::vector<StreamRecord>& SoundSys::Streams() {
  static std::vector<StreamRecord> list;
  return list;
}

// Only the bookkeeping is set back; no BASS call is made. InitSound does not raise `enabled`
// itself, so after a shutdown this call has to come first.
void SoundSys::ResetSoundSys() {
  enabled = 1;
  available3D = 1;
  masterVolume = 100;
  savedSystemVolume = 100;
  streamVolume = 100;
  sampleVolume = 100;
  volumeSaved_ = false;
  Samples().clear();
  Streams().clear();
}

void SoundSys::Log(const char* text) {
  if (log_) {
    log_->WriteLog(text);
  }
}

// Opens the output and takes over its volume. InitSound calls it a second time without the 3D flag
// when the first try fails for want of 3D.
bool SoundSys::StartOutput(HWND window, DWORD flags) {
  if (!lib_.BASS_Init(1, kOutputRate, flags, window, nullptr)) {
    return false;
  }
  lib_.BASS_Start();
  // The system volume is read before SetMasterVolume changes it, or shutdown would put back the
  // program's own. A reading above 100 is no volume; then nothing is saved and shutdown leaves the
  // volume alone.
  const DWORD volume = lib_.BASS_GetVolume();
  if (volume <= 100) {
    savedSystemVolume = static_cast<BYTE>(volume);
    volumeSaved_ = true;
  }
  SetMasterVolume(masterVolume);
  return true;
}

// There are three outcomes: full sound, sound with `available3D` at 0, or no sound with `enabled`
// at 0 and the reason in the log.
void SoundSys::InitSound(HWND window) {
  if (!lib_.Load()) {
    enabled = 0;
    Log("SoundSys: the audio library could not be loaded, sound is off.");
    return;
  }
  if (!StartOutput(window, BASS_DEVICE_3D)) {
    // The code is taken at once, since the next BASS call replaces it.
    const DWORD code = lib_.BASS_ErrorGetCode();
    // An output without 3D still plays music: start it again without 3D rather than stay
    // enabled over a library that was never initialised.
    if (code == BASS_ERROR_NO3D && StartOutput(window, 0)) {
      available3D = 0;
      Log("SoundSys: no 3D sound on this output, playing without it.");
    } else {
      // The number logged belongs to the last attempt. If the first one failed for want of 3D, the
      // second has failed as well and its code is asked for now; otherwise the code already taken
      // is used.
      enabled = 0;
      char line[96];
      std::snprintf(line, sizeof line, "SoundSys: no audio output (error %lu), sound is off.",
                    static_cast<unsigned long>(code == BASS_ERROR_NO3D ? lib_.BASS_ErrorGetCode() : code));
      Log(line);
      return;
    }
  }
  // BASS leaves a factor as it is when given a negative value, so only the middle one, the
  // rolloff, is set to 1. 3D changes take effect with BASS_Apply3D.
  lib_.BASS_Set3DFactors(-1.0f, 1.0f, -1.0f);
  lib_.BASS_Apply3D();
}

// With sound disabled the value is not even remembered, unlike the stream and sample volumes
// below, which are stored in any case.
void SoundSys::SetMasterVolume(BYTE volume) {
  if (!enabled) {
    return;
  }
  masterVolume = volume;
  if (lib_.Loaded()) {
    lib_.BASS_SetVolume(volume);
  }
}

void SoundSys::SetStreamVolume(BYTE volume) {
  streamVolume = volume;
  if (enabled && lib_.Loaded()) {
    lib_.BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, volume);
  }
}

void SoundSys::SetSampleVolume(BYTE volume) {
  sampleVolume = volume;
  if (enabled && lib_.Loaded()) {
    lib_.BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, volume);
  }
}

// A record is added even when loading fails or sound is off, so the caller always gets a valid
// index; `ok` then stays false and ActiveSample refuses it. The index is the new size less one:
// the first sample gets 0.
ItemHandle SoundSys::LoadSample(const void* bytes, DWORD count, DWORD flags) {
  SampleRecord r{};
  CopyName(r.name, "Sample");
  if (enabled && lib_.Loaded()) {
    // The 1 before the flags allows one playback of this sample at a time.
    r.handle = lib_.BASS_SampleLoad(TRUE, const_cast<void*>(bytes), 0, count, 1, flags);
  }
  r.ok = r.handle != 0;
  Samples().push_back(r);
  return static_cast<ItemHandle>(Samples().size()) - 1;
}

ItemHandle SoundSys::LoadSampleFile(const char* fileName, DWORD flags) {
  SampleRecord r{};
  CopyName(r.name, fileName);
  if (enabled && lib_.Loaded()) {
    // FALSE makes BASS take the pointer as a file name, and a length of 0 means the whole file.
    r.handle = lib_.BASS_SampleLoad(FALSE, const_cast<char*>(fileName), 0, 0, 1, flags);
  }
  r.ok = r.handle != 0;
  Samples().push_back(r);
  return static_cast<ItemHandle>(Samples().size()) - 1;
}

// BASS reads a stream from this memory while it plays, so the bytes must stay in place until the
// stream is freed.
ItemHandle SoundSys::LoadStream(const void* bytes, DWORD count, DWORD flags) {
  StreamRecord r{};
  CopyName(r.name, "Stream");
  if (enabled && lib_.Loaded()) {
    r.handle = lib_.BASS_StreamCreateFile(TRUE, const_cast<void*>(bytes), 0, count, flags);
  }
  r.ok = r.handle != 0;
  Streams().push_back(r);
  return static_cast<ItemHandle>(Streams().size()) - 1;
}

ItemHandle SoundSys::LoadStreamFile(const char* fileName, DWORD flags) {
  StreamRecord r{};
  CopyName(r.name, fileName);
  if (enabled && lib_.Loaded()) {
    r.handle = lib_.BASS_StreamCreateFile(FALSE, const_cast<char*>(fileName), 0, 0, flags);
  }
  r.ok = r.handle != 0;
  Streams().push_back(r);
  return static_cast<ItemHandle>(Streams().size()) - 1;
}

// The gate for the calls that act on a sample: null when sound is off, the index is out of range
// or loading failed, and the caller then does nothing. The pointer leads into the list, so it must
// not be kept across a load or a free, which can move the records.
SampleRecord* SoundSys::ActiveSample(ItemHandle index) {
  if (!enabled || !lib_.Loaded() || index < 0 || index >= static_cast<ItemHandle>(Samples().size())) {
    return nullptr;
  }
  SampleRecord* r = &Samples()[index];
  return r->ok ? r : nullptr;
}

StreamRecord* SoundSys::ActiveStream(ItemHandle index) {
  if (!enabled || !lib_.Loaded() || index < 0 || index >= static_cast<ItemHandle>(Streams().size())) {
    return nullptr;
  }
  StreamRecord* r = &Streams()[index];
  return r->ok ? r : nullptr;
}

// A sample that is still active is left to play on and is not started again. BASS counts a paused
// channel as active too, so a paused sample goes on through ResumeSample and not from here.
void SoundSys::PlaySample(ItemHandle index, bool loop) {
  SampleRecord* r = ActiveSample(index);
  if (!r || lib_.BASS_ChannelIsActive(r->channel)) {
    return;
  }
  // The channel is fetched anew for each start and kept in the record, where pausing, stopping and
  // the attribute calls find it.
  r->channel = lib_.BASS_SampleGetChannel(r->handle, FALSE);
  lib_.BASS_ChannelPlay(r->channel, TRUE);
  lib_.BASS_ChannelSetFlags(r->channel, loop ? BASS_SAMPLE_LOOP : 0);
}

void SoundSys::PauseSample(ItemHandle index) {
  SampleRecord* r = ActiveSample(index);
  if (r && lib_.BASS_ChannelIsActive(r->channel)) {
    lib_.BASS_ChannelPause(r->channel);
  }
}

// FALSE continues from where the channel paused; TRUE, as in PlaySample, starts from the
// beginning. A stopped sample is not active and stays silent.
void SoundSys::ResumeSample(ItemHandle index) {
  SampleRecord* r = ActiveSample(index);
  if (r && lib_.BASS_ChannelIsActive(r->channel)) {
    lib_.BASS_ChannelPlay(r->channel, FALSE);
  }
}

void SoundSys::StopSample(ItemHandle index) {
  SampleRecord* r = ActiveSample(index);
  if (r && lib_.BASS_ChannelIsActive(r->channel)) {
    lib_.BASS_ChannelStop(r->channel);
  }
}

// Acts on the channel that PlaySample stored, so the sample has to be played first.
void SoundSys::SetSampleAttributes(ItemHandle index, int frequency, int volume, int pan) {
  if (SampleRecord* r = ActiveSample(index)) {
    lib_.BASS_ChannelSetAttributes(r->channel, frequency, volume, pan);
  }
}

void SoundSys::SetSample3DAttributes(ItemHandle index, float minDistance, float maxDistance, int insideAngle,
                                     int outsideAngle, int outsideVolume) {
  if (SampleRecord* r = ActiveSample(index)) {
    lib_.BASS_ChannelSet3DAttributes(r->channel, BASS_3DMODE_NORMAL, minDistance, maxDistance, insideAngle,
                                     outsideAngle, outsideVolume);
    lib_.BASS_Apply3D();
  }
}

void SoundSys::SetSample3DPosition(ItemHandle index, float x, float y, float z, float vx, float vy,
                                   float vz) {
  SampleRecord* r = ActiveSample(index);
  if (!r) {
    return;
  }
  // The record keeps the last position and velocity besides passing them on. The null in the call
  // leaves the orientation unchanged.
  r->position[0] = x;
  r->position[1] = y;
  r->position[2] = z;
  r->velocity[0] = vx;
  r->velocity[1] = vy;
  r->velocity[2] = vz;
  const BASS_3DVECTOR pos{x, y, z}, vel{vx, vy, vz};
  lib_.BASS_ChannelSet3DPosition(r->channel, &pos, nullptr, &vel);
  lib_.BASS_Apply3D();
}

// Checks the range itself and does not use ActiveSample, because a record whose loading failed, or
// one left when sound is off, must be removable too.
void SoundSys::FreeSample(ItemHandle index) {
  auto& list = Samples();
  if (index < 0 || index >= static_cast<ItemHandle>(list.size())) {
    return;
  }
  if (enabled && lib_.Loaded()) {
    lib_.BASS_SampleFree(list[index].handle);
  }
  list.erase(list.begin() + index);
}

// A stream is its own channel, so no channel has to be fetched. Unlike PlaySample, this starts
// again from the beginning even if the stream is playing.
void SoundSys::PlayStream(ItemHandle index, bool loop) {
  if (StreamRecord* r = ActiveStream(index)) {
    lib_.BASS_ChannelPlay(r->handle, TRUE);
    lib_.BASS_ChannelSetFlags(r->handle, loop ? BASS_SAMPLE_LOOP : 0);
  }
}

void SoundSys::PauseStream(ItemHandle index) {
  if (StreamRecord* r = ActiveStream(index)) {
    lib_.BASS_ChannelPause(r->handle);
  }
}

void SoundSys::ResumeStream(ItemHandle index) {
  if (StreamRecord* r = ActiveStream(index)) {
    lib_.BASS_ChannelPlay(r->handle, FALSE);
  }
}

void SoundSys::StopStream(ItemHandle index) {
  if (StreamRecord* r = ActiveStream(index)) {
    lib_.BASS_ChannelStop(r->handle);
  }
}

// BASS calls the function from a thread of its own, so it must not assume the caller's thread. The
// user value passed is 0, so the callback can tell streams apart only by the channel handle it
// gets.
void SoundSys::SetStreamSync(ItemHandle index, DWORD type, SYNCPROC* callback) {
  if (StreamRecord* r = ActiveStream(index)) {
    lib_.BASS_ChannelSetSync(r->handle, type, 0, callback, 0);
  }
}

void SoundSys::FreeStream(ItemHandle index) {
  auto& list = Streams();
  if (index < 0 || index >= static_cast<ItemHandle>(list.size())) {
    return;
  }
  if (enabled && lib_.Loaded()) {
    lib_.BASS_StreamFree(list[index].handle);
  }
  list.erase(list.begin() + index);
}

// The order matters: the volume goes back while `enabled` is still 1, because SetMasterVolume does
// nothing otherwise, and samples and streams are freed before BASS_Free closes the output. A
// second call finds `enabled` at 0 and skips all this. The records stay in their lists until
// ResetSoundSys clears them.
void SoundSys::ShutdownSound() {
  if (enabled && lib_.Loaded()) {
    // Only a volume that was read at start is put back.
    if (volumeSaved_) {
      SetMasterVolume(savedSystemVolume);
    }
    for (const SampleRecord& r : Samples()) {
      lib_.BASS_SampleStop(r.handle);
      lib_.BASS_SampleFree(r.handle);
    }
    for (const StreamRecord& r : Streams()) {
      lib_.BASS_StreamFree(r.handle);
    }
    lib_.BASS_Stop();
    lib_.BASS_Free();
    enabled = 0;
  }
  volumeSaved_ = false;
  // Runs even when sound is off, because an InitSound that found no output leaves the library
  // loaded and its temporary file on the disk.
  lib_.Unload();
}
