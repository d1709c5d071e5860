/*
 * Wraps WinINet handles in a chain: a session opens connections, a connection opens requests, and
 * a request is sent before its status, headers and body are read. Each wrapper closes its own
 * handle through CInternetHandle. Most failures become a CInternetException built from
 * GetLastError, whose text ErrorText looks up; AfxParseURL and SetTimeouts report theirs by result
 * instead.
 */
#include "inet.h"

#include <vector>

namespace {

// WinINet keeps the messages for its own error numbers in its module, so that table is asked
// first, then the system's. If neither knows the number, the text just states it.
std::string ErrorText(DWORD error) {
  char buffer[256] = {};
  DWORD length =
      ::FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                       ::GetModuleHandleA("wininet.dll"), error, 0, buffer, sizeof buffer - 1, nullptr);
  if (length == 0)
    length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                              buffer, sizeof buffer - 1, nullptr);
  if (length == 0) return "Internet error " + std::to_string(error);
  // System messages end in a line break, which the loop below strips along with trailing spaces.
  std::string text(buffer, length);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

[[noreturn]] void ThrowLastError() {
  throw CInternetException(::GetLastError());
}

}  // namespace

CInternetException::CInternetException(DWORD error) : CException(ErrorText(error)), m_dwError(error) {}

BOOL AfxParseURL(const char* url, DWORD& serviceType, std::string& server, std::string& object,
                 INTERNET_PORT& port) {
  // Set before anything can fail, so a FALSE result still leaves a defined service type; server,
  // object and port are then untouched.
  serviceType = AFX_INET_SERVICE_UNK;
  std::vector<char> host(INTERNET_MAX_HOST_NAME_LENGTH + 1);
  std::vector<char> path(INTERNET_MAX_URL_LENGTH + 1);
  std::vector<char> extra(INTERNET_MAX_URL_LENGTH + 1);
  URL_COMPONENTSA parts = {};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host.data();
  // The lengths go in as buffer capacities and come back as character counts without the
  // terminator, which is why the strings are assigned by length below.
  parts.dwHostNameLength = static_cast<DWORD>(host.size());
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = static_cast<DWORD>(path.size());
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (!url || !::InternetCrackUrlA(url, 0, 0, &parts)) return FALSE;
  switch (parts.nScheme) {
    case INTERNET_SCHEME_HTTP:
      serviceType = AFX_INET_SERVICE_HTTP;
      break;
    case INTERNET_SCHEME_HTTPS:
      serviceType = AFX_INET_SERVICE_HTTPS;
      break;
    case INTERNET_SCHEME_FTP:
      serviceType = AFX_INET_SERVICE_FTP;
      break;
    case INTERNET_SCHEME_FILE:
      serviceType = AFX_INET_SERVICE_FILE;
      break;
    // Other schemes still parse and return TRUE, with the service type left unknown.
    default:
      break;
  }
  server.assign(host.data(), parts.dwHostNameLength);
  object.assign(path.data(), parts.dwUrlPathLength);
  // The cracked path excludes the query, so it is joined on again: "/a" and "?b=1" give "/a?b=1".
  object.append(extra.data(), parts.dwExtraInfoLength);
  // A URL with neither path nor query asks for the root.
  if (object.empty()) object = "/";
  port = parts.nPort;
  return TRUE;
}

CInternetHandle::~CInternetHandle() {
  Close();
}

void CInternetHandle::Close() {
  if (m_hInternet) ::InternetCloseHandle(m_hInternet);
  // Clearing the handle lets the destructor run after an explicit Close without closing it twice.
  m_hInternet = nullptr;
}

BOOL CInternetHandle::SetTimeouts(DWORD connectMs, DWORD sendMs, DWORD receiveMs) {
  // The chain stops at the first option refused, and those set before it stay in force.
  return ::InternetSetOptionA(m_hInternet, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs) &&
         ::InternetSetOptionA(m_hInternet, INTERNET_OPTION_SEND_TIMEOUT, &sendMs, sizeof sendMs) &&
         ::InternetSetOptionA(m_hInternet, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs);
}

CInternetSession::CInternetSession(const char* agent, DWORD_PTR context, DWORD accessType,
                                   const char* proxyName, const char* proxyBypass, DWORD flags)
    : m_dwContext(context) {
  m_hInternet = ::InternetOpenA(agent, accessType, proxyName, proxyBypass, flags);
  if (!m_hInternet) ThrowLastError();
}

CHttpConnection* CInternetSession::GetHttpConnection(const char* server, INTERNET_PORT port, const char* user,
                                                     const char* password) {
  HINTERNET connection =
      ::InternetConnectA(m_hInternet, server, port, user, password, INTERNET_SERVICE_HTTP, 0, m_dwContext);
  if (!connection) ThrowLastError();
  // Nothing here keeps the pointer, so the caller has to delete the connection; the same holds for
  // the file that OpenRequest returns.
  return new CHttpConnection(connection, m_dwContext);
}

CHttpFile* CHttpConnection::OpenRequest(const char* verb, const char* object, const char* referer,
                                        DWORD_PTR context, const char** acceptTypes, const char* version,
                                        DWORD flags) {
  HINTERNET request =
      ::HttpOpenRequestA(m_hInternet, verb, object, version, referer, acceptTypes, flags, context);
  if (!request) ThrowLastError();
  return new CHttpFile(request);
}

BOOL CHttpFile::AddRequestHeaders(const char* headers, DWORD flags) {
  // A length of -1 tells WinINet that the headers are a null-terminated string. TRUE is the only
  // value returned, as failure throws.
  if (!::HttpAddRequestHeadersA(m_hInternet, headers, static_cast<DWORD>(-1), flags)) ThrowLastError();
  return TRUE;
}

BOOL CHttpFile::SendRequest(const char* headers, DWORD headersLength, const void* optional,
                            DWORD optionalLength) {
  if (!::HttpSendRequestA(m_hInternet, headers, headersLength, const_cast<void*>(optional), optionalLength))
    ThrowLastError();
  return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status) {
  DWORD size = sizeof status;
  // The number flag makes WinINet write the code as a DWORD straight into status, not as text.
  if (!::HttpQueryInfoA(m_hInternet, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                        nullptr))
    ThrowLastError();
  return TRUE;
}

// FALSE means only that the header is absent; other failures throw. The buffer starts at 256 bytes
// and grows on demand: for a value needing 700, the first call fails and sets size to 700, and the
// second round succeeds.
BOOL CHttpFile::QueryInfo(DWORD level, std::string& text) {
  DWORD size = 256;
  for (;;) {
    std::vector<char> buffer(size + 1);
    if (::HttpQueryInfoA(m_hInternet, level, buffer.data(), &size, nullptr)) {
      // On success size is the length of the text without its terminator.
      text.assign(buffer.data(), size);
      return TRUE;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_HTTP_HEADER_NOT_FOUND) return FALSE;
    // The limit of 1 MiB keeps a huge reported size from being allocated.
    if (error != ERROR_INSUFFICIENT_BUFFER || size > (1u << 20)) throw CInternetException(error);
  }
}

UINT CHttpFile::Read(void* buffer, UINT count) {
  DWORD read = 0;
  if (!::InternetReadFile(m_hInternet, buffer, count, &read)) ThrowLastError();
  // A successful read of 0 bytes marks the end of the body, so callers loop until then; a smaller
  // count than asked for does not.
  return read;
}
