// The sound layer's own decisions, over a stand-in library that records every call it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_bass_trace.h"
#include "log_file.h"
#include "sound_sys.h"

namespace {

std::string TempPath(const char* name) {
  return FakeBassTrace::TempPath(name);
}
bool FileExists(const std::string& path) {
  return FakeBassTrace::FileExists(path);
}
std::vector<std::string> ReadLines(const std::string& path) {
  return FakeBassTrace::ReadLines(path);
}

// The framework builds a new fixture for each test, so trace_ puts the default answers back and
// deletes lines left by the previous test, including those written when its SoundSys was
// destroyed.
class SoundSysFake : public ::testing::Test {
 protected:
  // The calls since the last look.
  std::vector<std::string> Calls() { return trace_.Calls(); }
  FakeBassTrace trace_;
};

using Lines = std::vector<std::string>;
// Expected after a start without 3D as well as after one with it.
const char* const k3DFactors = "BASS_Set3DFactors -1 1 -1";

TEST_F(SoundSysFake, InitStartsThreeDOutputAndShutdownPutsTheVolumeBack) {
  SoundSys sound;
  // Set before InitSound, which hands it to the output: the 75 in BASS_SetVolume below.
  sound.masterVolume = 75;
  sound.InitSound(nullptr);
  // The volume is read before it is set; the other way round the layer would save its own 75
  // instead of the 37 it must put back.
  EXPECT_EQ(Calls(), (Lines{"BASS_Init 1 44100 4", "BASS_Start", "BASS_GetVolume", "BASS_SetVolume 75",
                            k3DFactors, "BASS_Apply3D"}));
  EXPECT_EQ(sound.enabled, 1);
  EXPECT_EQ(sound.available3D, 1);
  EXPECT_EQ(sound.savedSystemVolume, 37);
  // Copied into a string because the pointer leads into the library object's own buffer, and the
  // path is needed after the shutdown.
  const std::string dll = sound.Library().TempFileName();
  EXPECT_NE(dll.find("bas"), std::string::npos);
  EXPECT_TRUE(FileExists(dll));

  const std::vector<uint8_t> bytes(64, 1);
  const ItemHandle s0 = sound.LoadSample(bytes.data(), 64, 0x30008);
  const ItemHandle m0 = sound.LoadStream(bytes.data(), 64, 0);
  EXPECT_EQ(s0, 0);
  EXPECT_EQ(m0, 0);
  const DWORD sample = SoundSys::Samples()[0].handle, stream = SoundSys::Streams()[0].handle;
  // 196616 is 0x30008 in decimal, so the flags arrive unchanged. The 1 before it is the number of
  // simultaneous playbacks.
  EXPECT_EQ(Calls(), (Lines{"BASS_SampleLoad 1 0 64 1 196616", "BASS_StreamCreateFile 1 0 64 0"}));

  sound.ShutdownSound();
  // The old volume goes back while the output is still open, each sample is stopped before it is
  // freed, and the output itself is released last.
  EXPECT_EQ(Calls(), (Lines{"BASS_SetVolume 37", "BASS_SampleStop " + std::to_string(sample),
                            "BASS_SampleFree " + std::to_string(sample),
                            "BASS_StreamFree " + std::to_string(stream), "BASS_Stop", "BASS_Free"}));
  EXPECT_EQ(sound.enabled, 0);
  EXPECT_FALSE(FileExists(dll));
  EXPECT_EQ(SoundSys::Samples().size(), 1u);  // the lists keep their records
}

TEST_F(SoundSysFake, AnOutputWithoutThreeDStartsAgainWithoutItAndPlaysTheMusic) {
  // The first start fails and the second succeeds. Error 21 is what makes the layer try again with
  // flags 0; the next test shows that error 23 does not.
  SetEnvironmentVariableA("FAKE_BASS_INIT", "0,1");
  SetEnvironmentVariableA("FAKE_BASS_ERROR", "21");
  SoundSys sound;
  sound.InitSound(nullptr);
  // The test leaves masterVolume alone, so 100 is the value a newly reset layer asks for.
  EXPECT_EQ(Calls(), (Lines{"BASS_Init 1 44100 4", "BASS_ErrorGetCode", "BASS_Init 1 44100 0", "BASS_Start",
                            "BASS_GetVolume", "BASS_SetVolume 100", k3DFactors, "BASS_Apply3D"}));
  EXPECT_EQ(sound.enabled, 1);
  EXPECT_EQ(sound.available3D, 0);
  const uint8_t music[16] = {};
  const ItemHandle m = sound.LoadStream(music, sizeof music, 0);
  sound.PlayStream(m, true);
  const std::string h = std::to_string(SoundSys::Streams()[m].handle);
  // Looping is switched on after the play call, as a flag on the stream's own handle; a stream
  // needs no separate channel.
  EXPECT_EQ(Calls(), (Lines{"BASS_StreamCreateFile 1 0 16 0", "BASS_ChannelPlay " + h + " 1",
                            "BASS_ChannelSetFlags " + h + " 4"}));
  sound.ShutdownSound();
  EXPECT_EQ(Calls().front(), "BASS_SetVolume 37");
}

TEST_F(SoundSysFake, WhenNoStartWorksSoundIsOffAndNoVolumeIsRestored) {
  struct Case {
    const char* error;
    Lines calls;
    const char* log;
  } cases[] = {
      {"21",
       {"BASS_Init 1 44100 4", "BASS_ErrorGetCode", "BASS_Init 1 44100 0", "BASS_ErrorGetCode"},
       "SoundSys: no audio output (error 21), sound is off."},
      {"23",
       {"BASS_Init 1 44100 4", "BASS_ErrorGetCode"},
       "SoundSys: no audio output (error 23), sound is off."},
  };
  for (const Case& c : cases) {
    // A single "0" repeats for every start, so with error 21 both attempts fail, and with error 23
    // the layer gives up after one.
    SetEnvironmentVariableA("FAKE_BASS_INIT", "0");
    SetEnvironmentVariableA("FAKE_BASS_ERROR", c.error);
    const std::string logPath = TempPath("fake_bass_log.txt");
    // Declared before the layer and so destroyed after it, because the layer keeps a bare pointer
    // to the log.
    LogFile log;
    log.OpenLog(logPath.c_str());
    SoundSys sound;
    sound.SetLog(&log);
    sound.InitSound(nullptr);
    EXPECT_EQ(Calls(), c.calls) << c.error;
    EXPECT_EQ(sound.enabled, 0);
    const uint8_t bytes[8] = {};
    // With sound off a load still adds a record and returns its index, here 0 since the new
    // SoundSys has emptied the lists. Success is told by ok, not by the returned number.
    EXPECT_EQ(sound.LoadStream(bytes, 8, 0), 0);
    EXPECT_EQ(SoundSys::Streams()[0].ok, 0);
    sound.PlayStream(0, true);
    const std::string dll = sound.Library().TempFileName();
    sound.ShutdownSound();
    EXPECT_TRUE(Calls().empty()) << c.error;  // above all, no BASS_SetVolume of a volume never read
    EXPECT_FALSE(FileExists(dll));
    log.CloseLog();
    const Lines written = ReadLines(logPath);
    EXPECT_NE(std::find(written.begin(), written.end(), c.log), written.end()) << c.error;
    DeleteFileA(logPath.c_str());
  }
}

TEST_F(SoundSysFake, TheTemporaryLibraryGoesWithTheLayerWhateverTheWayOut) {
  std::string dll;
  {
    // No ShutdownSound here: the end of the block runs the destructor, which has to do the same
    // work.
    SoundSys sound;
    sound.InitSound(nullptr);
    dll = sound.Library().TempFileName();
    EXPECT_TRUE(FileExists(dll));
  }
  EXPECT_FALSE(FileExists(dll));
  EXPECT_EQ(Calls().back(), "BASS_Free");
}

TEST_F(SoundSysFake, APlayingSampleIsNotRestartedAndThreeDCallsGoToItsChannel) {
  SoundSys sound;
  sound.InitSound(nullptr);
  const uint8_t wave[32] = {};
  const ItemHandle fx = sound.LoadSample(wave, sizeof wave, 0x30008);
  // Throws away the calls of the start and the load, so the next look shows those of PlaySample
  // alone.
  Calls();
  sound.PlaySample(fx, true);
  const std::string s = std::to_string(SoundSys::Samples()[fx].handle);
  const std::string c = std::to_string(SoundSys::Samples()[fx].channel);
  // The record has no channel yet, hence the question about handle 0; the answer "stopped" leads
  // to a new channel, which is then played and set to loop.
  EXPECT_EQ(Calls(), (Lines{"BASS_ChannelIsActive 0", "BASS_SampleGetChannel " + s + " 0",
                            "BASS_ChannelPlay " + c + " 1", "BASS_ChannelSetFlags " + c + " 4"}));
  sound.PlaySample(fx, false);
  // The layer asks once and leaves the running channel alone, so the loop value false of this
  // second call is not applied either.
  EXPECT_EQ(Calls(), (Lines{"BASS_ChannelIsActive " + c}));
  sound.SetSample3DAttributes(fx, 10.0f, 0.0f, 360, 360, 0);
  sound.SetSample3DPosition(fx, 1, 2, 3, 0, 60, 0);
  // Each 3D setter ends with BASS_Apply3D, and "-" shows that no orientation is passed.
  EXPECT_EQ(Calls(), (Lines{"BASS_ChannelSet3DAttributes " + c + " 0 10 0 360 360 0", "BASS_Apply3D",
                            "BASS_ChannelSet3DPosition " + c + " 1 2 3 - 0 60 0", "BASS_Apply3D"}));
  EXPECT_EQ(SoundSys::Samples()[fx].position[2], 3.0f);
  sound.StopSample(fx);
  sound.PlaySample(fx, false);
  const auto calls = Calls();
  // Two calls come from StopSample and four from PlaySample, the same four as in the first play.
  // The last one names the new channel, so it is read from the record again instead of reusing c.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[1], "BASS_ChannelStop " + c);
  EXPECT_EQ(calls[5], "BASS_ChannelSetFlags " + std::to_string(SoundSys::Samples()[fx].channel) + " 0");
}

TEST_F(SoundSysFake, IndicesOutsideTheListsAndFailedLoadsAreIgnored) {
  SoundSys sound;
  sound.InitSound(nullptr);
  const uint8_t bytes[4] = {};
  sound.LoadSample(bytes, sizeof bytes, 0);
  sound.LoadStream(bytes, sizeof bytes, 0);
  const ItemHandle failed = sound.LoadStream(bytes, 0, 0);  // the library refuses an empty block
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(SoundSys::Streams()[1].ok, 0);
  Calls();
  // Each list is tested below its start and past its end. The samples hold one record, so 1 and 2
  // are both outside; in the streams 1 is the record of the failed load and 2 is outside.
  for (ItemHandle i : {-1, 1, 2}) {
    sound.PlaySample(i, true);
    sound.SetSampleAttributes(i, 0, 50, 0);
    sound.FreeSample(i);
  }
  for (ItemHandle i : {-1, 1, 2}) {
    sound.PlayStream(i, true);
    sound.StopStream(i);
    sound.SetStreamSync(i, BASS_SYNC_END, nullptr);
  }
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SoundSysFake, FreeingMovesLaterRecordsDownAndResetEmptiesTheSharedLists) {
  SoundSys sound;
  sound.InitSound(nullptr);
  const uint8_t bytes[4] = {};
  for (int i = 0; i < 3; ++i) sound.LoadSample(bytes, sizeof bytes, 0);
  const DWORD first = SoundSys::Samples()[0].handle, second = SoundSys::Samples()[1].handle;
  Calls();
  sound.FreeSample(0);
  EXPECT_EQ(Calls(), (Lines{"BASS_SampleFree " + std::to_string(first)}));
  ASSERT_EQ(SoundSys::Samples().size(), 2u);
  // An ItemHandle is a position in the list, not a lasting name: after index 0 is freed, the
  // sample that was 1 answers to 0, and indices kept by callers must be adjusted.
  EXPECT_EQ(SoundSys::Samples()[0].handle, second);
  SoundSys other;  // every layer shares the lists, and resetting one empties them
  EXPECT_TRUE(SoundSys::Samples().empty());
  sound.ShutdownSound();
}

}  // namespace
