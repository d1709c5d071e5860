/*
 * Runs one HTTP request at a time for worker threads and keeps its progress and outcome in a
 * single shared state. A task calls OpenUrl, then ReadChunk until it returns false, then
 * CloseRequest; other threads may poll the counters and the last error meanwhile. Failures travel
 * through the last error: ReadPiece and most steps of DownloadFile do nothing while it is set.
 * OpenUrl does not clear it, so the error has to be emptied before a new task starts.
 */
#include "web_client.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "file.h"
#include "inet.h"
#include "net_text.h"
#include "registry_path.h"

namespace {

const char kAgent[] = "dozEzuzoze";
const char kGetHeaders[] = "Accept: */*\r\nUser-Agent: dozEzuzoze\r\n";
const char kPostHeaders[] =
    "Content-Type: application/x-www-form-urlencoded\r\nAccept: */*\r\nUser-Agent: dozEzuzoze\r\n";
const char kDefaultCatalogServer[] = "catalog.quillmark.example";
const char kDefaultSiteServer[] = "www.quillmark.example";
const char kCannotWrite[] = "Cannot write the downloaded file";

// The client's state. The busy flag orders the workers' requests; the texts are guarded because a
// worker left running after Cancel may still set them while the next task starts.
struct WebClientState {
  // Members are destroyed in reverse order, so the request goes before its connection and the
  // connection before its session.
  std::unique_ptr<CInternetSession> session;
  std::unique_ptr<CHttpConnection> connection;
  std::unique_ptr<CHttpFile> request;
  std::atomic<bool> busy{false};
  std::atomic<bool> finished{false};
  std::atomic<bool> sizeKnown{false};
  // -1 stands for an unknown length.
  std::atomic<std::int64_t> total{-1};
  std::atomic<std::int64_t> downloaded{0};
  // Set by OpenUrl and read by ReadChunk, both only by the worker that holds the busy flag.
  ReplyLimit limit;
  std::mutex textLock;
  std::string response;
  std::string lastError;
  DWORD timeouts[3] = {30000, 30000, 30000};
  WebUpdateResults results;
};

WebClientState& Client() {
  // Created on first use; the language makes that initialisation happen once even when several
  // threads arrive together.
  static WebClientState state;
  return state;
}

bool HasError() {
  return !GetLastWebError().empty();
}

void CloseHandles() {
  WebClientState& c = Client();
  // From the innermost handle outwards, as a request depends on its connection and a connection on
  // its session.
  c.request.reset();
  c.connection.reset();
  c.session.reset();
}

std::string ServerUrl(Registry& registry, const char* value, const char* fallback, const std::string& path) {
  std::string server = RegReadString(registry, std::string(kManagerKeyPath) + "\\" + value);
  if (server.empty()) server = fallback;
  return "http://" + server + path;
}

}  // namespace

