// Starting screensaver programs: the run waits (dispatching the thread's messages), settings do
// not wait, every handle is closed, and a program that cannot start gives the "Alert" box.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <thread>

#include "launch.h"
#include "screensaver_programs.h"
#include "test_support.h"
#include "uidriver.h"
#include "win32_services.h"

using namespace rotaver_test;

namespace {

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeScratchFolder("rotaver_launch_test");
    savers_.RecordRuns(folder_ + "record.txt", "200");
  }
  void TearDown() override { RemoveTree(folder_.substr(0, folder_.size() - 1)); }
  std::vector<std::string> Record() const { return savers_.Record(); }

  std::string folder_;
  FakeSavers savers_{{"rotlaunch.scr", "rotself.scr"}};
  Win32FileSystem files_;
  // rotself.scr stands for the manager's own program.
  ProgramFolder programs_ = MakeProgramFolder(SystemFolderA(), {savers_.PathOf("rotself.scr")}, files_);
};

// Set by the window below when a posted message arrives, with what the record held then.
std::string g_recordAtMessage;
std::string g_recordPath;
std::atomic<bool> g_dispatched;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    g_recordAtMessage = ReadFileText(g_recordPath);
    g_dispatched = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(LaunchTest, RunStartsWithSwitchInSystemFolderAndReturnsAfterTheEnd) {
  const std::string path = savers_.PathOf("rotlaunch.scr");
  EXPECT_EQ(0, StartScreensaverRun(path));
  const std::vector<std::string> expected = {"rotlaunch.scr|\"" + path + "\" -s|start",
                                             "rotlaunch.scr|\"" + path + "\" -s|end"};
  EXPECT_EQ(expected, Record());
}

TEST_F(LaunchTest, RunDispatchesTheThreadsMessagesWhileItWaits) {
  WNDCLASSA recorderClass = {};
  recorderClass.lpfnWndProc = Recorder;
  recorderClass.hInstance = GetModuleHandleA(nullptr);
  recorderClass.lpszClassName = "RotaverLaunchRecorder";
  RegisterClassA(&recorderClass);
  HWND window = CreateWindowExA(0, "RotaverLaunchRecorder", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                recorderClass.hInstance, nullptr);
  ASSERT_NE(nullptr, window);
  savers_.RecordHeldRuns(folder_ + "record.txt");
  g_recordPath = savers_.RecordPath();
  g_recordAtMessage = "not dispatched";
  g_dispatched = false;
  // Posted from another thread once the screensaver has started, so only a waiting loop that
  // dispatches can deliver it before the run returns; the screensaver ends once it is delivered,
  // or when a wait that does not dispatch has had ample time to show it.
  std::thread poster([&] {
    for (int i = 0; i < 2000 && ReadFileText(savers_.RecordPath()).empty(); ++i) Sleep(10);
    PostMessageA(window, WM_USER + 1, 0, 0);
    for (int i = 0; i < 2000 && !g_dispatched; ++i) Sleep(10);
    savers_.EndHeldRuns();
  });
  EXPECT_EQ(0, StartScreensaverRun(savers_.PathOf("rotlaunch.scr")));
  poster.join();
  const std::vector<std::string> atMessage = Lines(g_recordAtMessage);
  ASSERT_EQ(1u, atMessage.size()) << g_recordAtMessage;
  EXPECT_NE(std::string::npos, atMessage[0].find("|start"));
  DestroyWindow(window);
}

TEST_F(LaunchTest, RunClosesTheProcessAndThreadHandles) {
  const std::string path = savers_.PathOf("rotlaunch.scr");
  DWORD before = 0, after = 0;
  StartScreensaverRun(path);  // the first start loads what process creation keeps loaded
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
  for (int i = 0; i < 3; ++i) StartScreensaverRun(path);
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
  EXPECT_EQ(before, after);
}

TEST_F(LaunchTest, SettingsStartWithoutCommandLineAndReturnAtOnce) {
  savers_.RecordHeldRuns(folder_ + "record.txt");
  const std::string path = savers_.PathOf("rotlaunch.scr");
  // The program is held until the test lets it go, so an end in the record could only come from a
  // start that waited for it.
  EXPECT_EQ(0, StartScreensaverSettings(path));
  const std::vector<std::string> started = Record();
  EXPECT_TRUE(started.size() <= 1u);
  savers_.EndHeldRuns();
  for (int i = 0; i < 2000 && Record().size() < 2; ++i) Sleep(10);
  const std::vector<std::string> lines = Record();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(std::string::npos, lines[0].find("-s")) << lines[0];
  EXPECT_NE(std::string::npos, lines[1].find("|end"));
}

// Answers the "Alert" box of this process from another thread and keeps its text.
class AlertAnswer {
 public:
  AlertAnswer()
      : m_thread([this] {
          HWND box = uidriver::WaitForMessageBox(L"Alert", 20000, GetCurrentProcessId());
          if (!box) return;
          m_text = uidriver::MessageBoxText(box);
          uidriver::Click(box, IDOK);
        }) {}
  std::wstring Text() {
    if (m_thread.joinable()) m_thread.join();
    return m_text;
  }
  ~AlertAnswer() { Text(); }

 private:
  std::wstring m_text;
  std::thread m_thread;
};

TEST_F(LaunchTest, ProgramThatCannotStartGivesTheAlertBox) {
  // Another name of the manager's program, as its long name is of its short one.
  const std::string link = savers_.PathOf("rotself long name.scr");
  DeleteFileA(link.c_str());
  ASSERT_TRUE(CreateHardLinkA(link.c_str(), savers_.PathOf("rotself.scr").c_str(), nullptr));
  // notepad.exe is in the system folder, but it is no screensaver; the manager would start itself
  // without end.
  const struct {
    const char* filename;
  } cases[] = {{"rotmissing.scr"}, {"..\\rotlaunch.scr"}, {"notepad.exe"},
               {"QUILLM~1.SCR"},   {"rotself.scr"},       {"rotself long name.scr"}};
  for (const auto& c : cases) {
    TiXmlElement entry("Screensaver");
    entry.SetAttribute("filename", c.filename);
    {
      AlertAnswer alert;
      EXPECT_EQ(-1, RunScreensaver(entry, programs_, files_)) << c.filename;
      EXPECT_EQ(L"Cannot create process", alert.Text());
    }
    {
      AlertAnswer alert;
      EXPECT_EQ(-1, ConfigureScreensaver(entry, programs_, files_)) << c.filename;
      EXPECT_EQ(L"Cannot create process", alert.Text());
    }
  }
  DeleteFileA(link.c_str());
  EXPECT_TRUE(Record().empty());
}

TEST_F(LaunchTest, EntryRunsItsProgramFromTheSystemFolder) {
  TiXmlElement entry("Screensaver");
  entry.SetAttribute("filename", "rotlaunch.scr");
  EXPECT_EQ(0, RunScreensaver(entry, programs_, files_));
  const std::vector<std::string> lines = Record();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("rotlaunch.scr|\"" + SystemFolderA() + "\\rotlaunch.scr\" -s|end", lines[1]);
}

}  // namespace
