// catalog_update.h: CatalogTransport, CatalogSnapshot, EntryChange, RefusedEntry, WebUpdateResult,
// RunWebUpdateSteps, AppliedUpdate and ApplyWebUpdate: the catalog web update as the worker runs it
// and as the user-interface thread takes it over.
//
// The worker never touches the configuration document: it starts from a snapshot taken on the
// user-interface thread, fetches what changed through its transport, checks every reply the way
// the document's own check would, and leaves its findings in a WebUpdateResult. Only when the task
// ended normally (not cancelled) does the user-interface thread apply the result to the document
// and its lists, so a cancelled worker that is still running cannot disturb the document that the
// user goes on editing.
//
// A catalog entry that breaks a rule of the catalog (its program, key, version, names, sizes or
// screenshot) is refused: left out, logged and named in the summary, while the update goes on with
// the next entry, the news and the poll. A reply that cannot be read at all ends the update.
//
// One update brings a bounded amount: at most kMaxUpdateScreenshotBytes of screenshots, each file
// counted in whole clusters, the document at most kMaxScreensaverEntries entries, and no more
// entries, news and poll than the document has room for. An update that reaches a bound fails with
// its text, as any failed step does: what it completed before is applied, and saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "configuration.h"
#include "net_text.h"
#include "screensavers.h"
#include "services.h"

class TiXmlElement;

// What the worker needs of the outside world; the Windows task backs it with the web client and
// the progress dialog.
class CatalogTransport {
 public:
  virtual ~CatalogTransport() = default;
  // GET of a path on the catalog server ("/manager/xml/main.xml") into text; false after a
  // failure (LastError says which) or a cancel.
  virtual bool FetchCatalogText(const std::string& path, std::string& text) = 0;
  // GET of an absolute address, of at most the limit's bytes, into a new temporary file in folder
  // (which ends with a backslash), flushed to disk; false after a failure or a cancel, with the
  // temporary file already removed.
  virtual bool FetchFile(const std::string& url, const std::string& folder, const ReplyLimit& limit,
                         std::string& tempPath) = 0;
  virtual std::string LastError() = 0;
  virtual bool IsCancelled() = 0;
  virtual void SetStatus(const std::string& text) = 0;
  // The question "A newer version of Screensaver Manager is available...": true for Yes.
  virtual bool AskManagerUpdate() = 0;
  // Downloads the manager's installer; it ends the progress dialog itself, after which the
  // interface thread takes over the result as it stands.
  virtual void DownloadManagerUpdate() = 0;
  // Records in the registry that a web update has run (WasFirstWebUpdate := 1).
  virtual void MarkFirstWebUpdateDone() = 0;
  // Whether a screensaver program of that file name is installed in the system folder.
  virtual bool IsInstalled(const std::string& fileName) = 0;
  // Whether the program of that file name in the system folder is the manager itself, under
  // another of its names.
  virtual bool IsManagerProgram(const std::string& fileName) = 0;
  // Renames a file to a name in the same folder that does not exist: one step, never a copy.
  virtual bool MoveIntoPlace(const std::string& from, const std::string& to) = 0;
  virtual void Sleep(int milliseconds) = 0;
};

struct LocalEntrySnapshot {
  std::string ident;
  std::string lmd;
  std::string version;
  std::string title;
  bool hasScreenshot = false;
};

// The parts of the document that the worker reads, copied before it starts.
struct CatalogSnapshot {
  std::string installPath;  // ends with a backslash
  // What the saved document may still grow by: an update brings no more, so it can always be saved.
  std::uint64_t documentRoom = 0;
  // What the first entry adds besides itself to a list that holds none: the list's closing tag.
  std::uint64_t emptyListBytes = 0;
  std::string configurationLmd;
  std::string screensaversLmd;
  std::string newsLmd;
  std::string pollLmd;
  std::vector<LocalEntrySnapshot> entries;
  bool wasFirstWebUpdate = false;
};
CatalogSnapshot TakeCatalogSnapshot(const CConfiguration& configuration, FileSystem& files,
                                    bool wasFirstWebUpdate);

using AttributeList = std::vector<std::pair<std::string, std::string>>;

// One entry of the catalog's list that the update fetched.
struct EntryChange {
  enum class Kind {
    New,        // not in the document: inserted first, with active "true", order "0", LMD and ident
    Updated,    // known, with a screenshot and a newer stamp: attributes, then the catalog's LMD
    Refetched,  // known without a screenshot: attributes only
  };
  enum class Listing { None, NewFirst, NewLast, Updated };
  Kind kind = Kind::New;
  std::string ident;
  std::string catalogLmd;
  AttributeList attributes;  // the reply's, in document order
  bool complete = false;     // its screenshot is in place: it is stamped (Updated) and listed
  bool installed = false;
  Listing listing = Listing::None;
};

// A catalog entry left out for a rule it breaks.
struct RefusedEntry {
  std::string ident;
  std::string title;  // as the catalog's list names it
  std::string why;    // the rule
};

struct WebUpdateResult {
  enum class Outcome { Failed, NoUpdates, Updated, ManagerUpdate, Cancelled };
  Outcome outcome = Outcome::Failed;
  std::string error;  // the text of a failure, for the exclamation box
  std::string latestVersion;
  bool managerUpdateAccepted = false;
  std::vector<EntryChange> entries;
  std::vector<RefusedEntry> refused;
  bool listChanged = false;
  std::optional<std::string> screensaversLmd;  // set once the list part succeeded
  std::unique_ptr<TiXmlElement> news;          // the reply, checked, LMD already set
  std::unique_ptr<TiXmlElement> poll;
  std::optional<std::string> configurationLmd;  // set once every part succeeded
  WebUpdateResult();
  ~WebUpdateResult();
  WebUpdateResult(WebUpdateResult&&) noexcept;
  WebUpdateResult& operator=(WebUpdateResult&&) noexcept;
};

// Runs the whole update on the worker: main.xml, then each part whose stamp is newer. A screenshot
// is kept only when its first bytes are those of a picture.
void RunWebUpdateSteps(CatalogTransport& transport, CatalogSnapshot snapshot, FileSystem& files,
                       WebUpdateResult& result);

// The text of a reply that does not have the form the manager needs.
std::string DamagedReplyText(const std::string& file);
// The text of an update that would make the document larger than it may be saved.
extern const char kDocumentFull[];
// The most entries an update brings the document to. A maker's catalog holds a few dozen
// screensavers, a large one some hundreds; more would only make every start and the panes slower.
// A document that already holds more (merged, or from an earlier version) still opens and runs.
constexpr std::size_t kMaxScreensaverEntries = 1000;
// The text of an update that would bring the document past kMaxScreensaverEntries.
extern const char kTooManyScreensavers[];

struct AppliedUpdate {
  std::vector<TiXmlElement*> newScreensavers;
  std::vector<TiXmlElement*> updatedScreensavers;
  std::vector<std::string> refusedTitles;
  bool listChanged = false;
  bool newsReplaced = false;
  bool pollReplaced = false;
};

// On the user-interface thread after a task that was not cancelled: edits the document and the
// lists as the update found, in the order it found it, logs the refused entries, and removes the
// screenshots that entries named before the update and no entry names now. The caller saves.
void ApplyWebUpdate(CConfiguration& configuration, WebUpdateResult& result, ScreensaverList& installed,
                    ScreensaverList& downloadable, AppliedUpdate& applied);