bool OpenUrl(std::string url, std::string body, ReplyLimit limit, bool sameServerOnly) {
  WebClientState& c = Client();
  // Tests and takes the flag in one step, so two workers cannot both get through. A caller that
  // gets false must not call CloseRequest, which would close the other worker's handles and free
  // its flag.
  if (c.busy.exchange(true)) return false;
  c.limit = std::move(limit);
  // Reset only once the flag is held, so a refused call leaves the counters of the running request
  // alone.
  c.downloaded = 0;
  c.finished = false;
  c.sizeKnown = false;
  c.total = -1;
  // Parsed once from the first address and kept for the whole chain, so each redirect is compared
  // with where the download began, not with the previous hop.
  HttpUrl origin;
  const bool originKnown = ParseHttpUrl(url, origin) == UrlKind::Http;
  for (int redirects = 0;; ++redirects) {
    DWORD service = 0;
    std::string server, object;
    INTERNET_PORT port = 0;
    if (!AfxParseURL(url.c_str(), service, server, object, port)) {
      // True is returned on failures too: the flag is still held, and the caller has to look at
      // the last error and call CloseRequest.
      SetLastWebError("cannot parse URL (" + url + ")");
      return true;
    }
    if (service != AFX_INET_SERVICE_HTTP) {
      SetLastWebError("unsupported service type in URL (" + url + ")");
      return true;
    }
    try {
      c.session =
          std::make_unique<CInternetSession>(kAgent, 0, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
      c.session->SetTimeouts(c.timeouts[0], c.timeouts[1], c.timeouts[2]);
      c.connection.reset(c.session->GetHttpConnection(server.c_str(), port, nullptr, nullptr));
      // Redirects are followed here, not by the system, so that they can be counted and checked.
      const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_DONT_CACHE | INTERNET_FLAG_EXISTING_CONNECT |
                          INTERNET_FLAG_NO_AUTO_REDIRECT;
      c.request.reset(c.connection->OpenRequest(body.empty() ? "GET" : "POST", object.c_str(), nullptr, 1,
                                                nullptr, nullptr, flags));
      c.request->SetTimeouts(c.timeouts[0], c.timeouts[1], c.timeouts[2]);
      c.request->AddRequestHeaders(body.empty() ? kGetHeaders : kPostHeaders, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
      c.request->SendRequest(nullptr, 0, body.empty() ? nullptr : body.data(),
                             static_cast<DWORD>(body.size()));
      DWORD status = 0;
      c.request->QueryInfoStatusCode(status);
      if (status == 200) {
        std::string length;
        // Without a Content-Length the total stays -1, and the end of the reply is taken as its
        // proper end.
        if (c.request->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length)) {
          std::int64_t total = 0;
          if (!ReadContentLength(length, total)) {
            SetLastWebError(kConnectionProblem);
            return true;
          }
          // Stored before sizeKnown is raised, so a thread polling this request that sees a known
          // size does not read -1 as the total.
          c.total = total;
          c.sizeKnown = true;
          // A length equal to the limit still passes. A larger one sets the error, which keeps
          // ReadPiece from reading anything.
          if (c.total > c.limit.bytes) SetLastWebError(c.limit.tooLarge);
        }
        return true;
      }
      if (status == 301 || status == 302 || status == 303) {
        std::string head, location;
        c.request->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, head);
        if (!FindRedirectLocation(head, location) || location.empty()) {
          SetLastWebError("Site redirects with no new location");
          return true;
        }
        // With a limit of 5, five redirects are followed and a sixth one is the error, so at most
        // six requests are sent.
        if (redirects == kMaxRedirects) {
          SetLastWebError("Site redirects too many times (" + url + ")");
          return true;
        }
        HttpUrl from, to;
        ParseHttpUrl(url, from);
        // The location may be relative, so it is resolved against the address that sent it.
        const std::string next = ResolveLocation(from, location);
        // The refusal also covers a target that does not parse as Http, and any redirect at all
        // when the first address did not.
        if (sameServerOnly &&
            (!originKnown || ParseHttpUrl(next, to) != UrlKind::Http || !IsSameServer(origin, to))) {
          SetLastWebError("The download was redirected to another server (" + next + ") and was refused.");
          return true;
        }
        // The old request and connection must be gone before the loop assigns a new session, which
        // would otherwise destroy the old session under them.
        CloseHandles();
        url = next;
        continue;
      }
      // Every status other than 200, 301, 302 and 303 ends here, 307 and 404 included.
      SetLastWebError(kConnectionProblem);
      return true;
    } catch (const CInternetException&) {
      // With the request gone, ReadPiece returns 0; the busy flag stays taken until CloseRequest.
      CloseHandles();
      SetLastWebError(kConnectionProblem);
      return true;
    }
  }
}

namespace {

// Reads the next piece of the reply; 0 at its end or after a failure (then the last error is set,
// or the reply ended early, which is a failure too).
UINT ReadPiece(char* buffer, UINT size) {
  WebClientState& c = Client();
  if (HasError() || !c.request) return 0;
  UINT read = 0;
  try {
    read = c.request->Read(buffer, size);
  } catch (const CInternetException& e) {
    SetLastWebError(std::string(e.what()).substr(0, 254));
    return 0;
  }
  if (read == 0) {
    // A reply that ended before its announced length is a broken connection, not a result. An
    // empty reply is read whole: each caller judges whether nothing is an answer it can use.
    if (c.sizeKnown && c.downloaded != c.total)
      SetLastWebError(kConnectionProblem);
    else
      c.finished = true;
    return 0;
  }
  // Checked before the piece is counted or handed on. With a limit of 10000 and pieces of 4096,
  // the third would make 12288: it is dropped, and the caller keeps 8192 bytes.
  if (c.downloaded + read > c.limit.bytes) {
    SetLastWebError(c.limit.tooLarge);
    return 0;
  }
  c.downloaded += read;
  return read;
}

}  // namespace

// False means the end or a failure alike; IsDownloadFinished or the last error tells them apart.
bool ReadChunk(std::string& text) {
  char buffer[4096];
  const UINT read = ReadPiece(buffer, sizeof buffer);
  text.append(buffer, read);
  return read != 0;
}

bool ReadChunk(DownloadFile& file) {
  char buffer[4096];
  const UINT read = ReadPiece(buffer, sizeof buffer);
  if (read == 0) return false;
  if (!file.Write(buffer, read)) {
    // The piece is already counted as downloaded, but the error stops further reads, so the
    // download cannot go on to count as finished.
    SetLastWebError(kCannotWrite);
    return false;
  }
  return true;
}

void CloseRequest() {
  // The handles go before the flag. The other way round, a worker that took the flag in between
  // could lose its new handles here.
  CloseHandles();
  Client().busy = false;
}

// Defined here because the header only declares CFile, and destroying the unique_ptr needs the
// full type.
DownloadFile::DownloadFile() = default;
DownloadFile::~DownloadFile() = default;

void DownloadFile::Prepare(std::string extension, const std::string& folder) {
  if (HasError()) return;
  MakeName(std::move(extension), folder);
  Create();
}

