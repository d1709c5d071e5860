/*
 * Drives a catalog update end to end with a scripted transport and an in-memory file system, so no
 * network or disk is touched. A test stores a document, scripts the catalog's replies, then lets
 * RunWebUpdateSteps work from a snapshot of the document and fill a WebUpdateResult.
 * ApplyWebUpdate afterwards carries that result into the document, and the tests look at the
 * document, the files left behind and the order of requests. The two halves are checked apart
 * because the first must leave the document alone. The transport and the configuration share one
 * file system, so a downloaded screenshot is seen by both.
 */
#include "catalog_update.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "catalog_replies.h"
#include "memory_services.h"
#include "net_text.h"

namespace {

// Ends in a backslash, so the tests build paths by plain concatenation.
const std::string kInstall = "C:\\Quill\\";
// Both stamps put the year first and have the same length: the earlier one is also the smaller
// text, and swapping one for the other leaves the size of a saved document unchanged.
const char kOld[] = "2006-01-01 00:00:00";
const char kNew[] = "2007-02-02 00:00:00";

std::string Entry(const std::string& ident, const std::string& lmd, const std::string& version) {
  return "<Screensaver LMD=\"" + lmd + "\" version=\"" + version + "\" order=\"1\" active=\"true\" ident=\"" +
         ident + "\" title=\"Title " + ident + "\" filename=\"" + ident + ".scr\" install_href=\"http://h/" +
         ident + ".exe\" install_size=\"10\" screenshot_filename=\"" + ident +
         ".jpg\" screenshot_href=\"http://h/" + ident + ".jpg\"/>";
}

// A complete stored document with every stamp at kOld and version 0.102. The poll is already
// answered with 2, so a test can see that a new poll drops the old answer.
std::string Document(const std::string& entries) {
  return std::string("<Configuration LMD=\"") + kOld + "\" version=\"0.102\"><Screensavers LMD=\"" + kOld +
         "\">" + entries + "</Screensavers><News LMD=\"" + kOld +
         "\"><Piece date=\"2006-01-01\" text=\"old\" href=\"h\" type=\"x\"/></News>"
         "<Settings><Current ident=\"\"/><Cycling enabled=\"true\" type=\"ByRuns\"><ByRuns n=\"1\" "
         "already=\"0\"/>"
         "<ByTime interval=\"Every run\" first=\"false\" firsttime=\"0000-00-00 "
         "00:00:00\"/></Cycling></Settings>"
         "<Poll id=\"1\" question=\"Old?\" LMD=\"" +
         kOld + "\" idanswer=\"2\"><Case id=\"2\" label=\"old\"/></Poll></Configuration>";
}

// The catalog's first reply. The stamp named all covers the whole catalog and is looked at before
// the three stamps of the parts, which say what is worth fetching.
std::string Main(const std::string& version, const std::string& all, const std::string& list,
                 const std::string& news, const std::string& poll) {
  return "<Main version=\"" + version + "\" LMD=\"" + all + "\"><Screensavers LMD=\"" + list +
         "\"/><News LMD=\"" + news + "\"/><Poll LMD=\"" + poll + "\"/></Main>";
}

std::string Folder(const std::string& path) {
  // Keeps the last backslash: "C:\a\b.jpg" gives "C:\a\". Without a backslash, npos + 1 wraps to 0
  // and the result is empty.
  return path.substr(0, path.rfind('\\') + 1);
}

// A downloaded screenshot: the first bytes of a JPEG picture, then the text.
std::string Jpeg(const std::string& text) {
  // Adds exactly three bytes to the text, which the tests that count screenshot bytes allow for.
  return "\xFF\xD8\xFF" + text;
}

// The catalog's detailed reply for one entry. It has no stamp, order or active flag: the stamp
// comes from the list, and the update supplies the others. The extra text is pasted in as raw
// attributes, so it has to begin with a space.
std::string EntryReply(const std::string& ident, const std::string& version, const std::string& extra = "") {
  return "<Screensaver ident=\"" + ident + "\" version=\"" + version + "\" title=\"Title " + ident +
         "\" filename=\"" + ident + ".scr\" install_href=\"http://h/" + ident +
         ".exe\" install_size=\"10\" screenshot_filename=\"" + ident + ".jpg\" screenshot_href=\"http://h/" +
         ident + ".jpg\" description=\"About " + ident + "\"" + extra + "/>";
}

// The catalog's list: each entry's ident and title, all stamped kNew.
std::string ListReply(std::initializer_list<std::pair<const char*, const char*>> entries) {
  // The list element bears no stamp of its own, as the list's stamp comes with the main reply.
  std::string list = "<Screensavers>";
  for (const auto& [ident, title] : entries)
    list +=
        std::string("<Screensaver ident=\"") + ident + "\" LMD=\"" + kNew + "\" title=\"" + title + "\"/>";
  return list + "</Screensavers>";
}

// Replaces the first occurrence only. Text that is not found fails the test, so a changed reply
// format cannot quietly turn a damaged case into an undamaged one.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Stands in for the network and the manager's window. Replies come from two maps and a key that is
// not there acts as a lost connection; what the update asks for is recorded for the tests to
// compare.
class FakeTransport final : public CatalogTransport {
 public:
  // Keeps a reference, so the file system has to outlive the transport.
  explicit FakeTransport(MemoryFileSystem& files) : files_(files) {}
  // A catalog of nothing, and nothing asked of it yet.
  void Reset() {
    // Clears the script and the records only. The switches such as cancelAfter and failMoves, the
    // flags and the counters keep their values, so a test that loops over those sets them itself.
    catalog.clear();
    downloads.clear();
    installed.clear();
    managerNames.clear();
    fetched.clear();
    statuses.clear();
    error.clear();
  }

