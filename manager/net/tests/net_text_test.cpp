/*
 * Checks the network code's text and number helpers on fixed values, with no server, dialog or
 * registry. Most tests walk a table of inputs and expected results in one loop and stream the
 * input into the failure message, so a failing row names itself. The two readers of byte counts
 * share one checking helper, because they have the same signature and differ only in what they
 * accept. Each test builds its own values, so none depends on another having run.
 */
#include "net_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

TEST(EncodeFormValue, KeepsOnlyLettersDigitsUnderscoreAndDash) {
  const struct {
    // Held as std::string because the last row contains a zero byte: a plain char pointer would
    // end there and compare an empty text instead of two bytes.
    std::string in, out;
  } cases[] = {
      {"a b.c-d_e", "a%20b%2Ec-d_e"},
      {"\xE9", "%E9"},
      {"", ""},
      {"me@x.org", "me%40x%2Eorg"},
      {"A+Z/09&=", "A%2BZ%2F09%26%3D"},
      {std::string("\0\n", 2), "%00%0A"},
  };
  for (const auto& c : cases) {
    // EncodeFormValue rewrites its argument in place, so the constant row is copied first.
    std::string text = c.in;
    EncodeFormValue(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// The scheme is matched without case, a missing port becomes 80 and a missing path "/". The query
// stays in the path while the fragment is dropped, so "/a?b=1#frag" gives "/a?b=1". Another scheme
// is told apart from an address that cannot be read, such as one with port 0 or 99999, a user name
// or a space.
TEST(ParseHttpUrl, SplitsServerPortAndPath) {
  const struct {
    const char* url;
    UrlKind kind;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"http://catalog.quillmark.example/manager/xml/main.xml", UrlKind::Http, "catalog.quillmark.example",
       80, "/manager/xml/main.xml"},
      {"HTTP://127.0.0.1:8123/a?b=1#frag", UrlKind::Http, "127.0.0.1", 8123, "/a?b=1"},
      {"http://host", UrlKind::Http, "host", 80, "/"},
      {"https://host/x", UrlKind::OtherScheme, "", 0, ""},
      {"ftp://host/x", UrlKind::OtherScheme, "", 0, ""},
      {"host/x", UrlKind::Malformed, "", 0, ""},
      {"http:///x", UrlKind::Malformed, "", 0, ""},
      {"http://host:0/x", UrlKind::Malformed, "", 0, ""},
      {"http://host:99999/x", UrlKind::Malformed, "", 0, ""},
      {"http://host:8a/x", UrlKind::Malformed, "", 0, ""},
      {"http://user@host/x", UrlKind::Malformed, "", 0, ""},
      {"http://host/a b", UrlKind::Malformed, "", 0, ""},
  };
  for (const auto& c : cases) {
    HttpUrl url;
    // A wrong kind ends the test here, since the fields compared below mean something only after a
    // successful parse.
    ASSERT_EQ(ParseHttpUrl(c.url, url), c.kind) << c.url;
    // For refused addresses only the kind is checked; the empty host and port 0 in those rows are
    // fillers.
    if (c.kind != UrlKind::Http) continue;
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.path, c.path);
  }
}

TEST(IsSameServer, ComparesHostWithoutCaseAndPort) {
  HttpUrl a, b, c, d;
  ASSERT_EQ(ParseHttpUrl("http://Host:81/x", a), UrlKind::Http);
  ASSERT_EQ(ParseHttpUrl("http://host:81/y", b), UrlKind::Http);
  ASSERT_EQ(ParseHttpUrl("http://host/y", c), UrlKind::Http);
  ASSERT_EQ(ParseHttpUrl("http://other:81/y", d), UrlKind::Http);
  EXPECT_TRUE(IsSameServer(a, b));
  // The address in c gives no port, so it counts as 80 and differs from 81 although the host is
  // the same.
  EXPECT_FALSE(IsSameServer(a, c));
  EXPECT_FALSE(IsSameServer(a, d));
}

// The header name must begin its line and match in case: "Content-Location" contains the word but
// does not count, and neither does "location". Blanks after the value are cut, and a last header
// without a line break is still read.
TEST(FindRedirectLocation, OnlyTheLocationHeaderCounts) {
  const struct {
    const char* head;
    bool found;
    const char* location;
  } cases[] = {
      {"HTTP/1.1 302 Found\r\nLocation: http://h/x\r\nServer: s\r\n\r\n", true, "http://h/x"},
      {"HTTP/1.1 302 Found\r\nContent-Location: /wrong\r\n\r\n", false, ""},
      {"HTTP/1.1 302 Found\r\nContent-Location: /wrong\r\nLocation: /right \r\n\r\n", true, "/right"},
      {"HTTP/1.1 301 Moved\r\nLocation: /last", true, "/last"},
      {"HTTP/1.1 302 Found\r\nlocation: /lower\r\n\r\n", false, ""},
      {"HTTP/1.1 302 Found\r\n\r\n", false, ""},
  };
  for (const auto& c : cases) {
    std::string location;
    EXPECT_EQ(FindRedirectLocation(c.head, location), c.found) << c.head;
    if (c.found) {
      EXPECT_EQ(location, c.location);
    }
  }
}

// A full address is returned as it is, and one with a leading slash keeps only the server. Any
// other replaces what follows the last slash of the old path, query included:
// "/manager/xml/main.xml?x=1" with "news.xml" gives "/manager/xml/news.xml".
TEST(ResolveLocation, CompletesAddressesWithoutServer) {
  HttpUrl from;
  ASSERT_EQ(ParseHttpUrl("http://h:8080/manager/xml/main.xml?x=1", from), UrlKind::Http);
  EXPECT_EQ(ResolveLocation(from, "http://o/p"), "http://o/p");
  EXPECT_EQ(ResolveLocation(from, "/p/q"), "http://h:8080/p/q");
  EXPECT_EQ(ResolveLocation(from, "news.xml"), "http://h:8080/manager/xml/news.xml");
  // With the default port 80 the completed address carries no port, unlike the 8080 above.
  ASSERT_EQ(ParseHttpUrl("http://h/a", from), UrlKind::Http);
  EXPECT_EQ(ResolveLocation(from, "b"), "http://h/b");
}

TEST(DownloadPercent, StaysInRangeAndIsZeroWithoutTotal) {
  EXPECT_EQ(DownloadPercent(0, 0), 0);
  EXPECT_EQ(DownloadPercent(4096, -1), 0);
  EXPECT_EQ(DownloadPercent(512, 1024), 50);
  EXPECT_EQ(DownloadPercent(1048576, 1048576), 100);
  // 2000000000 times 100 does not fit in 32 bits, so this row fails if the product is computed in
  // int. The exact share is 95.2 percent, rounded down.
  EXPECT_EQ(DownloadPercent(2000000000, 2100000000), 95);
  // More bytes than announced would give 300 percent; the result is held at 100.
  EXPECT_EQ(DownloadPercent(3000, 1000), 100);
}

TEST(FormatDownloadProgress, ShowsSizeAndPercentWithinTheBuffer) {
  // With a known total the size shown is the total, not the 4096 bytes received so far.
  EXPECT_EQ(FormatDownloadProgress("Downloading ", "Aquarium", 1048576, 4096, 0),
            "Downloading Aquarium (size: 1.0MB): 0%");
  EXPECT_EQ(FormatDownloadProgress("Getting Screensaver Manager", "", 1572864, 1572864, 100),
            "Getting Screensaver Manager (size: 1.5MB): 100%");
  // A total of -1 means the size is unknown, so the received bytes are shown instead and the
  // percentage is left out: 2097152 / 1048576 = 2.0.
  EXPECT_EQ(FormatDownloadProgress("Downloading ", "X", -1, 2097152, 0), "Downloading X: 2.0MB received");
  const std::string longTitle(1000, 'T');
  const std::string text = FormatDownloadProgress("Downloading ", longTitle, 1048576, 0, 42);
  EXPECT_EQ(text.size(), 255u);
  // An overlong title is shortened with dots so that the size and percentage survive; this ending
  // is 22 characters long.
  EXPECT_EQ(text.substr(text.size() - 22), "... (size: 1.0MB): 42%");
}

// An empty result means the download is good. Missing bytes are judged before the catalog's size:
// 999 of 1000 bytes fails both checks and is reported as a connection problem. No bytes at all is
// also a connection problem, even when the catalog announces "0".
TEST(DownloadProblem, NeedsEveryByteThatWasAnnounced) {
  const struct {
    long long downloaded;
    bool sizeKnown;
    long long total;
    // An empty size means the catalog announced none, and that check is skipped; a text that is no
    // byte count, such as "abc", fails it instead.
    const char* installSize;
    const char* problem;
  } cases[] = {
      {1000, true, 1000, "1000", ""},
      {1000, false, -1, "1000", ""},
      {1000, true, 1000, "", ""},
      {1000, true, 1000, " 1000 ", ""},
      {1000, true, 1000, "0001000", ""},
      {999, true, 1000, "1000", kConnectionProblem},
      {0, true, 0, "", kConnectionProblem},
      {0, false, -1, "0", kConnectionProblem},
      // The whole reply came, but it is not the file the catalog announced: no retry mends that.
      {1000, true, 1000, "2000", kNotTheAnnouncedFile},
      {2000, true, 2000, "1000", kNotTheAnnouncedFile},
      {999, false, -1, "1000", kNotTheAnnouncedFile},
      {1000, true, 1000, "abc", kNotTheAnnouncedFile},
      // Sizes that read as a number to strtod but are no byte count.
      {1000, true, 1000, "1e3", kNotTheAnnouncedFile},
      {1000, true, 1000, "1000.0", kNotTheAnnouncedFile},
      {16, true, 16, "0x10", kNotTheAnnouncedFile},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DownloadProblem(c.downloaded, c.sizeKnown, c.total, c.installSize), c.problem)
        << c.downloaded << " " << c.total << " " << c.installSize;
}

TEST(ReplyLimit, FitsWhatIsRead) {
  const ReplyLimit small = SmallReplyLimit();
  EXPECT_EQ(small.bytes, 4 * 1048576);
  EXPECT_EQ(small.tooLarge,
            "The server sent more than 4 MB in reply, far more than this task can need, so the reply was "
            "refused.");
  // A readable announced size becomes the limit itself, so one byte more already proves it is
  // another file. Any other text falls back to the general installer limit and its own message.
  const struct {
    const char* installSize;
    long long bytes;
    std::string tooLarge;
  } cases[] = {
      {"1572864", 1572864, kNotTheAnnouncedFile},
      {"0", 0, kNotTheAnnouncedFile},
      {"", kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)},
      {"abc", kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)},
      {"-5", kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)},
      // An endless installer announced as "inf" or an exabyte stops where an unannounced one does.
      {" 1e3 ", kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)},
      {"1e300", kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)},
      {"inf", kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)},
      {"1e18", kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)},
      {"0x7fffffff", kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)},
      {"268435457", kMaxInstallerBytes, ReplyTooLargeText(kMaxInstallerBytes)},
  };
  for (const auto& c : cases) {
    const ReplyLimit limit = InstallerLimit(c.installSize);
    EXPECT_EQ(limit.bytes, c.bytes) << c.installSize;
    EXPECT_EQ(limit.tooLarge, c.tooLarge) << c.installSize;
  }
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the text and leaves its ending open.
  EXPECT_EQ(ReplyTooLargeText(kMaxInstallerBytes).rfind("The server sent more than 32 MB in reply,", 0), 0u);
}

