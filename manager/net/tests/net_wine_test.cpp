// The network tasks against the loopback catalog server (ZENTREL_CATALOG_PORT): the web update,
// downloads and installs, Cancel, and replies that go wrong. A second thread of the test plays
// the user: it waits for each dialog and box, reads it, takes screenshots and answers it.
#include <windows.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalog_client.h"
#include "catalog_update.h"
#include "launch.h"
#include "net_tasks.h"
#include "net_text.h"
#include "registry_path.h"
#include "uidriver.h"
#include "update_results_dialog.h"
#include "web_client.h"
#include "win32_services.h"

namespace {

using catalogtest::Answer;
using catalogtest::AnswerBox;
using catalogtest::Count;
using catalogtest::HttpGet;
using catalogtest::Log;
using catalogtest::Port;
using catalogtest::User;
using Clock = std::chrono::steady_clock;
const wchar_t kBoxCaption[] = L"Quillmark Screensaver Manager";
const char kOld[] = "2006-01-01 00:00:00";

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string TempFolder() {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  return folder;
}

// Downloads the manager left in the temporary folder.
int LeftoverDownloads() {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((TempFolder() + "Zor*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do ++count;
  while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

std::string RegText(HKEY root, const std::string& key, const char* name) {
  char data[512] = {};
  DWORD size = sizeof data - 1;
  if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) return "";
  return data;
}

// The names of the files in a folder that begin with a prefix.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// Downloads the manager left in the temporary folder are removed before each test.
void RemoveLeftoverDownloads() {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((TempFolder() + "Zor*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do DeleteFileA((TempFolder() + found.cFileName).c_str());
  while (FindNextFileA(search, &found));
  FindClose(search);
}

std::wstring ShotPath(const wchar_t* name) {
  return uidriver::ScreenshotDir() + name;
}

class NetWineTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Port().empty()) << "run through run_with_catalog_server";
    install = TempFolder() + "net-test-install\\";
    SHDeleteFolder(install);
    for (const char* folder : {"", "XML", "Screenshots", "Img", "NewScreensavers"})
      CreateDirectoryA((install + folder).c_str(), nullptr);
    CopyFileA(Narrow(uidriver::WinePath(TICK_GIF)).c_str(), (install + "Img\\tick.gif").c_str(), FALSE);
    for (const char* shot : {"kept.jpg", "changed.jpg"})
      std::ofstream(install + "Screenshots\\" + shot) << "picture";
    std::ofstream(install + "XML\\configuration.xml") << Document();
    ASSERT_TRUE(catalogtest::PointManagerAtServer());
    for (const char* ident : {"fresh", "slow", "cut", "manager"})
      RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string("Software\\Quillmark Test\\") + ident).c_str());
    WriteDword("WasFirstWebUpdate", 1);
    WriteDword("IsLockedPreview", 0);
    ASSERT_TRUE(config.Load(install));
    ASSERT_TRUE(config.Validate()) << config.LastError();
    ASSERT_TRUE(BuildScreensaverLists(config, net.programs, installed, downloadable, modified));
    SetWebTimeouts(3000, 3000, 3000);
    RemoveLeftoverDownloads();
    Scenario("update");
  }

  static void SHDeleteFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        SHDeleteFolder(folder + name + "\\");
      else
        DeleteFileA((folder + name).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
    RemoveDirectoryA(folder.c_str());
  }

  static std::string Entry(const std::string& ident, const std::string& version) {
    return "<Screensaver LMD=\"" + std::string(kOld) + "\" version=\"" + version +
           "\" order=\"0\" active=\"true\" ident=\"" + ident + "\" title=\"" + ident +
           " Falls\" filename=\"" + ident +
           ".scr\" install_href=\"http://127.0.0.1/x.exe\" install_size=\"1\" screenshot_filename=\"" +
           ident + ".jpg\" screenshot_href=\"http://127.0.0.1/x.jpg\"/>";
  }

  static std::string Document() {
    return std::string("<?xml version=\"1.0\" ?>\n<Configuration LMD=\"") + kOld +
           "\" version=\"0.102\"><Screensavers LMD=\"" + kOld + "\">" + Entry("kept", "1.0") +
           Entry("changed", "1.0") + "</Screensavers><News LMD=\"" + kOld +
           "\"><Piece date=\"2006-01-01\" text=\"old news\" href=\"h\" type=\"x\"/></News><Settings><Current "
           "ident=\"\"/><Cycling enabled=\"false\" type=\"ByRuns\"><ByRuns n=\"1\" already=\"0\"/><ByTime "
           "interval=\"Every run\" first=\"false\" firsttime=\"0000-00-00 "
           "00:00:00\"/></Cycling></Settings><Poll "
           "id=\"1\" question=\"Old?\" LMD=\"" +
           kOld + "\" idanswer=\"2\"><Case id=\"2\" label=\"old\"/></Poll></Configuration>\n";
  }

  void WriteDword(const char* name, DWORD value) {
    RegWriteDword(registry, std::string(kManagerKeyPath) + "\\" + name, value);
  }
  DWORD ReadDword(const char* name) {
    return RegReadDword(registry, std::string(kManagerKeyPath) + "\\" + name);
  }

  void Scenario(const std::string& name) { ASSERT_TRUE(catalogtest::Scenario(name)) << name; }

