#include "catalog_update.h"

#include <tinyxml.h>

#include "catalog_replies.h"
#include "net_text.h"
#include "screensaver_entry.h"

namespace {

// A screenshot that cannot be moved into place within this many tries (100 ms apart) is given up.
constexpr int kScreenshotMoveTries = 20;

const char kNoUpdates[] = "There are currently no updates available";

// An entry, news and poll stand this deep in the saved document.
constexpr int kEntryDepth = 2;
constexpr int kPartDepth = 1;

std::string AttributeOf(const AttributeList& attributes, const char* name) {
  for (const auto& [key, value] : attributes)
    if (key == name) return value;
  return {};
}

// The reply's attributes in their order, then what the update itself sets: a new entry is active,
// first in order, stamped and named by the list; a known one takes the list's stamp only once its
// screenshot is in place.
void SetEntryAttributes(TiXmlElement& entry, const EntryChange& change, EntryChange::Kind kind) {
  for (const auto& [name, value] : change.attributes) entry.SetAttribute(name, value);
  ScreensaverEntry view(&entry);
  if (kind == EntryChange::Kind::New) {
    view.SetActive(true);
    view.SetOrder(0);
    view.SetLmd(change.catalogLmd);
    view.SetIdent(change.ident);
  } else if (kind == EntryChange::Kind::Updated && change.complete) {
    view.SetLmd(change.catalogLmd);
  }
}

// The most an entry adds to the saved document: all of it as a new entry, though a known one only
// changes what it had.
std::uint64_t EntryBytes(const EntryChange& change) {
  TiXmlElement entry("Screensaver");
  SetEntryAttributes(entry, change, EntryChange::Kind::New);
  return SavedBytes(entry, kEntryDepth);
}

class UpdateRun {
 public:
  UpdateRun(CatalogTransport& transport, CatalogSnapshot snapshot, FileSystem& files, WebUpdateResult& result)
      : t_(transport), snapshot_(std::move(snapshot)), files_(files), result_(result) {}

  void Run() {
    result_ = WebUpdateResult();
    t_.SetStatus("Checking for updates");
    std::string text;
    MainReply main;
    if (!Fetch("/manager/xml/main.xml", text) || !Check(ParseMainReply(text, main, why_), "main.xml")) return;
    result_.latestVersion = main.version;
    if (IsManagerUpdateOffered(main.version, kManagerVersion) && snapshot_.wasFirstWebUpdate &&
        t_.AskManagerUpdate()) {
      // The download ends the dialog itself, so the findings are complete before it starts.
      result_.managerUpdateAccepted = true;
      result_.outcome = WebUpdateResult::Outcome::ManagerUpdate;
      t_.DownloadManagerUpdate();
      t_.MarkFirstWebUpdateDone();
      return;
    }
    t_.MarkFirstWebUpdateDone();
    if (!IsNewerStamp(snapshot_.configurationLmd, main.lmd)) {
      Finish(WebUpdateResult::Outcome::NoUpdates, kNoUpdates);
      return;
    }
    if (IsNewerStamp(snapshot_.screensaversLmd, main.screensaversLmd)) {
      if (!UpdateScreensaverList()) return;
      result_.screensaversLmd = main.screensaversLmd;
    }
    if (IsNewerStamp(snapshot_.newsLmd, main.newsLmd) &&
        !UpdatePart("Updating news", "news.xml", ParseNewsReply, main.newsLmd, result_.news))
      return;
    if (IsNewerStamp(snapshot_.pollLmd, main.pollLmd) &&
        !UpdatePart("Updating poll info", "poll.xml", ParsePollReply, main.pollLmd, result_.poll))
      return;
    result_.configurationLmd = main.lmd;
    bool listed = result_.news || result_.poll;
    for (const EntryChange& change : result_.entries) listed |= change.listing != EntryChange::Listing::None;
    if (listed)
      Finish(WebUpdateResult::Outcome::Updated, "");
    else
      Finish(WebUpdateResult::Outcome::NoUpdates, kNoUpdates);
  }

