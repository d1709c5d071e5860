// Our audio library as the sound layer loads it from the program's resources, on the "no sound"
// device (so the test needs no audio hardware) and with no audio driver at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "log_file.h"
#include "pcm_source.h"
#include "sound_sys.h"

namespace {

// Points into the loaded program image, so nothing has to be freed and the bytes stay valid while
// the program runs. Null bytes mean the resource was not found.
struct Resource {
  const uint8_t* bytes = nullptr;
  DWORD size = 0;
};

Resource FindOwnResource(int id, const wchar_t* type) {
  HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
  return {data ? static_cast<const uint8_t*>(LockResource(data)) : nullptr,
          res ? SizeofResource(nullptr, res) : 0};
}

// Decodes in the test program itself, without going through the loaded library, to give the
// samples that the library's output is compared with. Null when the data cannot be opened as a
// source.
std::shared_ptr<zaudio::PcmBlock> Decode(const Resource& r) {
  auto src = zaudio::OpenPcmSource(r.bytes, r.size, true);
  return src ? zaudio::DecodeAll(*src) : nullptr;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits until the playing channel's position reaches `bytes`; false when it does not within a
// time that only a mixer that never runs exceeds. A loaded machine may hold the mixer up for a
// while, and it makes up the time when it runs.
bool PlaysUpTo(AudioLibrary& lib, DWORD channel, QWORD bytes) {
  // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
  // gives 512 ms. The position is looked at about every 10 ms, for 10 seconds at most.
  for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(10))
    if (lib.BASS_ChannelGetPosition(channel) >= bytes) return true;
  return false;
}

// Where `part` sits in `whole` (in samples), or -1.
long Find(const std::vector<int16_t>& whole, const std::vector<int16_t>& part, size_t step) {
  if (part.size() > whole.size()) return -1;
  // Positions count 16-bit values, not frames. A step of 2 keeps left and right of stereo data in
  // line, and mono data needs a step of 1.
  for (size_t at = 0; at + part.size() <= whole.size(); at += step) {
    if (std::equal(part.begin(), part.end(), whole.begin() + at)) return static_cast<long>(at);
  }
  return -1;
}

class OwnLibrary : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(lib.Load());
    ASSERT_TRUE(lib.BASS_Init(0, 44100, BASS_DEVICE_3D, nullptr, nullptr));
  }
  void TearDown() override {
    // After a failed load the function pointers may be null, so the output is freed only when the
    // library is there. It has to be freed before Unload takes the code out of memory.
    if (lib.Loaded()) lib.BASS_Free();
    // The path is copied first, because the file is looked for after the library object has let go
    // of it.
    const std::string dll = lib.TempFileName();
    lib.Unload();
    EXPECT_FALSE(FileExists(dll));
  }
  AudioLibrary lib;
};