  bool FetchCatalogText(const std::string& path, std::string& text) override {
    // Recorded before the check for cancelling, so the request that gets cancelled is counted too.
    fetched.push_back(path);
    // A cancelled request fails without setting an error text, which lets a test tell it from a
    // lost connection.
    if (Cancelled()) return false;
    const auto found = catalog.find(path);
    if (found == catalog.end()) {
      error = "Connection problem";
      return false;
    }
    text = found->second;
    return true;
  }
  bool FetchFile(const std::string& url, const std::string& folder, const ReplyLimit& limit,
                 std::string& tempPath) override {
    fetched.push_back(url);
    if (Cancelled()) return false;
    const auto found = downloads.find(url);
    if (found == downloads.end()) {
      error = "Connection problem";
      return false;
    }
    // A file of exactly the limit passes and one byte more fails, with the text the caller
    // supplied in the limit.
    if (static_cast<std::int64_t>(found->second.size()) > limit.bytes) {
      error = limit.tooLarge;
      return false;
    }
    // The counter is not reset, so two downloads never share a temporary name. The folder is
    // joined without a separator and has to end in a backslash, which is also what lets
    // Downloads() find these files by "\Zor".
    tempPath = folder + "Zor" + std::to_string(++temporaries) + ".tmp";
    files_.files[tempPath] = found->second;
    return true;
  }
  std::string LastError() override { return error; }
  // A negative cancelAfter never cancels. With 2, the first two requests succeed and the third,
  // already recorded when this is asked, makes it 3 > 2, after which the answer stays true.
  bool IsCancelled() override { return cancelAfter >= 0 && static_cast<int>(fetched.size()) > cancelAfter; }
  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  bool AskManagerUpdate() override {
    asked = true;
    return answer;
  }
  void DownloadManagerUpdate() override { managerDownloaded = true; }
  void MarkFirstWebUpdateDone() override { markedFirst = true; }
  bool IsInstalled(const std::string& fileName) override { return installed.count(fileName) != 0; }
  bool IsManagerProgram(const std::string& fileName) override { return managerNames.count(fileName) != 0; }
  // A rename: it stays in its folder, as one step never crosses volumes.
  bool MoveIntoPlace(const std::string& from, const std::string& to) override {
    // Refuses a move between folders, a missing source and a name already taken. failMoves makes
    // every move fail, as if the file could never be put in place.
    if (failMoves || Folder(from) != Folder(to) || !files_.Exists(from) || files_.Exists(to)) return false;
    files_.files[to] = files_.files[from];
    files_.files.erase(from);
    return true;
  }
  // Only adds up the time, so waits between tries cost the test nothing and their total can be
  // checked.
  void Sleep(int milliseconds) override { slept += milliseconds; }

  // Keyed by the path on the catalog's server, such as "/manager/xml/news.xml".
  std::map<std::string, std::string> catalog;
  // Keyed by the full address, with the file's bytes as the value.
  std::map<std::string, std::string> downloads;
  // Program file names such as "changed.scr", not idents.
  std::set<std::string> installed;
  // Names in the system folder that lead to the manager's own program.
  std::set<std::string> managerNames;
  // Catalog paths and file addresses together, in the order they were asked for, failed requests
  // included.
  std::vector<std::string> fetched;
  std::vector<std::string> statuses;
  std::string error;
  // The number of requests that may succeed before the user cancels; negative for no cancelling.
  int cancelAfter = -1;
  bool answer = false;
  bool asked = false;
  bool managerDownloaded = false;
  bool markedFirst = false;
  bool failMoves = false;
  int slept = 0;
  int temporaries = 0;

 private:
  bool Cancelled() { return IsCancelled(); }
  MemoryFileSystem& files_;
};

// Holds one update's whole surroundings. A test usually calls Load, scripts the transport, then
// Run and Apply in that order, since Apply uses the result that Run left in the fixture.
class WebUpdateTest : public testing::Test {
 protected:
  // Puts a document with these entries into the file system and opens it as the program would,
  // check included. A failed ASSERT here leaves only this helper, and the test that called it goes
  // on.
  void Load(const std::string& entries) {
    files.files[ConfigurationPath(kInstall)] = Document(entries);
    ASSERT_TRUE(config.Load(kInstall));
    ASSERT_TRUE(config.Validate()) << config.LastError();
  }
  // The content differs from whatever Jpeg makes, so a test can tell whether an existing file was
  // replaced.
  void Screenshot(const std::string& name) { files.files[kInstall + "Screenshots\\" + name] = "old picture"; }
  void Run(bool wasFirst = true) {
    // The steps see only a snapshot taken at this moment, never the configuration itself, so
    // changes to the document after this line do not reach them.
    RunWebUpdateSteps(transport, TakeCatalogSnapshot(config, files, wasFirst), files, result);
  }
  void Apply() { ApplyWebUpdate(config, result, installed, downloadable, applied); }
  // A catalog whose list is newer and brings the new entry "fresh" with that screenshot.
  void OfferFresh(const std::string& screenshot) {
    OfferOne("fresh", "Fresh", EntryReply("fresh", "1"), screenshot);
  }
  // A catalog whose list alone is newer and holds one entry, with its reply and its screenshot.
  void OfferOne(const std::string& ident, const char* title, const std::string& reply,
                const std::string& screenshot) {
    // The stamps of the whole catalog and of the list are new while news and poll stay old, so no
    // reply is needed for those two.
    transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kOld, kOld);
    transport.catalog["/manager/xml/screensavers.xml"] = ListReply({{ident.c_str(), title}});
    transport.catalog["/manager/xml/screensavers/" + ident + ".xml"] = reply;
    transport.downloads["http://h/" + ident + ".jpg"] = screenshot;
  }
  // The applied document must pass the start-up check after a save.
  void ExpectSavedDocumentValid() {
    // Reads the saved text back into a second configuration, so what is checked is the file as
    // written and not the tree in memory.
    ASSERT_TRUE(config.Save(kInstall)) << config.LastError();
    CConfiguration again(files);
    ASSERT_TRUE(again.Load(kInstall));
    EXPECT_TRUE(again.Validate()) << again.LastError();
  }
  // The temporary files of downloads still lying about.
  std::vector<std::string> Downloads() {
    std::vector<std::string> left;
    // Looks through all files rather than one folder, so a temporary file left in the wrong place
    // is found as well.
    for (const auto& [path, bytes] : files.files)
      if (path.find("\\Zor") != std::string::npos) left.push_back(path);
    return left;
  }
  std::string Attr(const std::string& ident, const char* name) {
    return CConfiguration::AttributeText(config.FindScreensaver(ident), name);
  }
  std::vector<std::string> Titles(const std::vector<TiXmlElement*>& list) {
    std::vector<std::string> titles;
    // Each element has to be there and have a title, because a null from Attribute cannot become a
    // std::string.
    for (const TiXmlElement* e : list) titles.push_back(e->Attribute("title"));
    return titles;
  }

  // Declared ahead of the configuration and the transport, which take a reference to it when they
  // are constructed; members are built in the order of declaration. The log lines come before the
  // configuration for the same reason.
  MemoryFileSystem files;
  std::vector<std::string> logged;
  CConfiguration config{files, [this](const std::string& line) { logged.push_back(line); }};
  FakeTransport transport{files};
  // Tests that loop run into this same object again and expect, for instance, exactly one refused
  // entry each time, so a run has to leave nothing of the previous one in it.
  WebUpdateResult result;
  AppliedUpdate applied;
  // These lists hold pointers to elements inside the configuration's document, not copies; the
  // first test compares them with what FindScreensaver returns.
  ScreensaverList installed;
  ScreensaverList downloadable;
};

