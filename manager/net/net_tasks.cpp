/*
 * Fetches catalog data, installers and form replies on a worker thread under the progress dialog,
 * then lets the interface thread apply, start or save what arrived. The web update and the
 * installer downloads pass data through a shared job: filled in before StartTask, completed by the
 * worker, read once the dialog has ended. The worker hands its ticket to the dialog, and a ticket
 * no longer shown means the task was cancelled. Requests go through one open, read and close cycle
 * with one last error text, which a task empties before its first request. Findings must be in the
 * job before FinishTask, because the interface thread goes on from there.
 */
#include "net_tasks.h"

#include <ctime>
#include <utility>

#include <tinyxml.h>

#include "app.h"
#include "net_text.h"
#include "registry_path.h"
#include "screensaver_entry.h"
#include "update_results_dialog.h"
#include "web_client.h"

const char kInstallerDidNotStart[] =
    "The installer was downloaded, but Windows could not start it, so nothing was installed.";
const char kInstallerStillRunning[] =
    "A screensaver is being installed. Please wait until its installer has finished, then try again.";
const char kWebUpdateNotSaved[] = "The changes from the web update could not be saved:";
const char kChangesNotSaved[] = "Your changes could not be saved:";
const char kChangesKept[] = "They are kept, and Apply saves them once the file can be written.";

namespace {

// Reported whenever OpenUrl returns false; a request that opens and fails later leaves its own
// text in GetLastWebError.
const char kBusy[] = "The previous request is still being stopped. Please, try again in a moment.";
const char kNewerManager[] =
    "A newer version of Screensaver Manager is available. Would you like to update it?";

// Joins key and value name into the one path the registry helpers take: "LastUpdateTime" becomes
// kManagerKeyPath, a backslash, then LastUpdateTime.
std::string ManagerValue(const char* name) {
  return std::string(kManagerKeyPath) + "\\" + name;
}

// Reads the open request into the text or the file, moving the bar, until the end, a failure or
// the dialog is gone; then closes the request.
template <typename Sink>
void ReadReply(CProgressDialog& dialog, unsigned ticket, Sink& sink) {
  // The dialog is looked at after a chunk, so a cancel takes effect once the chunk in progress has
  // come in. The loop does not tell why it ended: callers must ask IsDownloadFinished and
  // GetLastWebError.
  while (ReadChunk(sink)) {
    if (!dialog.IsShown(ticket)) break;
    dialog.SetProgressPos(ticket, GetDownloadPercent());
  }
  // Reached from both ends of the loop, so a cancelled read closes its request too. Call this
  // function only after OpenUrl has succeeded.
  CloseRequest();
}

// The web update's view of the network, the dialog and the machine.
class WorkerTransport final : public CatalogTransport {
 public:
  WorkerTransport(ManagerNet& net, unsigned ticket, WebUpdateJob& job)
      : net_(net), ticket_(ticket), job_(job) {}

  bool FetchCatalogText(const std::string& path, std::string& text) override {
    // A task already cancelled opens no further request and leaves the last error as it was.
    if (IsCancelled()) return false;
    if (!OpenUrl(CatalogUrl(net_.registry, path), "", SmallReplyLimit())) {
      SetLastWebError(kBusy);
      return false;
    }
    ReadReply(net_.progress, ticket_, text);
    // All three are needed: the reply came to its end, no error was recorded on the way, and the
    // user did not cancel meanwhile. On false, text may hold part of a reply.
    return IsDownloadFinished() && GetLastWebError().empty() && !IsCancelled();
  }

  bool FetchFile(const std::string& url, const std::string& folder, const ReplyLimit& limit,
                 std::string& tempPath) override {
    if (IsCancelled()) return false;
    DownloadFile file;
    file.Prepare("", folder);
    if (!OpenUrl(url, "", limit)) {
      SetLastWebError(kBusy);
    } else {
      ReadReply(net_.progress, ticket_, file);
    }
    // Flushed before the caller can rename the file with MoveIntoPlace, so that the final name
    // does not reach the disk ahead of the contents.
    file.Flush();
    file.Close();
    // A screenshot of no bytes is no picture: it is refused like a download cut short.
    if (IsDownloadFinished() && GetLastWebError().empty())
      SetLastWebError(DownloadProblem(GetDownloadedBytes(), IsDownloadSizeKnown(), GetDownloadTotal(), ""));
    // Also catches the request that did not open, since kBusy is then the last error. The file is
    // closed by now, and is deleted on a cancel even when every byte arrived.
    if (!IsDownloadFinished() || !GetLastWebError().empty() || IsCancelled()) {
      file.Delete();
      return false;
    }
    tempPath = file.Path();
    return true;
  }