 private:
  void Finish(WebUpdateResult::Outcome outcome, const std::string& text) {
    result_.outcome = outcome;
    result_.error = text;
  }

  // A failed step ends the task with the client's error, or silently after a cancel.
  bool Fetch(const std::string& path, std::string& text) {
    text.clear();
    if (t_.FetchCatalogText(path, text)) return true;
    Fail(t_.LastError());
    return false;
  }

  bool FetchFile(const std::string& url, const std::string& folder, const ReplyLimit& limit,
                 std::string& tempPath) {
    if (t_.FetchFile(url, folder, limit, tempPath)) return true;
    Fail(t_.LastError());
    return false;
  }

  // What the document gains from a part of the update, when it has room for it.
  bool TakeRoom(std::uint64_t bytes) {
    if (bytes > snapshot_.documentRoom) {
      Fail(kDocumentFull);
      return false;
    }
    snapshot_.documentRoom -= bytes;
    return true;
  }

  bool Check(bool ok, const std::string& file) {
    if (!ok) Fail(DamagedReplyText(file));
    return ok;
  }

  void Fail(const std::string& text) {
    if (t_.IsCancelled())
      Finish(WebUpdateResult::Outcome::Cancelled, "");
    else
      Finish(WebUpdateResult::Outcome::Failed, text);
  }

  // The news or the poll: fetched, checked, stamped, and kept only when the document has room for it.
  bool UpdatePart(const char* status, const std::string& file,
                  std::unique_ptr<TiXmlElement> (*parse)(const std::string&, std::string&),
                  const std::string& stamp, std::unique_ptr<TiXmlElement>& kept) {
    t_.SetStatus(status);
    std::string text;
    if (!Fetch("/manager/xml/" + file, text)) return false;
    std::unique_ptr<TiXmlElement> part = parse(text, why_);
    if (!Check(part != nullptr, file)) return false;
    part->SetAttribute("LMD", stamp);
    if (!TakeRoom(SavedBytes(*part, kPartDepth))) return false;
    kept = std::move(part);
    return true;
  }

  LocalEntrySnapshot* FindLocal(const std::string& ident) {
    for (LocalEntrySnapshot& entry : snapshot_.entries)
      if (entry.ident == ident) return &entry;
    return nullptr;
  }

  bool UpdateScreensaverList() {
    t_.SetStatus("Updating the list of screensavers");
    std::string text;
    std::vector<CatalogListEntry> catalog;
    if (!Fetch("/manager/xml/screensavers.xml", text) ||
        !Check(ParseScreensaversReply(text, catalog, why_), "screensavers.xml"))
      return false;
    result_.listChanged = false;
    for (const CatalogListEntry& remote : catalog) {
      bool changed = true;
      LocalEntrySnapshot* local = FindLocal(remote.ident);
      if (!local) {
        if (!UpdateScreensaverInfo(EntryChange::Kind::New, nullptr, remote)) return false;
      } else if (local->hasScreenshot) {
        if (IsNewerStamp(local->lmd, remote.lmd)) {
          if (!UpdateScreensaverInfo(EntryChange::Kind::Updated, local, remote)) return false;
        } else {
          changed = false;
        }
      } else if (!UpdateScreensaverInfo(EntryChange::Kind::Refetched, local, remote)) {
        return false;
      }
      if (changed) result_.listChanged = true;
    }
    return true;
  }

