// net_tasks.h: ManagerNet (what the network tasks work on), DownloadJob, RunWebUpdate,
// RunningInstaller, DownloadAndStartInstaller, DownloadAndRunUpdate, PostFormTask, StartInstaller,
// InstallerDidNotStart, SaveConfigurationOrTell and the worker functions WebUpdateTask and
// DownloadTask.
//
// The interface-thread functions start their worker under the progress dialog and act on its
// findings only when the worker ended the dialog itself; a cancelled worker leaves the document,
// the lists and the registry's lock alone, and removes its own partial download.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "catalog_update.h"
#include "configuration.h"
#include "progress_dialog.h"
#include "screensavers.h"
#include "services.h"

class CDialogUpdateResults;

struct ManagerNet {
  CConfiguration& configuration;
  ScreensaverList& installed;
  ScreensaverList& downloadable;
  ModifiedFlag& modified;
  Registry& registry;
  FileSystem& files;
  ProgramFolder programs;  // the system folder and the manager's own programs
  CProgressDialog& progress;
  CDialogUpdateResults& results;
  HWND owner = nullptr;  // the main configuration dialog, when it exists: owner of the boxes
  // Hooks of the main configuration dialog; empty while it does not exist.
  std::function<void()> refreshScreensaverPanes;
  std::function<void()> refreshNews;
  std::function<void()> refreshPoll;
  std::function<void()> closeMainDialog;
};

// One installer download, owned jointly by the interface thread and the worker.
struct DownloadJob {
  bool manager = false;     // the manager's own update (a step of the web update)
  std::string title;        // the screensaver's title
  std::string url;          // absolute HTTP address of the installer
  std::string installSize;  // the catalog's install_size, empty for the manager
  std::atomic<bool> complete{false};
  std::string path;  // where the whole file lies once complete
};

// What the user is told when a downloaded installer does not start.
extern const char kInstallerDidNotStart[];
// What the user is told on a Download or Update while the installer of a Download still runs.
extern const char kInstallerStillRunning[];
// What the user is told when the document cannot be saved: the first line (after a web update, or
// after the user's own changes), then the reason, then what becomes of the changes.
extern const char kWebUpdateNotSaved[];
extern const char kChangesNotSaved[];
extern const char kChangesKept[];

// Saves the document. A save that fails is told in a box owned by owner (the first line, the
// system's reason, kChangesKept) and leaves the changes unsaved with Apply on, so that nothing the
// user did or an update brought is lost unseen. Whether it saved.
bool SaveConfigurationOrTell(CConfiguration& configuration, ModifiedFlag& modified, HWND owner,
                             const char* firstLine);

// On a worker: downloads the installer into a ".exe" temporary file with the progress texts, and
// ends the dialog (with the error box on failure). A download that is not whole, or was
// redirected to another server, is refused and its file removed.
void DownloadTask(CProgressDialog& dialog, unsigned ticket, DownloadJob& job, HWND owner);

// The web update's worker: its steps, their findings in result, then the end of the dialog.
struct WebUpdateJob {
  CatalogSnapshot snapshot;
  WebUpdateResult result;
  DownloadJob managerDownload;
  std::atomic<bool> done{false};
};
void WebUpdateTask(ManagerNet& net, unsigned ticket, WebUpdateJob& job);

// The Web Update command: runs the task, applies what it found, offers the results and saves; a
// failed save is told, and leaves the changes pending for Apply. When the manager's own installer
// starts, the document is saved and the window closes for it, unless that save failed.
void RunWebUpdate(ManagerNet& net);

// An installer started from a downloaded file; the file goes once the installer has ended.
class RunningInstaller {
 public:
  RunningInstaller() = default;
  RunningInstaller(HANDLE process, std::string path);
  RunningInstaller(RunningInstaller&& other) noexcept;
  RunningInstaller& operator=(RunningInstaller&& other) noexcept;
  ~RunningInstaller();

  // Whether the installer has not ended yet; false for none.
  bool IsRunning() const;
  const std::string& Path() const { return m_path; }
  // Waits until the installer has ended (the thread's windows keep answering), then removes its file.
  void WaitAndRemove();

 private:
  HANDLE m_process = nullptr;
  std::string m_path;
};

// One downloaded installer runs at a time: installer is the one a Download started, which runs on
// after the download. While it runs, a Download or an Update is told kInstallerStillRunning and
// fetches nothing; once it has ended, its file goes before the next download.
//
// Download of a new screensaver: downloads its installer under the progress dialog and, when the
// file is whole, starts it with "/silent" into installer and locks the preview. False when nothing
// was started (an installer still running, a cancel, a failure that the task has reported, or an
// installer that would not start, which is told as well); no file of this download is left then.
bool DownloadAndStartInstaller(ManagerNet& net, const TiXmlElement& entry, RunningInstaller& installer);
// Update of an installed screensaver, unless the installer of a Download still runs: downloads its
// installer, runs it with no arguments, waits for it and removes the file. Returns whether it ran;
// an installer that would not start is told.
bool DownloadAndRunUpdate(ManagerNet& net, const TiXmlElement& entry, RunningInstaller& download);

// A form-posting task (contact, subscription, vote, poll results): posts the body, which holds
// encoded form values, under the progress dialog with its caption and first status line and
// leaves the reply in GetResponse(). A failure ends with its box; success ends without one.
INT_PTR PostFormTask(CProgressDialog& dialog, HWND owner, const std::string& caption,
                     const std::string& status, const std::string& url, const std::string& body);

// Starts an installer with "/silent" (or no arguments) in a new console; the process handle, or null.
HANDLE StartInstaller(const std::string& path, bool silent);
// On the interface thread, once the progress dialog has gone: removes the file of an installer
// that was downloaded whole but would not start, and tells the user so.
void InstallerDidNotStart(const ManagerNet& net, const std::string& path);
