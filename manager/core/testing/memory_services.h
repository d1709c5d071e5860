// memory_services.h: MemoryFileSystem, MemoryRegistry and TestClock, in-memory services for the
// core's tests and fuzz targets.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services.h"

// Thrown by MemoryFileSystem where a test asks for the process to die.
struct SimulatedCrash : std::runtime_error {
  SimulatedCrash() : std::runtime_error("simulated crash") {}
};

// Files by full path. ListFiles and ListNames understand "folder\*suffix" (suffix compared ignoring
// case).
class MemoryFileSystem final : public FileSystem {
 public:
  enum class Fault { None, FailWrite, FailReplace, CrashBeforeReplace };

  ReadResult ReadWhole(const std::string& path, std::uint64_t maxBytes, std::string& bytes) override;
  bool Exists(const std::string& path) override;
  std::vector<std::string> ListFiles(const std::string& pattern) override;
  // The files' names and the names of the links there to them.
  std::vector<std::string> ListNames(const std::string& pattern) override;
  bool WriteTemporary(const std::string& folder, const std::string& bytes, std::string& tempPath) override;
  bool Replace(const std::string& source, const std::string& target) override;
  bool Remove(const std::string& path) override;
  // "Simulated fault" while a fault is set.
  std::string LastFailure() override;
  // The file's own path in files, whichever link led to it.
  bool Identify(const std::string& path, std::string& identity) override;

  std::map<std::string, std::string> files;
  // Another name of a file (a link, a short name): path -> the file's own path in files.
  std::map<std::string, std::string> links;
  Fault fault = Fault::None;
  int temporaries = 0;
  // The calls of Exists and Identify so far, each a look at the disk on Windows.
  int existsCalls = 0;
  int identifyCalls = 0;

 private:
  std::string Resolve(const std::string& path) const;
};

class MemoryRegistry final : public Registry {
 public:
  using Key = std::pair<RegistryRoot, std::string>;

  bool ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                  std::string& data) override;
  bool ReadDword(RegistryRoot root, const std::string& key, const std::string& name,
                 std::uint32_t& value) override;
  bool ValueExists(RegistryRoot root, const std::string& key, const std::string& name) override;
  bool WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                   const std::string& text) override;
  bool WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                  std::uint32_t value) override;

  void CreateKey(RegistryRoot root, const std::string& key) { keys.insert({root, key}); }

  std::set<Key> keys;
  // String values hold their bytes as stored, terminating zero included.
  std::map<std::pair<Key, std::string>, std::string> strings;
  std::map<std::pair<Key, std::string>, std::uint32_t> dwords;
  // Values of other types (binary data): their names only.
  std::set<std::pair<Key, std::string>> others;
};

// A clock whose local time is UTC, so tests need no time zone.
class TestClock final : public Clock {
 public:
  std::time_t Now() override { return now; }
  bool ToLocal(std::time_t time, std::tm& local) override;
  bool FromLocal(const std::tm& local, std::time_t& time) override;

  std::time_t now = 0;
};

// Seconds since 1970 of a UTC calendar time.
std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second);