// Covers the three fates of an entry in one run: "fresh" is new, "changed" has a newer stamp, and
// "kept" has its stored stamp and its screenshot and so is not asked for.
TEST_F(WebUpdateTest, FetchesOnlyWhatChangedAndAppliesItInOrder) {
  Screenshot("kept.jpg");
  Screenshot("changed.jpg");
  Load(Entry("kept", kOld, "1.0") + Entry("changed", kOld, "1.0"));
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kNew, kNew);
  // The list gives "kept" the stamp it already has, which is what keeps it out of the requests
  // below.
  transport.catalog["/manager/xml/screensavers.xml"] =
      std::string("<Screensavers><Screensaver ident=\"fresh\" LMD=\"") + kNew +
      "\" title=\"Fresh\"/><Screensaver ident=\"changed\" LMD=\"" + kNew +
      "\" title=\"Changed\"/><Screensaver ident=\"kept\" LMD=\"" + kOld +
      "\" title=\"Kept\"/></Screensavers>";
  transport.catalog["/manager/xml/screensavers/fresh.xml"] = EntryReply("fresh", "2.0");
  transport.catalog["/manager/xml/screensavers/changed.xml"] = EntryReply("changed", "1.1");
  transport.catalog["/manager/xml/news.xml"] =
      "<News><Piece date=\"2007-02-02\" text=\"new\" href=\"h\" type=\"new_ss\"/></News>";
  transport.catalog["/manager/xml/poll.xml"] =
      "<Poll id=\"9\" question=\"New?\"><Case id=\"1\" label=\"a\"/></Poll>";
  transport.downloads["http://h/fresh.jpg"] = Jpeg("fresh picture");
  transport.downloads["http://h/changed.jpg"] = Jpeg("changed picture");
  // Being installed decides which list an entry lands in: "changed" is reported as updated, while
  // "fresh", not installed, is reported as new and offered for download.
  transport.installed.insert("changed.scr");

  Run();
  ASSERT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << result.error;
  // The order is part of the contract: each entry is followed at once by its own screenshot, and
  // news and poll come after all entries. An update that stops midway therefore leaves whole
  // entries behind.
  EXPECT_EQ(transport.fetched,
            (std::vector<std::string>{"/manager/xml/main.xml", "/manager/xml/screensavers.xml",
                                      "/manager/xml/screensavers/fresh.xml", "http://h/fresh.jpg",
                                      "/manager/xml/screensavers/changed.xml", "http://h/changed.jpg",
                                      "/manager/xml/news.xml", "/manager/xml/poll.xml"}));
  // The titles show their source. Before its reply arrives a new entry has only the list's title,
  // "Fresh"; afterwards the reply's "Title fresh" is used. A known entry shows its stored title,
  // not the list's "Changed".
  EXPECT_EQ(
      transport.statuses,
      (std::vector<std::string>{
          "Checking for updates", "Updating the list of screensavers", "Retrieving info on the new Fresh",
          "Downloading a screenshot for Title fresh", "Updating info on Title changed",
          "Downloading a screenshot for Title changed", "Updating news", "Updating poll info"}));
  // The worker has left the document alone.
  EXPECT_EQ(config.FindScreensaver("fresh"), nullptr);
  EXPECT_EQ(files.files[kInstall + "Screenshots\\fresh.jpg"], Jpeg("fresh picture"));
  // The reply names a file that is already there, so the old picture stays and the fresh download
  // is removed.
  EXPECT_EQ(files.files[kInstall + "Screenshots\\changed.jpg"], "old picture");
  EXPECT_EQ(Downloads(), std::vector<std::string>{});

  Apply();
  // New entries go ahead of the stored ones, and the order attribute of 0 says the same.
  const TiXmlElement* first = config.m_screensaversElement->FirstChildElement("Screensaver");
  EXPECT_STREQ(first->Attribute("ident"), "fresh");
  EXPECT_EQ(Attr("fresh", "active"), "true");
  EXPECT_EQ(Attr("fresh", "order"), "0");
  EXPECT_EQ(Attr("fresh", "LMD"), kNew);
  EXPECT_EQ(Attr("fresh", "description"), "About fresh");
  EXPECT_EQ(Attr("changed", "version"), "1.1");
  EXPECT_EQ(Attr("changed", "LMD"), kNew);
  EXPECT_EQ(Attr("kept", "LMD"), kOld);
  EXPECT_EQ(Titles(applied.newScreensavers), std::vector<std::string>{"Title fresh"});
  EXPECT_EQ(Titles(applied.updatedScreensavers), std::vector<std::string>{"Title changed"});
  ASSERT_EQ(downloadable.size(), 1u);
  EXPECT_EQ(downloadable.front(), config.FindScreensaver("fresh"));
  EXPECT_TRUE(applied.listChanged && applied.newsReplaced && applied.pollReplaced);
  EXPECT_STREQ(config.m_newsElement->FirstChildElement("Piece")->Attribute("text"), "new");
  EXPECT_STREQ(config.m_newsElement->Attribute("LMD"), kNew);
  EXPECT_STREQ(config.m_pollElement->Attribute("question"), "New?");
  // The stored answer of 2 belonged to the old poll, so the new one starts unanswered.
  EXPECT_STREQ(config.m_pollElement->Attribute("idanswer"), "");
  EXPECT_STREQ(config.m_screensaversElement->Attribute("LMD"), kNew);
  EXPECT_STREQ(config.m_configurationElement->Attribute("LMD"), kNew);
  ExpectSavedDocumentValid();
}

// Checks how little is fetched when nothing is newer. If the whole catalog's stamp is old, the
// newer stamps of the parts are not looked at; if it is new but each part is old, there is still
// nothing to fetch.
TEST_F(WebUpdateTest, UnchangedStampsFetchNothingMore) {
  const struct {
    std::string main;
    bool configurationStamped;
  } cases[] = {
      // The whole catalog's stamp decides first, whatever the parts say.
      {Main("0.102", kOld, kNew, kNew, kNew), false},
      {Main("0.102", kNew, kOld, kOld, kOld), true},
  };
  for (const auto& c : cases) {
    transport.fetched.clear();
    MemoryFileSystem fresh;
    files.files.clear();
    CConfiguration local(files);
    files.files[ConfigurationPath(kInstall)] = Document("");
    ASSERT_TRUE(local.Load(kInstall) && local.Validate());
    transport.catalog["/manager/xml/main.xml"] = c.main;
    RunWebUpdateSteps(transport, TakeCatalogSnapshot(local, files, true), files, result);
    EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::NoUpdates);
    EXPECT_EQ(result.error, "There are currently no updates available");
    EXPECT_EQ(transport.fetched, std::vector<std::string>{"/manager/xml/main.xml"});
    // In the second case the result still carries the catalog's new stamp, so that once applied
    // the next update can stop at the first comparison.
    EXPECT_EQ(result.configurationLmd.has_value(), c.configurationStamped);
  }
}

