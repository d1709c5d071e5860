#include "catalog_update.h"

#include <cstddef>
#include <set>
#include <unordered_map>

#include <tinyxml.h>

#include "catalog_replies.h"
#include "net_text.h"
#include "registry_path.h"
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
      : t_(transport), snapshot_(std::move(snapshot)), files_(files), result_(result) {
    for (std::size_t i = 0; i < snapshot_.entries.size(); ++i)
      identIndex_.emplace(snapshot_.entries[i].ident, i);
  }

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
    // A refused entry is named in the summary too, so the user learns why it never comes.
    bool listed = result_.news || result_.poll || !result_.refused.empty();
    for (const EntryChange& change : result_.entries) listed |= change.listing != EntryChange::Listing::None;
    if (listed)
      Finish(WebUpdateResult::Outcome::Updated, "");
    else
      Finish(WebUpdateResult::Outcome::NoUpdates, kNoUpdates);
  }

 private:
  // What became of one entry of the list: taken, left out for a rule it breaks, or the end of the
  // update (its failure already told).
  enum class Step { Done, Refused, Failed };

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

  Step Refuse(const CatalogListEntry& remote, const std::string& why) {
    result_.refused.push_back({remote.ident, remote.title, why});
    return Step::Refused;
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
    const auto found = identIndex_.find(ident);
    return found == identIndex_.end() ? nullptr : &snapshot_.entries[found->second];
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
      const LocalEntrySnapshot* local = FindLocal(remote.ident);
      Step step = Step::Done;
      if (!local)
        step = UpdateScreensaverInfo(EntryChange::Kind::New, remote);
      else if (!local->hasScreenshot)
        step = UpdateScreensaverInfo(EntryChange::Kind::Refetched, remote);
      else if (IsNewerStamp(local->lmd, remote.lmd))
        step = UpdateScreensaverInfo(EntryChange::Kind::Updated, remote);
      else
        continue;
      if (step == Step::Failed) return false;
      if (step == Step::Done) result_.listChanged = true;
    }
    return true;
  }

  Step UpdateScreensaverInfo(EntryChange::Kind kind, const CatalogListEntry& remote) {
    const LocalEntrySnapshot* local = FindLocal(remote.ident);
    t_.SetStatus(local ? "Updating info on " + local->title : "Retrieving info on the new " + remote.title);
    if (!local && snapshot_.entries.size() >= kMaxScreensaverEntries) {
      Fail(kTooManyScreensavers);
      return Step::Failed;
    }
    const std::string file = "screensavers/" + remote.ident + ".xml";
    std::string text;
    EntryChange change;
    if (!Fetch(CatalogEntryPath(remote.ident), text)) return Step::Failed;
    switch (ParseEntryReply(text, remote.ident, change.attributes, why_)) {
      case EntryReply::Taken:
        break;
      case EntryReply::Refused:
        return Refuse(remote, why_);
      case EntryReply::Damaged:
        Fail(DamagedReplyText(file));
        return Step::Failed;
    }
    const std::string program = AttributeOf(change.attributes, "filename");
    if (t_.IsManagerProgram(program))
      return Refuse(remote, "the manager's own program in filename " + program);
    change.kind = kind;
    change.ident = remote.ident;
    change.catalogLmd = remote.lmd;
    const bool firstInList = listEmpty_;
    const std::uint64_t bytes = EntryBytes(change) + (firstInList ? snapshot_.emptyListBytes : 0);
    if (!TakeRoom(bytes)) return Step::Failed;
    listEmpty_ = false;
    const std::string version = AttributeOf(change.attributes, "version");
    const std::string title = AttributeOf(change.attributes, "title");
    const bool versionChanged = local && version != local->version;
    change.installed = t_.IsInstalled(program);
    // Kept before its screenshot comes, so that an update that ends there still keeps the entry,
    // without a screenshot, to be fetched again.
    result_.entries.push_back(std::move(change));
    const AttributeList& attributes = result_.entries.back().attributes;
    const Step shot = DownloadScreenshot(remote, title, AttributeOf(attributes, "screenshot_href"),
                                         AttributeOf(attributes, "screenshot_filename"));
    if (shot == Step::Refused) {
      result_.entries.pop_back();
      snapshot_.documentRoom += bytes;
      listEmpty_ = firstInList;
    }
    if (shot != Step::Done) return shot;
    if (!local) {
      identIndex_.emplace(remote.ident, snapshot_.entries.size());
      snapshot_.entries.push_back({remote.ident, remote.lmd, version, title, true});
    } else {
      LocalEntrySnapshot& entry = snapshot_.entries[identIndex_.at(remote.ident)];
      entry.version = version;
      entry.title = title;
      entry.hasScreenshot = true;
      if (kind == EntryChange::Kind::Updated) entry.lmd = remote.lmd;
    }
    EntryChange& done = result_.entries.back();
    done.complete = true;
    if (kind == EntryChange::Kind::New)
      done.listing = EntryChange::Listing::NewFirst;
    else if (kind == EntryChange::Kind::Refetched && !done.installed)
      done.listing = EntryChange::Listing::NewLast;
    else if (versionChanged)
      done.listing = EntryChange::Listing::Updated;
    return Step::Done;
  }

  Step DownloadScreenshot(const CatalogListEntry& remote, const std::string& title, const std::string& href,
                          const std::string& fileName) {
    t_.SetStatus("Downloading a screenshot for " + title);
    if (screenshotBytesLeft_ <= 0) {
      Fail(kTooManyScreenshots);
      return Step::Failed;
    }
    // The picture is downloaded beside its place and renamed into it, so that a screenshot is
    // either whole or absent: a present file counts as the screenshot and is never fetched again,
    // and a move from another volume would be a copy that a power cut can leave short.
    const std::string folder = snapshot_.installPath + "Screenshots\\";
    std::string temp;
    if (!FetchFile(href, folder, ScreenshotLimit(screenshotBytesLeft_), temp)) return Step::Failed;
    std::string picture;
    files_.ReadWhole(temp, kMaxSmallReplyBytes, picture);
    screenshotBytesLeft_ -= ScreenshotDiskBytes(static_cast<std::int64_t>(picture.size()));
    const std::string target = folder + fileName;
    // An existing screenshot is never replaced.
    if (files_.Exists(target)) {
      files_.Remove(temp);
      return Step::Done;
    }
    // The picture loader reads metafiles too, and the folder is the user's to open: only a picture
    // stays there.
    if (!IsPictureStart(picture)) {
      files_.Remove(temp);
      return Refuse(remote, "no picture in the screenshot " + fileName);
    }
    for (int tries = 0; tries < kScreenshotMoveTries; ++tries) {
      if (files_.Exists(target)) files_.Remove(target);
      t_.Sleep(100);
      if (t_.MoveIntoPlace(temp, target)) return Step::Done;
    }
    files_.Remove(temp);
    Fail("Cannot save the screenshot for " + title);
    return Step::Failed;
  }

  CatalogTransport& t_;
  CatalogSnapshot snapshot_;
  // The snapshot's entry of each ident: the list is looked up once per catalog entry.
  std::unordered_map<std::string, std::size_t> identIndex_;
  bool listEmpty_ = snapshot_.emptyListBytes != 0;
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

