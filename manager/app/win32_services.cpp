/*
 * Carries out the core's file and registry requests with Win32 calls and turns handles, error
 * codes and exceptions into plain results. A file is saved in two steps: WriteTemporary writes the
 * bytes to a new file, then Replace moves that file over the target, so the target is not
 * rewritten in place. Both report trouble through Failed, which keeps the system's text for
 * LastFailure. The registry methods open an existing key for one call through OpenKey and never
 * create a key.
 */
#include "win32_services.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "file.h"

ReadResult Win32FileSystem::ReadWhole(const std::string& path, std::uint64_t maxBytes, std::string& bytes) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) return ReadResult::Unreadable;
  try {
    const ULONGLONG length = file.GetLength();
    // The second bound holds whatever maxBytes allows, so the length fits the 32-bit counts used
    // below. A file of exactly maxBytes is still read.
    if (length > maxBytes || length > 0x7FFFFFFF) return ReadResult::TooLarge;
    bytes.assign(static_cast<size_t>(length), '\0');
    UINT done = 0;
    while (done < bytes.size()) {
      const UINT read = file.Read(&bytes[done], static_cast<UINT>(bytes.size() - done));
      // A read of zero bytes ends the loop, which would otherwise spin. The resize below then
      // drops the unfilled zeros: 60 bytes read of 100 leave a text of 60.
      if (read == 0) break;
      done += read;
    }
    bytes.resize(done);
    return ReadResult::Read;
  } catch (const CFileException&) {
    return ReadResult::Unreadable;
  }
}

bool Win32FileSystem::Exists(const std::string& path) {
  // Mode 0 asks only whether the path exists, so folders count too.
  return _access(path.c_str(), 0) == 0;
}

namespace {

// Calls take for each match that is not a folder; no match, or a failed search, means no call. The
// next find overwrites the record, so take must copy what it wants to keep.
template <typename Take>
void ForEachPlainFile(const std::string& pattern, Take take) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) take(found);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

std::vector<std::string> Win32FileSystem::ListFiles(const std::string& pattern) {
  std::vector<std::string> names;
  ForEachPlainFile(pattern, [&](const WIN32_FIND_DATAA& found) { names.push_back(found.cFileName); });
  return names;
}

std::vector<std::string> Win32FileSystem::ListNames(const std::string& pattern) {
  std::vector<std::string> names;
  ForEachPlainFile(pattern, [&](const WIN32_FIND_DATAA& found) {
    names.push_back(found.cFileName);
    // A file with a separate short 8.3 name is listed under both names, so the result can be
    // longer than the number of files.
    if (found.cAlternateFileName[0]) names.push_back(found.cAlternateFileName);
  });
  return names;
}

bool Win32FileSystem::WriteTemporary(const std::string& folder, const std::string& bytes,
                                     std::string& tempPath) {
  char name[MAX_PATH] = {};
  // With 0 as the number the system picks an unused name and creates the file at once, so each
  // failure below has to delete it.
  if (!GetTempFileNameA(folder.c_str(), "cfg", 0, name)) return Failed(GetLastError());
  try {
    CFile file;
    if (!file.Open(name, CFile::modeCreate | CFile::modeWrite | CFile::osWriteThrough)) {
      // The error is taken before DeleteFileA, which can overwrite it.
      const DWORD error = GetLastError();
      DeleteFileA(name);
      return Failed(error);
    }
    size_t done = 0;
    while (done < bytes.size()) {
      // Writes go in pieces of at most 1 MiB, which also keeps each count within UINT: 2.5 MiB
      // takes three writes.
      const UINT chunk = static_cast<UINT>(std::min<size_t>(bytes.size() - done, 1u << 20));
      file.Write(bytes.data() + done, chunk);
      done += chunk;
    }
    file.Flush();
  } catch (const CFileException& e) {
    // The CFile was destroyed as the exception left the try block, so it is gone before its file
    // is deleted.
    DeleteFileA(name);
    return Failed(static_cast<DWORD>(e.m_lOsError));
  }
  tempPath = name;
  return true;
}

// A scanner or indexer that has the target open for a moment makes the rename fail with a sharing or
// access error; it is tried again, waiting a little longer each time (1.4 s in all), as SQLite does
// for its files, before the save is given up.
bool Win32FileSystem::Replace(const std::string& source, const std::string& target) {
  for (DWORD attempt = 0;; ++attempt) {
    // Copying is not allowed as a fallback, so source and target must be on the same volume; a
    // move across volumes fails.
    if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    const DWORD error = GetLastError();
    const bool held =
        error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
    // Attempts count from 0, so there are at most eleven moves with ten waits between them, 25 ms,
    // 50 ms and so on to 250 ms, 1375 ms together. Other errors would not pass by waiting and fail
    // at once.
    if (!held || attempt == 10) return Failed(error);
    Sleep(25 * (attempt + 1));
  }
}

