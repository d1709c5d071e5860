// Test helpers: Wine paths of build products, files, folders, registry value guards, and the
// stand-in screensavers installed into the system folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace rotaver_test {

// "Z:\..." for a path of the build tree.
std::string WinePathA(const char* unixPath);
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// Removes a folder with everything below it.
void RemoveTree(const std::string& folder);
// A new empty folder under the temporary folder, ending with a backslash.
std::string MakeScratchFolder(const char* name);
// Bare names of the files in a folder.
std::vector<std::string> FolderFiles(const std::string& folder);
std::vector<std::string> Lines(const std::string& text);

// Puts a registry value back as it was (or removes it, and the key when the guard made it) when
// the guard goes; the key is created when missing.
class RegistryValueGuard {
 public:
  RegistryValueGuard(HKEY root, const std::string& key, const std::string& name);
  ~RegistryValueGuard();
  RegistryValueGuard(const RegistryValueGuard&) = delete;
  RegistryValueGuard& operator=(const RegistryValueGuard&) = delete;
  void SetString(const std::string& text);
  void SetDword(DWORD value);
  void Delete();
  bool ReadDword(DWORD& value) const;
  std::string ReadString() const;
  const std::string& Name() const { return m_name; }

 private:
  HKEY m_root;
  std::string m_key, m_name;
  bool m_createdKey = false, m_existed = false;
  DWORD m_type = 0;
  std::vector<BYTE> m_data;
};

// Copies the stand-in screensaver into the system folder under each name and removes the copies
// when it goes. Once told a record file, every stand-in this process starts adds its lines there
// and stays up for runMs milliseconds, or, with held runs, until the test ends them; the telling
// ends with the object, and so does any hold.
class FakeSavers {
 public:
  explicit FakeSavers(std::vector<std::string> names);
  ~FakeSavers();
  FakeSavers(const FakeSavers&) = delete;
  FakeSavers& operator=(const FakeSavers&) = delete;
  std::string PathOf(const std::string& name) const;
  void RecordRuns(const std::string& recordPath, const char* runMs);
  // Each run stays up until EndHeldRuns, and a minute at most, however long the test takes to look
  // at what goes on meanwhile; runs started after that end at once.
  void RecordHeldRuns(const std::string& recordPath);
  void EndHeldRuns();
  const std::string& RecordPath() const { return m_record; }
  // The record's lines: "name|command line|start" and "name|command line|end" for each run.
  std::vector<std::string> Record() const;

 private:
  std::vector<std::string> m_names;
  std::string m_record;
  HANDLE m_hold = nullptr;
};

std::string SystemFolderA();

}  // namespace rotaver_test
