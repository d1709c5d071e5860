/*
 * Turns the text around an HTTP task into decisions: what to request, how much to accept and what
 * to tell the user. An address goes through ParseHttpUrl into host, port and path; on a redirect,
 * FindRedirectLocation takes the target from the headers and ResolveLocation makes it absolute,
 * ready to be parsed again. Sizes arrive as text and pass through ReadDigits, on which both
 * InstallerLimit before a download and DownloadProblem after it rest. The functions share nothing
 * but constants, so no call depends on an earlier one.
 */
#include "net_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "registry_path.h"
#include "screensavers.h"

const char kManagerVersion[] = "0.102";
const char kConnectionProblem[] =
    "Connection problem. You need to be connected to the Internet to complete this task.\nPlease, check your "
    "Internet connection.";
const char kNotTheAnnouncedFile[] =
    "The downloaded file is not the one the catalog announced: its size is different.\nIt was not installed.";

namespace {

bool IsFormSafe(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Blanks around the digits aside, a number of decimal digits; a number above cap reads as cap.
bool ReadDigits(const std::string& text, std::int64_t cap, std::int64_t& value) {
  const std::string digits = Trim(text);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  value = 0;
  for (const char c : digits) {
    const int digit = c - '0';
    // Tests value * 10 + digit > cap without computing it, so the product cannot overflow. With
    // cap 268435457 and value 26843545, a 7 still fits, while an 8 gives (cap - 8) / 10 = 26843544
    // and the result becomes cap.
    if (value > (cap - digit) / 10) {
      value = cap;
      break;
    }
    value = value * 10 + digit;
  }
  return true;
}

}  // namespace

void EncodeFormValue(std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a byte such as 0xE9 is negative and its shift would index before kHex;
    // as unsigned it gives "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if (IsFormSafe(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  text.swap(encoded);
}

UrlKind ParseHttpUrl(const std::string& url, HttpUrl& out) {
  const std::size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return UrlKind::Malformed;
  if (!EqualsIgnoringCase(url.substr(0, colon), "http")) return UrlKind::OtherScheme;
  const std::size_t hostStart = colon + 3;
  std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = url.size();
  std::string authority = url.substr(hostStart, hostEnd - hostStart);
  // User names in addresses are not ours to send; such an address is refused.
  if (authority.find('@') != std::string::npos) return UrlKind::Malformed;
  HttpUrl result;
  const std::size_t portColon = authority.rfind(':');
  if (portColon != std::string::npos) {
    const std::string digits = authority.substr(portColon + 1);
    // At most five digits keep atoi within int; the range test below then refuses values such as
    // 99999.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return UrlKind::Malformed;
    result.port = std::atoi(digits.c_str());
    if (result.port < 1 || result.port > 65535) return UrlKind::Malformed;
    authority.resize(portColon);
  }
  if (authority.empty()) return UrlKind::Malformed;
  for (const char c : authority)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\\') return UrlKind::Malformed;
  result.host = authority;
  std::string path = url.substr(hostEnd);
  const std::size_t fragment = path.find('#');
  if (fragment != std::string::npos) path.resize(fragment);
  if (path.empty() || path[0] != '/') path.insert(0, "/");
  for (const char c : path)
    if (static_cast<unsigned char>(c) < ' ' || c == ' ') return UrlKind::Malformed;
  result.path = path;
  // out is written on success alone; a refused address leaves the caller's value as it was.
  out = result;
  return UrlKind::Http;
}

bool IsSameServer(const HttpUrl& a, const HttpUrl& b) {
  return a.port == b.port && EqualsIgnoringCase(a.host, b.host);
}

bool FindRedirectLocation(const std::string& rawHeaders, std::string& location) {
  // Every header line but the status line follows a line end, so the search starts there.
  static const char kHeader[] = "\nLocation: ";
  const std::size_t at = rawHeaders.find(kHeader);
  if (at == std::string::npos) return false;
  // sizeof counts the closing null, so one is taken off to land on the first character of the
  // value.
  const std::size_t start = at + sizeof kHeader - 1;
  std::size_t end = rawHeaders.find_first_of("\r\n", start);
  if (end == std::string::npos) end = rawHeaders.size();
  location = Trim(rawHeaders.substr(start, end - start));
  return true;
}

std::string ResolveLocation(const HttpUrl& from, const std::string& location) {
  if (location.find("://") != std::string::npos) return location;
  std::string server = "http://" + from.host;
  if (from.port != 80) server += ":" + std::to_string(from.port);
  if (!location.empty() && location[0] == '/') return server + location;
  // The query goes first, since a '/' inside it would be taken for the end of the folder:
  // "/a/b.php?x=c/d" becomes "/a/b.php", then "/a/".
  std::string folder = from.path.substr(0, from.path.find('?'));
  folder.resize(folder.rfind('/') + 1);
  return server + folder + location;
}

int DownloadPercent(std::int64_t downloaded, std::int64_t total) {
  if (total <= 0 || downloaded <= 0) return 0;
  if (downloaded >= total) return 100;
  // Division rounds down, so 999 of 1000 bytes show 99; 100 is left to the complete download
  // handled above.
  return static_cast<int>(downloaded * 100 / total);
}

std::string FormatDownloadProgress(const std::string& prefix, const std::string& title, std::int64_t total,
                                   std::int64_t downloaded, int percent) {
  constexpr std::size_t kLimit = 255;
  char tail[96];
  if (total > 0)
    std::snprintf(tail, sizeof tail, " (size: %0.1fMB): %d%%", static_cast<double>(total) / 1048576.0,
                  percent);
  else
    std::snprintf(tail, sizeof tail, ": %0.1fMB received", static_cast<double>(downloaded) / 1048576.0);
  std::string name = prefix + title;
  // The tail is at most 95 characters, so room is at least 160 and room - 3 cannot wrap. A tail of
  // 19 leaves 236: a longer name keeps 233 characters plus the dots.
  const std::size_t room = kLimit - std::string(tail).size();
  if (name.size() > room) name = name.substr(0, room - 3) + "...";
  return name + tail;
}

ReplyLimit SmallReplyLimit() {
  return {kMaxSmallReplyBytes, ReplyTooLargeText(kMaxSmallReplyBytes)};
}

const char kTooManyScreenshots[] =
    "The update server offers more screenshots than one update takes (64 MB).\nThose fetched so far are "
    "kept; the next Web Update fetches more.";

ReplyLimit ScreenshotLimit(std::int64_t updateBytesLeft) {
  // With 4 MB or more left, the single reply's limit is the tighter one and its text applies.
  // Below that the remainder decides, and a count already at or under zero gives a limit of 0.
  if (updateBytesLeft >= kMaxSmallReplyBytes) return SmallReplyLimit();
  return {updateBytesLeft > 0 ? updateBytesLeft : 0, kTooManyScreenshots};
}

std::int64_t ScreenshotDiskBytes(std::int64_t bytes) {
  constexpr std::int64_t kClusterBytes = 4096;
  // Rounds up to whole clusters: 4096 stays 4096, 4097 becomes 8192, and an empty file counts
  // 4096.
  return bytes <= kClusterBytes ? kClusterBytes : (bytes + kClusterBytes - 1) / kClusterBytes * kClusterBytes;
}

bool ReadInstallSize(const std::string& installSize, std::int64_t& bytes) {
  // The cap is one above the maximum so that an oversized number stays recognizable: it reads as
  // maximum + 1 and fails the second test. Capped at the maximum itself, it would pass.
  return ReadDigits(installSize, kMaxAnnouncedInstallerBytes + 1, bytes) &&
         bytes <= kMaxAnnouncedInstallerBytes;
}

ReplyLimit InstallerLimit(const std::string& installSize) {
  std::int64_t announced = 0;
  if (!ReadInstallSize(installSize, announced))
    return {kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)};
  return {announced, kNotTheAnnouncedFile};
}