  // A web update in which the user takes the manager's update; the text of the box that comes
  // after the question, or empty when none came within the time.
  std::wstring WebUpdateTakingTheManager(DWORD boxTimeoutMs) {
    std::wstring told;
    {
      User user([&] {
        HWND question = uidriver::WaitForMessageBox(kBoxCaption, 20000, GetCurrentProcessId());
        if (!question) return;
        Answer(question, IDYES);
        uidriver::WaitForNoWindow(L"#32770", kBoxCaption, 5000, GetCurrentProcessId());
        told = AnswerBox(boxTimeoutMs);
      });
      RunWebUpdate(net);
    }
    return told;
  }
  // A web update that ends in its summary, which the user reads and closes: its lines below the
  // header; or, when a box ended the update instead, that box's text alone.
  std::vector<std::wstring> WebUpdateToItsSummary() {
    std::vector<std::wstring> lines;
    {
      User user([&] {
        for (auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end; Sleep(20)) {
          if (uidriver::WaitForMessageBox(kBoxCaption, 0, GetCurrentProcessId())) {
            lines = {AnswerBox(1000)};
            return;
          }
          for (HWND w : uidriver::FindWindows(L"#32770", L"Web Update", GetCurrentProcessId())) {
            if (!uidriver::Item(w, 1082) || !IsWindowVisible(uidriver::Item(w, 1082))) continue;
            // Answered once the handler that lays the lines out has placed them all.
            SendMessageA(w, WM_NULL, 0, 0);
            for (HWND child : uidriver::Children(w))
              if (GetDlgCtrlID(child) == 0xFFFF) lines.push_back(uidriver::Text(child));
            uidriver::Click(w, 1074);
            return;
          }
        }
      });
      RunWebUpdate(net);
    }
    return lines;
  }
  // A web update whose end the user reads in a box and answers: the box's text, empty when none came.
  std::string WebUpdateToItsBox() {
    std::wstring text;
    {
      User user([&] { text = AnswerBox(30000); });
      RunWebUpdate(net);
    }
    return Narrow(text);
  }
  // No installer started: the window stays, the preview is not locked, no download is left.
  void ExpectNothingStarted() {
    EXPECT_FALSE(mainDialogClosed);
    EXPECT_EQ(ReadDword("IsLockedPreview"), 0u);
    EXPECT_EQ(LeftoverDownloads(), 0);
  }

  std::string SavedDocument() { return ReadFile(install + "XML\\configuration.xml"); }

  // The catalog's own entry for an ident, as a download starts from it.
  std::unique_ptr<TiXmlElement> CatalogEntry(const std::string& ident) {
    TiXmlDocument reply;
    reply.Parse(HttpGet("/manager/xml/screensavers/" + ident + ".xml").c_str());
    EXPECT_NE(reply.RootElement(), nullptr);
    return std::unique_ptr<TiXmlElement>(reply.RootElement()->Clone()->ToElement());
  }

  std::string install;
  Win32FileSystem files;
  Win32Registry registry;
  CConfiguration config{files};
  ScreensaverList installed;
  ScreensaverList downloadable;
  ModifiedFlag modified;
  CProgressDialog progress;
  CDialogUpdateResults results;
  bool mainDialogClosed = false;
  ManagerNet net{
      config,   installed, downloadable, modified, registry, files, {SystemFolder(), {}},
      progress, results,   nullptr,      {},       {},       {},    [this] { mainDialogClosed = true; }};
};

TEST_F(NetWineTest, WebUpdateAddsUpdatesReplacesAndSummarises) {
  std::vector<std::wstring> lines;
  bool resultsShown = false;
  {
    User user([&] {
      HWND dialog = nullptr;
      for (auto end = Clock::now() + std::chrono::seconds(30); !dialog && Clock::now() < end; Sleep(20)) {
        for (HWND w : uidriver::FindWindows(L"#32770", L"Web Update", GetCurrentProcessId()))
          if (uidriver::Item(w, 1082) && IsWindowVisible(uidriver::Item(w, 1082))) dialog = w;
      }
      if (!dialog) return;
      resultsShown = true;
      // The dialog lays itself out in one handler on its own thread and shows the header waited for
      // above only once it has made the lines below; a message sent to the dialog is answered after
      // that handler has placed them too.
      SendMessageA(dialog, WM_NULL, 0, 0);
      for (HWND child : uidriver::Children(dialog))
        if (GetDlgCtrlID(child) == 0xFFFF) lines.push_back(uidriver::Text(child));
      uidriver::SaveScreenshot(ShotPath(L"net_update_results.png"), dialog);
      uidriver::Click(dialog, 1074);
    });
    RunWebUpdate(net);
  }
  ASSERT_TRUE(resultsShown);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"1 new screensaver(s) available", L"- Fresh Falls",
                                              L"1 screensaver update(s) available", L"- Changed Falls",
                                              L"'News and Polls' section updated"}));
  const TiXmlElement* fresh = config.m_screensaversElement->FirstChildElement("Screensaver");
  ASSERT_NE(fresh, nullptr);
  EXPECT_STREQ(fresh->Attribute("ident"), "fresh");
  EXPECT_STREQ(fresh->Attribute("order"), "0");
  EXPECT_STREQ(fresh->Attribute("register_path"), "HKLM\\Software\\Quillmark Test\\fresh");
  EXPECT_EQ(ReadFile(install + "Screenshots\\fresh.jpg").substr(0, 2), "\xff\xd8");
  EXPECT_EQ(ReadFile(install + "Screenshots\\changed.jpg"), "picture");
  ASSERT_FALSE(downloadable.empty());
  EXPECT_EQ(downloadable.front(), fresh);
  EXPECT_STREQ(config.FindScreensaver("changed")->Attribute("version"), "1.1");
  EXPECT_STREQ(config.FindScreensaver("kept")->Attribute("LMD"), kOld);
  EXPECT_STREQ(config.m_newsElement->FirstChildElement("Piece")->Attribute("text"), "Fresh Falls is out");
  EXPECT_STREQ(config.m_pollElement->Attribute("question"), "Which falls?");
  EXPECT_TRUE(IsListChanged() && IsNewsFetched() && IsPollFetched());
  // Saved, and the next start accepts it.
  CConfiguration again(files);
  ASSERT_TRUE(again.Load(install));
  EXPECT_TRUE(again.Validate()) << again.LastError();
  EXPECT_STREQ(again.m_configurationElement->Attribute("LMD"), "2007-02-02 10:00:00");
  const std::string log = Log();
  for (const char* path : {"GET /manager/xml/main.xml\tdozEzuzoze", "GET /manager/xml/screensavers.xml",
                           "GET /manager/xml/screensavers/fresh.xml", "GET /shots/fresh.jpg",
                           "GET /manager/xml/screensavers/changed.xml", "GET /manager/xml/news.xml",
                           "GET /manager/xml/poll.xml"})
    EXPECT_EQ(Count(log, path), 1) << path << "\n" << log;
  EXPECT_EQ(Count(log, "kept"), 0) << log;
  EXPECT_NE(ReadDword("LastUpdateTime"), 0u);
  EXPECT_EQ(LeftoverDownloads(), 0);
}