  bool UpdateScreensaverInfo(EntryChange::Kind kind, LocalEntrySnapshot* local,
                             const CatalogListEntry& remote) {
    t_.SetStatus(local ? "Updating info on " + local->title : "Retrieving info on the new " + remote.title);
    const std::string file = "screensavers/" + remote.ident + ".xml";
    std::string text;
    EntryChange change;
    if (!Fetch(CatalogEntryPath(remote.ident), text) ||
        !Check(ParseEntryReply(text, remote.ident, change.attributes, why_), file) ||
        !Check(!t_.IsManagerProgram(AttributeOf(change.attributes, "filename")), file))
      return false;
    change.kind = kind;
    change.ident = remote.ident;
    change.catalogLmd = remote.lmd;
    if (!TakeRoom(EntryBytes(change))) return false;
    const std::string version = AttributeOf(change.attributes, "version");
    const bool versionChanged = local && version != local->version;
    change.installed = t_.IsInstalled(AttributeOf(change.attributes, "filename"));
    result_.entries.push_back(std::move(change));
    const AttributeList& attributes = result_.entries.back().attributes;
    if (!local)
      snapshot_.entries.push_back(
          {remote.ident, remote.lmd, version, AttributeOf(attributes, "title"), false});
    LocalEntrySnapshot& entry = local ? *local : snapshot_.entries.back();
    entry.version = version;
    entry.title = AttributeOf(attributes, "title");
    if (!DownloadScreenshot(entry.title, AttributeOf(attributes, "screenshot_href"),
                            AttributeOf(attributes, "screenshot_filename")))
      return false;
    entry.hasScreenshot = true;
    if (kind == EntryChange::Kind::Updated) entry.lmd = remote.lmd;
    EntryChange& done = result_.entries.back();
    done.complete = true;
    if (kind == EntryChange::Kind::New)
      done.listing = EntryChange::Listing::NewFirst;
    else if (kind == EntryChange::Kind::Refetched && !done.installed)
      done.listing = EntryChange::Listing::NewLast;
    else if (versionChanged)
      done.listing = EntryChange::Listing::Updated;
    return true;
  }

  bool DownloadScreenshot(const std::string& title, const std::string& href, const std::string& fileName) {
    t_.SetStatus("Downloading a screenshot for " + title);
    if (screenshotBytesLeft_ <= 0) {
      Fail(kTooManyScreenshots);
      return false;
    }
    // The picture is downloaded beside its place and renamed into it, so that a screenshot is
    // either whole or absent: a present file counts as the screenshot and is never fetched again,
    // and a move from another volume would be a copy that a power cut can leave short.
    const std::string folder = snapshot_.installPath + "Screenshots\\";
    std::string temp;
    if (!FetchFile(href, folder, ScreenshotLimit(screenshotBytesLeft_), temp)) return false;
    std::string picture;
    files_.ReadWhole(temp, kMaxSmallReplyBytes, picture);
    screenshotBytesLeft_ -= static_cast<std::int64_t>(picture.size());
    const std::string target = folder + fileName;
    // An existing screenshot is never replaced.
    if (files_.Exists(target)) {
      files_.Remove(temp);
      return true;
    }
    // The picture loader reads metafiles too, and the folder is the user's to open: only a picture
    // stays there.
    if (!IsPictureStart(picture)) {
      files_.Remove(temp);
      Fail(DamagedReplyText(fileName));
      return false;
    }
    for (int tries = 0; tries < kScreenshotMoveTries; ++tries) {
      if (files_.Exists(target)) files_.Remove(target);
      t_.Sleep(100);
      if (t_.MoveIntoPlace(temp, target)) return true;
    }
    files_.Remove(temp);
    Fail("Cannot save the screenshot for " + title);
    return false;
  }

  CatalogTransport& t_;
  CatalogSnapshot snapshot_;
  FileSystem& files_;
  WebUpdateResult& result_;
  std::string why_;
  std::int64_t screenshotBytesLeft_ = kMaxUpdateScreenshotBytes;
};

std::string Text(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? value : "";
}

TiXmlElement* ReplacePart(CConfiguration& configuration, TiXmlElement* local, const TiXmlElement& reply) {
  TiXmlElement* root = configuration.m_configurationElement;
  if (local) root->RemoveChild(local);
  return root->InsertEndChild(reply)->ToElement();
}

}  // namespace

