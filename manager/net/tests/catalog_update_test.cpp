#include "catalog_update.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <set>

#include "memory_services.h"
#include "net_text.h"

namespace {

const std::string kInstall = "C:\\Quill\\";
const char kOld[] = "2006-01-01 00:00:00";
const char kNew[] = "2007-02-02 00:00:00";

std::string Entry(const std::string& ident, const std::string& lmd, const std::string& version) {
  return "<Screensaver LMD=\"" + lmd + "\" version=\"" + version + "\" order=\"1\" active=\"true\" ident=\"" +
         ident + "\" title=\"Title " + ident + "\" filename=\"" + ident + ".scr\" install_href=\"http://h/" +
         ident + ".exe\" install_size=\"10\" screenshot_filename=\"" + ident +
         ".jpg\" screenshot_href=\"http://h/" + ident + ".jpg\"/>";
}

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

std::string Main(const std::string& version, const std::string& all, const std::string& list,
                 const std::string& news, const std::string& poll) {
  return "<Main version=\"" + version + "\" LMD=\"" + all + "\"><Screensavers LMD=\"" + list +
         "\"/><News LMD=\"" + news + "\"/><Poll LMD=\"" + poll + "\"/></Main>";
}

std::string Folder(const std::string& path) {
  return path.substr(0, path.rfind('\\') + 1);
}

// A downloaded screenshot: the first bytes of a JPEG picture, then the text.
std::string Jpeg(const std::string& text) {
  return "\xFF\xD8\xFF" + text;
}

std::string EntryReply(const std::string& ident, const std::string& version, const std::string& extra = "") {
  return "<Screensaver ident=\"" + ident + "\" version=\"" + version + "\" title=\"Title " + ident +
         "\" filename=\"" + ident + ".scr\" install_href=\"http://h/" + ident +
         ".exe\" install_size=\"10\" screenshot_filename=\"" + ident + ".jpg\" screenshot_href=\"http://h/" +
         ident + ".jpg\" description=\"About " + ident + "\"" + extra + "/>";
}

class FakeTransport final : public CatalogTransport {
 public:
  explicit FakeTransport(MemoryFileSystem& files) : files_(files) {}

  bool FetchCatalogText(const std::string& path, std::string& text) override {
    fetched.push_back(path);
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
    if (static_cast<std::int64_t>(found->second.size()) > limit.bytes) {
      error = limit.tooLarge;
      return false;
    }
    tempPath = folder + "Zor" + std::to_string(++temporaries) + ".tmp";
    files_.files[tempPath] = found->second;
    return true;
  }
  std::string LastError() override { return error; }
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
    if (failMoves || Folder(from) != Folder(to) || !files_.Exists(from) || files_.Exists(to)) return false;
    files_.files[to] = files_.files[from];
    files_.files.erase(from);
    return true;
  }
  void Sleep(int milliseconds) override { slept += milliseconds; }

  std::map<std::string, std::string> catalog;
  std::map<std::string, std::string> downloads;
  std::set<std::string> installed;
  // Names in the system folder that lead to the manager's own program.
  std::set<std::string> managerNames;
  std::vector<std::string> fetched;
  std::vector<std::string> statuses;
  std::string error;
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

class WebUpdateTest : public testing::Test {
 protected:
  void Load(const std::string& entries) {
    files.files[ConfigurationPath(kInstall)] = Document(entries);
    ASSERT_TRUE(config.Load(kInstall));
    ASSERT_TRUE(config.Validate()) << config.LastError();
  }
  void Screenshot(const std::string& name) { files.files[kInstall + "Screenshots\\" + name] = "old picture"; }
  void Run(bool wasFirst = true) {
    RunWebUpdateSteps(transport, TakeCatalogSnapshot(config, files, wasFirst), files, result);
  }
  void Apply() { ApplyWebUpdate(config, result, installed, downloadable, applied); }
  // A catalog whose list is newer and brings the new entry "fresh" with that screenshot.
  void OfferFresh(const std::string& screenshot) {
    transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kOld, kOld);
    transport.catalog["/manager/xml/screensavers.xml"] =
        std::string("<Screensavers><Screensaver ident=\"fresh\" LMD=\"") + kNew +
        "\" title=\"Fresh\"/></Screensavers>";
    transport.catalog["/manager/xml/screensavers/fresh.xml"] = EntryReply("fresh", "1");
    transport.downloads["http://h/fresh.jpg"] = screenshot;
  }
  // The applied document must pass the start-up check after a save.
  void ExpectSavedDocumentValid() {
    ASSERT_TRUE(config.Save(kInstall)) << config.LastError();
    CConfiguration again(files);
    ASSERT_TRUE(again.Load(kInstall));
    EXPECT_TRUE(again.Validate()) << again.LastError();
  }
  // The temporary files of downloads still lying about.
  std::vector<std::string> Downloads() {
    std::vector<std::string> left;
    for (const auto& [path, bytes] : files.files)
      if (path.find("\\Zor") != std::string::npos) left.push_back(path);
    return left;
  }
  std::string Attr(const std::string& ident, const char* name) {
    return CConfiguration::AttributeText(config.FindScreensaver(ident), name);
  }
  std::vector<std::string> Titles(const std::vector<TiXmlElement*>& list) {
    std::vector<std::string> titles;
    for (const TiXmlElement* e : list) titles.push_back(e->Attribute("title"));
    return titles;
  }

