// CFile: an owning wrapper over a Win32 file handle, 8-bit names.
#pragma once

#include <windows.h>

#include "exceptions.h"

// Open reports failure by its result; Read, Write, Flush and the static operations throw
// CFileException, as the framework's callers expect.
class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoTruncate = 0x0100,
    modeCreate = 0x1000,
    osWriteThrough = 0x4000,
  };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // Asks the system to put everything written so far on the disk.
  void Flush();
  void Close();
  ULONGLONG GetLength() const;

  static void Rename(const char* oldName, const char* newName);
  static void Remove(const char* fileName);

  HANDLE m_hFile = INVALID_HANDLE_VALUE;

 private:
  [[noreturn]] void ThrowLastError() const;

  std::string m_strFileName;
};
