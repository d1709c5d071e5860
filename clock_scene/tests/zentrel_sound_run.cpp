// zentrel.scr's sound from the outside: started in its test window with the sound settings of each
// case, held running while the caller records what comes out, then ended as a user would. The
// temporary copy of the audio library is there exactly while sound is on, and gone at the end.
// The caller picks one case per run (--gtest_filter=*/Music and so on) and the audio driver, and
// reads the line kEndingLine, written the moment zentrel is told to end, to find that moment in its
// recording.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "uidriver.h"
#include "zentrel_launch.h"

namespace {

constexpr const wchar_t* kSaverClass = L"Zentrel 3D SS";
// Long enough for the caller's check to find seconds of music even when output starts late.
constexpr DWORD kHoldMs = 8000;
constexpr const char* kEndingLine = "zentrel is told to end";

// The audio library's temporary copies: "bas" files in the temp folder that zentrel shares with us.
std::vector<std::wstring> AudioLibraryCopies() {
  wchar_t dir[MAX_PATH];
  const DWORD len = GetTempPathW(MAX_PATH, dir);
  std::vector<std::wstring> files;
  if (len == 0 || len >= MAX_PATH) return files;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((std::wstring(dir) + L"bas*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    files.push_back(std::wstring(dir) + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

enum class Ending { MouseMoves, Close };

struct SoundCase {
  const char* name;
  DWORD music;  // stored booleans: 2 on, 1 off
  DWORD sfx;
  bool soundOn;
  Ending ending;
};

class ZentrelSound : public ::testing::TestWithParam<SoundCase> {
 protected:
  void SetUp() override {
    ResetSettingsKey();
    // A copy left by a run that was killed would hide whether this run leaves one.
    for (const std::wstring& file : AudioLibraryCopies()) DeleteFileW(file.c_str());
  }
};

TEST_P(ZentrelSound, RunsWithItsSoundSettingsAndLeavesNoLibraryCopy) {
  const SoundCase& c = GetParam();
  ASSERT_TRUE(SetSettingsValue(L"Music", c.music));
  ASSERT_TRUE(SetSettingsValue(L"SFX", c.sfx));
  ASSERT_TRUE(SetSettingsValue(L"MusicVolume", 100));
  ASSERT_TRUE(SetSettingsValue(L"ExitOnMouseMove", 2));
  SetCursorPos(1000, 700);  // off the window, so that only the test's moves reach it

  RunningZentrel saver(L"/t");
  HWND window = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, saver.process.Id());
  ASSERT_NE(nullptr, window);
  const bool copied = WaitUntil([] { return !AudioLibraryCopies().empty(); }, c.soundOn ? 20000 : 3000);
  EXPECT_EQ(c.soundOn, copied);
  EXPECT_TRUE(saver.StillRuns(kHoldMs));

  std::printf("%s\n", kEndingLine);
  std::fflush(stdout);
  if (c.ending == Ending::MouseMoves) {
    // The 31st move ends the test window.
    for (int move = 1; move <= 31; ++move) uidriver::PostMouseMove(window, 10 + move, 20);
  } else {
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  EXPECT_TRUE(saver.EndsCleanly(20000));
  EXPECT_TRUE(AudioLibraryCopies().empty());
}

// "NoDevice" runs with every audio driver of Wine switched off: the library loads, finds no output
// and the saver runs on silently.
INSTANTIATE_TEST_SUITE_P(Cases, ZentrelSound,
                         ::testing::Values(SoundCase{"Music", 2, 1, true, Ending::MouseMoves},
                                           SoundCase{"Effect", 1, 2, true, Ending::Close},
                                           SoundCase{"Off", 1, 1, false, Ending::Close},
                                           SoundCase{"NoDevice", 2, 2, true, Ending::Close}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

}  // namespace
