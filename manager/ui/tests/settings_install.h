// SaverEntry, SettingsDocument, SettingsInstall, MainWindow, VisiblePane, PaneRows, RowTitled: an
// install folder and registry key of a test's own for rotaver.scr in settings mode, and finding
// the parts of its configuration window from outside, as a user sees them.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "uidriver.h"

namespace rotaver_test {

struct SaverEntry {
  std::string ident;
  std::string filename;  // in the system folder when installed
  std::string order;
  std::string active;
  std::string screenshot;  // a file name under Screenshots\, or empty for none
  std::string installSize = "1572864";
  std::string installHref = "http://127.0.0.1/none.exe";
  std::string version = "1.0";
  std::string registerPath = "";  // none when empty
};

struct RotationFields {
  std::string enabled = "";
  std::string type = "ByTime";
  std::string n = "3";
  std::string already = "0";
  std::string interval = "Every day";
};

// "Title <ident>" is each entry's title, "About <ident>." its description.
std::string SettingsDocument(const std::vector<SaverEntry>& entries, const std::string& current,
                             const RotationFields& rotation = RotationFields());

// A scratch install folder with the sample screenshots, default.jpg and the news pictures, the manager's
// registry values set so that no first-start question comes unless a test asks for one, and the system
// screensaver setting kept; everything goes back when the object goes.
class SettingsInstall {
 public:
  SettingsInstall();
  ~SettingsInstall();
  SettingsInstall(const SettingsInstall&) = delete;
  SettingsInstall& operator=(const SettingsInstall&) = delete;

  const std::string& Folder() const { return m_folder; }
  void WriteDocument(const std::string& xml) const;
  std::string DocumentPath() const { return m_folder + "XML\\configuration.xml"; }
  void SetDword(const char* name, DWORD value);
  DWORD ReadDword(const char* name);
  void SetString(const char* name, const std::string& text);
  RegistryValueGuard& DesktopSaver() { return *m_desktopSaver; }
  RegistryValueGuard& ScreenSaveActive() { return *m_screenSaveActive; }

  // rotaver.scr with the arguments ("/c" for settings); another build of it when a program (a
  // Windows path) is given.
  uidriver::Process Start(const wchar_t* args, const std::wstring& program = L"") const;

 private:
  RegistryValueGuard& Value(const char* name);

  std::string m_folder;
  std::vector<std::unique_ptr<RegistryValueGuard>> m_values;
  std::unique_ptr<RegistryValueGuard> m_desktopSaver;
  std::unique_ptr<RegistryValueGuard> m_screenSaveActive;
};

const wchar_t kMainClass[] = L"Quillmark Screensaver Manager Class";
const wchar_t kBoxCaption[] = L"Quillmark Screensaver Manager";

// The configuration window of the process, once it is visible; null when none came in time.
HWND MainWindow(const uidriver::Process& process, DWORD timeoutMs);
// The pane shown now: the visible child dialog of the window that is not the options bar.
HWND VisiblePane(HWND main);
// The options bar: the child dialog holding the "Enable Rotation" check box.
HWND OptionsBar(HWND main);
// The rows of a pane (its child dialogs holding a title 1027), top to bottom.
std::vector<HWND> PaneRows(HWND pane);
HWND RowTitled(HWND pane, const std::wstring& title);
// The section headers of a pane (child dialogs holding 1042), top to bottom, with their texts.
std::vector<HWND> PaneHeaders(HWND pane);
// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window);
// Posts a left click at the centre of the window, as a click reaches a button.
void ClickCentre(HWND window);
// Dispatches nothing; lets the program work for a while.
void Settle(DWORD ms = 300);
// Waits until the check holds or the time is up; whether it held.
template <typename Check>
bool WaitFor(Check check, DWORD timeoutMs = 10000) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 20) {
    if (check()) return true;
    Sleep(20);
  }
  return check();
}
// Waits until the window's thread has finished what it is doing: a message sent to it is taken
// only between two others, so its answer comes after the handler that was running.
void Sync(HWND window);
// Presses the window's Cancel and waits for the program to end; whether it did. A program that
// stays is ended, so that it cannot refuse the next start as a second instance.
bool CloseWithCancel(HWND main, uidriver::Process& process);

}  // namespace rotaver_test
