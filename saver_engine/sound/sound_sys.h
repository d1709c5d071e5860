// SoundSys, SampleRecord, StreamRecord, AudioLibrary: the sound layer over the audio library that
// travels inside the program as resource "BASS" 471 and is bound by name at run time.
#pragma once

#include <windows.h>

#include <vector>

#include "bass21.h"

class LogFile;

using ItemHandle = int;

struct SampleRecord {
  DWORD handle;
  char name[128];
  BYTE ok;
  DWORD channel;
  float position[3];
  float velocity[3];
};

struct StreamRecord {
  DWORD handle;
  char name[128];
  BYTE ok;
  float position[3];
  float velocity[3];
};

// The library image written to a temporary "bas" file, loaded, and its exports bound by name.
class AudioLibrary {
 public:
  AudioLibrary() = default;
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;
  ~AudioLibrary() { Unload(); }

  // Returns false when the resource is missing, the file cannot be written, the library does not
  // load or lacks a function that the layer calls; nothing is left on disk then.
  bool Load();
  // Frees the library and deletes the temporary file; safe to call at any time.
  void Unload();
  bool Loaded() const { return module_ != nullptr; }
  const char* TempFileName() const { return tempFile_; }

#define BASS_BOUND_EXPORT(ret, name, params) decltype(&::name) name = nullptr;
  BASS_FUNCTIONS(BASS_BOUND_EXPORT)
#undef BASS_BOUND_EXPORT

 private:
  bool WriteTempFile(const void* bytes, DWORD size);
  bool Bind();

  HMODULE module_ = nullptr;
  char tempFile_[MAX_PATH] = {};
};

class SoundSys {
 public:
  SoundSys() { ResetSoundSys(); }
  SoundSys(const SoundSys&) = delete;
  SoundSys& operator=(const SoundSys&) = delete;
  // Whatever way the program ends, the library is unloaded and its temporary file goes.
  ~SoundSys() { ShutdownSound(); }

  void ResetSoundSys();
  // Where the layer reports why sound is off; may stay null.
  void SetLog(LogFile* log) { log_ = log; }

  void InitSound(HWND window);
  void ShutdownSound();

  void SetMasterVolume(BYTE volume);
  void SetStreamVolume(BYTE volume);
  void SetSampleVolume(BYTE volume);

  ItemHandle LoadSample(const void* bytes, DWORD count, DWORD flags);
  ItemHandle LoadSampleFile(const char* fileName, DWORD flags);
  void PlaySample(ItemHandle index, bool loop);
  void PauseSample(ItemHandle index);
  void ResumeSample(ItemHandle index);
  void StopSample(ItemHandle index);
  void SetSampleAttributes(ItemHandle index, int frequency, int volume, int pan);
  void SetSample3DAttributes(ItemHandle index, float minDistance, float maxDistance, int insideAngle,
                             int outsideAngle, int outsideVolume);
  void SetSample3DPosition(ItemHandle index, float x, float y, float z, float vx, float vy, float vz);
  void FreeSample(ItemHandle index);

  ItemHandle LoadStream(const void* bytes, DWORD count, DWORD flags);
  ItemHandle LoadStreamFile(const char* fileName, DWORD flags);
  void PlayStream(ItemHandle index, bool loop);
  void PauseStream(ItemHandle index);
  void ResumeStream(ItemHandle index);
  void StopStream(ItemHandle index);
  void SetStreamSync(ItemHandle index, DWORD type, SYNCPROC* callback);
  void FreeStream(ItemHandle index);

  // The process-wide record lists, shared by every SoundSys.
  static std::vector<SampleRecord>& Samples();
  static std::vector<StreamRecord>& Streams();

  const AudioLibrary& Library() const { return lib_; }

  int enabled;
  int available3D;
  BYTE masterVolume;
  BYTE savedSystemVolume;
  BYTE streamVolume;
  BYTE sampleVolume;

 private:
  SampleRecord* ActiveSample(ItemHandle index);
  StreamRecord* ActiveStream(ItemHandle index);
  bool StartOutput(HWND window, DWORD flags);
  void Log(const char* text);

  bool volumeSaved_ = false;
  AudioLibrary lib_;
  LogFile* log_ = nullptr;
};
