/*
 * Runs LogFile against real files and compares the exact bytes on disk. Each test gets its own
 * temporary folder, and the global LogMessageBox hook is swapped for a recorder during the test,
 * so a failed open can be checked without a window appearing.
 */
#include "log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// At file scope because the hook is a plain function pointer and can carry no state of its own;
// SetUp empties it for each test.
std::vector<std::pair<std::string, std::string>> boxes;

void RecordBox(const char* text, const char* caption) {
  boxes.emplace_back(text, caption);
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes.clear();
    saved_ = LogMessageBox;
    LogMessageBox = RecordBox;
    // The test's name in the folder keeps tests of this suite apart when they run in parallel
    // processes.
    dir_ = fs::temp_directory_path() /
           ("zentrel_log_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "Saver_Log.txt").string();
  }
  void TearDown() override {
    // The hook is global, so it must be put back for whatever runs next in the process.
    LogMessageBox = saved_;
    fs::remove_all(dir_);
  }
  std::string Contents() const {
    // Text mode would turn CR LF into LF on Windows and hide the bytes under test.
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  LogMessageBoxFn saved_ = nullptr;
  fs::path dir_;
  std::string path_;
};

TEST_F(LogFileTest, SessionWritesExactBytes) {
  LogFile log;
  log.OpenLog(path_.c_str());
  EXPECT_EQ(log.open, 1);
  log.WriteLog("Create Config Window complete.");
  log.WriteLog("");
  log.CloseLog();
  EXPECT_EQ(log.open, 0);
  EXPECT_EQ(Contents(),
            "Log started\r\n\r\n"
            "Create Config Window complete.\r\n"
            "\r\n"
            "\r\nLog finished\r\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LogFileTest, EachLineReachesTheDiskAtOnce) {
  LogFile log;
  log.OpenLog(path_.c_str());
  log.WriteLog("Video mode controls init complete.");
  // Read while the log is still open, so this passes only if each line was flushed.
  EXPECT_EQ(Contents(), "Log started\r\n\r\nVideo mode controls init complete.\r\n");
}

TEST_F(LogFileTest, DisabledLogCreatesNoFileAndShowsNoBox) {
  LogFile log;
  log.enabled = 0;
  log.OpenLog(path_.c_str());
  log.WriteLog("line");
  log.CloseLog();
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(log.open, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LogFileTest, CloseTwiceWritesLogFinishedOnce) {
  LogFile log;
  log.OpenLog(path_.c_str());
  log.CloseLog();
  // The first close set open to 0, so this one returns before writing.
  log.CloseLog();
  EXPECT_EQ(Contents(), "Log started\r\n\r\n\r\nLog finished\r\n");
}

TEST_F(LogFileTest, WriteBeforeOpenWritesNothing) {
  LogFile log;
  log.WriteLog("too early");
  EXPECT_FALSE(fs::exists(path_));
  log.OpenLog(path_.c_str());
  // The early line was dropped, not queued: it does not appear once the file opens.
  log.CloseLog();
  EXPECT_EQ(Contents(), "Log started\r\n\r\n\r\nLog finished\r\n");
}

TEST_F(LogFileTest, OpenEmptiesAnExistingFile) {
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the log opens.
  std::ofstream(path_, std::ios::binary) << "old text from the last run\r\n";
  LogFile log;
  log.OpenLog(path_.c_str());
  log.CloseLog();
  EXPECT_EQ(Contents(), "Log started\r\n\r\n\r\nLog finished\r\n");
}

TEST_F(LogFileTest, UncreatableFileShowsOneBoxAndLaterCallsDoNothing) {
  // Opening a stream does not create folders, so a missing parent makes the open fail.
  const std::string missing = (dir_ / "no_such_folder" / "Config_Log.txt").string();
  LogFile log;
  log.OpenLog(missing.c_str());
  log.WriteLog("lost");
  log.CloseLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Warning");
  EXPECT_EQ(boxes[0].second, "Cant create log  file");
  EXPECT_EQ(log.open, 0);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(LogFileTest, ReopenAfterCloseStartsAFreshFile) {
  LogFile log;
  log.OpenLog(path_.c_str());
  log.WriteLog("first");
  log.CloseLog();
  log.OpenLog(path_.c_str());
  log.WriteLog("second");
  log.CloseLog();
  EXPECT_EQ(Contents(), "Log started\r\n\r\nsecond\r\n\r\nLog finished\r\n");
}

TEST_F(LogFileTest, DestructorClosesAnOpenFile) {
  {
    LogFile log;
    log.OpenLog(path_.c_str());
    log.WriteLog("left open");
  }
  // The stream's destructor closes the file, but the closing lines come from CloseLog alone.
  EXPECT_EQ(Contents(), "Log started\r\n\r\nleft open\r\n");
}

}  // namespace