// Starts each time from a catalog in which everything is good and new, then spoils a single reply,
// so the error can only come from that one.
TEST_F(WebUpdateTest, DamagedRepliesEndTheUpdateWithoutReachingTheDocument) {
  // A damaged reply ends the update, unlike a readable one that breaks a rule. An entry without
  // screenshot_href counts as damaged here, while in ARefusedEntryCostsOnlyItself one without
  // install_href costs only that entry.
  const struct {
    const char* file;
    std::string text;
  } cases[] = {
      {"main.xml", "<Main version=\"1\" LMD=\"x\"><News LMD=\"b\"/></Main>"},
      {"main.xml", "<Main version=\"1\" LMD=\""},
      {"screensavers.xml", "<Screensavers><Screensaver ident=\"b\" title=\"B\"/></Screensavers>"},
      {"screensavers/fresh.xml", "<Screensaver ident=\"fresh\" version=\"1\"/>"},
      {"screensavers/fresh.xml", Replaced(EntryReply("fresh", "1"), "/>", ">")},
      {"screensavers/fresh.xml",
       Replaced(EntryReply("fresh", "1"), " screenshot_href=\"http://h/fresh.jpg\"", "")},
      {"screensavers/fresh.xml", "<html><body>Not found</body></html>"},
      {"news.xml", "<News><Piece date=\"d\"/></News>"},
      {"poll.xml", "<Poll id=\"1\"><Case id=\"1\" label=\"l\"/></Poll>"},
  };
  for (const auto& c : cases) {
    files.files.clear();
    CConfiguration local(files);
    files.files[ConfigurationPath(kInstall)] = Document(Entry("kept", kOld, "1.0"));
    ASSERT_TRUE(local.Load(kInstall) && local.Validate());
    transport.catalog.clear();
    transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kNew, kNew);
    transport.catalog["/manager/xml/screensavers.xml"] =
        std::string("<Screensavers><Screensaver ident=\"fresh\" LMD=\"") + kNew +
        "\" title=\"Fresh\"/></Screensavers>";
    transport.catalog["/manager/xml/screensavers/fresh.xml"] = EntryReply("fresh", "1");
    transport.catalog["/manager/xml/news.xml"] = "<News/>";
    transport.catalog["/manager/xml/poll.xml"] = "<Poll id=\"1\" question=\"q\"/>";
    transport.downloads["http://h/fresh.jpg"] = Jpeg("picture");
    // Overwrites the good reply set above, so it has to come after those lines.
    transport.catalog[std::string("/manager/xml/") + c.file] = c.text;
    RunWebUpdateSteps(transport, TakeCatalogSnapshot(local, files, true), files, result);
    EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed) << c.file;
    EXPECT_EQ(result.error, DamagedReplyText(c.file));
    // Without this stamp the document keeps its old one, and the next update looks at the catalog
    // again instead of reporting that nothing is new.
    EXPECT_FALSE(result.configurationLmd);
    ScreensaverList a, b;
    // A failed result is applied as well, since the parts finished before the failure are worth
    // keeping.
    ApplyWebUpdate(local, result, a, b, applied);
    ASSERT_TRUE(local.Save(kInstall));
    CConfiguration again(files);
    ASSERT_TRUE(again.Load(kInstall));
    EXPECT_TRUE(again.Validate()) << c.file << ": " << again.LastError();
    EXPECT_STREQ(again.m_configurationElement->Attribute("LMD"), kOld);
    // Entries are handled before news and poll, so "fresh" is in the document only when the damage
    // lies in one of those two later parts.
    EXPECT_EQ(again.FindScreensaver("fresh") != nullptr,
              std::string(c.file) == "news.xml" || std::string(c.file) == "poll.xml");
  }
}

// The catalog has no poll reply, so the last request fails as a lost connection after the list and
// the news were taken.
TEST_F(WebUpdateTest, AFailedPartKeepsTheEarlierPartsAndItsOwnStampOld) {
  Load("");
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kNew, kNew);
  transport.catalog["/manager/xml/screensavers.xml"] = "<Screensavers/>";
  transport.catalog["/manager/xml/news.xml"] = "<News/>";
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed);
  EXPECT_EQ(result.error, "Connection problem");
  Apply();
  EXPECT_STREQ(config.m_screensaversElement->Attribute("LMD"), kNew);
  EXPECT_STREQ(config.m_newsElement->Attribute("LMD"), kNew);
  EXPECT_STREQ(config.m_pollElement->Attribute("LMD"), kOld);
  // Stays old because one part is missing. The next update therefore gets past the first
  // comparison and finds only the poll's stamp still behind.
  EXPECT_STREQ(config.m_configurationElement->Attribute("LMD"), kOld);
}

TEST_F(WebUpdateTest, AScreenshotThatCannotBeMovedIsGivenUpAfterBoundedTries) {
  Load("");
  OfferFresh(Jpeg("picture"));
  transport.failMoves = true;
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed);
  EXPECT_EQ(result.error, "Cannot save the screenshot for Title fresh");
  // The total of the waits between tries. A change to the number of tries or to the pause shows up
  // here.
  EXPECT_EQ(transport.slept, 2000);
  EXPECT_EQ(Downloads(), std::vector<std::string>{});
  // The entry is in the document, unlisted, so that the next update fetches it again.
  Apply();
  // The entry has the new stamp although its picture is missing, so the stamp alone would not
  // bring it back. The absent file does, as KnownEntriesWithoutScreenshotAreFetchedAgainAndListed
  // shows.
  EXPECT_EQ(Attr("fresh", "LMD"), kNew);
  EXPECT_TRUE(applied.newScreensavers.empty());
  EXPECT_TRUE(downloadable.empty());
}

// A screenshot is downloaded into its own folder and renamed into place, so it is whole or absent
// whatever becomes of the download; the download of one already there goes again.
TEST_F(WebUpdateTest, AScreenshotIsRenamedIntoPlaceFromItsOwnFolder) {
  // Only "kept" has a picture beforehand, so one run covers both a free name and a name already
  // taken.
  Screenshot("kept.jpg");
  Load(Entry("kept", kOld, "1.0"));
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kOld, kOld);
  transport.catalog["/manager/xml/screensavers.xml"] =
      std::string("<Screensavers><Screensaver ident=\"fresh\" LMD=\"") + kNew +
      "\" title=\"Fresh\"/><Screensaver ident=\"kept\" LMD=\"" + kNew + "\" title=\"Kept\"/></Screensavers>";
  transport.catalog["/manager/xml/screensavers/fresh.xml"] = EntryReply("fresh", "1");
  transport.catalog["/manager/xml/screensavers/kept.xml"] = EntryReply("kept", "1.1");
  transport.downloads["http://h/fresh.jpg"] = Jpeg("fresh picture");
  transport.downloads["http://h/kept.jpg"] = Jpeg("new picture");
  Run();
  ASSERT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << result.error;
  EXPECT_EQ(files.files[kInstall + "Screenshots\\fresh.jpg"], Jpeg("fresh picture"));
  EXPECT_EQ(files.files[kInstall + "Screenshots\\kept.jpg"], "old picture");
  EXPECT_EQ(Downloads(), std::vector<std::string>{});
}

