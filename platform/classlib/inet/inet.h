// CInternetException, CInternetSession, CHttpConnection, CHttpFile, AfxParseURL: the internet classes
// over the Windows Internet API (8-bit texts).
#pragma once

#include <windows.h>
#include <wininet.h>

#include <string>

#include "exceptions.h"

// A failure of the Windows Internet API, with its error number and the system's text for it.
class CInternetException : public CException {
 public:
  explicit CInternetException(DWORD error);
  DWORD m_dwError;
};

// The service types AfxParseURL reports.
enum : DWORD {
  AFX_INET_SERVICE_UNK = 0x1000,
  AFX_INET_SERVICE_FTP,
  AFX_INET_SERVICE_HTTP,
  AFX_INET_SERVICE_HTTPS,
  AFX_INET_SERVICE_FILE,
};

// Splits an absolute address into service type, server, object (path and query) and port (the
// scheme's default when none is written). FALSE when it cannot be split.
BOOL AfxParseURL(const char* url, DWORD& serviceType, std::string& server, std::string& object,
                 INTERNET_PORT& port);

// The owner of an open Internet handle; closing it again does nothing.
class CInternetHandle {
 public:
  CInternetHandle() = default;
  virtual ~CInternetHandle();
  CInternetHandle(const CInternetHandle&) = delete;
  CInternetHandle& operator=(const CInternetHandle&) = delete;

  virtual void Close();
  operator HINTERNET() const { return m_hInternet; }
  // Time limits in milliseconds for connecting, sending and receiving on this handle and below.
  BOOL SetTimeouts(DWORD connectMs, DWORD sendMs, DWORD receiveMs);

  HINTERNET m_hInternet = nullptr;
};

class CHttpFile;

class CHttpConnection : public CInternetHandle {
 public:
  CHttpConnection(HINTERNET connection, DWORD_PTR context) : m_dwContext(context) {
    m_hInternet = connection;
  }

  // Throws CInternetException; the caller owns the result.
  CHttpFile* OpenRequest(const char* verb, const char* object, const char* referer = nullptr,
                         DWORD_PTR context = 1, const char** acceptTypes = nullptr,
                         const char* version = nullptr, DWORD flags = INTERNET_FLAG_EXISTING_CONNECT);

  DWORD_PTR m_dwContext;
};

class CInternetSession : public CInternetHandle {
 public:
  // Throws CInternetException when the session cannot be opened.
  CInternetSession(const char* agent = nullptr, DWORD_PTR context = 1,
                   DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG, const char* proxyName = nullptr,
                   const char* proxyBypass = nullptr, DWORD flags = 0);

  // Throws CInternetException; the caller owns the result.
  CHttpConnection* GetHttpConnection(const char* server, INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT,
                                     const char* user = nullptr, const char* password = nullptr);

  DWORD_PTR m_dwContext;
};

// An HTTP request and its reply. Every operation but Close throws CInternetException.
class CHttpFile : public CInternetHandle {
 public:
  explicit CHttpFile(HINTERNET request) { m_hInternet = request; }

  BOOL AddRequestHeaders(const char* headers, DWORD flags = HTTP_ADDREQ_FLAG_ADD_IF_NEW);
  BOOL SendRequest(const char* headers = nullptr, DWORD headersLength = 0, const void* optional = nullptr,
                   DWORD optionalLength = 0);
  BOOL QueryInfoStatusCode(DWORD& status);
  // One header or the raw head (HTTP_QUERY_RAW_HEADERS_CRLF); FALSE when the reply has none.
  BOOL QueryInfo(DWORD level, std::string& text);
  // Bytes read, 0 at the end of the reply.
  UINT Read(void* buffer, UINT count);
};