void DownloadFile::MakeName(std::string extension, const std::string& folder) {
  char temporary[256] = {};
  if (folder.empty()) {
    // Returns 0 on failure, or the size it needs when the buffer is too small, which shows as a
    // value above 255.
    const DWORD length = ::GetTempPathA(255, temporary);
    if (length == 0 || length > 255) {
      SetLastWebError("Cannot Get Temp Path");
      return;
    }
  }
  char name[MAX_PATH + 1] = {};
  if (!::GetTempFileNameA(folder.empty() ? temporary : folder.c_str(), "Zor", 0, name)) {
    SetLastWebError("Cannot Get Temporary Filename");
    return;
  }
  // The extension brings its own dot: "Zor1A.tmp" with ".exe" becomes "Zor1A.tmp.exe". With no
  // extension, the path is the empty file just made, and Create opens it anew.
  m_path = std::string(name) + extension;
  // The system made the unique name as an empty file; the download keeps the name with the
  // extension only, so no empty file is left behind.
  if (!extension.empty()) ::DeleteFileA(name);
}

void DownloadFile::Create() {
  m_file.reset();
  if (HasError()) return;
  // Held locally until it is open, so m_file is either null or a file that can be written.
  auto file = std::make_unique<CFile>();
  if (!file->Open(m_path.c_str(), CFile::modeCreate | CFile::modeWrite)) {
    SetLastWebError("Cannot Create Temp File");
    return;
  }
  m_file = std::move(file);
}

// Reports failure by its result only; ReadChunk turns that into the last error, and any other
// caller has to check it.
bool DownloadFile::Write(const char* bytes, unsigned count) {
  if (!m_file) return false;
  try {
    m_file->Write(bytes, count);
  } catch (const CFileException&) {
    return false;
  }
  return true;
}

void DownloadFile::Flush() {
  if (!m_file || HasError()) return;
  try {
    m_file->Flush();
  } catch (const CFileException&) {
    SetLastWebError(kCannotWrite);
  }
}

void DownloadFile::Close() {
  // The path is kept, so a closed file can still be renamed, run or deleted.
  m_file.reset();
}

void DownloadFile::Delete() {
  // Windows refuses to delete a file that is open without delete sharing, so the task's own handle
  // goes first.
  Close();
  RemoveFileSoon(m_path);
}

// Blocks the calling thread for up to 20 waits of 50 ms, about a second, then gives up without
// reporting it.
void RemoveFileSoon(const std::string& path) {
  if (path.empty()) return;
  // A file that an installer or a virus scanner still holds goes once it is let go; the tries
  // are spaced out and bounded.
  for (int tries = 0; tries < 20 && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; ++tries) {
    if (::DeleteFileA(path.c_str())) break;
    ::Sleep(50);
  }
}

void SetLastWebError(std::string text) {
  WebClientState& c = Client();
  std::lock_guard<std::mutex> hold(c.textLock);
  // The latest text replaces the earlier one, and an empty text clears the error state.
  c.lastError = std::move(text);
}
std::string GetLastWebError() {
  WebClientState& c = Client();
  std::lock_guard<std::mutex> hold(c.textLock);
  return c.lastError;
}
std::string GetResponse() {
  WebClientState& c = Client();
  std::lock_guard<std::mutex> hold(c.textLock);
  return c.response;
}
void SetResponse(std::string text) {
  WebClientState& c = Client();
  std::lock_guard<std::mutex> hold(c.textLock);
  c.response = std::move(text);
}
int GetDownloadPercent() {
  return DownloadPercent(Client().downloaded, Client().total);
}
bool IsDownloadFinished() {
  return Client().finished;
}
std::int64_t GetDownloadedBytes() {
  return Client().downloaded;
}
std::int64_t GetDownloadTotal() {
  return Client().total;
}
bool IsDownloadSizeKnown() {
  return Client().sizeKnown;
}
void SetWebTimeouts(std::uint32_t connectMs, std::uint32_t sendMs, std::uint32_t receiveMs) {
  DWORD* t = Client().timeouts;
  t[0] = connectMs;
  t[1] = sendMs;
  t[2] = receiveMs;
}

std::string CatalogUrl(Registry& registry, const std::string& path) {
  return ServerUrl(registry, "CatalogServer", kDefaultCatalogServer, path);
}

std::string SiteUrl(Registry& registry, const std::string& path) {
  return ServerUrl(registry, "SiteServer", kDefaultSiteServer, path);
}

WebUpdateResults& LastWebUpdate() {
  // This is the shared object itself, without a lock, so it must not be read while an update is
  // still filling it.
  return Client().results;
}
std::string GetLatestVersion() {
  return Client().results.latestVersion;
}
bool IsListChanged() {
  return Client().results.listChanged;
}
bool IsNewsFetched() {
  return Client().results.newsFetched;
}
bool IsPollFetched() {
  return Client().results.pollFetched;
}
bool IsManagerUpdateAccepted() {
  return Client().results.managerUpdateAccepted;
}