// Both entries already have the stamp that the list gives them, so the missing screenshot files
// are the only reason to fetch them.
TEST_F(WebUpdateTest, KnownEntriesWithoutScreenshotAreFetchedAgainAndListed) {
  Load(Entry("gone", kNew, "1.0") + Entry("mine", kNew, "1.0"));
  transport.installed.insert("mine.scr");
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, "2008", kOld, kOld);
  transport.catalog["/manager/xml/screensavers.xml"] =
      std::string("<Screensavers><Screensaver ident=\"gone\" LMD=\"") + kNew +
      "\" title=\"G\"/><Screensaver ident=\"mine\" LMD=\"" + kNew + "\" title=\"M\"/></Screensavers>";
  transport.catalog["/manager/xml/screensavers/gone.xml"] = EntryReply("gone", "1.0");
  transport.catalog["/manager/xml/screensavers/mine.xml"] = EntryReply("mine", "1.2");
  transport.downloads["http://h/gone.jpg"] = Jpeg("g");
  transport.downloads["http://h/mine.jpg"] = Jpeg("m");
  Run();
  ASSERT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << result.error;
  // Gives the list an element beforehand; the newcomer is expected at the end.
  downloadable.push_back(nullptr);
  Apply();
  // "gone" was in the document all along but counts as new, because it is not installed and could
  // not be offered without a picture. "mine" is installed and counts as updated.
  EXPECT_EQ(Titles(applied.newScreensavers), std::vector<std::string>{"Title gone"});
  EXPECT_EQ(Titles(applied.updatedScreensavers), std::vector<std::string>{"Title mine"});
  EXPECT_EQ(downloadable.back(), config.FindScreensaver("gone"));
}

// The stored version is 0.102, so only 0.103 is newer. All stamps are old, which leaves NoUpdates
// as the outcome wherever the manager's update is not offered or is declined.
TEST_F(WebUpdateTest, OnlyANewerManagerIsOfferedAndOnlyAfterTheFirstUpdate) {
  const struct {
    const char* latest;
    bool wasFirst;
    bool answer;
    bool asked;
    WebUpdateResult::Outcome outcome;
  } cases[] = {
      {"0.103", true, true, true, WebUpdateResult::Outcome::ManagerUpdate},
      {"0.103", true, false, true, WebUpdateResult::Outcome::NoUpdates},
      {"0.103", false, true, false, WebUpdateResult::Outcome::NoUpdates},
      {"0.101", true, true, false, WebUpdateResult::Outcome::NoUpdates},
      {"0.102", true, true, false, WebUpdateResult::Outcome::NoUpdates},
  };
  Load("");
  for (const auto& c : cases) {
    // These flags are only ever set by the transport, so each case has to clear them before its
    // own run.
    transport.asked = transport.managerDownloaded = transport.markedFirst = false;
    transport.answer = c.answer;
    transport.catalog["/manager/xml/main.xml"] = Main(c.latest, kOld, kOld, kOld, kOld);
    Run(c.wasFirst);
    EXPECT_EQ(transport.asked, c.asked) << c.latest;
    EXPECT_EQ(result.outcome, c.outcome) << c.latest;
    EXPECT_EQ(transport.managerDownloaded, c.asked && c.answer);
    EXPECT_EQ(result.managerUpdateAccepted, c.asked && c.answer);
    EXPECT_EQ(result.latestVersion, c.latest);
    // Holds in each case, also when the user accepts the manager's update or nothing else was new.
    EXPECT_TRUE(transport.markedFirst);
  }
}

// A catalog of many entries: "e0" ... each new, its screenshot the given bytes.
class BoundedUpdateTest : public WebUpdateTest {
 protected:
  // Loads an empty document first, so what was loaded before is replaced. Each entry gets the same
  // screenshot bytes and the same extra attributes.
  void Offer(int count, const std::string& screenshot, const std::string& extra = "") {
    Load("");
    transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kOld, kOld);
    std::string list = "<Screensavers>";
    for (int i = 0; i < count; ++i) {
      const std::string ident = "e" + std::to_string(i);
      list += "<Screensaver ident=\"" + ident + "\" LMD=\"" + kNew + "\" title=\"T\"/>";
      transport.catalog["/manager/xml/screensavers/" + ident + ".xml"] = EntryReply(ident, "1", extra);
      transport.downloads["http://h/" + ident + ".jpg"] = screenshot;
    }
    transport.catalog["/manager/xml/screensavers.xml"] = list + "</Screensavers>";
  }
  // Counts everything under the screenshots folder, so a forgotten temporary file would raise the
  // sum.
  std::uint64_t ScreenshotBytes() {
    std::uint64_t bytes = 0;
    for (const auto& [path, content] : files.files)
      if (path.compare(0, (kInstall + "Screenshots\\").size(), kInstall + "Screenshots\\") == 0)
        bytes += content.size();
    return bytes;
  }
  // What the update finished is applied and listed, the rest is not, and the document saves.
  void ExpectWhatCompletedIsKept(std::size_t completed) {
    Apply();
    EXPECT_EQ(applied.newScreensavers.size(), completed);
    EXPECT_EQ(downloadable.size(), completed);
    for (const TiXmlElement* entry : downloadable)
      EXPECT_TRUE(HasScreenshot(*entry, kInstall, files)) << entry->Attribute("ident");
    EXPECT_EQ(Downloads(), std::vector<std::string>{});
    EXPECT_STREQ(config.m_configurationElement->Attribute("LMD"), kOld);
    ExpectSavedDocumentValid();
  }
};

// 60 new entries, each with a screenshot of almost 4 MB, once wrote 226 MB in one update.
TEST_F(BoundedUpdateTest, ScreenshotsStopAtTheUpdatesBound) {
  Offer(60, Jpeg(std::string(3900000, 'p')));
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed);
  EXPECT_EQ(result.error, kTooManyScreenshots);
  // Seventeen whole pictures fit; the eighteenth would pass the bound and is not kept.
  const std::uint64_t fit = kMaxUpdateScreenshotBytes / 3900003;
  // Ties the test to the bound: if the constant changes, this fails first and says that the
  // numbers here need another look.
  ASSERT_EQ(fit, 17u);
  ExpectWhatCompletedIsKept(fit);
  EXPECT_EQ(ScreenshotBytes(), fit * 3900003u);
  EXPECT_LE(ScreenshotBytes(), static_cast<std::uint64_t>(kMaxUpdateScreenshotBytes));
}

TEST_F(BoundedUpdateTest, EntriesStopWhereTheDocumentCouldNoLongerBeSaved) {
  // An attribute of apostrophes prints six times as long ("&apos;"): three such entries take 54 MB
  // of the document's 64, and a fourth would pass them.
  Offer(20, Jpeg("p"), " note=\"" + std::string(3000000, '\'') + "\"");
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed);
  EXPECT_EQ(result.error, kDocumentFull);
  ExpectWhatCompletedIsKept(3);
  // The file in memory is the one saved by the check just above, so this measures the text as
  // really written, with its longer "&apos;" forms.
  EXPECT_LE(files.files[ConfigurationPath(kInstall)].size(), kMaxDocumentBytes);
}