  std::string LastError() override { return GetLastWebError(); }
  bool IsCancelled() override { return !net_.progress.IsShown(ticket_); }
  void SetStatus(const std::string& text) override { net_.progress.SetStatus(ticket_, text); }
  bool AskManagerUpdate() override {
    return ::MessageBoxA(net_.progress.m_hWnd, kNewerManager, kManagerBoxCaption,
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  void DownloadManagerUpdate() override {
    // Set before the download, because DownloadTask ends the dialog itself. RunWebUpdate then
    // reads the flag, and would drop all findings if it were still false.
    job_.done = true;
    DownloadJob& download = job_.managerDownload;
    download.manager = true;
    download.url = CatalogUrl(net_.registry, "/manager/download/latest/");
    DownloadTask(net_.progress, ticket_, download, net_.owner);
  }
  void MarkFirstWebUpdateDone() override {
    RegWriteDword(net_.registry, ManagerValue("WasFirstWebUpdate"), 1);
  }
  bool IsInstalled(const std::string& fileName) override {
    // The plain-name test comes first, so a name holding a path is answered with false before it
    // is joined to the system folder.
    return IsPlainFileName(fileName) && net_.files.Exists(ProgramPath(fileName));
  }
  bool IsManagerProgram(const std::string& fileName) override {
    // The leading :: selects the free function; without it the name would find this one-argument
    // member and not compile.
    return IsPlainFileName(fileName) && ::IsManagerProgram(net_.programs, ProgramPath(fileName), net_.files);
  }
  bool MoveIntoPlace(const std::string& from, const std::string& to) override {
    // With neither MOVEFILE_COPY_ALLOWED nor MOVEFILE_REPLACE_EXISTING, the call fails if the
    // target exists or lies on another volume. Write-through makes it return after the move has
    // reached the disk.
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
  }
  // Without the leading :: this would call itself without end.
  void Sleep(int milliseconds) override { ::Sleep(static_cast<DWORD>(milliseconds)); }

 private:
  // Adds the backslash itself, so programs.path must come without one: "C:\Windows\System32" and
  // "aqua.scr" give "C:\Windows\System32\aqua.scr".
  std::string ProgramPath(const std::string& fileName) const { return net_.programs.path + "\\" + fileName; }

  ManagerNet& net_;
  unsigned ticket_;
  WebUpdateJob& job_;
};

}  // namespace

void InstallerDidNotStart(const ManagerNet& net, const std::string& path) {
  // Comes before the box, which blocks until the user closes it, so the file's removal does not
  // wait for an answer.
  RemoveFileSoon(path);
  ::MessageBoxA(net.owner, kInstallerDidNotStart, kManagerBoxCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Runs either as a task of its own or, with job.manager set, as the last step of a web update on
// the same ticket. It leaves a path and the complete flag in the job only for a whole file whose
// dialog is still shown; otherwise the file is deleted.
void DownloadTask(CProgressDialog& dialog, unsigned ticket, DownloadJob& job, HWND owner) {
  // The manager's update runs inside the web update, which has emptied the error and has had none since.
  if (!job.manager) {
    SetLastWebError("");
    if (!dialog.WaitShown(ticket)) return;
  }
  dialog.SetProgressPos(ticket, 0);
  dialog.SetStatus(
      ticket, job.manager ? "Downloading update for the Screensaver Manager" : "Downloading " + job.title);
  dialog.SetCaption(ticket, job.manager ? "Web Update" : "Download New Screensaver");
  DownloadFile file;
  // The extension matters because the finished file is started as a program.
  file.Prepare(".exe");
  const bool opened = OpenUrl(job.url, "", InstallerLimit(job.installSize), true);
  if (!opened) {
    SetLastWebError(kBusy);
  } else {
    const std::string prefix = job.manager ? "Getting Screensaver Manager" : "Downloading ";
    while (ReadChunk(file)) {
      const int percent = GetDownloadPercent();
      // Built from the counters before the dialog is checked; the manager's update passes an empty
      // title because its prefix already names it.
      const std::string text = FormatDownloadProgress(prefix, job.manager ? "" : job.title,
                                                      GetDownloadTotal(), GetDownloadedBytes(), percent);
      if (!dialog.IsShown(ticket)) break;
      dialog.SetProgressPos(ticket, percent);
      dialog.SetStatus(ticket, text);
    }
    CloseRequest();
  }
  // Closed before it is checked, deleted or handed over: Windows would refuse to run a program
  // file still open for writing.
  file.Close();
  if (IsDownloadFinished() && GetLastWebError().empty())
    SetLastWebError(
        DownloadProblem(GetDownloadedBytes(), IsDownloadSizeKnown(), GetDownloadTotal(), job.installSize));
  // Asked again after DownloadProblem, whose text for a wrong size is now the last error and makes
  // the file count as not whole.
  const bool whole = IsDownloadFinished() && GetLastWebError().empty();
  // A cancel after the last byte also deletes the file, since the interface thread has stopped
  // waiting and would not take it over.
  if (!whole || !dialog.IsShown(ticket)) {
    // A part of a program is of no use to anyone; it is not left lying about.
    file.Delete();
    dialog.FinishTask(ticket, GetLastWebError(), MB_ICONEXCLAMATION, owner);
    return;
  }
  // The path is stored before the flag, and both before FinishTask: whoever sees complete as true
  // may read the path.
  job.path = file.Path();
  job.complete = true;
  dialog.FinishTask(ticket, "", 0, owner);
}

void WebUpdateTask(ManagerNet& net, unsigned ticket, WebUpdateJob& job) {
  SetLastWebError("");
  if (!net.progress.WaitShown(ticket)) {
    // The dialog is gone before the work began, so there is nothing to finish; the result keeps
    // its default outcome, Failed.
    job.done = true;
    return;
  }
  net.progress.SetCaption(ticket, "Web Update");
  WorkerTransport transport(net, ticket, job);
  RunWebUpdateSteps(transport, job.snapshot, net.files, job.result);
  // Must precede the FinishTask calls below, since RunWebUpdate tests done as soon as the dialog
  // has ended.
  job.done = true;
  switch (job.result.outcome) {
    case WebUpdateResult::Outcome::Failed:
      net.progress.FinishTask(ticket, job.result.error, MB_ICONEXCLAMATION, net.owner);
      break;
    case WebUpdateResult::Outcome::NoUpdates:
      // With NoUpdates, error carries an ordinary message, which is why it goes out with the
      // information icon.
      net.progress.FinishTask(ticket, job.result.error, MB_ICONINFORMATION, net.owner);
      break;
    case WebUpdateResult::Outcome::Updated:
      net.progress.FinishTask(ticket, "", 0, net.owner);
      break;
    // Neither has a dialog left to end: DownloadTask has already finished it for the manager's
    // update, and a cancel has closed it.
    case WebUpdateResult::Outcome::ManagerUpdate:
    case WebUpdateResult::Outcome::Cancelled:
      break;
  }
}

// Stamps the time, snapshots the document, runs the worker, then takes one of two ways: start the
// manager's new installer and close, or apply the findings, show them and save.
void RunWebUpdate(ManagerNet& net) {
  // Written before the task starts, so a failed or cancelled update counts as a run too. The value
  // is seconds since 1970, which 32 unsigned bits hold until 2106.
  RegWriteDword(net.registry, ManagerValue("LastUpdateTime"), static_cast<std::uint32_t>(std::time(nullptr)));
  // Shared with the worker's lambda, because a cancelled worker may go on writing to the job after
  // this function has returned.
  auto job = std::make_shared<WebUpdateJob>();
  job->snapshot = TakeCatalogSnapshot(net.configuration, net.files,
                                      RegReadDword(net.registry, ManagerValue("WasFirstWebUpdate")) != 0);
  // The worker keeps this bare pointer, so net must outlive even a cancelled worker.
  ManagerNet* context = &net;
  const INT_PTR ended =
      StartTask(net.progress, [context, job](unsigned ticket) { WebUpdateTask(*context, ticket, *job); });
  WebUpdateResults& results = LastWebUpdate();
  // Emptied before the cancel test, so a cancelled update does not leave the previous run's
  // results behind.
  results = WebUpdateResults();
  // Only a task that ended the dialog itself has findings to take over; after Cancel its worker
  // may still be running, and what it finds is dropped.
  if (ended != kTaskFinished || !job->done) return;
  WebUpdateResult& found = job->result;
  results.latestVersion = found.latestVersion;
  results.managerUpdateAccepted = found.managerUpdateAccepted;
  // A manager download that failed skips this block, and the findings are applied below as usual.
  if (found.managerUpdateAccepted && job->managerDownload.complete) {
    const std::string path = job->managerDownload.path;
    if (HANDLE process = StartInstaller(path, true)) {
      ::CloseHandle(process);
      // Written only once the installer is running; a failed start leaves the value alone.
      RegWriteDword(net.registry, ManagerValue("IsLockedPreview"), 1);
      // The installer replaces this program, which therefore ends without waiting for it; the
      // system removes the file at the next start.
      ::MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
      // Unsaved changes keep the window open for Apply.
      if (SaveConfigurationOrTell(net.configuration, net.modified, net.owner, kChangesNotSaved) &&
          net.closeMainDialog)
        net.closeMainDialog();
      // Leaves without ApplyWebUpdate: once the new installer runs, this update's findings are not
      // taken into the document.
      return;
    }
    InstallerDidNotStart(net, path);
  }
  AppliedUpdate applied;
  // Does not look at the outcome, so a failed update still brings in the parts it had completed.
  ApplyWebUpdate(net.configuration, found, net.installed, net.downloadable, applied);
  results.listChanged = applied.listChanged;
  results.newsFetched = results.newsReplaced = applied.newsReplaced;
  results.pollFetched = results.pollReplaced = applied.pollReplaced;
  results.newScreensavers = applied.newScreensavers;
  results.updatedScreensavers = applied.updatedScreensavers;
  results.refusedScreensavers = applied.refusedTitles;
  // The hooks are empty while the main dialog does not exist, and calling an empty std::function
  // throws, hence the tests.
  if (results.listChanged && net.refreshScreensaverPanes) net.refreshScreensaverPanes();
  if (results.newsFetched && net.refreshNews) net.refreshNews();
  if (results.pollFetched && net.refreshPoll) net.refreshPoll();
  // A changed list alone does not open the results box; it takes new, updated or refused
  // screensavers, or replaced news or poll.
  if (results.newsReplaced || results.pollReplaced || !results.newScreensavers.empty() ||
      !results.updatedScreensavers.empty() || !results.refusedScreensavers.empty()) {
    net.results.Prepare(net.configuration.InstallPath(), net.owner);
    net.results.DoModal();
  }
  // The update lives in the document in memory until a save puts it on disk.
  SaveConfigurationOrTell(net.configuration, net.modified, net.owner, kWebUpdateNotSaved);
}

bool SaveConfigurationOrTell(CConfiguration& configuration, ModifiedFlag& modified, HWND owner,
                             const char* firstLine) {
  if (SaveConfiguration(configuration, modified)) return true;
  // Gives three lines: what was not saved, the reason from LastError, and kChangesKept.
  const std::string text = std::string(firstLine) + "\n" + configuration.LastError() + "\n" + kChangesKept;
  ::MessageBoxA(owner, text.c_str(), kManagerBoxCaption, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

INT_PTR PostFormTask(CProgressDialog& dialog, HWND owner, const std::string& caption,
                     const std::string& status, const std::string& url, const std::string& body) {
  // A pointer, because the lambda below captures by value and would otherwise try to copy the
  // dialog itself. The strings are copied, so a cancelled worker can go on using them after the
  // caller's are gone.
  CProgressDialog* shown = &dialog;
  return StartTask(dialog, [=](unsigned ticket) {
    SetLastWebError("");
    if (!shown->WaitShown(ticket)) return;
    shown->SetCaption(ticket, caption);
    shown->SetStatus(ticket, status);
    // Clears the reply of an earlier post, which would otherwise still be there if this request
    // does not open.
    SetResponse("");
    if (!OpenUrl(url, body, SmallReplyLimit())) {
      SetLastWebError(kBusy);
      shown->FinishTask(ticket, kBusy, MB_ICONEXCLAMATION, owner);
      return;
    }
    std::string reply;
    while (ReadChunk(reply) && shown->IsShown(ticket)) {
    }
    CloseRequest();
    // Stored before the dialog ends, so the reply is in place when the interface thread looks at
    // it.
    SetResponse(reply);
    if (!IsDownloadFinished()) shown->FinishTask(ticket, GetLastWebError(), MB_ICONEXCLAMATION, owner);
    shown->FinishTask(ticket, "", 0, owner);
  });
}

HANDLE StartInstaller(const std::string& path, bool silent) {
  // The quotes keep a path with spaces as one argument: C:\My Files\a.exe becomes "C:\My
  // Files\a.exe" /silent.
  std::string commandLine = "\"" + path + "\"";
  if (silent) commandLine += " /silent";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                        nullptr, nullptr, &startup, &process))
    return nullptr;
  ::CloseHandle(process.hThread);
  // The caller owns this handle and must close it; the thread handle is of no further use and is
  // already closed.
  return process.hProcess;
}

namespace {

// Downloads the entry's installer under the progress dialog; its path when the file is whole.
bool DownloadInstaller(ManagerNet& net, const TiXmlElement& element, std::string& path) {
  // The entry class takes a mutable element, hence the cast; this function only reads from it.
  const ScreensaverEntry entry(const_cast<TiXmlElement*>(&element));
  auto job = std::make_shared<DownloadJob>();
  // These values are copied on the interface thread, so the worker needs nothing from the
  // document.
  job->title = entry.Title();
  job->url = entry.InstallHref();
  job->installSize = entry.InstallSize();
  CProgressDialog* dialog = &net.progress;
  const HWND owner = net.owner;
  const INT_PTR ended = StartTask(
      net.progress, [dialog, job, owner](unsigned ticket) { DownloadTask(*dialog, ticket, *job, owner); });
  // The first test catches a cancel, whose worker deletes its own file; the second catches a
  // download that ended in failure.
  if (ended != kTaskFinished || !job->complete) return false;
  path = job->path;
  return true;
}

// Two installers at once would write the same system folder and registry keys in no known order,
// so the user waits for the one that runs; the file of one that has ended goes before the next.
bool NoInstallerRunning(const ManagerNet& net, RunningInstaller& installer) {
  if (installer.IsRunning()) {
    ::MessageBoxA(net.owner, kInstallerStillRunning, kManagerBoxCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Returns at once when there is no installer, and otherwise does not wait long, since the
  // process has just been found ended.
  installer.WaitAndRemove();
  return true;
}

}  // namespace

// Takes over the process handle; the caller must not close it.
RunningInstaller::RunningInstaller(HANDLE process, std::string path)
    : m_process(process), m_path(std::move(path)) {}

// The source's handle becomes null, so its destructor does not close the handle a second time.
RunningInstaller::RunningInstaller(RunningInstaller&& other) noexcept
    : m_process(std::exchange(other.m_process, nullptr)), m_path(std::move(other.m_path)) {}

RunningInstaller& RunningInstaller::operator=(RunningInstaller&& other) noexcept {
  if (this != &other) {
    // Closing the handle neither ends the old installer nor removes its file; callers use
    // WaitAndRemove first for that.
    if (m_process) ::CloseHandle(m_process);
    m_process = std::exchange(other.m_process, nullptr);
    m_path = std::move(other.m_path);
  }
  return *this;
}

RunningInstaller::~RunningInstaller() {
  if (m_process) ::CloseHandle(m_process);
}

bool RunningInstaller::IsRunning() const {
  // A wait of zero milliseconds just asks: a timeout means the process is still running.
  return m_process && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

void RunningInstaller::WaitAndRemove() {
  if (!m_process) return;
  AfxWaitWithMessages(m_process);
  ::CloseHandle(m_process);
  // Null again, so a second call does nothing and the destructor has no handle to close. The file
  // goes last because Windows does not delete a program that is running.
  m_process = nullptr;
  RemoveFileSoon(m_path);
}

bool DownloadAndStartInstaller(ManagerNet& net, const TiXmlElement& entry, RunningInstaller& installer) {
  if (!NoInstallerRunning(net, installer)) return false;
  std::string path;
  if (!DownloadInstaller(net, entry, path)) return false;
  // Silent, and not waited for: the installer runs on after this function has returned.
  HANDLE process = StartInstaller(path, true);
  if (!process) {
    InstallerDidNotStart(net, path);
    return false;
  }
  RegWriteDword(net.registry, ManagerValue("IsLockedPreview"), 1);
  // NoInstallerRunning has emptied installer above, so this assignment drops no earlier handle or
  // file.
  installer = RunningInstaller(process, path);
  return true;
}

bool DownloadAndRunUpdate(ManagerNet& net, const TiXmlElement& entry, RunningInstaller& download) {
  if (!NoInstallerRunning(net, download)) return false;
  std::string path;
  if (!DownloadInstaller(net, entry, path)) return false;
  HANDLE process = StartInstaller(path, false);
  if (!process) {
    InstallerDidNotStart(net, path);
    return false;
  }
  // A temporary holds the handle while this call waits, so download stays empty. True means the
  // installer started and ended; its exit code is not read.
  RunningInstaller(process, path).WaitAndRemove();
  return true;
}