namespace {

// A text, whether it reads as a count, and the count it reads as.
struct CountCase {
  const char* text;
  bool read;
  long long bytes;
};

// Runs one reader over its rows. The reader comes as a function pointer, so it must return whether
// the text was a count and write the count to its second argument.
void ExpectCounts(bool (*read)(const std::string&, std::int64_t&), std::initializer_list<CountCase> cases) {
  for (const CountCase& c : cases) {
    // No row expects -1, so a reader that reports success without writing a count is caught.
    std::int64_t bytes = -1;
    EXPECT_EQ(read(c.text, bytes), c.read) << c.text;
    // The count is compared only for accepted texts; the 0 in refused rows is never looked at.
    if (c.read) {
      EXPECT_EQ(bytes, c.bytes) << c.text;
    }
  }
}

}  // namespace

// Sizes are rounded up to multiples of 4096, and an empty file still counts as one cluster:
// 3900003 bytes need 953 clusters, which is 3903488.
TEST(ScreenshotDiskBytes, CountsWholeClustersAndAtLeastOne) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 4096}, {1, 4096}, {4095, 4096}, {4096, 4096}, {4097, 8192}, {3900003, 3903488}, {4194304, 4194304}};
  for (const auto& [bytes, counted] : cases) EXPECT_EQ(ScreenshotDiskBytes(bytes), counted) << bytes;
}

