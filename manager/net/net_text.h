// net_text.h: EncodeFormValue, HttpUrl and ParseHttpUrl, FindRedirectLocation, ResolveLocation,
// ReplyLimit with SmallReplyLimit, ScreenshotLimit and InstallerLimit, ReadInstallSize, ReadContentLength,
// DownloadPercent, FormatDownloadProgress,
// DownloadProblem, IsNewerStamp, IsManagerUpdateOffered, CatalogEntryPath, and the failure texts
// they give: the pure text rules of the manager's HTTP traffic.
#pragma once

#include <cstdint>
#include <string>

// Letters, digits, '_' and '-' stay; every other byte becomes "%XX" (upper-case hex), blanks too.
void EncodeFormValue(std::string& text);

// An absolute "http://host[:port]/path" address. Only the plain HTTP scheme is served.
struct HttpUrl {
  std::string host;  // as written, without the port
  int port = 80;
  std::string path;  // starts with '/', query included
};

enum class UrlKind { Http, OtherScheme, Malformed };
// Splits an absolute address; OtherScheme for "https:" and the like, Malformed for the rest (no
// scheme, no host, a port that is not a number from 1 to 65535).
UrlKind ParseHttpUrl(const std::string& url, HttpUrl& out);
// Same host (ignoring letter case) and same port.
bool IsSameServer(const HttpUrl& a, const HttpUrl& b);

// The value of the "Location: " header of a raw reply head (status line first, lines ended by
// CRLF), without surrounding blanks; false when the head has none. Only a header whose name is
// exactly "Location" counts, so "Content-Location: " never does.
bool FindRedirectLocation(const std::string& rawHeaders, std::string& location);
// The absolute address that a Location names, seen from the address that answered: absolute
// addresses stay, "/path" keeps the server, anything else is taken relative to the folder.
std::string ResolveLocation(const HttpUrl& from, const std::string& location);

// A request that failed on the way: no connection, a status other than success, a reply cut short.
extern const char kConnectionProblem[];
// A download whose size is not the one the catalog announced for it.
extern const char kNotTheAnnouncedFile[];

// The most a reply may bring, and the failure's text when it announces or brings more.
struct ReplyLimit {
  std::int64_t bytes = 0;
  std::string tooLarge;
};
// A catalog file, a form's reply or a screenshot: a few megabytes at most.
constexpr std::int64_t kMaxSmallReplyBytes = 4 * 1048576;
// An installer whose size the catalog does not announce: the manager's own.
constexpr std::int64_t kMaxInstallerBytes = 32 * 1048576;
ReplyLimit SmallReplyLimit();
// What one web update may write of screenshots: its screenshots and their entries are kept, so a
// catalog of many large ones could otherwise fill the disk.
constexpr std::int64_t kMaxUpdateScreenshotBytes = 64 * 1048576;
// A screenshot's limit when the update may still write that many bytes of them: a small reply's,
// or, nearer the update's bound, what is left of it, with the text that says the update reached it.
ReplyLimit ScreenshotLimit(std::int64_t updateBytesLeft);
extern const char kTooManyScreenshots[];
// What a screenshot of that many bytes counts against the update's bound: the whole clusters of 4 KB
// that it takes on the disk, at least one, since each file costs a cluster and a directory entry
// however small it is.
std::int64_t ScreenshotDiskBytes(std::int64_t bytes);
// The largest installer a catalog entry may announce: far more than any screensaver needs.
constexpr std::int64_t kMaxAnnouncedInstallerBytes = 256 * 1048576;
// The catalog's install_size in bytes: decimal digits only (blanks around them aside), at most
// kMaxAnnouncedInstallerBytes. False for anything else ("1e3", "1000.5", "inf", "0x10", "-5", or
// nothing), which no download can match.
bool ReadInstallSize(const std::string& installSize, std::int64_t& bytes);
// An installer: the install_size the catalog announced, since a larger file is not the announced
// one; without a readable size, kMaxInstallerBytes.
ReplyLimit InstallerLimit(const std::string& installSize);
// "The server sent more than N MB in reply, ...".
std::string ReplyTooLargeText(std::int64_t limitBytes);

// A Content-Length header's value: decimal digits only (blanks around them aside). A length past
// the counters' range reads as the largest count, which every reply limit refuses. False for any
// other value: the reply's end could not be checked, so the reply is damaged.
bool ReadContentLength(const std::string& value, std::int64_t& bytes);

// downloaded x 100 / total in 0..100; 0 when the total is not known (0 or -1).
int DownloadPercent(std::int64_t downloaded, std::int64_t total);

// The progress line of a download, at most 255 characters: the title is shortened (with "...")
// so that the size and the percentage always show. With a known total, format is
// "<prefix>%s (size: %0.1fMB): %d%%" for prefix + title; without one the received megabytes.
std::string FormatDownloadProgress(const std::string& prefix, const std::string& title, std::int64_t total,
                                   std::int64_t downloaded, int percent);

// What keeps a download that was read to its end from being run; empty when it is whole. No bytes,
// or fewer than the Content-Length announced, is a failed connection; a size other than the
// catalog's install_size (when it gives one) is not the file the catalog announced, which no
// retry mends.
std::string DownloadProblem(std::int64_t downloaded, bool sizeKnown, std::int64_t total,
                            const std::string& installSize);

// Stamps compare as byte strings: the remote one is newer when it compares greater.
bool IsNewerStamp(const std::string& local, const std::string& remote);

// The manager offers its own update only for a version that is newer than its own, dotted
// numbers compared part by part.
bool IsManagerUpdateOffered(const std::string& latest, const std::string& own);

// "/manager/xml/screensavers/" + the ident, form-encoded, + ".xml".
std::string CatalogEntryPath(const std::string& ident);

// The manager's own version.
extern const char kManagerVersion[];  // "0.102"