// First checks the number itself, then that news obeys it, using a snapshot whose room is set by
// hand.
TEST_F(BoundedUpdateTest, TheDocumentsRoomIsWhatItsSavedFormLeaves) {
  Offer(1, Jpeg("p"));
  const CatalogSnapshot snapshot = TakeCatalogSnapshot(config, files, true);
  EXPECT_EQ(snapshot.documentRoom, kMaxDocumentBytes - config.SavedBytes());
  // With room for nothing, news and poll wait as the entries do.
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kOld, kNew, kOld);
  transport.catalog["/manager/xml/news.xml"] =
      "<News><Piece date=\"d\" text=\"t\" href=\"h\" type=\"x\"/></News>";
  CatalogSnapshot full = snapshot;
  // Less than the news element needs in any form, so it cannot fit.
  full.documentRoom = 10;
  RunWebUpdateSteps(transport, full, files, result);
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed);
  EXPECT_EQ(result.error, kDocumentFull);
  EXPECT_FALSE(result.news);
}

// A screenshot whose bytes are no picture costs its entry, which is left out and named; the file goes.
TEST_F(WebUpdateTest, AScreenshotThatIsNoPictureIsRefusedAndNotKept) {
  // Three contents that lack the opening bytes Jpeg would add: a shortcut's text, a metafile and a
  // plain word. The file name ends in .jpg each time, so only the bytes can give them away.
  for (const std::string& bytes : {std::string("[InternetShortcut]\r\nURL=file:///C:/"),
                                   std::string("\xD7\xCD\xC6\x9A metafile"), std::string("picture")}) {
    files.files.clear();
    Load("");
    OfferFresh(bytes);
    Run();
    // Leaving out an entry is not a failure, so the outcome is the same as for an update without
    // it.
    EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << bytes;
    ASSERT_EQ(result.refused.size(), 1u) << bytes;
    EXPECT_EQ(result.refused[0].ident, "fresh");
    EXPECT_EQ(result.refused[0].title, "Fresh");
    EXPECT_EQ(result.refused[0].why, "no picture in the screenshot fresh.jpg");
    EXPECT_TRUE(result.entries.empty());
    EXPECT_FALSE(files.Exists(kInstall + "Screenshots\\fresh.jpg"));
    EXPECT_EQ(Downloads(), std::vector<std::string>{});
    Apply();
    EXPECT_EQ(config.FindScreensaver("fresh"), nullptr);
    EXPECT_EQ(applied.refusedTitles, std::vector<std::string>{"Fresh"});
  }
}

// The manager's own program under a name that is not its short one: the catalog must not make the
// manager start itself.
TEST_F(WebUpdateTest, AnEntryNamingTheManagerIsRefused) {
  Load("");
  transport.managerNames.insert("Quillmark Manager.scr");
  // The first "self.scr" in the reply is the filename attribute; ident and addresses stay as they
  // were.
  OfferOne("self", "Self", Replaced(EntryReply("self", "1"), "self.scr", "Quillmark Manager.scr"), Jpeg("p"));
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << result.error;
  ASSERT_EQ(result.refused.size(), 1u);
  EXPECT_EQ(result.refused[0].why, "the manager's own program in filename Quillmark Manager.scr");
  EXPECT_TRUE(result.entries.empty());
  // The entry is refused on its reply alone, before its screenshot is asked for.
  EXPECT_EQ(std::count(transport.fetched.begin(), transport.fetched.end(), "http://h/self.jpg"), 0);
}

TEST_F(WebUpdateTest, ACancelledUpdateReportsNothingAndLeavesTheDocument) {
  Load("");
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kNew, kNew);
  transport.catalog["/manager/xml/screensavers.xml"] = "<Screensavers/>";
  // The main reply and the list get through; the request for the news is the third and is
  // cancelled.
  transport.cancelAfter = 2;
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Cancelled);
  EXPECT_TRUE(result.error.empty());
  // Exactly one request beyond the two allowed: after the cancelled one the update asks for
  // nothing more.
  EXPECT_EQ(transport.fetched.size(), 3u);
}

// A catalog of three new entries whose middle one breaks a rule of the catalog: the middle one is
// left out, logged and named, and the rest of the update goes on as if it were not there.
TEST_F(WebUpdateTest, ARefusedEntryCostsOnlyItself) {
  // Brings a registry key along so that the cases about keys have something to replace.
  const std::string reply = EntryReply("mid", "1", " register_path=\"HKLM\\Software\\Maker\\Mid\"");
  // Each case changes one thing in a good reply. The tail in "mid.jpg\" s" pins the match to
  // screenshot_filename, whose value is followed by screenshot_href. "&#10;" and "&#253;" are
  // character references, so the rules meet the real line break and the real letter once the reply
  // is parsed. The last case keeps the reply and spoils only the picture's bytes.
  const struct {
    const char* rule;
    std::string reply;
    bool managerByIdentity = false;
    std::string screenshot = Jpeg("mid");
  } cases[] = {
      {"a program that is no screensaver", Replaced(reply, "mid.scr", "notepad.exe")},
      {"the manager by its name", Replaced(reply, "mid.scr", "QUILLM~1.SCR")},
      {"the manager by its file", reply, true},
      {"a key of Windows", Replaced(reply, "Maker\\Mid", "Microsoft\\Windows\\CurrentVersion\\Run")},
      {"a key that looks like one of Windows",
       Replaced(reply, "Maker\\Mid", "M&#253;crosoft\\Windows\\CurrentVersion\\Run")},
      {"a version with a line break", Replaced(reply, "version=\"1\"", "version=\"1&#10;\"")},
      {"a name that leaves its folder", Replaced(reply, "mid.jpg\" s", "..\\..\\x.jpg\" s")},
      {"a screenshot that is no picture by its name", Replaced(reply, "mid.jpg\" s", "mid.url\" s")},
      {"an installer without a size", Replaced(reply, "install_size=\"10\"", "install_size=\"inf\"")},
      {"no installer", Replaced(reply, " install_href=\"http://h/mid.exe\"", "")},
      {"another screensaver's ident", Replaced(reply, "ident=\"mid\"", "ident=\"a\"")},
      {"a screenshot that is no picture by its bytes", reply, false, "[InternetShortcut]"},
  };
  for (const auto& c : cases) {
    files.files.clear();
    logged.clear();
    Load("");
    // Also drops the name added for the case of the manager known by its file; otherwise later
    // cases would be refused for that reason instead of their own.
    transport.Reset();
    transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kNew, kNew);
    transport.catalog["/manager/xml/screensavers.xml"] =
        ListReply({{"a", "First"}, {"mid", "Middle"}, {"z", "Last"}});
    for (const char* ident : {"a", "z"}) {
      transport.catalog[std::string("/manager/xml/screensavers/") + ident + ".xml"] = EntryReply(ident, "1");
      transport.downloads[std::string("http://h/") + ident + ".jpg"] = Jpeg(ident);
    }
    transport.catalog["/manager/xml/screensavers/mid.xml"] = c.reply;
    transport.downloads["http://h/mid.jpg"] = c.screenshot;
    if (c.managerByIdentity) transport.managerNames.insert("mid.scr");
    transport.catalog["/manager/xml/news.xml"] =
        "<News><Piece date=\"2007-02-02\" text=\"new\" href=\"h\" type=\"x\"/></News>";
    transport.catalog["/manager/xml/poll.xml"] = "<Poll id=\"9\" question=\"New?\"/>";

    Run();
    ASSERT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << c.rule << ": " << result.error;
    ASSERT_EQ(result.refused.size(), 1u) << c.rule;
    EXPECT_EQ(result.refused[0].ident, "mid");
    // The title is the list's, not the reply's "Title mid", since a refused reply is no source for
    // what the user is shown.
    EXPECT_EQ(result.refused[0].title, "Middle");
    EXPECT_FALSE(result.refused[0].why.empty());
    EXPECT_EQ(Downloads(), std::vector<std::string>{}) << c.rule;
    EXPECT_FALSE(files.Exists(kInstall + "Screenshots\\mid.jpg")) << c.rule;
    Apply();
    EXPECT_EQ(config.FindScreensaver("mid"), nullptr) << c.rule;
    EXPECT_EQ(Titles(applied.newScreensavers), (std::vector<std::string>{"Title a", "Title z"})) << c.rule;
    EXPECT_EQ(applied.refusedTitles, std::vector<std::string>{"Middle"}) << c.rule;
    EXPECT_TRUE(applied.newsReplaced && applied.pollReplaced) << c.rule;
    // The stamps move on in spite of the refusal, so the same catalog is not fetched again just
    // for the entry left out.
    EXPECT_STREQ(config.m_screensaversElement->Attribute("LMD"), kNew) << c.rule;
    EXPECT_STREQ(config.m_configurationElement->Attribute("LMD"), kNew) << c.rule;
    ASSERT_EQ(logged.size(), 1u) << c.rule;
    // The log names the ident and the reason, while the list for the user above holds the title.
    EXPECT_EQ(logged[0], "Screensaver `mid' of the catalog not taken: " + result.refused[0].why);
    ExpectSavedDocumentValid();
    // Searches the whole saved text, so a trace in any attribute or part would be found, not just
    // an entry of that name.
    EXPECT_EQ(files.files[ConfigurationPath(kInstall)].find("mid"), std::string::npos) << c.rule;
  }
}

