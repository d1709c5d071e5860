/*
 * Composes the text of a file failure from its error number and name, maps system errors to the
 * library's causes, and copies exception texts into caller buffers.
 */
#include "exceptions.h"

#include <algorithm>
#include <cstring>

BOOL CException::GetErrorMessage(char* buffer, UINT size) const {
  if (!buffer || size == 0) return FALSE;
  // One byte is kept for the terminator: with size 5, a text of 8 characters is cut to 4.
  const size_t n = std::min<size_t>(m_text.size(), size - 1);
  std::memcpy(buffer, m_text.data(), n);
  buffer[n] = '\0';
  return TRUE;
}

CFileException::CFileException(Cause cause, LONG osError, const std::string& fileName)
    : CException("File error " + std::to_string(osError) + " on " + fileName),
      m_cause(cause),
      m_lOsError(osError),
      m_strFileName(fileName) {}

CFileException::Cause CFileException::OsErrorToCause(LONG osError) {
  switch (osError) {
    case ERROR_FILE_NOT_FOUND:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return badPath;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return accessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF:
      return endOfFile;
    // Unlisted numbers lose their detail here, but m_lOsError still carries the original.
    default:
      return genericException;
  }
}
