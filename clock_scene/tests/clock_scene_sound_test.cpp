// The scene's sound hooks over the recording stand-in library: what each combination of the Music
// and SFX settings starts, plays and shuts down, and what the log says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clock_scene.h"
#include "fake_bass_trace.h"
#include "text_platform.h"

namespace {

using Lines = std::vector<std::string>;

// One row of the parameter table: the two switches and the volume that SetUp copies into the
// scene's settings before StartSound reads them.
struct SoundCase {
  int music;
  int sfx;
  int volume;
};

// The members' order matters: trace_ is constructed before scene_ and destroyed after it, so it is
// there for the scene's whole life.
class ClockSceneSound : public ::testing::TestWithParam<SoundCase> {
 protected:
  void SetUp() override {
    logPath_ = FakeBassTrace::TempPath("clock_scene_sound_log.txt");
    scene_.log.enabled = 1;
    scene_.log.OpenLog(logPath_.c_str());
    scene_.settings.Music = GetParam().music;
    scene_.settings.SFX = GetParam().sfx;
    scene_.settings.MusicVolume = GetParam().volume;
  }
  void TearDown() override { DeleteFileA(logPath_.c_str()); }
  // Closes the log before reading it, so nothing the scene does afterwards is recorded; call it
  // last.
  Lines LogLines() {
    scene_.log.CloseLog();
    return FakeBassTrace::ReadLines(logPath_);
  }
  static bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  FakeBassTrace trace_;
  ClockScene scene_;
  std::string logPath_;
};

TEST_P(ClockSceneSound, StartsWhatTheSettingsAskForAndStopsItAll) {
  const SoundCase& c = GetParam();
  const bool on = c.music || c.sfx;
  scene_.StartSound();
  // The name is taken while the sound is running, because the check after StopSound needs it to
  // see that the file is gone.
  const std::string dll = scene_.sound.Library().TempFileName();
  EXPECT_EQ(on, FakeBassTrace::FileExists(dll));
  // Index 0 is the first record of the table, and -1 means that nothing was started.
  EXPECT_EQ(scene_.MusicStream, c.music ? 0 : -1);
  EXPECT_EQ(scene_.EffectChannel, c.sfx ? 0 : -1);

  Lines expected;
  if (on) {
    expected = {"BASS_Init 1 44100 4",
                "BASS_Start",
                "BASS_GetVolume",
                "BASS_SetVolume " + std::to_string(c.volume),
                "BASS_Set3DFactors -1 1 -1",
                "BASS_Apply3D"};
  }
  // Declared outside the branches because the calls expected from StopSound name the same handles.
  std::string stream, sample;
  if (c.music) {
    stream = std::to_string(SoundSys::Streams()[scene_.MusicStream].handle);
    const size_t size = ResourceBytes(L"SOUND", kMusicResourceId).size;
    // An absent resource would have size 0 and could still match the expected line, so it has to
    // fail here.
    ASSERT_GT(size, 0u);
    expected.insert(expected.end(),
                    {"BASS_StreamCreateFile 1 0 " + std::to_string(size) + " 0",
                     "BASS_ChannelPlay " + stream + " 1", "BASS_ChannelSetFlags " + stream + " 4"});
  }
  if (c.sfx) {
    // A sample has two handles: it is loaded, stopped and freed by its own, but played and placed
    // by that of the channel obtained from it.
    const SampleRecord& r = SoundSys::Samples()[scene_.EffectChannel];
    sample = std::to_string(r.handle);
    const std::string channel = std::to_string(r.channel);
    const size_t size = ResourceBytes(L"WAVE", kEffectResourceId).size;
    ASSERT_GT(size, 0u);
    expected.insert(expected.end(),
                    {"BASS_SampleLoad 1 0 " + std::to_string(size) + " 1 196616", "BASS_ChannelIsActive 0",
                     "BASS_SampleGetChannel " + sample + " 0", "BASS_ChannelPlay " + channel + " 1",
                     "BASS_ChannelSetFlags " + channel + " 4",
                     "BASS_ChannelSet3DAttributes " + channel + " 0 10 0 360 360 0", "BASS_Apply3D"});
  }
  // Calls() hands out what was recorded since it was last asked, so the comparison after StopSound
  // sees the shutdown alone. Comparing whole lists also catches extra calls and a changed order.
  EXPECT_EQ(trace_.Calls(), expected);

  scene_.StopSound();
  expected.clear();
  // The volume set on stopping is 37 in each case and not the setting's, and it is set before
  // anything is freed.
  if (on) expected = {"BASS_SetVolume 37"};
  if (c.sfx) expected.insert(expected.end(), {"BASS_SampleStop " + sample, "BASS_SampleFree " + sample});
  if (c.music) expected.push_back("BASS_StreamFree " + stream);
  if (on) expected.insert(expected.end(), {"BASS_Stop", "BASS_Free"});
  EXPECT_EQ(trace_.Calls(), expected);
  EXPECT_FALSE(FakeBassTrace::FileExists(dll));
  EXPECT_TRUE(Has(LogLines(), "SoundSys Init Comlete."));
}

// All four combinations of the switches. The volumes differ between the rows that play something,
// so a fixed value would not pass; with both off no library call is expected at all.
INSTANTIATE_TEST_SUITE_P(Settings, ClockSceneSound,
                         ::testing::Values(SoundCase{1, 1, 75}, SoundCase{1, 0, 100}, SoundCase{0, 1, 40},
                                           SoundCase{0, 0, 75}));

// Without an output the layer turns itself off: nothing plays, the log tells why, and the library's
// copy still goes at the end.
TEST(ClockSceneNoOutput, RunsSilentlyAndSaysWhy) {
  FakeBassTrace trace;
  // Both variables must be set before StartSound, whose BASS_Init is to fail with this error code.
  SetEnvironmentVariableA("FAKE_BASS_INIT", "0");
  SetEnvironmentVariableA("FAKE_BASS_ERROR", "23");
  const std::string logPath = FakeBassTrace::TempPath("clock_scene_sound_log.txt");
  ClockScene scene;
  scene.log.enabled = 1;
  scene.log.OpenLog(logPath.c_str());
  scene.settings.Music = 1;
  scene.settings.SFX = 1;
  scene.StartSound();
  const std::string dll = scene.sound.Library().TempFileName();
  EXPECT_EQ(trace.Calls(), (Lines{"BASS_Init 1 44100 4", "BASS_ErrorGetCode"}));
  EXPECT_EQ(scene.sound.enabled, 0);
  // Unlike a switched-off setting, which leaves -1, a failed start still gives valid indices;
  // their records are merely marked as not ok.
  EXPECT_EQ(SoundSys::Streams()[scene.MusicStream].ok, 0);
  EXPECT_EQ(SoundSys::Samples()[scene.EffectChannel].ok, 0);
  scene.StopSound();
  EXPECT_TRUE(trace.Calls().empty());
  EXPECT_FALSE(FakeBassTrace::FileExists(dll));
  scene.log.CloseLog();
  const Lines log = FakeBassTrace::ReadLines(logPath);
  DeleteFileA(logPath.c_str());
  const Lines tail = {"SoundSys: no audio output (error 23), sound is off.", "SoundSys Init Comlete."};
  // Searching for the pair demands that the two lines stand next to each other in this order,
  // wherever they are in the log.
  EXPECT_NE(std::search(log.begin(), log.end(), tail.begin(), tail.end()), log.end());
}

}  // namespace
