// services.h: FileSystem, Registry, Clock, SystemClock and LogSink, the outside services of the manager's
// core.
//
// The core never touches Windows itself. The Windows build backs these with the 8-bit "A" calls:
//   FileSystem::ReadWhole        CreateFileA + ReadFile (or fopen "rb")
//   FileSystem::Exists           _access(path, 0) == 0
//   FileSystem::ListFiles        FindFirstFileA/FindNextFileA, plain files only, bare names
//   FileSystem::ListNames        the same, with each file's short name (cAlternateFileName) too
//   FileSystem::WriteTemporary   GetTempFileNameA in the folder, WriteFile, FlushFileBuffers
//   FileSystem::Replace          MoveFileExA(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
//   FileSystem::Remove           DeleteFileA
//   FileSystem::LastFailure      FormatMessageA of the GetLastError that ended the step
//   FileSystem::Identify         GetFileInformationByHandle: volume serial number and file index
//   Registry                     RegOpenKeyA (never RegCreateKey), RegQueryValueExA, RegSetValueExA
// Method names avoid the Win32 macro names (DeleteFile, ReplaceFile ...) so that a backing that
// includes <windows.h> overrides the same names as the core sees.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// Receives one diagnostic line (an entry skipped for an unsafe name, a merge file left behind).
using LogSink = std::function<void(const std::string& line)>;

enum class ReadResult { Read, Unreadable, TooLarge };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The whole file, when it holds at most maxBytes; a larger one is not read at all.
  virtual ReadResult ReadWhole(const std::string& path, std::uint64_t maxBytes, std::string& bytes) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Bare names of the plain files that match a pattern such as "C:\x\NewScreensavers\*.xml".
  virtual std::vector<std::string> ListFiles(const std::string& pattern) = 0;
  // The same files by every bare name that opens each: its own and, where it has another, its short
  // name.
  virtual std::vector<std::string> ListNames(const std::string& pattern) = 0;
  // Writes bytes to a new file in folder (which ends with a backslash) and flushes it to disk, so
  // that a later Replace moves complete data; returns its path in tempPath.
  virtual bool WriteTemporary(const std::string& folder, const std::string& bytes, std::string& tempPath) = 0;
  // Puts source in place of target in one step; until it succeeds target keeps its old content.
  virtual bool Replace(const std::string& source, const std::string& target) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Why the last WriteTemporary or Replace failed, in the system's words; empty when not known.
  virtual std::string LastFailure() = 0;
  // A text that names the existing file itself, the same whatever name leads to it (a short and a
  // long name, two links); false when there is no such file.
  virtual bool Identify(const std::string& path, std::string& identity) = 0;
};

enum class RegistryRoot { CurrentUser, LocalMachine };

// Values under existing keys only: no operation creates a key.
class Registry {
 public:
  virtual ~Registry() = default;
  // At most 255 bytes of text, as stored (a longer value fails); false when the key or value is
  // missing or unreadable, or holds no text (a DWORD, binary data).
  virtual bool ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                          std::string& data) = 0;
  virtual bool ReadDword(RegistryRoot root, const std::string& key, const std::string& name,
                         std::uint32_t& value) = 0;
  // Whether the value is there, of any type and size.
  virtual bool ValueExists(RegistryRoot root, const std::string& key, const std::string& name) = 0;
  // REG_SZ with its terminating zero; false when the key does not exist or may not be written.
  virtual bool WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                           const std::string& text) = 0;
  virtual bool WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                          std::uint32_t value) = 0;
};

// Wall-clock time and its local calendar form.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::time_t Now() = 0;
  // localtime: false when the time has no local form.
  virtual bool ToLocal(std::time_t time, std::tm& local) = 0;
  // mktime with the daylight-saving state left to the runtime; false when it fails.
  virtual bool FromLocal(const std::tm& local, std::time_t& time) = 0;
};

// The C runtime's clock; the same on every platform.
class SystemClock final : public Clock {
 public:
  std::time_t Now() override;
  bool ToLocal(std::time_t time, std::tm& local) override;
  bool FromLocal(const std::tm& local, std::time_t& time) override;
};