bool ReadContentLength(const std::string& value, std::int64_t& bytes) {
  return ReadDigits(value, INT64_MAX, bytes);
}

std::string ReplyTooLargeText(std::int64_t limitBytes) {
  char text[160];
  std::snprintf(text, sizeof text,
                "The server sent more than %lld MB in reply, far more than this task can need, so the reply "
                "was refused.",
                static_cast<long long>(limitBytes / 1048576));
  return text;
}

std::string DownloadProblem(std::int64_t downloaded, bool sizeKnown, std::int64_t total,
                            const std::string& installSize) {
  // A short transfer is tested before the catalog's size, so 300 of 500 announced bytes reads as a
  // connection problem and not as a wrong file.
  if (downloaded <= 0 || (sizeKnown && downloaded != total)) return kConnectionProblem;
  // A blank size means there is nothing to compare; text that is present but unreadable, such as
  // "1e3", fails below.
  if (Trim(installSize).empty()) return "";
  std::int64_t announced = 0;
  if (!ReadInstallSize(installSize, announced) || announced != downloaded) return kNotTheAnnouncedFile;
  return "";
}

bool IsNewerStamp(const std::string& local, const std::string& remote) {
  // Equal stamps are not newer, and an empty local stamp is older than any that is not empty.
  return remote > local;
}

bool IsManagerUpdateOffered(const std::string& latest, const std::string& own) {
  return !latest.empty() && CompareVersions(latest, own) > 0;
}

std::string CatalogEntryPath(const std::string& ident) {
  std::string encoded = ident;
  // Encoding turns '/' into "%2F" and '.' into "%2E", so the ident stays a single path segment.
  EncodeFormValue(encoded);
  return "/manager/xml/screensavers/" + encoded + ".xml";
}
