// FakeBassTrace: what the tests over the stand-in library (fake_bass) share: its answers set to
// "works" and the calls it recorded, plus the file helpers those tests need.
#pragma once

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

class FakeBassTrace {
 public:
  // Each object starts an empty trace and the library's default answers: output starts, the
  // output volume read at start is 37.
  FakeBassTrace() : path_(TempPath("fake_bass_trace.txt")) {
    DeleteFileA(path_.c_str());
    SetEnvironmentVariableA("FAKE_BASS_TRACE", path_.c_str());
    SetEnvironmentVariableA("FAKE_BASS_INIT", "1");
    SetEnvironmentVariableA("FAKE_BASS_ERROR", "0");
    SetEnvironmentVariableA("FAKE_BASS_VOLUME", "37");
  }

  // The calls since the last look, one line each with its arguments.
  std::vector<std::string> Calls() {
    auto lines = ReadLines(path_);
    DeleteFileA(path_.c_str());
    return lines;
  }

  static std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
  }

  static bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  static std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

 private:
  std::string path_;
};
