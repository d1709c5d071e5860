#include "net_tasks.h"

#include <ctime>

#include <tinyxml.h>

#include "net_text.h"
#include "registry_path.h"
#include "update_results_dialog.h"
#include "web_client.h"

namespace {

const char kBusy[] = "The previous request is still being stopped. Please, try again in a moment.";
const char kNewerManager[] =
    "A newer version of Screensaver Manager is available. Would you like to update it?";

std::string ManagerValue(const char* name) {
  return std::string(kManagerKeyPath) + "\\" + name;
}

std::string Attribute(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

// Waits for a process while the thread's windows keep answering.
void WaitForExit(HANDLE process) {
  while (::MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(message.wParam));
        ::WaitForSingleObject(process, INFINITE);
        return;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
  }
}

// Reads the open request into the text or the temporary file, moving the bar, until the end,
// a failure or the dialog is gone; then closes the request.
void ReadReply(CProgressDialog& dialog, unsigned ticket, std::string* text) {
  while (ReadChunk(text)) {
    if (!dialog.IsShown(ticket)) break;
    dialog.SetProgressPos(ticket, GetDownloadPercent());
  }
  CloseRequest();
}

// The web update's view of the network, the dialog and the machine.
class WorkerTransport final : public CatalogTransport {
 public:
  WorkerTransport(ManagerNet& net, unsigned ticket, WebUpdateJob& job)
      : net_(net), ticket_(ticket), job_(job) {}

  bool FetchCatalogText(const std::string& path, std::string& text) override {
    if (IsCancelled()) return false;
    if (!OpenUrl(CatalogUrl(net_.registry, path), "")) {
      SetLastWebError(kBusy);
      return false;
    }
    ReadReply(net_.progress, ticket_, &text);
    return IsDownloadFinished() && GetLastWebError().empty() && !IsCancelled();
  }

  bool FetchFile(const std::string& url, std::string& tempPath) override {
    if (IsCancelled()) return false;
    PrepareTempFile("");
    if (!OpenUrl(url, "")) {
      SetLastWebError(kBusy);
    } else {
      ReadReply(net_.progress, ticket_, nullptr);
    }
    CloseTempFile();
    // A screenshot of no bytes is no picture: it is refused like a download cut short.
    if (IsDownloadFinished() && GetLastWebError().empty() &&
        !IsDownloadComplete(GetDownloadedBytes(), IsDownloadSizeKnown(), GetDownloadTotal(), ""))
      SetLastWebError(kConnectionProblem);
    if (!IsDownloadFinished() || !GetLastWebError().empty() || IsCancelled()) {
      DeleteTempFile();
      return false;
    }
    tempPath = GetTempFilePath();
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
    return IsPlainFileName(fileName) && net_.files.Exists(net_.systemFolder + "\\" + fileName);
  }
  bool MoveIntoPlace(const std::string& from, const std::string& to) override {
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) != FALSE;
  }
  void Sleep(int milliseconds) override { ::Sleep(static_cast<DWORD>(milliseconds)); }

 private:
  ManagerNet& net_;
  unsigned ticket_;
  WebUpdateJob& job_;
};

}  // namespace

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
  PrepareTempFile(".exe");
  SetRedirectServerLock(true);
  const bool opened = OpenUrl(job.url, "");
  if (!opened) {
    SetLastWebError(kBusy);
  } else {
    const std::string prefix = job.manager ? "Getting Screensaver Manager" : "Downloading ";
    while (ReadChunk(nullptr)) {
      const int percent = GetDownloadPercent();
      const std::string text = FormatDownloadProgress(prefix, job.manager ? "" : job.title,
                                                      GetDownloadTotal(), GetDownloadedBytes(), percent);
      if (!dialog.IsShown(ticket)) break;
      dialog.SetProgressPos(ticket, percent);
      dialog.SetStatus(ticket, text);
    }
    CloseRequest();
  }
  SetRedirectServerLock(false);
  CloseTempFile();
  const bool whole =
      IsDownloadFinished() && GetLastWebError().empty() &&
      IsDownloadComplete(GetDownloadedBytes(), IsDownloadSizeKnown(), GetDownloadTotal(), job.installSize);
  if (IsDownloadFinished() && !whole && GetLastWebError().empty()) SetLastWebError(kConnectionProblem);
  if (!whole || !dialog.IsShown(ticket)) {
    // A part of a program is of no use to anyone; it is not left lying about.
    DeleteTempFile();
    dialog.FinishTask(ticket, GetLastWebError(), MB_ICONEXCLAMATION, owner);
    return;
  }
  job.path = GetTempFilePath();
  job.complete = true;
  dialog.FinishTask(ticket, "", 0, owner);
}

void WebUpdateTask(ManagerNet& net, unsigned ticket, WebUpdateJob& job) {
  SetLastWebError("");
  if (!net.progress.WaitShown(ticket)) {
    job.done = true;
    return;
  }
  net.progress.SetCaption(ticket, "Web Update");
  WorkerTransport transport(net, ticket, job);
  RunWebUpdateSteps(transport, job.snapshot, net.files, job.result);
  job.done = true;
  switch (job.result.outcome) {
    case WebUpdateResult::Outcome::Failed:
      net.progress.FinishTask(ticket, job.result.error, MB_ICONEXCLAMATION, net.owner);
      break;
    case WebUpdateResult::Outcome::NoUpdates:
      net.progress.FinishTask(ticket, job.result.error, MB_ICONINFORMATION, net.owner);
      break;
    case WebUpdateResult::Outcome::Updated:
      net.progress.FinishTask(ticket, "", 0, net.owner);
      break;
    case WebUpdateResult::Outcome::ManagerUpdate:
    case WebUpdateResult::Outcome::Cancelled:
      break;
  }
}