  MemoryFileSystem files;
  CConfiguration config{files};
  FakeTransport transport{files};
  WebUpdateResult result;
  AppliedUpdate applied;
  ScreensaverList installed;
  ScreensaverList downloadable;
};

TEST_F(WebUpdateTest, FetchesOnlyWhatChangedAndAppliesItInOrder) {
  Screenshot("kept.jpg");
  Screenshot("changed.jpg");
  Load(Entry("kept", kOld, "1.0") + Entry("changed", kOld, "1.0"));
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kNew, kNew);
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
  transport.installed.insert("changed.scr");

  Run();
  ASSERT_EQ(result.outcome, WebUpdateResult::Outcome::Updated) << result.error;
  EXPECT_EQ(transport.fetched,
            (std::vector<std::string>{"/manager/xml/main.xml", "/manager/xml/screensavers.xml",
                                      "/manager/xml/screensavers/fresh.xml", "http://h/fresh.jpg",
                                      "/manager/xml/screensavers/changed.xml", "http://h/changed.jpg",
                                      "/manager/xml/news.xml", "/manager/xml/poll.xml"}));
  EXPECT_EQ(
      transport.statuses,
      (std::vector<std::string>{
          "Checking for updates", "Updating the list of screensavers", "Retrieving info on the new Fresh",
          "Downloading a screenshot for Title fresh", "Updating info on Title changed",
          "Downloading a screenshot for Title changed", "Updating news", "Updating poll info"}));
  // The worker has left the document alone.
  EXPECT_EQ(config.FindScreensaver("fresh"), nullptr);
  EXPECT_EQ(files.files[kInstall + "Screenshots\\fresh.jpg"], Jpeg("fresh picture"));
  EXPECT_EQ(files.files[kInstall + "Screenshots\\changed.jpg"], "old picture");
  EXPECT_EQ(Downloads(), std::vector<std::string>{});

  Apply();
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
  EXPECT_STREQ(config.m_pollElement->Attribute("idanswer"), "");
  EXPECT_STREQ(config.m_screensaversElement->Attribute("LMD"), kNew);
  EXPECT_STREQ(config.m_configurationElement->Attribute("LMD"), kNew);
  ExpectSavedDocumentValid();
}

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
    EXPECT_EQ(result.configurationLmd.has_value(), c.configurationStamped);
  }
}

TEST_F(WebUpdateTest, DamagedRepliesEndTheUpdateWithoutReachingTheDocument) {
  const struct {
    const char* file;
    std::string text;
  } cases[] = {
      {"main.xml", "<Main version=\"1\" LMD=\"x\"><News LMD=\"b\"/></Main>"},
      {"main.xml", "<Main version=\"1\" LMD=\""},
      {"screensavers.xml", "<Screensavers><Screensaver ident=\"b\" title=\"B\"/></Screensavers>"},
      {"screensavers/fresh.xml", "<Screensaver ident=\"fresh\" version=\"1\"/>"},
      {"screensavers/fresh.xml",
       EntryReply("fresh", "1").replace(EntryReply("fresh", "1").find("fresh.jpg\" s"), 9, "..\\..\\x.jpg")},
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
    transport.catalog[std::string("/manager/xml/") + c.file] = c.text;
    RunWebUpdateSteps(transport, TakeCatalogSnapshot(local, files, true), files, result);
    EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed) << c.file;
    EXPECT_EQ(result.error, DamagedReplyText(c.file));
    EXPECT_FALSE(result.configurationLmd);
    ScreensaverList a, b;
    ApplyWebUpdate(local, result, a, b, applied);
    ASSERT_TRUE(local.Save(kInstall));
    CConfiguration again(files);
    ASSERT_TRUE(again.Load(kInstall));
    EXPECT_TRUE(again.Validate()) << c.file << ": " << again.LastError();
    EXPECT_STREQ(again.m_configurationElement->Attribute("LMD"), kOld);
    EXPECT_EQ(again.FindScreensaver("fresh") != nullptr,
              std::string(c.file) == "news.xml" || std::string(c.file) == "poll.xml");
  }
}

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
  EXPECT_STREQ(config.m_configurationElement->Attribute("LMD"), kOld);
}

TEST_F(WebUpdateTest, AScreenshotThatCannotBeMovedIsGivenUpAfterBoundedTries) {
  Load("");
  OfferFresh(Jpeg("picture"));
  transport.failMoves = true;
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed);
  EXPECT_EQ(result.error, "Cannot save the screenshot for Title fresh");
  EXPECT_EQ(transport.slept, 2000);
  EXPECT_EQ(Downloads(), std::vector<std::string>{});
  // The entry is in the document, unlisted, so that the next update fetches it again.
  Apply();
  EXPECT_EQ(Attr("fresh", "LMD"), kNew);
  EXPECT_TRUE(applied.newScreensavers.empty());
  EXPECT_TRUE(downloadable.empty());
}