TEST_F(OwnLibrary, ANoSoundDevicePlaysTheMusicAndHandsOutWhatItPlayed) {
  const Resource music = FindOwnResource(468, L"SOUND");
  ASSERT_TRUE(music.bytes);
  auto reference = Decode(music);
  ASSERT_TRUE(reference);
  EXPECT_EQ(lib.BASS_GetVersion(), 0x10002u);

  const HSTREAM stream = lib.BASS_StreamCreateFile(TRUE, const_cast<uint8_t*>(music.bytes), 0, music.size, 0);
  ASSERT_NE(stream, 0u) << lib.BASS_ErrorGetCode();
  const QWORD length = lib.BASS_StreamGetLength(stream);
  // Lengths and positions are in bytes; a frame of 16-bit stereo takes 2 * 2 = 4 of them, so one
  // second is 176400.
  EXPECT_EQ(length, reference->Frames() * 4);
  const float seconds = lib.BASS_ChannelBytes2Seconds(stream, length);
  EXPECT_GE(seconds, 60.0f);
  EXPECT_LE(seconds, 120.0f);
  EXPECT_EQ(lib.BASS_ChannelSeconds2Bytes(stream, 1.0f), 44100u * 4);

  const DWORD started = GetTickCount();
  ASSERT_TRUE(lib.BASS_ChannelPlay(stream, TRUE));
  EXPECT_TRUE(lib.BASS_ChannelSetFlags(stream, BASS_SAMPLE_LOOP));
  EXPECT_EQ(lib.BASS_ChannelIsActive(stream), static_cast<DWORD>(BASS_ACTIVE_PLAYING));
  // 0.1 s is 17640 bytes, a little more than the 16384 fetched below, so the channel has played
  // enough to fill the whole request.
  ASSERT_TRUE(PlaysUpTo(lib, stream, lib.BASS_ChannelSeconds2Bytes(stream, 0.1f)));
  std::vector<int16_t> heard(4096 * 2);
  ASSERT_EQ(lib.BASS_ChannelGetData(stream, heard.data(), 4096 * 4), 4096u * 4);
  const QWORD pos = lib.BASS_ChannelGetPosition(stream);
  const float at = lib.BASS_ChannelBytes2Seconds(stream, pos);
  // The clock paces the "no sound" device: its position runs ahead of the time since the play by
  // no more than the second at most that the mixer makes up after a stall.
  EXPECT_LT(at, (GetTickCount() - started) / 1000.0f + 1.1f);
  // What the channel played is the decoded music, sample for sample, and lies behind its position.
  const std::vector<int16_t> start(reference->samples.begin(), reference->samples.begin() + 44100 * 2 * 4);
  // Searches the first four seconds, 44100 * 2 * 4 values. That is ample, since the block is
  // fetched soon after 0.1 s has played.
  const long found = Find(start, heard, 2);
  ASSERT_GE(found, 0);
  // The index counts 16-bit values and the position bytes, so an index of 1000 stands for byte
  // 2000.
  EXPECT_LE(static_cast<QWORD>(found) * 2, pos);
  // A block of silence could match a quiet part of the music by accident, so some value must
  // differ from 0.
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int16_t v) { return v != 0; }));

  ASSERT_TRUE(lib.BASS_ChannelPause(stream));
  EXPECT_EQ(lib.BASS_ChannelIsActive(stream), static_cast<DWORD>(BASS_ACTIVE_PAUSED));
  const QWORD paused = lib.BASS_ChannelGetPosition(stream);
  Sleep(100);
  // A paused channel must not move, even though the mixer has had 100 ms to run.
  EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), paused);
  // Moved while paused, so the position can be read back exactly: 176400 bytes, one second in.
  EXPECT_TRUE(lib.BASS_ChannelSetPosition(stream, 44100 * 4));
  EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), 44100u * 4);
  // The length is one past the last valid position and is refused.
  EXPECT_FALSE(lib.BASS_ChannelSetPosition(stream, length));
  EXPECT_EQ(lib.BASS_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_POSITION));
  lib.BASS_StreamFree(stream);
  EXPECT_EQ(lib.BASS_ChannelIsActive(stream), static_cast<DWORD>(BASS_ACTIVE_STOPPED));
  // A freed handle reports "stopped" like an idle one; only the error code tells that it no longer
  // exists.
  EXPECT_EQ(lib.BASS_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_HANDLE));
}

TEST_F(OwnLibrary, ADecodingStreamHandsOutTheMusicFromWhereItIs) {
  const Resource music = FindOwnResource(468, L"SOUND");
  auto reference = Decode(music);
  ASSERT_TRUE(reference);
  const HSTREAM stream =
      lib.BASS_StreamCreateFile(TRUE, const_cast<uint8_t*>(music.bytes), 0, music.size, BASS_STREAM_DECODE);
  ASSERT_NE(stream, 0u);
  std::vector<int16_t> got(1024 * 2);
  // 4096 bytes are 1024 stereo frames, or 2048 values. A decoding stream is not played, so there
  // is nothing to wait for and the data starts exactly at the first sample.
  ASSERT_EQ(lib.BASS_ChannelGetData(stream, got.data(), 4096), 4096u);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), reference->samples.begin()));
  ASSERT_TRUE(lib.BASS_ChannelSetPosition(stream, 44100 * 4));
  ASSERT_EQ(lib.BASS_ChannelGetData(stream, got.data(), 4096), 4096u);
  // Byte 44100 * 4 is value 44100 * 2, as each value takes two bytes.
  EXPECT_TRUE(std::equal(got.begin(), got.end(), reference->samples.begin() + 44100 * 2));
  // Data is pulled from a decoding stream by the caller, so it cannot be sent to the output as
  // well.
  EXPECT_FALSE(lib.BASS_ChannelPlay(stream, TRUE));
  EXPECT_EQ(lib.BASS_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_DECODE));
}