// A known entry whose new reply is refused keeps what it had, to be fetched again when the catalog
// changes it.
TEST_F(WebUpdateTest, AKnownEntryWhoseReplyIsRefusedKeepsWhatItHad) {
  Screenshot("kept.jpg");
  Load(Entry("kept", kOld, "1.0"));
  // Only the program's name is bad. The newer version in the same reply must not slip in either: a
  // reply is taken whole or not at all.
  OfferOne("kept", "Kept", Replaced(EntryReply("kept", "2.0"), "kept.scr", "kept.exe"), Jpeg("kept"));
  Run();
  ASSERT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << result.error;
  Apply();
  EXPECT_EQ(Attr("kept", "version"), "1.0");
  EXPECT_EQ(Attr("kept", "filename"), "kept.scr");
  EXPECT_EQ(Attr("kept", "LMD"), kOld);
  EXPECT_TRUE(applied.updatedScreensavers.empty());
  EXPECT_EQ(applied.refusedTitles, std::vector<std::string>{"Kept"});
  // With its only entry refused, the list has no change to show.
  EXPECT_FALSE(applied.listChanged);
}

// The document takes new entries up to its bound; known ones are updated beyond it, and a document
// that already holds more opens and runs.
TEST_F(WebUpdateTest, AnUpdateBringsTheDocumentToItsBoundOfEntriesAndNoFurther) {
  // One below the bound leaves room for "n1" but not for "n2"; five above it leaves room for
  // neither. "s0" is known in both cases and adds no entry.
  for (const std::size_t stored : {kMaxScreensaverEntries - 1, kMaxScreensaverEntries + 5}) {
    files.files.clear();
    std::string entries;
    for (std::size_t i = 0; i < stored; ++i) {
      Screenshot("s" + std::to_string(i) + ".jpg");
      entries += Entry("s" + std::to_string(i), kOld, "1.0");
    }
    CConfiguration local(files);
    files.files[ConfigurationPath(kInstall)] = Document(entries);
    ASSERT_TRUE(local.Load(kInstall) && local.Validate()) << local.LastError();
    ScreensaverList mine, more;
    ModifiedFlag modified;
    ASSERT_TRUE(BuildScreensaverLists(local, {"C:\\Windows\\System32", {}}, mine, more, modified));
    // Opening does not cut a document down to the bound: with nothing installed, every stored
    // entry is listed, the five extra ones included.
    EXPECT_EQ(more.size(), stored);
    transport.Reset();
    transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kOld, kOld);
    transport.catalog["/manager/xml/screensavers.xml"] = ListReply({{"s0", "S"}, {"n1", "N1"}, {"n2", "N2"}});
    for (const char* ident : {"s0", "n1", "n2"}) {
      transport.catalog[std::string("/manager/xml/screensavers/") + ident + ".xml"] =
          EntryReply(ident, "2.0");
      transport.downloads[std::string("http://h/") + ident + ".jpg"] = Jpeg(ident);
    }
    RunWebUpdateSteps(transport, TakeCatalogSnapshot(local, files, true), files, result);
    // Running into the bound counts as a failure, yet what was finished before it is applied
    // below.
    EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed) << stored;
    EXPECT_EQ(result.error, kTooManyScreensavers);
    ScreensaverList a, b;
    ApplyWebUpdate(local, result, a, b, applied);
    EXPECT_EQ(CConfiguration::AttributeText(local.FindScreensaver("s0"), "version"), "2.0") << stored;
    EXPECT_EQ(local.FindScreensaver("n1") != nullptr, stored < kMaxScreensaverEntries) << stored;
    EXPECT_EQ(local.FindScreensaver("n2"), nullptr) << stored;
    // The count is checked before the request, so an entry without a place is not even fetched.
    EXPECT_EQ(
        std::count(transport.fetched.begin(), transport.fetched.end(), "/manager/xml/screensavers/n2.xml"),
        0);
  }
}

