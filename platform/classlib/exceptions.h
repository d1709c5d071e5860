// CException, CFileException: failures inside the class library, thrown by value.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

// The base of every failure the class library reports; the entry point's handler shows its text.
class CException : public std::exception {
 public:
  explicit CException(std::string text) : m_text(std::move(text)) {}
  const char* what() const noexcept override { return m_text.c_str(); }
  // Copies the text into the buffer (always terminated); FALSE when there is no room at all.
  BOOL GetErrorMessage(char* buffer, UINT size) const;

 private:
  std::string m_text;
};

// A file operation failed: which file, the library's cause and the system's error number.
class CFileException : public CException {
 public:
  enum Cause { none, genericException, fileNotFound, badPath, accessDenied, diskFull, endOfFile };

  CFileException(Cause cause, LONG osError, const std::string& fileName);
  // The cause that a system error number stands for.
  static Cause OsErrorToCause(LONG osError);

  Cause m_cause;
  LONG m_lOsError;
  std::string m_strFileName;
};