TEST_F(OwnLibrary, TheEffectSampleLoopsOnAThreeDChannel) {
  const Resource wave = FindOwnResource(475, L"WAVE");
  ASSERT_TRUE(wave.bytes);
  auto reference = Decode(wave);
  ASSERT_TRUE(reference);
  // The 1 allows a single playback at a time, which the end of the test relies on.
  const HSAMPLE sample =
      lib.BASS_SampleLoad(TRUE, const_cast<uint8_t*>(wave.bytes), 0, wave.size, 1, 0x30008);
  ASSERT_NE(sample, 0u) << lib.BASS_ErrorGetCode();
  const HCHANNEL ch = lib.BASS_SampleGetChannel(sample, FALSE);
  ASSERT_NE(ch, 0u);
  ASSERT_TRUE(lib.BASS_ChannelPlay(ch, TRUE));
  ASSERT_TRUE(lib.BASS_ChannelSetFlags(ch, BASS_SAMPLE_LOOP));
  ASSERT_TRUE(lib.BASS_ChannelSet3DAttributes(ch, 0, 10.0f, 0.0f, 360, 360, 0));
  const BASS_3DVECTOR pos{0, 0, 20}, vel{0, 60, 0};
  ASSERT_TRUE(lib.BASS_ChannelSet3DPosition(ch, &pos, nullptr, &vel));
  lib.BASS_Apply3D();
  float minD = 0, maxD = 0;
  // Starts from a value that the call must overwrite, as does pan below; a call that wrote nothing
  // would otherwise pass.
  DWORD mode = 9;
  ASSERT_TRUE(lib.BASS_ChannelGet3DAttributes(ch, &mode, &minD, &maxD, nullptr, nullptr, nullptr));
  EXPECT_EQ(mode, 0u);
  EXPECT_EQ(minD, 10.0f);
  EXPECT_GT(maxD, minD);  // a maximum of 0 leaves the default
  DWORD freq = 0, volume = 0;
  int pan = 1;
  ASSERT_TRUE(lib.BASS_ChannelGetAttributes(ch, &freq, &volume, &pan));
  EXPECT_EQ(freq, 44100u);
  EXPECT_EQ(volume, 100u);
  EXPECT_EQ(pan, 0);
  // Waits for as many bytes as are fetched next, 4096 or 2048 values.
  ASSERT_TRUE(PlaysUpTo(lib, ch, 4096));
  std::vector<int16_t> heard(2048);
  ASSERT_EQ(lib.BASS_ChannelGetData(ch, heard.data(), 4096), 4096u);
  EXPECT_GE(Find(reference->samples, heard, 1), 0);
  // One playback at most: the next channel takes this one's place, the furthest from the listener.
  const HCHANNEL next = lib.BASS_SampleGetChannel(sample, FALSE);
  EXPECT_NE(next, 0u);
  EXPECT_EQ(lib.BASS_ChannelIsActive(ch), static_cast<DWORD>(BASS_ACTIVE_STOPPED));
  // The error shows that the old channel is gone, not merely stopped, so a handle kept from an
  // earlier playback cannot be used again.
  EXPECT_EQ(lib.BASS_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_HANDLE));
  EXPECT_TRUE(lib.BASS_SampleStop(sample));
  lib.BASS_SampleFree(sample);
  // Freeing the sample ends its handle too, and no channel can be had from it any more.
  EXPECT_EQ(lib.BASS_SampleGetChannel(sample, FALSE), 0u);
}

TEST_F(OwnLibrary, VolumesConfigurationAndFactors) {
  EXPECT_EQ(lib.BASS_GetVolume(), 100u);
  // Volumes run up to 100. A value above that is refused, not cut down.
  EXPECT_FALSE(lib.BASS_SetVolume(101));
  EXPECT_EQ(lib.BASS_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_ILLPARAM));
  EXPECT_TRUE(lib.BASS_SetVolume(40));
  EXPECT_EQ(lib.BASS_GetVolume(), 40u);
  EXPECT_EQ(lib.BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, 30), 30u);
  EXPECT_EQ(lib.BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 60), 60u);
  EXPECT_EQ(lib.BASS_GetConfig(BASS_CONFIG_GVOL_SAMPLE), 30u);
  EXPECT_EQ(lib.BASS_GetConfig(BASS_CONFIG_GVOL_STREAM), 60u);
  // An unknown option is reported by -1 and the error code, whereas a known one returns the value
  // now in force.
  EXPECT_EQ(lib.BASS_SetConfig(0, 500), static_cast<DWORD>(-1));
  EXPECT_EQ(lib.BASS_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_NOTAVAIL));
  // A negative factor leaves that setting as it is: distance and Doppler stay at 1 and only the
  // rolloff becomes 2. The layer's own call with -1, 1, -1 depends on this.
  EXPECT_TRUE(lib.BASS_Set3DFactors(-1.0f, 2.0f, -1.0f));
  float d = 0, r = 0, p = 0;
  EXPECT_TRUE(lib.BASS_Get3DFactors(&d, &r, &p));
  EXPECT_EQ(d, 1.0f);
  EXPECT_EQ(r, 2.0f);
  EXPECT_EQ(p, 1.0f);
  const BASS_3DVECTOR pos{1, 2, 3};
  // Null vectors are left unchanged, so the front read back below still has its starting z of 1.
  EXPECT_TRUE(lib.BASS_Set3DPosition(&pos, nullptr, nullptr, nullptr));
  BASS_3DVECTOR got{}, front{};
  EXPECT_TRUE(lib.BASS_Get3DPosition(&got, nullptr, &front, nullptr));
  EXPECT_EQ(got.z, 3.0f);
  EXPECT_EQ(front.z, 1.0f);
  // SetUp has already started this device; a second start without BASS_Free in between is refused,
  // even with other flags.
  EXPECT_FALSE(lib.BASS_Init(0, 44100, 0, nullptr, nullptr));
  EXPECT_EQ(lib.BASS_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_ALREADY));
  EXPECT_TRUE(lib.BASS_Stop());
  EXPECT_TRUE(lib.BASS_Start());
  EXPECT_TRUE(lib.BASS_Pause());
}