TEST_F(NetWineTest, DownloadRunsTheInstallerSilentlyAndDeletesIt) {
  const auto entry = CatalogEntry("fresh");
  std::wstring firstStatus;
  bool installed = false;
  DWORD lockedWhileRunning = 0;
  {
    User user([&] {
      HWND dialog =
          uidriver::WaitForWindow(L"#32770", L"Download New Screensaver", 20000, GetCurrentProcessId());
      if (dialog) firstStatus = uidriver::ItemText(dialog, 1060);
    });
    RunningInstaller installer;
    installed = DownloadAndStartInstaller(net, *entry, installer);
    // The preview stays locked from the start of the installer on.
    lockedWhileRunning = ReadDword("IsLockedPreview");
    installer.WaitAndRemove();
  }
  EXPECT_TRUE(installed);
  EXPECT_EQ(firstStatus.rfind(L"Downloading Fresh Falls", 0), 0u) << Narrow(firstStatus);
  EXPECT_TRUE(Exists(SystemFolder() + "\\fresh.scr"));
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "Software\\Quillmark Test\\fresh", "Version"), "2.0");
  const std::string args = RegText(HKEY_LOCAL_MACHINE, "Software\\Quillmark Test\\fresh", "InstallerArgs");
  EXPECT_NE(args.find(".exe\" /silent"), std::string::npos) << args;
  EXPECT_EQ(lockedWhileRunning, 1u);
  EXPECT_EQ(LeftoverDownloads(), 0);
  EXPECT_EQ(Count(Log(), "GET /installers/fresh.exe\tdozEzuzoze"), 1);
  DeleteFileA((SystemFolder() + "\\fresh.scr").c_str());
}

TEST_F(NetWineTest, CancelEndsTheDownloadAtOnceAndLeavesNothing) {
  auto entry = CatalogEntry("fresh");
  entry->SetAttribute("title", "Slow Falls");
  entry->SetAttribute("install_href", "http://127.0.0.1:" + Port() + "/installers/slow.exe");
  // Its size is another than fresh's, and the catalog does not announce it.
  entry->SetAttribute("install_size", "");
  const std::string before = SavedDocument();
  std::wstring status, caption;
  Clock::time_point clicked;
  {
    User user([&] {
      HWND dialog =
          uidriver::WaitForWindow(L"#32770", L"Download New Screensaver", 20000, GetCurrentProcessId());
      if (!dialog) return;
      for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end; Sleep(20)) {
        status = uidriver::ItemText(dialog, 1060);
        if (status.find(L"%") != std::wstring::npos && status.find(L" 0%") == std::wstring::npos) break;
      }
      caption = uidriver::Text(dialog);
      uidriver::SaveScreenshot(ShotPath(L"net_progress_dialog.png"), dialog);
      clicked = Clock::now();
      uidriver::Click(dialog, IDCANCEL);
    });
    RunningInstaller installer;
    EXPECT_FALSE(DownloadAndStartInstaller(net, *entry, installer));
    EXPECT_FALSE(installer.IsRunning());
  }
  const auto cancelTook = Clock::now() - clicked;
  EXPECT_LT(cancelTook, std::chrono::seconds(2));
  EXPECT_EQ(caption, L"Download New Screensaver");
  EXPECT_EQ(status.rfind(L"Downloading Slow Falls (size: ", 0), 0u) << Narrow(status);
  EXPECT_NE(status.find(L"MB): "), std::wstring::npos) << Narrow(status);
  // The worker stops at its next chunk, removes its partial file and returns; a box it showed
  // would hold it until answered, so once it has returned none can still come.
  for (int i = 0; i < 1000 && progress.IsWorking(); ++i) Sleep(10);
  EXPECT_FALSE(progress.IsWorking());
  EXPECT_EQ(LeftoverDownloads(), 0);
  EXPECT_EQ(uidriver::WaitForMessageBox(kBoxCaption, 0, GetCurrentProcessId()), nullptr);
  EXPECT_FALSE(Exists(SystemFolder() + "\\slow.scr"));
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "Software\\Quillmark Test\\slow", "Version"), "");
  EXPECT_EQ(ReadDword("IsLockedPreview"), 0u);
  EXPECT_EQ(SavedDocument(), before);
  // The client is free again for the next task.
  for (int i = 0; i < 100 && !OpenUrl("http://127.0.0.1:" + Port() + "/bodies/0", "", SmallReplyLimit()); ++i)
    Sleep(50);
  CloseRequest();
}

