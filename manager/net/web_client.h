// web_client.h: the manager's one HTTP client (OpenUrl, ReadChunk, CloseRequest, the last error
// and the download counters), DownloadFile (the temporary file of a download), the catalog and
// site server addresses, and the results of the last web update.
//
// One request at a time, from worker threads: OpenUrl takes the busy flag (atomically) and
// CloseRequest gives it back. Redirects are followed by the client itself, at most kMaxRedirects
// in a row; a download of a program may be kept to the server its address names. A reply counts
// as read to its end when it brought exactly the bytes its Content-Length announced, or, without
// one, when the server ended it; an empty reply is read to its end too, and its caller decides
// what nothing means (a download refuses it, a form post does not understand it). Every request
// reads no more than its limit: a reply whose Content-Length is larger is refused before it is
// read, one that brings more fails at the chunk that passes the limit, so no server can fill the
// memory, nor the disk beyond what the catalog announced. Nothing here answers differently by
// thread: the download's file belongs to its task, which gives its path to whoever runs it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net_text.h"
#include "services.h"

class CFile;
class TiXmlElement;

constexpr int kMaxRedirects = 5;

// A GET (empty body) or form POST whose reply may bring at most the limit's bytes. False only when
// the client is busy; every failure is in the last error. With sameServerOnly, a redirect to
// another server (host or port) is refused: a download of a program stays with the server its
// address names.
bool OpenUrl(std::string url, std::string body, ReplyLimit limit, bool sameServerOnly = false);
// Up to 4096 bytes of the reply appended to the text, or written to the download file; true
// while data came.
bool ReadChunk(std::string& text);
class DownloadFile;
bool ReadChunk(DownloadFile& file);
void CloseRequest();

// The temporary file a download is written to, owned by the task that downloads (and handed on
// to whoever runs it). Its steps do nothing once the last error is set.
class DownloadFile {
 public:
  DownloadFile();
  ~DownloadFile();
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  // MakeName, then Create.
  void Prepare(std::string extension, const std::string& folder = {});
  // A new unique name, prefix "Zor", with the extension added, in folder (which ends with a
  // backslash), or in the system's temporary folder when it is empty.
  void MakeName(std::string extension, const std::string& folder = {});
  void Create();
  bool Write(const char* bytes, unsigned count);
  // Puts what was written on the disk, so that a rename after it never shows a short file.
  void Flush();
  void Close();
  // Removes the file (when there is one), trying again while something still holds it.
  void Delete();
  const std::string& Path() const { return m_path; }

 private:
  std::unique_ptr<CFile> m_file;
  std::string m_path;
};

// Deletes a file, trying again a few times (50 ms apart) while something still holds it.
void RemoveFileSoon(const std::string& path);

void SetLastWebError(std::string text);
std::string GetLastWebError();
std::string GetResponse();
void SetResponse(std::string text);
int GetDownloadPercent();
bool IsDownloadFinished();
std::int64_t GetDownloadedBytes();
std::int64_t GetDownloadTotal();  // -1 when the reply had no Content-Length
bool IsDownloadSizeKnown();

// Time limits of each request, in milliseconds (connect, send, receive).
void SetWebTimeouts(std::uint32_t connectMs, std::uint32_t sendMs, std::uint32_t receiveMs);

// "http://<catalog server>" + path and "http://<site server>" + path. The servers are the text
// values "CatalogServer" and "SiteServer" ("host" or "host:port") of the manager's key, with
// built-in defaults.
std::string CatalogUrl(Registry& registry, const std::string& path);
std::string SiteUrl(Registry& registry, const std::string& path);

// The results of the last web update, for the interface thread after the progress dialog.
struct WebUpdateResults {
  std::string latestVersion;
  bool listChanged = false;
  bool managerUpdateAccepted = false;
  bool newsFetched = false;
  bool pollFetched = false;
  bool newsReplaced = false;
  bool pollReplaced = false;
  std::vector<TiXmlElement*> newScreensavers;
  std::vector<TiXmlElement*> updatedScreensavers;
  // The titles of the catalog's entries that were left out for a rule they break.
  std::vector<std::string> refusedScreensavers;
};
WebUpdateResults& LastWebUpdate();
std::string GetLatestVersion();
bool IsListChanged();
bool IsNewsFetched();
bool IsPollFetched();
bool IsManagerUpdateAccepted();
