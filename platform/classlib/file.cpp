/*
 * Wraps one Win32 file handle, with INVALID_HANDLE_VALUE standing for a closed file. Open
 * translates the flag word into CreateFile arguments and stores the handle and name only on
 * success. The later operations use that handle, and their failures pass through ThrowLastError,
 * which adds the stored name to the system error.
 */
#include "file.h"

namespace {

[[noreturn]] void ThrowOsError(LONG error, const std::string& name) {
  throw CFileException(CFileException::OsErrorToCause(error), error, name);
}

}  // namespace

CFile::~CFile() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
  // An object can be reused: the earlier file is closed first, so it stays closed even when this
  // open fails.
  Close();
  DWORD access = GENERIC_READ;
  // The low two bits hold the access mode and the 0x70 bits the sharing mode, so each is compared
  // as a field. For example, 0x1021 is modeCreate, shareDenyWrite and modeWrite.
  if ((openFlags & 3) == modeWrite) access = GENERIC_WRITE;
  if ((openFlags & 3) == modeReadWrite) access = GENERIC_READ | GENERIC_WRITE;
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  switch (openFlags & 0x70) {
    case shareDenyWrite:
      share = FILE_SHARE_READ;
      break;
    case shareDenyRead:
      share = FILE_SHARE_WRITE;
      break;
    default:
      break;
  }
  DWORD creation = OPEN_EXISTING;
  // OPEN_ALWAYS keeps the contents of an existing file, while CREATE_ALWAYS empties it.
  if (openFlags & modeCreate) creation = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  const DWORD attributes =
      FILE_ATTRIBUTE_NORMAL | ((openFlags & osWriteThrough) ? FILE_FLAG_WRITE_THROUGH : 0);
  HANDLE file = CreateFileA(fileName, access, share, nullptr, creation, attributes, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (error) {
      const LONG os = static_cast<LONG>(GetLastError());
      *error = CFileException(CFileException::OsErrorToCause(os), os, fileName);
    }
    return FALSE;
  }
  m_hFile = file;
  m_strFileName = fileName;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  DWORD read = 0;
  if (!ReadFile(m_hFile, buffer, count, &read, nullptr)) ThrowLastError();
  // At the end of the file this is 0, without an exception.
  return read;
}

void CFile::Write(const void* buffer, UINT count) {
  DWORD written = 0;
  if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) ThrowLastError();
  // A write that succeeds but stores fewer bytes sets no error of its own, so it is reported as a
  // full disk.
  if (written != count) throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

void CFile::Flush() {
  if (!FlushFileBuffers(m_hFile)) ThrowLastError();
}

void CFile::Close() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_strFileName.clear();
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::Rename(const char* oldName, const char* newName) {
  if (!MoveFileA(oldName, newName)) ThrowOsError(static_cast<LONG>(GetLastError()), oldName);
}

void CFile::Remove(const char* fileName) {
  if (!DeleteFileA(fileName)) ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
}

void CFile::ThrowLastError() const {
  ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}