TEST_F(NetWineTest, BadUpdateRepliesEndWithAnErrorAndChangeNothing) {
  const struct {
    const char* scenario;
    std::string text;
  } cases[] = {
      {"redirect-loop",
       "Site redirects too many times (http://127.0.0.1:" + Port() + "/manager/xml/main.xml)"},
      {"redirect-no-location", "Site redirects with no new location"},
      {"not-found", kConnectionProblem},
      {"server-error", kConnectionProblem},
      {"cut", kConnectionProblem},
      {"empty", DamagedReplyText("main.xml")},
      {"malformed", DamagedReplyText("main.xml")},
      {"missing-attribute", DamagedReplyText("screensavers/fresh.xml")},
      // A catalog file takes a few megabytes at most, whether its reply ends or not.
      {"endless", ReplyTooLargeText(kMaxSmallReplyBytes)},
      {"oversized", ReplyTooLargeText(kMaxSmallReplyBytes)},
  };
  for (const auto& c : cases) {
    Scenario(c.scenario);
    EXPECT_EQ(WebUpdateToItsBox(), c.text) << c.scenario;
    EXPECT_EQ(config.FindScreensaver("fresh"), nullptr) << c.scenario;
    EXPECT_STREQ(config.m_configurationElement->Attribute("LMD"), kOld);
    CConfiguration again(files);
    ASSERT_TRUE(again.Load(install));
    EXPECT_TRUE(again.Validate()) << c.scenario << ": " << again.LastError();
    EXPECT_FALSE(Exists(TempFolder() + "evil.jpg"));
    EXPECT_FALSE(Exists(install + "evil.jpg"));
    EXPECT_EQ(LeftoverDownloads(), 0) << c.scenario;
    if (std::string(c.scenario) == "redirect-loop") {
      EXPECT_EQ(Count(Log(), "GET /manager/xml/main.xml"), 1 + kMaxRedirects);
    }
  }
}

// A screenshot of no bytes is refused like a cut download, and ends the update.
TEST_F(NetWineTest, AnEmptyScreenshotIsNotKept) {
  Scenario("empty-shot");
  EXPECT_EQ(WebUpdateToItsBox(), kConnectionProblem);
  EXPECT_FALSE(Exists(install + "Screenshots\\fresh.jpg"));
  EXPECT_EQ(FilesIn(install + "Screenshots\\", "Zor"), std::vector<std::string>{});
  // The entry's details came before its picture; without the picture it is not offered.
  for (const TiXmlElement* entry : downloadable) EXPECT_STRNE(entry->Attribute("ident"), "fresh");
  EXPECT_STREQ(config.m_configurationElement->Attribute("LMD"), kOld);
  EXPECT_EQ(LeftoverDownloads(), 0);
}

TEST_F(NetWineTest, AStalledReplyTimesOutWithAnError) {
  Scenario("stall");
  SetWebTimeouts(1000, 1000, 1000);
  std::wstring text;
  const auto start = Clock::now();
  {
    User user([&] { text = AnswerBox(30000); });
    RunWebUpdate(net);
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(8));
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(config.FindScreensaver("fresh"), nullptr);
}

TEST_F(NetWineTest, RefusedDownloadsRunNothing) {
  const struct {
    const char* href;
    const char* size;  // null: the catalog's
    const char* text;
  } cases[] = {
      {"/installers/offhost.exe", nullptr, "The download was redirected to another server"},
      {"/installers/cut.exe", nullptr, kConnectionProblem},
      {"/bodies/0", "", kConnectionProblem},
      // Whole replies, but not the files the catalog announced: larger, smaller, and without end.
      {"/installers/fresh.exe", "1", kNotTheAnnouncedFile},
      {"/installers/fresh.exe", "99999999", kNotTheAnnouncedFile},
      {"/installers/endless.exe", "100000", kNotTheAnnouncedFile},
  };
  for (const auto& c : cases) {
    auto entry = CatalogEntry("fresh");
    entry->SetAttribute("install_href", "http://127.0.0.1:" + Port() + c.href);
    if (c.size) entry->SetAttribute("install_size", c.size);
    std::wstring text;
    bool ran = true;
    {
      User user([&] { text = AnswerBox(20000); });
      RunningInstaller installer;
      ran = DownloadAndStartInstaller(net, *entry, installer);
    }
    EXPECT_FALSE(ran) << c.href;
    EXPECT_EQ(Narrow(text).rfind(c.text, 0), 0u) << c.href << ": " << Narrow(text);
    EXPECT_FALSE(Exists(SystemFolder() + "\\fresh.scr")) << c.href;
    EXPECT_EQ(LeftoverDownloads(), 0) << c.href;
  }
}

// What the summary of a catalog update says when its entry "fresh" was refused: the rest came.
const std::vector<std::wstring> kFreshRefused = {
    L"1 screensaver update(s) available", L"- Changed Falls", L"'News and Polls' section updated",
    L"1 screensaver(s) not taken: damaged catalog entries", L"- Fresh Falls"};

// A catalog entry is a screensaver whose installer has a size a download can match: an entry that
// names another program (one that exists in the system folder) or the manager itself, announces an
// endless installer, names a key of Windows and a command as its version, a screenshot that is no
// picture or a name that leaves its folder, is refused. Neither the document nor its saved copy
// takes it, the update goes on with the rest of the catalog, and the summary names it.
class RefusedEntryTest : public NetWineTest, public testing::WithParamInterface<const char*> {};