// The screenshots that entries named before the update took new ones in their place: each goes once
// no entry names it any more, so that screenshots do not gather update after update. The picture
// of a screensaver without one is the manager's own and stays.
void RemoveUnnamedScreenshots(CConfiguration& configuration, const std::vector<std::string>& replaced) {
  if (replaced.empty()) return;
  std::set<std::string, LessIgnoringCase> named = {kDefaultScreenshotName};
  for (const TiXmlElement* e = configuration.m_screensaversElement->FirstChildElement("Screensaver"); e;
       e = e->NextSiblingElement("Screensaver"))
    named.insert(CConfiguration::AttributeText(e, "screenshot_filename"));
  const std::string folder = configuration.InstallPath() + "Screenshots\\";
  for (const std::string& name : replaced) {
    if (!IsScreenshotFileName(name) || !named.insert(name).second) continue;
    if (configuration.Files().Exists(folder + name) && !configuration.Files().Remove(folder + name))
      configuration.Log("Could not delete the replaced screenshot " + folder + name);
  }
}

}  // namespace

WebUpdateResult::WebUpdateResult() = default;
WebUpdateResult::~WebUpdateResult() = default;
WebUpdateResult::WebUpdateResult(WebUpdateResult&&) noexcept = default;
WebUpdateResult& WebUpdateResult::operator=(WebUpdateResult&&) noexcept = default;

const char kTooManyScreensavers[] =
    "The update server offers more screensavers than the manager keeps (1000).\nThose fetched so far are "
    "kept.";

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
  if (const TiXmlElement* list = configuration.m_screensaversElement; list && !list->FirstChild()) {
    TiXmlElement alone(*list);
    const std::uint64_t empty = SavedBytes(alone, kPartDepth);
    const TiXmlElement entry("Screensaver");
    alone.InsertEndChild(entry);
    snapshot.emptyListBytes = SavedBytes(alone, kPartDepth) - empty - SavedBytes(entry, kEntryDepth);
  }
  if (configuration.m_screensaversElement) {
    const FolderNames screenshots = ScreenshotNames(snapshot.installPath, files);
    for (TiXmlElement* e = configuration.m_screensaversElement->FirstChildElement("Screensaver"); e;
         e = e->NextSiblingElement("Screensaver")) {
      const ScreensaverEntry entry(e);
      snapshot.entries.push_back(
          {entry.Ident(), entry.Lmd(), entry.Version(), entry.Title(), HasScreenshot(*e, screenshots)});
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
  // Each change looks its entry up: by an index, which keeps the first entry of an ident as
  // FindScreensaver does, so that an update of many entries takes no longer than their count.
  std::unordered_map<std::string, TiXmlElement*> byIdent;
  for (TiXmlElement* e = list->FirstChildElement("Screensaver"); e; e = e->NextSiblingElement("Screensaver"))
    byIdent.emplace(ScreensaverEntry(e).Ident(), e);
  std::vector<std::string> replacedScreenshots;
  for (const EntryChange& change : result.entries) {
    TiXmlElement*& entry = byIdent[change.ident];
    if (change.kind == EntryChange::Kind::New && !entry) {
      TiXmlElement fresh("Screensaver");
      TiXmlElement* first = list->FirstChildElement("Screensaver");
      entry = (first ? list->InsertBeforeChild(first, fresh) : list->InsertEndChild(fresh))->ToElement();
    }
    if (!entry) continue;
    const std::string oldScreenshot = ScreensaverEntry(entry).ScreenshotFileName();
    SetEntryAttributes(*entry, change, change.kind);
    if (change.complete && !EqualsIgnoringCase(oldScreenshot, ScreensaverEntry(entry).ScreenshotFileName()))
      replacedScreenshots.push_back(oldScreenshot);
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
  RemoveUnnamedScreenshots(configuration, replacedScreenshots);
  for (const RefusedEntry& refused : result.refused) {
    configuration.Log("Screensaver `" + refused.ident + "' of the catalog not taken: " + refused.why);
    applied.refusedTitles.push_back(refused.title);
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