// Blanks around the digits are allowed, signs, fractions and exponents are not. The bound is on
// the value, not on the number of digits: 27 leading zeros before 42 are fine, while 268435457,
// one past the largest, is refused rather than lowered.
TEST(ReadInstallSize, TakesDecimalBytesUpToTheLargestInstaller) {
  ExpectCounts(ReadInstallSize, {{"1048576", true, 1048576},
                                 {"0", true, 0},
                                 {" 100\t", true, 100},
                                 {"00000000000000000000000000042", true, 42},
                                 {"268435456", true, kMaxAnnouncedInstallerBytes},
                                 {"268435457", false, 0},
                                 {"99999999999999999999999999999", false, 0},
                                 {"", false, 0},
                                 {"  ", false, 0},
                                 {"inf", false, 0},
                                 {"INF", false, 0},
                                 {"nan", false, 0},
                                 {"1e18", false, 0},
                                 {"1e3", false, 0},
                                 {"0x7fffffff", false, 0},
                                 {"1000.5", false, 0},
                                 {"1000.", false, 0},
                                 {"-5", false, 0},
                                 {"+5", false, 0},
                                 {"1 000", false, 0},
                                 {"12abc", false, 0}});
}

// Unlike an install size, a number too large to hold is accepted and becomes INT64_MAX, which
// keeps "too large" distinct from "damaged". Only text that is not plain digits is refused,
// including a doubled "12, 12".
TEST(ReadContentLength, TakesDigitsOfAnyLengthAndRefusesTheRest) {
  ExpectCounts(ReadContentLength, {{"0", true, 0},
                                   {"4096", true, 4096},
                                   {" 4096 ", true, 4096},
                                   {"999999999999999999", true, 999999999999999999LL},
                                   // Lengths the counters cannot hold read as the largest count, which
                                   // every limit refuses.
                                   {"1000000000000000000", true, 1000000000000000000LL},
                                   {"9223372036854775807", true, INT64_MAX},
                                   {"9223372036854775808", true, INT64_MAX},
                                   {"99999999999999999999999999999", true, INT64_MAX},
                                   {"0000000000000000000000012", true, 12},
                                   {"", false, 0},
                                   {"-1", false, 0},
                                   {"12abc", false, 0},
                                   {"1e3", false, 0},
                                   {"0x10", false, 0},
                                   {"12, 12", false, 0}});
}

