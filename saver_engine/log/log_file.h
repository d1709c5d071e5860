// LogFile: the saver's optional text log, one CR LF line per call; LogMessageBox: its one warning box.
#pragma once

#include <fstream>

// Shows a box with no owner; the Windows build backs it with MessageBoxA, tests with a recorder.
using LogMessageBoxFn = void (*)(const char* text, const char* caption);
extern LogMessageBoxFn LogMessageBox;

// Logging stays off in the shipped configuration: the application copies its switch into
// `enabled` before `OpenLog`, and with 0 every call returns at once without touching the disk.
class LogFile {
 public:
  LogFile() = default;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void OpenLog(const char* fileName);
  void WriteLog(const char* text);
  void CloseLog();

  std::ofstream stream;
  unsigned char open = 0;
  unsigned char enabled = 1;

 private:
  void WriteLine(const char* text);
};