bool Win32FileSystem::Remove(const std::string& path) {
  // Does not touch m_lastFailure, so the text of an earlier failed step outlives the clean-up
  // after it.
  return DeleteFileA(path.c_str()) != FALSE;
}

// The volume and the file's index on it name the file itself, whichever of its names was opened.
bool Win32FileSystem::Identify(const std::string& path, std::string& identity) {
  // Asking for no access and sharing everything avoids clashes with programs that have the file
  // open. The backup flag lets folders be opened as well.
  const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information = {};
  const bool known = GetFileInformationByHandle(file, &information) != FALSE;
  CloseHandle(file);
  if (!known) return false;
  char text[32];
  // Fixed widths keep the numbers apart: unpadded, index parts 1 and 23 would read the same as 12
  // and 3. The text is 8 + 1 + 16 = 25 characters, which fits the buffer with its zero.
  std::snprintf(text, sizeof text, "%08lx:%08lx%08lx",
                static_cast<unsigned long>(information.dwVolumeSerialNumber),
                static_cast<unsigned long>(information.nFileIndexHigh),
                static_cast<unsigned long>(information.nFileIndexLow));
  identity = text;
  return true;
}

bool Win32FileSystem::Failed(unsigned long error) {
  char text[512] = {};
  // System messages can contain placeholders such as %1; no arguments are passed, so inserts must
  // be ignored.
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      error, 0, text, sizeof text, nullptr);
  m_lastFailure.assign(text, length);
  // System texts end with a line break, which is trimmed here. The cast matters because isspace is
  // undefined for negative values, which bytes above 127 can be.
  while (!m_lastFailure.empty() && std::isspace(static_cast<unsigned char>(m_lastFailure.back())))
    m_lastFailure.pop_back();
  // For a code without a system text, length is 0 and the number is told instead, as in "system
  // error 12345".
  if (m_lastFailure.empty()) m_lastFailure = "system error " + std::to_string(error);
  return false;
}

namespace {

HKEY RootKey(RegistryRoot root) {
  return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// An existing key opened for the call and closed with the object.
struct OpenKey {
  HKEY key = nullptr;
  OpenKey(RegistryRoot root, const std::string& path) {
    // A key that cannot be opened leaves null, which the methods below test before use.
    if (RegOpenKeyA(RootKey(root), path.c_str(), &key) != ERROR_SUCCESS) key = nullptr;
  }
  ~OpenKey() {
    if (key) RegCloseKey(key);
  }
};

}  // namespace

bool Win32Registry::ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                               std::string& data) {
  OpenKey open(root, key);
  if (!open.key) return false;
  char buffer[256] = {};
  // Takes at most 255 bytes; a longer value fails the query and leaves data alone. Variables in a
  // REG_EXPAND_SZ text are not expanded.
  DWORD type = REG_NONE, size = 255;
  if (RegQueryValueExA(open.key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return false;
  // Stored text may or may not include its terminator: the four bytes "abc" and zero give "abc",
  // and so do the three bytes without it.
  data.assign(buffer, strnlen(buffer, size < 255 ? size : 255));
  return true;
}

bool Win32Registry::ReadDword(RegistryRoot root, const std::string& key, const std::string& name,
                              std::uint32_t& value) {
  OpenKey open(root, key);
  if (!open.key) return false;
  // The type is not asked for, so other data of up to four bytes is taken as well. Longer data
  // fails the query and leaves value alone.
  DWORD data = 0, size = sizeof data;
  if (RegQueryValueExA(open.key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size) !=
      ERROR_SUCCESS)
    return false;
  value = data;
  return true;
}

bool Win32Registry::ValueExists(RegistryRoot root, const std::string& key, const std::string& name) {
  OpenKey open(root, key);
  // With no buffer given, the query only tells whether the value is there, whatever its type or
  // size.
  return open.key &&
         RegQueryValueExA(open.key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool Win32Registry::WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                                const std::string& text) {
  OpenKey open(root, key);
  // The bound keeps size() + 1, the text with its zero, within a DWORD.
  if (!open.key || text.size() >= 0x7FFFFFFF) return false;
  return RegSetValueExA(open.key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

bool Win32Registry::WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                               std::uint32_t value) {
  OpenKey open(root, key);
  if (!open.key) return false;
  const DWORD data = value;
  return RegSetValueExA(open.key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                        sizeof data) == ERROR_SUCCESS;
}
