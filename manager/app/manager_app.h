// CManagerApp: the manager's application object (start-up by mode, preview, the configuration
// window's shared fonts, panes and dialogs, the poll box and its results, the question box, the system
// screensaver setting); theApp: its one instance, defined by the program.
#pragma once

#include <windows.h>

#include <fstream>
#include <string>

#include "app.h"
#include "community_dialog.h"
#include "configuration.h"
#include "gdi.h"
#include "net_tasks.h"
#include "progress_dialog.h"
#include "question_box.h"
#include "rotation.h"
#include "screensavers.h"
#include "scroll_pane.h"
#include "services.h"
#include "update_results_dialog.h"
#include "vote_dialog.h"
#include "vote_results_dialog.h"
#include "win32_services.h"

class CManagerDialog;

class CManagerApp : public CWinApp {
 public:
  CManagerApp();

  BOOL InitInstance() override;
  int ExitInstance() override;

  bool IsFirstInstance();
  void FillIntervals();
  void LoadSystemIcon();
  // 1 after the preview window's loop ended; 0 when the preview is locked or has no window.
  int RunPreview(HWND parent);
  static LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Whether the system screensaver setting names m_ownPath, in any letter case.
  bool IsDefaultScreensaver();
  // Makes the manager the system screensaver and turns the screensaver on; false when the
  // setting could not be written or did not take.
  bool SetDefaultScreensaver();
  bool SaveConfiguration();
  // Saves; a failed save is told in a box owned by the configuration window, and the changes stay
  // pending for Apply. Whether it saved.
  bool SaveConfigurationOrTell();
  // Turns Apply on or off with the flag (while the configuration window exists).
  void SetModified(bool modified);
  bool BuildScreensaverLists();
  // The question box: bit 0 of the result is Yes, bit 2 "Do not ask again".
  int AskQuestion(const std::string& text);
  bool IsWebUpdateDue();

  // The outside services come first: the configuration document keeps a reference to m_files.
  Win32FileSystem m_files;
  Win32Registry m_registry;
  SystemClock m_clock;

  // Made from the configuration dialog's font when it opens; empty in the other modes.
  CFont m_fontDialog;
  CFont m_fontVerdana;
  CFont m_fontVerdanaBold;
  CFont m_fontVerdanaLarge;
  CFont m_fontVerdanaBoldLarge;
  CFont m_fontVerdanaUnderline;
  CFont m_fontVerdanaUnderlineBold;
  IntervalTable m_intervals;
  ModifiedFlag m_modified;
  std::string m_installPath;
  CConfiguration m_configuration;
  // The configuration dialog while it runs; null in every other mode.
  CManagerDialog* m_mainDialog = nullptr;
  ScreensaverList m_installedList;
  ScreensaverList m_downloadableList;
  CScrollDialog m_paneMy;
  CScrollDialog m_paneMore;
  CScrollDialog m_paneNews;
  CScrollDialog m_paneContact;
  // What the community pages' dialogs draw, post and keep with; the configuration window gives it
  // its look and owner while it runs.
  CommunityContext m_community;
  CDialogVote m_voteDialog;
  CProgressDialog m_progressDialog;
  CMessageBoxExtent m_questionBox;
  CDialogVoteResults m_voteResultsDialog;
  CDialogUpdateResults m_updateResultsDialog;
  std::ofstream m_errorLog;
  int m_mode = 0;
  std::string m_ownPath;
  // The system folder, where the screensavers are, and the manager's own programs.
  ProgramFolder m_programs;
  HICON m_questionIcon = nullptr;
  // What the network tasks work on; its owner and hooks are the configuration dialog's while it runs.
  ManagerNet m_net;
  // A new screensaver's installer started from the configuration window, the one that runs at a
  // time: the program waits for it before it ends, and removes its file.
  RunningInstaller m_runningInstaller;

 private:
  void WriteStartLine();
  void RunMode(HWND window);
  void RunSettings();
};

extern CManagerApp theApp;

// The manager's own registry value of that name ("IsLockedPreview", "InstallPath" ...).
std::string ManagerValuePath(const char* name);

// The caption of every box of the manager.
extern const char kManagerCaption[];