// A screenshot is downloaded into its own folder and renamed into place, so it is whole or absent
// whatever becomes of the download; the download of one already there goes again.
TEST_F(WebUpdateTest, AScreenshotIsRenamedIntoPlaceFromItsOwnFolder) {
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
  downloadable.push_back(nullptr);
  Apply();
  EXPECT_EQ(Titles(applied.newScreensavers), std::vector<std::string>{"Title gone"});
  EXPECT_EQ(Titles(applied.updatedScreensavers), std::vector<std::string>{"Title mine"});
  EXPECT_EQ(downloadable.back(), config.FindScreensaver("gone"));
}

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
    transport.asked = transport.managerDownloaded = transport.markedFirst = false;
    transport.answer = c.answer;
    transport.catalog["/manager/xml/main.xml"] = Main(c.latest, kOld, kOld, kOld, kOld);
    Run(c.wasFirst);
    EXPECT_EQ(transport.asked, c.asked) << c.latest;
    EXPECT_EQ(result.outcome, c.outcome) << c.latest;
    EXPECT_EQ(transport.managerDownloaded, c.asked && c.answer);
    EXPECT_EQ(result.managerUpdateAccepted, c.asked && c.answer);
    EXPECT_EQ(result.latestVersion, c.latest);
    EXPECT_TRUE(transport.markedFirst);
  }
}

// A catalog of many entries: "e0" ... each new, its screenshot the given bytes.
class BoundedUpdateTest : public WebUpdateTest {
 protected:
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
  EXPECT_LE(files.files[ConfigurationPath(kInstall)].size(), kMaxDocumentBytes);
}

TEST_F(BoundedUpdateTest, TheDocumentsRoomIsWhatItsSavedFormLeaves) {
  Offer(1, Jpeg("p"));
  const CatalogSnapshot snapshot = TakeCatalogSnapshot(config, files, true);
  EXPECT_EQ(snapshot.documentRoom, kMaxDocumentBytes - config.SavedBytes());
  // With room for nothing, news and poll wait as the entries do.
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kOld, kNew, kOld);
  transport.catalog["/manager/xml/news.xml"] =
      "<News><Piece date=\"d\" text=\"t\" href=\"h\" type=\"x\"/></News>";
  CatalogSnapshot full = snapshot;
  full.documentRoom = 10;
  RunWebUpdateSteps(transport, full, files, result);
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed);
  EXPECT_EQ(result.error, kDocumentFull);
  EXPECT_FALSE(result.news);
}

TEST_F(WebUpdateTest, AScreenshotThatIsNoPictureIsNotKept) {
  for (const std::string& bytes : {std::string("[InternetShortcut]\r\nURL=file:///C:/"),
                                   std::string("\xD7\xCD\xC6\x9A metafile"), std::string("picture")}) {
    files.files.clear();
    Load("");
    OfferFresh(bytes);
    Run();
    EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed) << bytes;
    EXPECT_EQ(result.error, DamagedReplyText("fresh.jpg"));
    EXPECT_FALSE(files.Exists(kInstall + "Screenshots\\fresh.jpg"));
    EXPECT_EQ(Downloads(), std::vector<std::string>{});
  }
}

// The manager's own program under a name that is not its short one: the catalog must not make the
// manager start itself.
TEST_F(WebUpdateTest, AnEntryNamingTheManagerIsADamagedReply) {
  Load("");
  transport.managerNames.insert("Quillmark Manager.scr");
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kOld, kOld);
  transport.catalog["/manager/xml/screensavers.xml"] =
      std::string("<Screensavers><Screensaver ident=\"self\" LMD=\"") + kNew +
      "\" title=\"Self\"/></Screensavers>";
  std::string reply = EntryReply("self", "1");
  reply.replace(reply.find("self.scr"), 8, "Quillmark Manager.scr");
  transport.catalog["/manager/xml/screensavers/self.xml"] = reply;
  transport.downloads["http://h/self.jpg"] = Jpeg("p");
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Failed);
  EXPECT_EQ(result.error, DamagedReplyText("screensavers/self.xml"));
  EXPECT_TRUE(result.entries.empty());
}

TEST_F(WebUpdateTest, ACancelledUpdateReportsNothingAndLeavesTheDocument) {
  Load("");
  transport.catalog["/manager/xml/main.xml"] = Main("0.102", kNew, kNew, kNew, kNew);
  transport.catalog["/manager/xml/screensavers.xml"] = "<Screensavers/>";
  transport.cancelAfter = 2;
  Run();
  EXPECT_EQ(result.outcome, WebUpdateResult::Outcome::Cancelled);
  EXPECT_TRUE(result.error.empty());
  EXPECT_EQ(transport.fetched.size(), 3u);
}

}  // namespace