void RunWebUpdate(ManagerNet& net) {
  RegWriteDword(net.registry, ManagerValue("LastUpdateTime"), static_cast<std::uint32_t>(std::time(nullptr)));
  auto job = std::make_shared<WebUpdateJob>();
  job->snapshot = TakeCatalogSnapshot(net.configuration, net.files,
                                      RegReadDword(net.registry, ManagerValue("WasFirstWebUpdate")) != 0);
  ManagerNet* context = &net;
  const INT_PTR ended =
      StartTask(net.progress, [context, job](unsigned ticket) { WebUpdateTask(*context, ticket, *job); });
  WebUpdateResults& results = LastWebUpdate();
  results = WebUpdateResults();
  // Only a task that ended the dialog itself has findings to take over; after Cancel its worker
  // may still be running, and what it finds is dropped.
  if (ended != kTaskFinished || !job->done) return;
  WebUpdateResult& found = job->result;
  results.latestVersion = found.latestVersion;
  results.managerUpdateAccepted = found.managerUpdateAccepted;
  if (found.managerUpdateAccepted && job->managerDownload.complete) {
    const std::string path = job->managerDownload.path;
    if (HANDLE process = StartInstaller(path, true)) {
      ::CloseHandle(process);
      RegWriteDword(net.registry, ManagerValue("IsLockedPreview"), 1);
      SaveConfiguration(net.configuration, net.modified);
      // The installer replaces this program, which therefore ends without waiting for it; the
      // system removes the file at the next start.
      ::MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
      if (net.closeMainDialog) net.closeMainDialog();
      return;
    }
    RemoveFileSoon(path);
  }
  AppliedUpdate applied;
  ApplyWebUpdate(net.configuration, found, net.installed, net.downloadable, applied);
  results.listChanged = applied.listChanged;
  results.newsFetched = results.newsReplaced = applied.newsReplaced;
  results.pollFetched = results.pollReplaced = applied.pollReplaced;
  results.newScreensavers = applied.newScreensavers;
  results.updatedScreensavers = applied.updatedScreensavers;
  if (results.listChanged && net.refreshScreensaverPanes) net.refreshScreensaverPanes();
  if (results.newsFetched && net.refreshNews) net.refreshNews();
  if (results.pollFetched && net.refreshPoll) net.refreshPoll();
  if (results.newsReplaced || results.pollReplaced || !results.newScreensavers.empty() ||
      !results.updatedScreensavers.empty()) {
    net.results.Prepare(net.configuration.InstallPath(), net.owner);
    net.results.DoModal();
  }
  SaveConfiguration(net.configuration, net.modified);
}

INT_PTR PostFormTask(CProgressDialog& dialog, HWND owner, const std::string& caption,
                     const std::string& status, const std::string& url, const std::string& body) {
  CProgressDialog* shown = &dialog;
  return StartTask(dialog, [=](unsigned ticket) {
    SetLastWebError("");
    if (!shown->WaitShown(ticket)) return;
    shown->SetCaption(ticket, caption);
    shown->SetStatus(ticket, status);
    SetResponse("");
    if (!OpenUrl(url, body)) {
      SetLastWebError(kBusy);
      shown->FinishTask(ticket, kBusy, MB_ICONEXCLAMATION, owner);
      return;
    }
    std::string reply;
    while (ReadChunk(&reply) && shown->IsShown(ticket)) {
    }
    CloseRequest();
    SetResponse(reply);
    if (!IsDownloadFinished()) shown->FinishTask(ticket, GetLastWebError(), MB_ICONEXCLAMATION, owner);
    shown->FinishTask(ticket, "", 0, owner);
  });
}

HANDLE StartInstaller(const std::string& path, bool silent) {
  std::string commandLine = "\"" + path + "\"";
  if (silent) commandLine += " /silent";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                        nullptr, nullptr, &startup, &process))
    return nullptr;
  ::CloseHandle(process.hThread);
  return process.hProcess;
}

bool DownloadAndInstall(ManagerNet& net, const TiXmlElement& entry, bool update) {
  auto job = std::make_shared<DownloadJob>();
  job->title = Attribute(entry, "title");
  job->url = Attribute(entry, "install_href");
  job->installSize = Attribute(entry, "install_size");
  CProgressDialog* dialog = &net.progress;
  const HWND owner = net.owner;
  const INT_PTR ended = StartTask(
      net.progress, [dialog, job, owner](unsigned ticket) { DownloadTask(*dialog, ticket, *job, owner); });
  if (ended != kTaskFinished || !job->complete) return false;
  HANDLE process = StartInstaller(job->path, !update);
  if (!process) {
    RemoveFileSoon(job->path);
    return false;
  }
  if (!update) RegWriteDword(net.registry, ManagerValue("IsLockedPreview"), 1);
  WaitForExit(process);
  ::CloseHandle(process);
  RemoveFileSoon(job->path);
  return true;
}