// An entry that takes a new screenshot leaves only the new file, unless the old one is still named.
TEST_F(WebUpdateTest, ARenamedScreenshotLeavesOnlyTheNewFile) {
  // The reply names kept2.jpg in each case; what varies is the old name and who else uses it. In
  // the last case Windows takes KEPT2.JPG and kept2.jpg for one file, so removing the old name
  // would take the new picture with it.
  const struct {
    const char* what;
    std::string oldName;
    std::string otherEntries;
    bool oldStays;
  } cases[] = {
      {"an old screenshot of its own", "kept.jpg", "", false},
      {"one another entry names too", "kept.jpg", Entry("other", kOld, "1.0"), true},
      {"the picture of a screensaver without one", "default.jpg", "", true},
      {"the same file in another letter case", "KEPT2.JPG", "", true},
  };
  for (const auto& c : cases) {
    files.files.clear();
    Screenshot(c.oldName);
    // No entry names this file, not even the one called "other", so it shows that only the
    // replaced screenshot is ever removed.
    Screenshot("other.jpg");
    std::string kept = Entry("kept", kOld, "1.0");
    kept = Replaced(kept, "screenshot_filename=\"kept.jpg\"", "screenshot_filename=\"" + c.oldName + "\"");
    std::string other = c.otherEntries;
    // Changes the first match, screenshot_filename, so the second entry shares the old picture of
    // "kept".
    if (!other.empty()) other = Replaced(other, "other.jpg", c.oldName);
    Load(kept + other);
    transport.Reset();
    // Only the file name changes. The address still ends in kept.jpg, which is the key under which
    // OfferOne stores the download.
    OfferOne("kept", "Kept", Replaced(EntryReply("kept", "1.1"), "kept.jpg\" s", "kept2.jpg\" s"),
             Jpeg("new picture"));
    Run();
    ASSERT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << c.what << ": " << result.error;
    // The worker leaves the old file to the update's taker: a cancelled update still names it.
    EXPECT_TRUE(files.Exists(kInstall + "Screenshots\\" + c.oldName)) << c.what;
    Apply();
    EXPECT_EQ(Attr("kept", "screenshot_filename"), "kept2.jpg");
    EXPECT_TRUE(HasScreenshot(*config.FindScreensaver("kept"), kInstall, files)) << c.what;
    // The old file can go only now, when the document no longer names it.
    EXPECT_EQ(files.Exists(kInstall + "Screenshots\\" + c.oldName), c.oldStays) << c.what;
    EXPECT_TRUE(files.Exists(kInstall + "Screenshots\\other.jpg")) << c.what;
  }
}

// The news and the poll are kept when they take exactly the room the document has left, and not
// when they take one byte more, however the room is counted.
TEST_F(BoundedUpdateTest, APartExactlyTheRoomsSizeIsKeptAndOneByteMoreIsNot) {
  Load("");
  const std::string newsReply =
      "<News><Piece date=\"2007-02-02\" text=\"new\" href=\"h\" type=\"x\"/></News>";
  std::string why;
  // Built by the same parser the update uses, so the size measured is that of the element it will
  // keep.
  std::unique_ptr<TiXmlElement> news = ParseNewsReply(newsReply, why);
  ASSERT_TRUE(news);
  // The stamp is saved with the element, so it has to be set before measuring or the size would
  // fall short by that attribute.
  news->SetAttribute("LMD", kNew);
  const std::uint64_t size = SavedBytes(*news, 1);
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kOld, kNew, kOld);
  transport.catalog["/manager/xml/news.xml"] = newsReply;
  // Nothing is applied in this loop, so both rounds start from the same document and differ only
  // in the room.
  for (const std::uint64_t room : {size, size - 1}) {
    CatalogSnapshot snapshot = TakeCatalogSnapshot(config, files, true);
    snapshot.documentRoom = room;
    RunWebUpdateSteps(transport, snapshot, files, result);
    const bool fits = room == size;
    EXPECT_EQ(result.outcome, fits ? WebUpdateResult::Outcome::Updated : WebUpdateResult::Outcome::Failed)
        << room;
    EXPECT_EQ(result.error, fits ? "" : kDocumentFull);
    EXPECT_EQ(result.news != nullptr, fits);
  }
}

// An entry counts what it adds to the saved document to the byte, in an empty list (whose closing
// tag comes with it) as in one that holds entries: one that takes exactly the room left is kept, and
// with one byte less nothing of it is fetched further or kept.
TEST_F(BoundedUpdateTest, ANewEntryExactlyTheRoomsSizeIsKeptAndOneByteMoreIsNot) {
  for (const std::string& stored : {std::string(), Entry("kept", kOld, "1.0")}) {
    // Puts files, document and requests back to the start. Offer loads an empty document, so the
    // one wanted here is written and loaded after it. A failed ASSERT ends only this lambda.
    const auto offer = [&] {
      files.files.clear();
      Screenshot("kept.jpg");
      Offer(1, Jpeg("p"));
      files.files[ConfigurationPath(kInstall)] = Document(stored);
      ASSERT_TRUE(config.Load(kInstall) && config.Validate());
      transport.fetched.clear();
    };
    offer();
    RunWebUpdateSteps(transport, TakeCatalogSnapshot(config, files, true), files, result);
    ASSERT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << result.error;
    // The room needed is measured rather than calculated: the growth of the saved document when
    // the result is applied. The new stamps are as long as the old ones and add nothing, so the
    // growth is the entry's own.
    const std::uint64_t before = config.SavedBytes();
    Apply();
    const std::uint64_t grown = config.SavedBytes() - before;
    for (const std::uint64_t room : {grown, grown - 1}) {
      offer();
      CatalogSnapshot snapshot = TakeCatalogSnapshot(config, files, true);
      snapshot.documentRoom = room;
      RunWebUpdateSteps(transport, snapshot, files, result);
      const bool fits = room == grown;
      EXPECT_EQ(result.outcome, fits ? WebUpdateResult::Outcome::Updated : WebUpdateResult::Outcome::Failed)
          << stored.size() << ": " << room;
      EXPECT_EQ(result.error, fits ? "" : kDocumentFull) << room;
      EXPECT_EQ(result.entries.size(), fits ? 1u : 0u) << room;
      EXPECT_EQ(files.Exists(kInstall + "Screenshots\\e0.jpg"), fits) << room;
      // The room is checked once the reply is known and before the screenshot is asked for, so an
      // entry that does not fit costs no download.
      EXPECT_EQ(std::count(transport.fetched.begin(), transport.fetched.end(), "http://h/e0.jpg"),
                fits ? 1 : 0);
    }
  }
}

// However small, every screenshot counts a cluster of the disk against the update's bound: after
// 60 MB of pictures and one of a single byte, a picture of the 4 MB left less a few bytes is one
// too many.
TEST_F(BoundedUpdateTest, EveryScreenshotCountsAtLeastACluster) {
  Load("");
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kOld, kOld);
  std::string list = "<Screensavers>";
  for (int i = 0; i < 17; ++i) {
    const std::string ident = "e" + std::to_string(i);
    list += "<Screensaver ident=\"" + ident + "\" LMD=\"" + kNew + "\" title=\"T\"/>";
    transport.catalog["/manager/xml/screensavers/" + ident + ".xml"] = EntryReply(ident, "1");
    // Fifteen pictures of 4,194,304 bytes make 62,914,560. With one of 3 bytes and one of
    // 4,193,304 the plain sum is 67,107,867, which is 997 below 64 MB and would fit. Only counting
    // the tiny file as a whole cluster pushes the last picture over.
    const std::size_t bytes = i < 15 ? 4194304 : i == 15 ? 3 : 4194304 - 1000;
    // Leaves out the three bytes that Jpeg adds, so the file is exactly the size chosen above.
    transport.downloads["http://h/" + ident + ".jpg"] = Jpeg(std::string(bytes - 3, 'p'));
  }
  transport.catalog["/manager/xml/screensavers.xml"] = list + "</Screensavers>";
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed);
  EXPECT_EQ(result.error, kTooManyScreenshots);
  // The tiny picture is the sixteenth and is kept; only the last one is turned away.
  ExpectWhatCompletedIsKept(16);
}

}  // namespace
