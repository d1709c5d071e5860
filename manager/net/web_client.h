// web_client.h: the manager's one HTTP client (OpenUrl, ReadChunk, CloseRequest, the temporary
// download file, the last error and the download counters), the catalog and site server
// addresses, and the results of the last web update.
//
// One request at a time, from worker threads: OpenUrl takes the busy flag (atomically) and
// CloseRequest gives it back. Redirects are followed by the client itself, at most kMaxRedirects
// in a row; a download of a program may be kept to the server its address names. A reply counts
// as read to its end when it brought exactly the bytes its Content-Length announced, or, without
// one, when the server ended it; an empty reply is read to its end too, and its caller decides
// what nothing means (a download refuses it, a form post does not understand it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services.h"

class TiXmlElement;

constexpr int kMaxRedirects = 5;
extern const char kConnectionProblem[];

// A GET (empty body) or form POST. False only when the client is busy; every failure is in the
// last error.
bool OpenUrl(std::string url, std::string body);
// Up to 4096 bytes of the reply into the text, or into the temporary file when text is null;
// true while data came.
bool ReadChunk(std::string* text);
void CloseRequest();

// The temporary file belongs to the calling thread: each worker has its own.
void PrepareTempFile(std::string extension);
void MakeTempFileName(std::string extension);
void CreateTempFile();
void CloseTempFile();
void DeleteTempFile();
// Deletes a file, trying again a few times (50 ms apart) while something still holds it.
void RemoveFileSoon(const std::string& path);

void SetLastWebError(std::string text);
std::string GetLastWebError();
std::string GetResponse();
void SetResponse(std::string text);
std::string GetTempFilePath();
int GetDownloadPercent();
bool IsDownloadFinished();
std::int64_t GetDownloadedBytes();
std::int64_t GetDownloadTotal();  // -1 when the reply had no Content-Length
bool IsDownloadSizeKnown();

// While set on a thread, a redirect of its requests to another server (host or port) is refused.
void SetRedirectServerLock(bool locked);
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
};
WebUpdateResults& LastWebUpdate();
std::string GetLatestVersion();
bool IsListChanged();
bool IsNewsFetched();
bool IsPollFetched();
bool IsManagerUpdateAccepted();
