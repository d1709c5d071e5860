// CManagerApp: the manager's application object (start-up by mode, preview, system screensaver
// setting); theApp: its one instance, defined by the program.
#pragma once

#include <windows.h>

#include <fstream>
#include <string>

#include "app.h"
#include "configuration.h"
#include "rotation.h"
#include "screensavers.h"
#include "services.h"
#include "win32_services.h"

// The settings mode's configuration dialog is not part of this program yet: a start in settings
// mode ends after the start-up steps that every mode shares.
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
  void SetDefaultScreensaver();
  bool SaveConfiguration();
  bool BuildScreensaverLists();

  // The outside services come first: the configuration document keeps a reference to m_files.
  Win32FileSystem m_files;
  Win32Registry m_registry;
  SystemClock m_clock;

  IntervalTable m_intervals;
  ModifiedFlag m_modified;
  std::string m_installPath;
  CConfiguration m_configuration;
  ScreensaverList m_installedList;
  ScreensaverList m_downloadableList;
  std::ofstream m_errorLog;
  int m_mode = 0;
  std::string m_ownPath;
  HICON m_questionIcon = nullptr;

 private:
  void WriteStartLine();
  void RunMode(HWND window);
};

extern CManagerApp theApp;

// The manager's own registry value of that name ("IsLockedPreview", "InstallPath" ...).
std::string ManagerValuePath(const char* name);

// The caption of every box of the manager.
extern const char kManagerCaption[];