WebUpdateResult::WebUpdateResult() = default;
WebUpdateResult::~WebUpdateResult() = default;
WebUpdateResult::WebUpdateResult(WebUpdateResult&&) noexcept = default;
WebUpdateResult& WebUpdateResult::operator=(WebUpdateResult&&) noexcept = default;

const char kDocumentFull[] =
    "The update server offers more than the configuration file can keep (64 MB).\nWhat was fetched so far "
    "is kept.";

std::string DamagedReplyText(const std::string& file) {
  return "The update server sent a damaged reply (" + file + ").\nPlease, try again later.";
}

CatalogSnapshot TakeCatalogSnapshot(const CConfiguration& configuration, FileSystem& files,
                                    bool wasFirstWebUpdate) {
  CatalogSnapshot snapshot;
  snapshot.installPath = configuration.InstallPath();
  const std::uint64_t saved = configuration.SavedBytes();
  snapshot.documentRoom = saved < kMaxDocumentBytes ? kMaxDocumentBytes - saved : 0;
  snapshot.configurationLmd = Text(configuration.m_configurationElement, "LMD");
  snapshot.screensaversLmd = Text(configuration.m_screensaversElement, "LMD");
  snapshot.newsLmd = Text(configuration.m_newsElement, "LMD");
  snapshot.pollLmd = Text(configuration.m_pollElement, "LMD");
  snapshot.wasFirstWebUpdate = wasFirstWebUpdate;
  if (configuration.m_screensaversElement) {
    for (TiXmlElement* e = configuration.m_screensaversElement->FirstChildElement("Screensaver"); e;
         e = e->NextSiblingElement("Screensaver")) {
      const ScreensaverEntry entry(e);
      snapshot.entries.push_back({entry.Ident(), entry.Lmd(), entry.Version(), entry.Title(),
                                  HasScreenshot(*e, snapshot.installPath, files)});
    }
  }
  return snapshot;
}

void RunWebUpdateSteps(CatalogTransport& transport, CatalogSnapshot snapshot, FileSystem& files,
                       WebUpdateResult& result) {
  UpdateRun(transport, std::move(snapshot), files, result).Run();
}

void ApplyWebUpdate(CConfiguration& configuration, WebUpdateResult& result, ScreensaverList& installed,
                    ScreensaverList& downloadable, AppliedUpdate& applied) {
  applied = AppliedUpdate();
  applied.listChanged = result.listChanged;
  TiXmlElement* list = configuration.m_screensaversElement;
  for (const EntryChange& change : result.entries) {
    TiXmlElement* entry = configuration.FindScreensaver(change.ident);
    if (change.kind == EntryChange::Kind::New && !entry) {
      TiXmlElement fresh("Screensaver");
      TiXmlElement* first = list->FirstChildElement("Screensaver");
      entry = (first ? list->InsertBeforeChild(first, fresh) : list->InsertEndChild(fresh))->ToElement();
    }
    if (!entry) continue;
    SetEntryAttributes(*entry, change, change.kind);
    switch (change.listing) {
      case EntryChange::Listing::NewFirst:
        (change.installed ? installed : downloadable).push_front(entry);
        applied.newScreensavers.push_back(entry);
        break;
      case EntryChange::Listing::NewLast:
        downloadable.push_back(entry);
        applied.newScreensavers.push_back(entry);
        break;
      case EntryChange::Listing::Updated:
        applied.updatedScreensavers.push_back(entry);
        break;
      case EntryChange::Listing::None:
        break;
    }
  }
  if (result.screensaversLmd) list->SetAttribute("LMD", *result.screensaversLmd);
  if (result.news) {
    configuration.m_newsElement = ReplacePart(configuration, configuration.m_newsElement, *result.news);
    applied.newsReplaced = true;
  }
  if (result.poll) {
    configuration.m_pollElement = ReplacePart(configuration, configuration.m_pollElement, *result.poll);
    applied.pollReplaced = true;
  }
  if (result.configurationLmd)
    configuration.m_configurationElement->SetAttribute("LMD", *result.configurationLmd);
}
