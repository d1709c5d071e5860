#include "test_support.h"

#include <fstream>
#include <sstream>

namespace rotaver_test {

std::string WinePathA(const char* unixPath) {
  // Wine shows the Unix root as drive Z:, so "/tmp/a" becomes "Z:\tmp\a"; the path has to be
  // absolute.
  std::string out = "Z:";
  for (const char* c = unixPath; *c; ++c) out += *c == '/' ? '\\' : *c;
  return out;
}

std::string ReadFileText(const std::string& path) {
  // Binary mode keeps CR LF pairs as they are. A file that cannot be opened gives an empty text,
  // the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

bool FileExists(const std::string& path) {
  // True for folders as well as files.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // Without this the recursion would enter the same folder again and then its parent. In a
      // do-while loop, continue still runs FindNextFileA, so the search moves on.
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &found));
    // The search holds the folder open, so it ends before the folder itself is removed.
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

std::string MakeScratchFolder(const char* name) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + name;
  // CreateDirectoryA fails on a folder that exists, so what an earlier run left is removed first.
  RemoveTree(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder + "\\";
}

std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // The folder must end with a backslash, as MakeScratchFolder returns it: "C:\t" would search for
  // "C:\t*" and list its neighbours.
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline cuts at the line feed only, so "a\r\nb\r\n" gives "a" and "b", with no empty line at
    // the end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

RegistryValueGuard::RegistryValueGuard(HKEY root, const std::string& key, const std::string& name)
    : m_root(root), m_key(key), m_name(name) {
  HKEY opened = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, &disposition) !=
      ERROR_SUCCESS)
    return;
  // Decides how the destructor cleans up: a key made here goes as a whole, an older one only gets
  // its value back.
  m_createdKey = disposition == REG_CREATED_NEW_KEY;
  DWORD size = 0;
  // The first query gets the type and size, the second the bytes. m_existed turns true only when
  // the bytes were read too.
  if (RegQueryValueExA(opened, name.c_str(), nullptr, &m_type, nullptr, &size) == ERROR_SUCCESS) {
    m_data.resize(size);
    m_existed =
        RegQueryValueExA(opened, name.c_str(), nullptr, &m_type, m_data.data(), &size) == ERROR_SUCCESS;
  }
  RegCloseKey(opened);
}

RegistryValueGuard::~RegistryValueGuard() {
  if (m_createdKey) {
    RegDeleteKeyA(m_root, m_key.c_str());
    return;
  }
  HKEY opened = nullptr;
  if (RegOpenKeyExA(m_root, m_key.c_str(), 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) return;
  // The saved type is written back with the bytes, so a value that a test replaced with another
  // type is restored exactly.
  if (m_existed)
    RegSetValueExA(opened, m_name.c_str(), 0, m_type, m_data.data(), static_cast<DWORD>(m_data.size()));
  else
    RegDeleteValueA(opened, m_name.c_str());
  RegCloseKey(opened);
}

namespace {

// The guard's key opened for one call (the guard made sure it exists).
struct GuardKey {
  HKEY key = nullptr;
  GuardKey(HKEY root, const std::string& path) {
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) key = nullptr;
  }
  ~GuardKey() {
    if (key) RegCloseKey(key);
  }
};

}  // namespace

void RegistryValueGuard::SetString(const std::string& text) {
  GuardKey open(m_root, m_key);
  // The size counts the terminating zero, which REG_SZ data should include.
  RegSetValueExA(open.key, m_name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
}

void RegistryValueGuard::SetDword(DWORD value) {
  GuardKey open(m_root, m_key);
  RegSetValueExA(open.key, m_name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void RegistryValueGuard::Delete() {
  GuardKey open(m_root, m_key);
  RegDeleteValueA(open.key, m_name.c_str());
}

bool RegistryValueGuard::ReadDword(DWORD& value) const {
  GuardKey open(m_root, m_key);
  // A value longer than four bytes fails the query. The type is tested only afterwards, so value
  // means something only when the result is true.
  DWORD type = 0, size = sizeof value;
  return RegQueryValueExA(open.key, m_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
             ERROR_SUCCESS &&
         type == REG_DWORD;
}

std::string RegistryValueGuard::ReadString() const {
  GuardKey open(m_root, m_key);
  char buffer[1024] = {};
  // One byte is held back, so the zeroed buffer ends the text even when the stored data has no
  // terminator. Data over 1023 bytes reads as "".
  DWORD type = 0, size = sizeof buffer - 1;
  if (RegQueryValueExA(open.key, m_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return "";
  return buffer;
}

std::string SystemFolderA() {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return folder;
}

FakeSavers::FakeSavers(std::vector<std::string> names) : m_names(std::move(names)) {
  // FALSE lets the copy overwrite a file of the same name.
  for (const std::string& name : m_names)
    CopyFileA(WinePathA(FAKE_SAVER).c_str(), PathOf(name).c_str(), FALSE);
}

FakeSavers::~FakeSavers() {
  // The event is set before its handle is closed; otherwise runs still waiting on it would have
  // only their time limit to end them.
  if (m_hold) {
    EndHeldRuns();
    CloseHandle(m_hold);
  }
  for (const std::string& name : m_names) DeleteFileA(PathOf(name).c_str());
  // The variables belong to the whole process; a null value removes them, so programs started
  // later do not inherit them.
  SetEnvironmentVariableA("ROTAVER_FAKE_RECORD", nullptr);
  SetEnvironmentVariableA("ROTAVER_FAKE_MS", nullptr);
  SetEnvironmentVariableA("ROTAVER_FAKE_HOLD", nullptr);
}

void FakeSavers::RecordRuns(const std::string& recordPath, const char* runMs) {
  m_record = recordPath;
  SetEnvironmentVariableA("ROTAVER_FAKE_RECORD", m_record.c_str());
  SetEnvironmentVariableA("ROTAVER_FAKE_MS", runMs);
}

void FakeSavers::RecordHeldRuns(const std::string& recordPath) {
  const std::string name = "rotaver_fake_hold_" + std::to_string(GetCurrentProcessId());
  // A manual-reset event stays set, so one SetEvent releases all waiting runs and lets later ones
  // end at once. The process id in its name keeps test processes running side by side apart.
  if (!m_hold) m_hold = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  // A second call reuses the event, which EndHeldRuns may have left set.
  ResetEvent(m_hold);
  RecordRuns(recordPath, "60000");
  SetEnvironmentVariableA("ROTAVER_FAKE_HOLD", name.c_str());
}

void FakeSavers::EndHeldRuns() {
  // Needs an earlier RecordHeldRuns, which creates the event.
  SetEvent(m_hold);
}

std::vector<std::string> FakeSavers::Record() const {
  return Lines(ReadFileText(m_record));
}

std::string FakeSavers::PathOf(const std::string& name) const {
  return SystemFolderA() + "\\" + name;
}

}  // namespace rotaver_test