// True when the second stamp is later than the first. Byte order equals time order only because
// the fields run from year to second with fixed widths. An empty stamp sorts before every other,
// so anything dated counts as newer than it.
TEST(IsNewerStamp, ComparesAsBytes) {
  EXPECT_TRUE(IsNewerStamp("2006-01-01 00:00:00", "2006-01-01 00:00:01"));
  EXPECT_FALSE(IsNewerStamp("2006-01-01 00:00:00", "2006-01-01 00:00:00"));
  EXPECT_FALSE(IsNewerStamp("2007-01-01 00:00:00", "2006-12-31 23:59:59"));
  EXPECT_TRUE(IsNewerStamp("", "1970-01-01 03:00:00"));
}

// The parts between the dots compare as whole numbers: "0.99" is older than 0.102 because 99 is
// less than 102, and "0.1020" is newer because 1020 is more. An added part makes a version newer,
// and an empty one is never offered.
TEST(IsManagerUpdateOffered, OnlyForNewerVersions) {
  // The rows are chosen around version 0.102, so raising kManagerVersion means choosing new ones.
  const struct {
    const char* latest;
    bool offered;
  } cases[] = {{"0.103", true}, {"0.102", false}, {"0.101", false},  {"0.1020", true}, {"1.0", true},
               {"0.99", false}, {"", false},      {"0.102.1", true}, {"0.10", false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsManagerUpdateOffered(c.latest, kManagerVersion), c.offered) << c.latest;
}

TEST(CatalogEntryPath, EncodesTheIdent) {
  EXPECT_EQ(CatalogEntryPath("aqua_1"), "/manager/xml/screensavers/aqua_1.xml");
  // Encoding the dots, slash and question mark keeps the ident a single file name; left as they
  // are, they would lead to another folder or start a query.
  EXPECT_EQ(CatalogEntryPath("../x?y"), "/manager/xml/screensavers/%2E%2E%2Fx%3Fy.xml");
}