// The library is called while the table is being built, so every result is stored before the first
// check, and by then the error code belongs to the last failing call only.
TEST_F(OwnLibrary, WhatTheLibraryDoesNotOfferFailsAsNotAvailable) {
  const uint8_t bytes[16] = {};
  const BASS_3DVECTOR v{};
  struct Case {
    const char* name;
    bool failed;
  } cases[] = {
      {"MusicLoad", lib.BASS_MusicLoad(TRUE, const_cast<uint8_t*>(bytes), 0, 16, 0, 0) == 0},
      {"StreamCreate", lib.BASS_StreamCreate(44100, 2, 0, nullptr, 0) == 0},
      {"StreamCreateURL", lib.BASS_StreamCreateURL(const_cast<char*>("http://x/"), 0, 0, nullptr, 0) == 0},
      {"ChannelSetSync", lib.BASS_ChannelSetSync(1, BASS_SYNC_END, 0, nullptr, 0) == 0},
      {"ChannelSetFX", lib.BASS_ChannelSetFX(1, 0, 0) == 0},
      {"RecordInit", !lib.BASS_RecordInit(-1)},
      {"SetEAXParameters", !lib.BASS_SetEAXParameters(0, 0, 0, 0)},
      {"GetCPU", lib.BASS_GetCPU() < 0},
      {"GetDeviceDescription", lib.BASS_GetDeviceDescription(0) == nullptr},
      {"SampleCreate", lib.BASS_SampleCreate(16, 44100, 1, 0) == nullptr},
      {"Set3DPosition then Get3DPosition of channel 1", !lib.BASS_ChannelSet3DPosition(1, &v, nullptr, &v)},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.failed) << c.name;
  // Called once more so that the error code read next is surely the one from this function.
  EXPECT_EQ(lib.BASS_MusicLoad(TRUE, const_cast<uint8_t*>(bytes), 0, 16, 0, 0), 0u);
  EXPECT_EQ(lib.BASS_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_NOTAVAIL));
  EXPECT_EQ(lib.BASS_StreamCreateFile(TRUE, const_cast<uint8_t*>(bytes), 0, 16, 0), 0u);
  // Loading a stream is offered, so 16 zero bytes fail because of their format and not as
  // unavailable.
  EXPECT_EQ(lib.BASS_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_FILEFORM));
}

// Uses no fixture, because the layer has to load the library and choose the device itself. It
// expects a machine without an audio output; with a working one, enabled would be 1 and the test
// would fail.
TEST(SoundSysOwnLibrary, WithoutAnAudioDeviceTheLayerStaysSilentAndSaysWhy) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  const std::string logPath = std::string(dir) + "sound_sys_test_log.txt";
  LogFile log;
  log.OpenLog(logPath.c_str());
  SoundSys sound;
  sound.SetLog(&log);
  sound.InitSound(nullptr);
  EXPECT_EQ(sound.enabled, 0);
  const Resource music = FindOwnResource(468, L"SOUND");
  const ItemHandle m = sound.LoadStream(music.bytes, music.size, 0);
  // The load still returns an index that can be used, and its record is marked as failed, so the
  // play call below has nothing to start.
  EXPECT_EQ(SoundSys::Streams()[m].ok, 0);
  sound.PlayStream(m, true);
  const std::string dll = sound.Library().TempFileName();
  // The destructor calls this again at the end of the test, so a second shutdown has to do no
  // harm.
  sound.ShutdownSound();
  EXPECT_FALSE(FileExists(dll));
  log.CloseLog();
  std::ifstream in(logPath);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("SoundSys: no audio output (error 23), sound is off."), std::string::npos) << text;
  // Closed by hand, because Windows would not delete the file while this stream holds it open.
  in.close();
  DeleteFileA(logPath.c_str());
}

}  // namespace
