#include "log_file.h"

void LogFile::OpenLog(const char* fileName) {
  if (!enabled) return;
  open = 0;
  if (stream.is_open()) stream.close();
  // Binary mode with an explicit CR LF, so the file is byte for byte the same on every host.
  stream.open(fileName, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!stream.is_open()) {
    stream.clear();
    if (LogMessageBox) LogMessageBox("Warning", "Cant create log  file");
    return;
  }
  WriteLine("Log started");
  WriteLine("");
  open = 1;
}

void LogFile::WriteLog(const char* text) {
  if (!enabled || !open) return;
  WriteLine(text);
}

void LogFile::CloseLog() {
  if (!enabled || !open) return;
  WriteLine("");
  WriteLine("Log finished");
  stream.close();
  open = 0;
}

// Flushed per line so that the last line before a crash reaches the disk.
void LogFile::WriteLine(const char* text) {
  if (text) stream << text;
  stream << "\r\n";
  stream.flush();
}