TEST_P(RefusedEntryTest, CostsOnlyItsOwnEntry) {
  const std::string scenario = GetParam();
  ASSERT_TRUE(Exists(SystemFolder() + "\\notepad.exe"));
  Scenario(scenario);
  EXPECT_EQ(WebUpdateToItsSummary(), kFreshRefused);
  EXPECT_EQ(LastWebUpdate().refusedScreensavers, std::vector<std::string>{"Fresh Falls"});
  EXPECT_EQ(config.FindScreensaver("fresh"), nullptr);
  for (const TiXmlElement* entry : installed) EXPECT_STRNE(entry->Attribute("ident"), "fresh");
  const std::string saved = SavedDocument();
  EXPECT_EQ(saved.find("fresh"), std::string::npos);
  for (const char* part : {"notepad.exe", "QUILLM~1", "CurrentVersion", "calc.exe", ".url", "evil"})
    EXPECT_EQ(saved.find(part), std::string::npos) << part;
  // What came after the refused entry is saved: the changed entry, the news and every stamp.
  CConfiguration again(files);
  ASSERT_TRUE(again.Load(install));
  ASSERT_TRUE(again.Validate()) << again.LastError();
  EXPECT_STREQ(again.FindScreensaver("changed")->Attribute("version"), "1.1");
  EXPECT_STREQ(again.m_newsElement->FirstChildElement("Piece")->Attribute("text"), "Fresh Falls is out");
  EXPECT_STREQ(again.m_configurationElement->Attribute("LMD"), "2007-02-02 10:00:00");
  EXPECT_EQ(Count(Log(), "/installers/"), 0);
  EXPECT_EQ(Count(Log(), "/shots/fresh.jpg"), scenario == "metafile-shot" ? 1 : 0);
  EXPECT_FALSE(Exists(install + "Screenshots\\fresh.jpg"));
  EXPECT_FALSE(Exists(TempFolder() + "evil.jpg"));
  EXPECT_FALSE(Exists(install + "evil.jpg"));
  EXPECT_EQ(FilesIn(install + "Screenshots\\", "Zor"), std::vector<std::string>{});
  EXPECT_EQ(LeftoverDownloads(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, RefusedEntryTest,
                         testing::Values("program-name", "self-name", "endless-size", "run-key", "url-shot",
                                         "hostile-name", "metafile-shot"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST_F(NetWineTest, ANewerManagerIsDownloadedAndStartedSilently) {
  Scenario("manager-update");
  std::wstring question;
  {
    User user([&] {
      HWND box = uidriver::WaitForMessageBox(kBoxCaption, 20000, GetCurrentProcessId());
      if (!box) return;
      question = uidriver::MessageBoxText(box);
      Answer(box, IDYES);
    });
    RunWebUpdate(net);
  }
  EXPECT_EQ(question, L"A newer version of Screensaver Manager is available. Would you like to update it?");
  EXPECT_TRUE(IsManagerUpdateAccepted());
  EXPECT_TRUE(mainDialogClosed);
  EXPECT_EQ(ReadDword("IsLockedPreview"), 1u);
  std::string version;
  for (int i = 0; i < 100 && version.empty(); ++i, Sleep(50))
    version = RegText(HKEY_LOCAL_MACHINE, "Software\\Quillmark Test\\manager", "Version");
  EXPECT_EQ(version, "0.103");
  const std::string log = Log();
  EXPECT_EQ(Count(log, "GET /manager/download/latest/"), 1);
  EXPECT_EQ(Count(log, "screensavers.xml"), 0);
}

// The manager's installer started, but the document cannot be saved: the user is told, and the
// window stays open with the changes pending, rather than close and lose them.
TEST_F(NetWineTest, ANewerManagerStartedWhileTheDocumentCannotBeSavedKeepsTheWindow) {
  Scenario("manager-update");
  std::vector<bool> applyStates;
  modified.AttachApplyButton([&](bool enabled) { applyStates.push_back(enabled); });
  HANDLE holder = CreateFileA((install + "XML\\configuration.xml").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::string told = Narrow(WebUpdateTakingTheManager(30000));
  CloseHandle(holder);
  EXPECT_EQ(told.rfind(std::string(kChangesNotSaved) + "\nFailed to replace ", 0), 0u) << told;
  EXPECT_EQ(told.size() - told.rfind(kChangesKept), std::string(kChangesKept).size()) << told;
  EXPECT_TRUE(IsManagerUpdateAccepted());
  EXPECT_FALSE(mainDialogClosed);
  EXPECT_TRUE(modified.IsModified());
  EXPECT_EQ(applyStates, std::vector<bool>{true});
  EXPECT_EQ(ReadDword("IsLockedPreview"), 1u);
}

// The manager's own program under a name the catalog gives (as its long name leads to the file
// Windows knows by its short name) is no screensaver of the catalog's.
TEST_F(NetWineTest, AnEntryNamingTheManagersFileUnderAnotherNameIsRefused) {
  const std::string manager = SystemFolder() + "\\QUILLM~1.SCR";
  const std::string fresh = SystemFolder() + "\\fresh.scr";
  DeleteFileA(fresh.c_str());
  ASSERT_TRUE(CopyFileA((SystemFolder() + "\\notepad.exe").c_str(), manager.c_str(), FALSE));
  ASSERT_TRUE(CreateHardLinkA(fresh.c_str(), manager.c_str(), nullptr));
  net.programs = MakeProgramFolder(SystemFolder(), {manager}, files);
  const std::vector<std::wstring> summary = WebUpdateToItsSummary();
  DeleteFileA(fresh.c_str());
  DeleteFileA(manager.c_str());
  EXPECT_EQ(summary, kFreshRefused);
  EXPECT_EQ(config.FindScreensaver("fresh"), nullptr);
  EXPECT_EQ(SavedDocument().find("fresh"), std::string::npos);
}

// A row's download, a row's update and the manager's own update whose installer came whole but
// would not start: the user is told, and the file goes.
TEST_F(NetWineTest, AnInstallerThatDoesNotStartIsToldAndRemoved) {
  auto entry = CatalogEntry("fresh");
  entry->SetAttribute("install_href", "http://127.0.0.1:" + Port() + "/installers/notaprogram.exe");
  entry->SetAttribute("install_size", "");
  for (const bool update : {false, true}) {
    std::wstring text;
    bool ran = true;
    {
      User user([&] { text = AnswerBox(20000); });
      RunningInstaller installer;
      ran = update ? DownloadAndRunUpdate(net, *entry, installer)
                   : DownloadAndStartInstaller(net, *entry, installer);
    }
    EXPECT_FALSE(ran) << update;
    EXPECT_EQ(Narrow(text), kInstallerDidNotStart) << update;
    EXPECT_EQ(LeftoverDownloads(), 0) << update;
    EXPECT_EQ(ReadDword("IsLockedPreview"), 0u) << update;
  }

  Scenario("manager-not-a-program");
  EXPECT_EQ(Narrow(WebUpdateTakingTheManager(20000)), kInstallerDidNotStart);
  ExpectNothingStarted();
}

// One downloaded installer runs at a time: while a Download's installer runs, another Download and
// an Update are told to wait and fetch nothing; the file of the ended installer goes with the next
// Download, which goes on.
TEST_F(NetWineTest, AnInstallerWaitsUntilTheOneRunningHasEnded) {
  catalogtest::HeldInstaller held;
  RunningInstaller installer;
  ASSERT_TRUE(DownloadAndStartInstaller(net, *CatalogEntry("held"), installer));
  const std::string heldPath = installer.Path();
  EXPECT_TRUE(installer.IsRunning());
  const auto fresh = CatalogEntry("fresh");
  for (const bool update : {false, true}) {
    std::wstring text;
    bool ran = true;
    {
      User user([&] { text = AnswerBox(20000); });
      ran = update ? DownloadAndRunUpdate(net, *fresh, installer)
                   : DownloadAndStartInstaller(net, *fresh, installer);
    }
    EXPECT_FALSE(ran) << update;
    EXPECT_EQ(Narrow(text), kInstallerStillRunning) << update;
    EXPECT_TRUE(installer.IsRunning()) << update;
    EXPECT_EQ(installer.Path(), heldPath) << update;
  }
  EXPECT_EQ(Count(Log(), "/installers/fresh.exe"), 0);
  EXPECT_FALSE(Exists(SystemFolder() + "\\fresh.scr"));

  held.Release();
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (installer.IsRunning() && Clock::now() < end) Sleep(20);
  EXPECT_FALSE(installer.IsRunning());
  EXPECT_TRUE(Exists(heldPath)) << "an ended installer's file goes with the next download";
  EXPECT_TRUE(DownloadAndStartInstaller(net, *fresh, installer));
  EXPECT_FALSE(Exists(heldPath));
  installer.WaitAndRemove();
  EXPECT_EQ(Count(Log(), "/installers/fresh.exe"), 1);
  EXPECT_TRUE(Exists(SystemFolder() + "\\fresh.scr"));
  EXPECT_EQ(LeftoverDownloads(), 0);
  for (const char* ident : {"held", "fresh"}) {
    DeleteFileA((SystemFolder() + "\\" + ident + ".scr").c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string("Software\\Quillmark Test\\") + ident).c_str());
  }
}

// Replies past their limit end as failed reads with the limit's text: a form's reply, and the
// manager's own installer, whose size the catalog does not announce.
TEST_F(NetWineTest, RepliesPastTheirLimitAreRefused) {
  for (const char* scenario : {"replies-endless", "replies-oversized"}) {
    Scenario(scenario);
    std::wstring text;
    INT_PTR ended = 0;
    {
      User user([&] { text = AnswerBox(60000); });
      ended = PostFormTask(progress, nullptr, "Contact Us", "Sending your message",
                           CatalogUrl(registry, "/manager/contact/index.html"), "name=x");
    }
    EXPECT_EQ(ended, kTaskFinished) << scenario;
    EXPECT_FALSE(IsDownloadFinished()) << scenario;
    EXPECT_EQ(Narrow(text), ReplyTooLargeText(kMaxSmallReplyBytes)) << scenario;
  }

  Scenario("manager-endless");
  EXPECT_EQ(Narrow(WebUpdateTakingTheManager(120000)), ReplyTooLargeText(kMaxInstallerBytes));
  ExpectNothingStarted();
}

}  // namespace

namespace {

TEST_F(NetWineTest, WebClientReadsRepliesInChunksAndChecksTheirEnd) {
  const std::string server = "http://127.0.0.1:" + Port();
  const ReplyLimit small = SmallReplyLimit();
  const ReplyLimit tenThousand{10000, "more than 10000 bytes"};
  const struct {
    std::string url;
    ReplyLimit limit;
    int chunks;
    bool finished;
    std::int64_t total;
    std::string error;
  } cases[] = {
      {server + "/bodies/0", small, 0, true, 0, ""},
      {server + "/bodies/4096", small, 1, true, 4096, ""},
      {server + "/bodies/1m", small, 256, true, 1048576, ""},
      {server + "/installers/samehost.exe", small, -1, true, -2, ""},
      {"https://127.0.0.1/x", small, 0, false, -1, "unsupported service type in URL (https://127.0.0.1/x)"},
      {"no address", small, 0, false, -1, "cannot parse URL (no address)"},
      // A reply that announces more than its limit is not read at all; one without a length is
      // read until the chunk that passes the limit.
      {server + "/bodies/1m", tenThousand, 0, false, 1048576, tenThousand.tooLarge},
      {server + "/installers/endless.exe", tenThousand, -1, false, -1, tenThousand.tooLarge},
      // A length of more digits than a count holds announces more than any limit; one that is no
      // number leaves the reply's end unchecked, so it is a broken reply.
      {server + "/bodies/overlong-length", small, 0, false, INT64_MAX, small.tooLarge},
      {server + "/bodies/damaged-length", small, 0, false, -2, kConnectionProblem},
  };
  for (const auto& c : cases) {
    SetLastWebError("");
    ASSERT_TRUE(OpenUrl(c.url, "", c.limit));
    EXPECT_FALSE(OpenUrl(c.url, "", c.limit)) << "busy";
    std::string text;
    int chunks = 0;
    while (ReadChunk(text)) ++chunks;
    CloseRequest();
    if (c.chunks >= 0) {
      EXPECT_EQ(chunks, c.chunks) << c.url;
    }
    EXPECT_EQ(IsDownloadFinished(), c.finished) << c.url;
    EXPECT_EQ(GetLastWebError(), c.error) << c.url;
    if (c.total >= -1) {
      EXPECT_EQ(GetDownloadTotal(), c.total) << c.url;
    }
    if (c.finished) {
      EXPECT_EQ(static_cast<std::int64_t>(text.size()), GetDownloadTotal());
      EXPECT_EQ(GetDownloadPercent(), text.empty() ? 0 : 100);
    }
  }
  EXPECT_EQ(FormatDownloadProgress("Downloading ", "Fresh Falls", 1048576, 1048576, 100),
            "Downloading Fresh Falls (size: 1.0MB): 100%");
  const std::string log = Log();
  EXPECT_EQ(Count(log, "/installers/fresh.exe"), 1) << log;
  EXPECT_EQ(Count(log, "/x\t"), 0) << log;
}

TEST_F(NetWineTest, AFormPostSendsItsHeadersAndBody) {
  std::string value = "a b.c";
  EncodeFormValue(value);
  const INT_PTR ended = PostFormTask(progress, nullptr, "Contact Us", "Sending your message",
                                     CatalogUrl(registry, "/manager/contact/index.html"), "name=" + value);
  EXPECT_EQ(ended, kTaskFinished);
  EXPECT_EQ(GetResponse(), "Done");
  EXPECT_EQ(
      Count(Log(),
            "POST "
            "/manager/contact/index.html\tdozEzuzoze\tapplication/x-www-form-urlencoded\tname=a%20b%2Ec\n"),
      1)
      << Log();
}

TEST_F(NetWineTest, EnterEndsTheProgressDialogLikeCancelNotLikeTheTask) {
  std::atomic<bool> workerSawEnd{false};
  INT_PTR ended = 0;
  {
    User user([&] {
      HWND dialog = uidriver::WaitForWindow(L"#32770", L"Enter test", 20000, GetCurrentProcessId());
      if (dialog) uidriver::PostKey(dialog, VK_RETURN);
    });
    ended = StartTask(progress, [&](unsigned ticket) {
      if (!progress.WaitShown(ticket)) return;
      progress.SetCaption(ticket, "Enter test");
      while (progress.IsShown(ticket)) Sleep(5);
      progress.FinishTask(ticket, "not shown after the dialog is gone", MB_ICONEXCLAMATION, nullptr);
      workerSawEnd = true;
    });
  }
  EXPECT_EQ(ended, IDOK);
  for (int i = 0; i < 200 && !workerSawEnd; ++i) Sleep(10);
  EXPECT_TRUE(workerSawEnd);
  EXPECT_EQ(uidriver::WaitForMessageBox(kBoxCaption, 300, GetCurrentProcessId()), nullptr);
}

TEST_F(NetWineTest, AWorkerLeftAfterCancelCannotEndTheNextOpening) {
  std::atomic<bool> secondShown{false}, staleDone{false}, shownAfterStale{false};
  INT_PTR first = 0, second = 0;
  {
    User user([&] {
      HWND dialog = uidriver::WaitForWindow(L"#32770", L"First", 20000, GetCurrentProcessId());
      if (dialog) uidriver::Click(dialog, IDCANCEL);
    });
    first = StartTask(progress, [&](unsigned ticket) {
      if (!progress.WaitShown(ticket)) return;
      progress.SetCaption(ticket, "First");
      while (!secondShown) Sleep(5);
      progress.FinishTask(ticket, "stale", MB_ICONEXCLAMATION, nullptr);
      staleDone = true;
    });
  }
  second = StartTask(progress, [&](unsigned ticket) {
    if (!progress.WaitShown(ticket)) return;
    progress.SetCaption(ticket, "Second");
    secondShown = true;
    while (!staleDone) Sleep(5);
    Sleep(200);
    shownAfterStale = progress.IsShown(ticket);
    progress.FinishTask(ticket, "", 0, nullptr);
  });
  EXPECT_EQ(first, IDCANCEL);
  EXPECT_EQ(second, kTaskFinished);
  EXPECT_TRUE(shownAfterStale);
  EXPECT_EQ(uidriver::WaitForMessageBox(kBoxCaption, 300, GetCurrentProcessId()), nullptr);
}

}  // namespace

namespace {

// Ends the update's summary when it comes; false when none came within the time.
bool CloseUpdateResults() {
  for (auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end; Sleep(20)) {
    for (HWND w : uidriver::FindWindows(L"#32770", L"Web Update", GetCurrentProcessId())) {
      if (uidriver::Item(w, 1082) && IsWindowVisible(uidriver::Item(w, 1082))) {
        uidriver::Click(w, 1074);
        return true;
      }
    }
  }
  return false;
}

// A screenshot is downloaded beside its place and renamed into it: while it comes, its place is
// empty and the partial file lies in Screenshots\ under a temporary name.
TEST_F(NetWineTest, AScreenshotIsWholeOrAbsentWhileItIsDownloaded) {
  const std::string shots = install + "Screenshots\\";
  const std::string picture = HttpGet("/shots/fresh.jpg");
  Scenario("slow-shot");
  std::atomic<bool> done{false};
  bool sawTemporaryBeside = false, sawShortPicture = false;
  {
    User user([&] { CloseUpdateResults(); });
    std::thread watcher([&] {
      while (!done) {
        const bool present = Exists(shots + "fresh.jpg");
        if (!present && !FilesIn(shots, "Zor").empty()) sawTemporaryBeside = true;
        // An open may fail for the moment the file is being renamed into place (seen once, 2026-12,
        // under Wine with other tests running beside): nothing is read then, and nothing short.
        std::ifstream in(shots + "fresh.jpg", std::ios::binary);
        if (present && in.is_open()) {
          std::stringstream bytes;
          bytes << in.rdbuf();
          if (bytes.str() != picture) sawShortPicture = true;
        }
        Sleep(10);
      }
    });
    RunWebUpdate(net);
    done = true;
    watcher.join();
  }
  EXPECT_TRUE(sawTemporaryBeside);
  EXPECT_FALSE(sawShortPicture);
  EXPECT_EQ(ReadFile(shots + "fresh.jpg"), picture);
  EXPECT_EQ(FilesIn(shots, "Zor"), std::vector<std::string>{});
  EXPECT_EQ(LeftoverDownloads(), 0);
}

// A screenshot cut short leaves nothing in Screenshots\, neither the picture nor its download.
TEST_F(NetWineTest, AScreenshotCutShortLeavesNothingBehind) {
  Scenario("cut-shot");
  EXPECT_EQ(WebUpdateToItsBox(), kConnectionProblem);
  EXPECT_FALSE(Exists(install + "Screenshots\\fresh.jpg"));
  EXPECT_EQ(FilesIn(install + "Screenshots\\", "Zor"), std::vector<std::string>{});
  EXPECT_EQ(LeftoverDownloads(), 0);
}

// A news and a poll reply that carry a large subtree deep inside: the document keeps their items
// alone, and stays as small as the items are.
TEST_F(NetWineTest, NewsAndPollKeepOnlyTheirItems) {
  Scenario("deep-news");
  {
    User user([&] { CloseUpdateResults(); });
    RunWebUpdate(net);
  }
  const std::string saved = SavedDocument();
  EXPECT_LT(saved.size(), 16384u);
  EXPECT_EQ(saved.find("<deep"), std::string::npos);
  CConfiguration again(files);
  ASSERT_TRUE(again.Load(install));
  ASSERT_TRUE(again.Validate()) << again.LastError();
  const struct {
    const TiXmlElement* part;
    const char* item;
  } parts[] = {{again.m_newsElement, "Piece"}, {again.m_pollElement, "Case"}};
  for (const auto& [part, item] : parts) {
    std::vector<std::string> children;
    for (const TiXmlNode* child = part->FirstChild(); child; child = child->NextSibling())
      children.push_back(child->ValueStr() + (child->FirstChild() ? " with children" : ""));
    EXPECT_EQ(children, std::vector<std::string>{item}) << part->Value();
  }
  EXPECT_STREQ(again.m_newsElement->FirstChildElement("Piece")->Attribute("text"), "Fresh Falls is out");
  EXPECT_STREQ(again.m_pollElement->Attribute("question"), "Which falls?");
}

// A save that fails after a web update is told with its reason; the update stays in the document,
// unsaved with Apply on, and the next save writes it.
TEST_F(NetWineTest, AFailedSaveAfterAnUpdateIsToldAndKeepsTheUpdateForApply) {
  const std::string before = SavedDocument();
  std::vector<bool> applyStates;
  modified.AttachApplyButton([&](bool enabled) { applyStates.push_back(enabled); });
  // Another program holds the document open and shares it with no one.
  HANDLE holder = CreateFileA((install + "XML\\configuration.xml").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  std::wstring text;
  {
    User user([&] {
      if (CloseUpdateResults()) text = AnswerBox(30000);
    });
    RunWebUpdate(net);
  }
  CloseHandle(holder);
  const std::string told = Narrow(text);
  EXPECT_EQ(told.rfind(std::string(kWebUpdateNotSaved) + "\nFailed to replace ", 0), 0u) << told;
  EXPECT_NE(told.find("configuration.xml: "), std::string::npos) << told;
  EXPECT_EQ(told.size() - told.rfind(kChangesKept), std::string(kChangesKept).size()) << told;
  EXPECT_TRUE(modified.IsModified());
  ASSERT_FALSE(applyStates.empty());
  EXPECT_TRUE(applyStates.back());
  EXPECT_EQ(SavedDocument(), before);
  EXPECT_EQ(FilesIn(install + "XML\\", "cfg"), std::vector<std::string>{});

  // Apply, once the document can be written.
  ASSERT_TRUE(SaveConfiguration(config, modified)) << config.LastError();
  EXPECT_FALSE(modified.IsModified());
  EXPECT_FALSE(applyStates.back());
  CConfiguration again(files);
  ASSERT_TRUE(again.Load(install));
  ASSERT_TRUE(again.Validate()) << again.LastError();
  EXPECT_NE(again.FindScreensaver("fresh"), nullptr);
  EXPECT_STREQ(again.m_configurationElement->Attribute("LMD"), "2007-02-02 10:00:00");
}

}  // namespace
