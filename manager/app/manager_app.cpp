/*
 * Runs the manager from start to end inside InitInstance: it hands over to an open manager window
 * if there is one, loads and validates the configuration, builds the lists, then lets the command
 * line pick the mode. RunMode opens the configuration dialog, paints the small preview, or runs
 * the current screensaver and updates the rotation. The members are shared state set up in that
 * order, so a mode can rely on the configuration, lists and program folder being ready.
 * ExitInstance gives back the window class and the icon.
 */
#include "manager_app.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cctype>
#include <ctime>

#include "first_start.h"
#include "gdi.h"
#include "launch.h"
#include "manager_dialog.h"
#include "registry_path.h"
#include "saver_cmdline.h"
#include "screensaver_programs.h"

const char kManagerCaption[] = "Quillmark Screensaver Manager";

namespace {

const char kManagerClass[] = "Quillmark Screensaver Manager Class";
const char kPreviewClass[] = "manager";
const UINT kIconId = 100;
const UINT kPreviewBitmapId = 183;
const char kDesktopSaverPath[] = "HKCU\\Control Panel\\Desktop\\SCRNSAVE.EXE";

bool g_managerClassRegistered = false;
// Global because the static PreviewWndProc has no object to keep it in; loaded on WM_CREATE and
// used by each paint.
CBitmap g_previewBitmap;

bool IsWindows9x() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

std::string SystemIniPath() {
  char folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
  return std::string(folder, length < MAX_PATH ? length : 0) + "\\system.ini";
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values, which a plain char above 127 can be, so each one
  // goes through unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Diagnostics of the configuration document (entries skipped for unsafe names and the like) go to
// the debugger: the error log holds exactly the start line.
void DebugLine(const std::string& line) {
  // OutputDebugStringA adds no line break itself.
  OutputDebugStringA((line + "\n").c_str());
}

}  // namespace

std::string ManagerValuePath(const char* name) {
  return std::string(kManagerKeyPath) + "\\" + name;
}

// Members are constructed in the order the header declares them, not in the order written here.
// m_files therefore exists before m_configuration, but m_progressDialog and m_voteResultsDialog do
// not exist yet when they are handed to m_community and m_voteDialog: those constructors may bind
// them but must not use them.
CManagerApp::CManagerApp()
    : CWinApp(kManagerCaption),
      m_configuration(m_files, DebugLine),
      m_community{{}, {m_progressDialog, nullptr, m_registry}, m_configuration, m_modified},
      m_voteDialog(m_community, m_voteResultsDialog),
      m_voteResultsDialog(m_community),
      m_net{m_configuration,
            m_installedList,
            m_downloadableList,
            m_modified,
            m_registry,
            m_files,
            {},
            m_progressDialog,
            m_updateResultsDialog,
            nullptr,
            {},
            {},
            {},
            {}} {}

// Looks for a window of the manager's own class, which the preview does not use, so a running
// preview does not count as an instance. The last active popup is brought forward because a dialog
// open over the main window is the one that can take input.
bool CManagerApp::IsFirstInstance() {
  HWND other = FindWindowA(kManagerClass, nullptr);
  if (!other) return true;
  HWND popup = GetLastActivePopup(other);
  if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
  SetForegroundWindow(popup);
  return false;
}

void CManagerApp::FillIntervals() {
  ::FillIntervals(m_intervals);
}

void CManagerApp::LoadSystemIcon() {
  // Icon indexes start at 0, so this is the third icon of the file. The handle belongs to the
  // application, and ExitInstance destroys it.
  m_questionIcon = ExtractIconA(m_hInstance, (SystemFolder() + "\\USER32.DLL").c_str(), 2);
}

void CManagerApp::WriteStartLine() {
  // The name is appended without a separator, so m_installPath must end in a backslash. Truncating
  // means the log covers the latest start only.
  m_errorLog.open(m_installPath + "error.log", std::ios::out | std::ios::trunc);
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The numbers are not padded: two seconds past 9:07 is written as 9:7:2.
  m_errorLog << now.wDay << '.' << now.wMonth << '.' << now.wYear << ' ' << now.wHour << ':' << now.wMinute
             << ':' << now.wSecond << " :" << std::endl;
}

// The member has the same name as the free function and would hide it without the leading "::".
bool CManagerApp::SaveConfiguration() {
  return ::SaveConfiguration(m_configuration, m_modified);
}

bool CManagerApp::SaveConfigurationOrTell() {
  return ::SaveConfigurationOrTell(m_configuration, m_modified, m_mainDialog ? m_mainDialog->m_hWnd : nullptr,
                                   kChangesNotSaved);
}

void CManagerApp::SetModified(bool modified) {
  m_modified.SetModified(modified);
}

int CManagerApp::AskQuestion(const std::string& text) {
  m_questionBox.SetQuestionText(text);
  // The box gets its text, font, icon and owner before DoModal shows it. The result is a set of
  // bits, so callers test them one by one: Yes together with "Do not ask again" is 1 + 4 = 5.
  m_questionBox.Prepare(m_fontDialog, m_questionIcon, m_mainDialog ? m_mainDialog->m_hWnd : nullptr);
  return static_cast<int>(m_questionBox.DoModal());
}

bool CManagerApp::IsWebUpdateDue() {
  return ::IsWebUpdateDue(m_registry, std::time(nullptr));
}

bool CManagerApp::BuildScreensaverLists() {
  return ::BuildScreensaverLists(m_configuration, m_programs, m_installedList, m_downloadableList,
                                 m_modified);
}

// Needs m_ownPath, which InitInstance sets first. The Windows 9x family keeps the setting in the
// [boot] section of system.ini, other systems in the user's registry; an empty setting never
// matches.
bool CManagerApp::IsDefaultScreensaver() {
  std::string setting;
  if (IsWindows9x()) {
    char buffer[256] = {};
    GetPrivateProfileStringA("boot", "SCRNSAVE.EXE", "", buffer, 255, SystemIniPath().c_str());
    setting = buffer;
  } else {
    setting = RegReadString(m_registry, kDesktopSaverPath);
  }
  return !setting.empty() && Upper(setting) == Upper(m_ownPath);
}

bool CManagerApp::SetDefaultScreensaver() {
  if (IsWindows9x())
    WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", m_ownPath.c_str(), SystemIniPath().c_str());
  else
    RegWriteString(m_registry, kDesktopSaverPath, m_ownPath);
  // Naming the program is not enough: with the screensaver turned off, Windows never starts it.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  // The results of the writes above are not looked at; reading both settings back shows whether
  // they took effect.
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  return active && IsDefaultScreensaver();
}

// Every path returns FALSE, because the chosen mode has already run to its end when RunMode
// returns.
BOOL CManagerApp::InitInstance() {
  m_ownPath = SystemFolder() + "\\" + kManagerProgramName;
  // Comes before WriteStartLine, so a second start does not wipe the log while the manager's
  // window is open.
  if (!IsFirstInstance()) return FALSE;
  // Started as a screensaver, the manager would start itself: neither the program Windows knows it
  // by nor the one running now (under whatever name) is ever taken as a screensaver.
  m_programs = MakeProgramFolder(SystemFolder(), {m_ownPath, ModulePath()}, m_files);

  WNDCLASSA managerClass = {};
  // The configuration dialog's template names this class, so it is a dialog class.
  managerClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  managerClass.lpfnWndProc = DefDlgProcA;
  // DefDlgProcA keeps its own dialog data in these extra window bytes; a class that uses it must
  // reserve them.
  managerClass.cbWndExtra = DLGWINDOWEXTRA;
  managerClass.hInstance = m_hInstance;
  managerClass.hIcon = LoadIconA(m_hInstance, MAKEINTRESOURCEA(kIconId));
  managerClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  // Windows takes a system colour number plus one in place of a brush; the one keeps colour 0
  // apart from a null brush.
  managerClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  managerClass.lpszClassName = kManagerClass;
  if (!RegisterClassA(&managerClass)) return FALSE;
  // Tells ExitInstance that there is a class to unregister, as some paths leave before this point.
  g_managerClassRegistered = true;

  m_installPath = RegReadString(m_registry, ManagerValuePath("InstallPath"));
  if (m_installPath.empty()) {
    MessageBoxA(
        nullptr,
        "Screensaver Manager Configuration file could not be located.\nPlease re-install the manager.",
        kManagerCaption, MB_OK | MB_ICONSTOP);
    return FALSE;
  }

  WriteStartLine();

  m_configuration.Load(m_installPath);
  if (!m_configuration.Validate()) {
    MessageBoxA(nullptr,
                "Screensaver Manager Configuration file has been corrupted.\nPlease un-install the current "
                "version of the manager completely and re-install again.",
                kManagerCaption, MB_OK | MB_ICONSTOP);
    return FALSE;
  }

  // Needs the validated configuration and m_programs, so it cannot move further up.
  BuildScreensaverLists();
  FillIntervals();
  LoadSystemIcon();

  // m_net was built in the constructor, before the program folder was known.
  m_net.programs = m_programs;
  const SaverCommand command = ParseSaverCommandLine(GetCommandLineA());
  m_mode = static_cast<int>(command.mode);
  // RunPreview shows nothing while this value is not 0. A start in any other mode clears it, and a
  // preview start leaves it alone so that the lock can hold.
  if (command.mode != SaverSwitch::Preview) RegWriteDword(m_registry, ManagerValuePath("IsLockedPreview"), 0);

  RunMode(reinterpret_cast<HWND>(command.window));
  return FALSE;
}

void CManagerApp::RunMode(HWND window) {
  switch (static_cast<SaverSwitch>(m_mode)) {
    case SaverSwitch::Settings:
      RunSettings();
      break;
    case SaverSwitch::Preview:
      RunPreview(window);
      break;
    case SaverSwitch::Run:
      // The rotation by time is checked first, so it can affect which screensaver is run.
      // RunScreensaver returns only after the program has ended, so the run is counted then, and
      // the save comes last to take in the changes of both steps.
      CheckRotationByTime(m_configuration, m_installedList, m_intervals, m_clock);
      RunCurrentScreensaver(m_configuration,
                            [this](TiXmlElement& entry) { RunScreensaver(entry, m_programs, m_files); });
      CountRotationRun(m_configuration, m_installedList, m_intervals);
      SaveConfiguration();
      break;
    case SaverSwitch::Test:
      MessageBoxA(nullptr, "", "sm_test", MB_OK);
      break;
    case SaverSwitch::ChangePassword:
      MessageBoxA(nullptr, "", "sm_passwordchange", MB_OK);
      break;
  }
}

void CManagerApp::RunSettings() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  CManagerDialog dialog;
  // Both point at a local object, so they are valid only while DoModal runs and are cleared right
  // after it. In between, m_mainDialog gives the message boxes their owner.
  m_pMainWnd = m_mainDialog = &dialog;
  dialog.DoModal();
  m_pMainWnd = m_mainDialog = nullptr;
  // A new screensaver's installer started from the window runs on after it; its file goes once
  // it has ended.
  m_runningInstaller.WaitAndRemove();
}

int CManagerApp::ExitInstance() {
  if (g_managerClassRegistered) UnregisterClassA(kManagerClass, m_hInstance);
  if (m_questionIcon) DestroyIcon(m_questionIcon);
  return CWinApp::ExitInstance();
}

int CManagerApp::RunPreview(HWND parent) {
  if (RegReadDword(m_registry, ManagerValuePath("IsLockedPreview")) != 0) return 0;

  WNDCLASSA previewClass = {};
  previewClass.style = CS_VREDRAW | CS_HREDRAW;
  previewClass.lpfnWndProc = PreviewWndProc;
  previewClass.hInstance = m_hInstance;
  previewClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  previewClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  previewClass.lpszClassName = kPreviewClass;
  RegisterClassA(&previewClass);

  RECT area = {};
  GetClientRect(parent, &area);
  // These styles have no border or caption, so the rectangle stays the parent's client area: 152
  // by 112 remains 0, 0, 152, 112.
  AdjustWindowRect(&area, WS_CHILD | WS_VISIBLE, FALSE);
  HWND window =
      CreateWindowExA(0, kPreviewClass, "Screensaver Manager", WS_CHILD | WS_VISIBLE, area.left, area.top,
                      area.right - area.left, area.bottom - area.top, parent, nullptr, m_hInstance, nullptr);
  if (!window) {
    MessageBoxA(nullptr, "Cannot create window!", "ERROR", MB_OK);
    return 0;
  }
  ShowWindow(window, SW_SHOW);
  MSG message;
  // The test is "> 0" because GetMessageA returns 0 for WM_QUIT and -1 for an error; both end the
  // loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 1;
}

LRESULT CALLBACK CManagerApp::PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      g_previewBitmap.LoadBitmap(kPreviewBitmapId);
      return 0;
    // A destroyed parent takes this child window with it, and the quit message then ends
    // RunPreview's loop. WM_CLOSE ends the loop as well, without destroying the window.
    case WM_DESTROY:
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: {
      CPaintDC paint(window);
      CDC memory;
      memory.CreateCompatibleDC(&paint);
      BITMAP size = {};
      g_previewBitmap.GetBitmap(&size);
      HGDIOBJ old = memory.SelectObject(g_previewBitmap);
      // Copied at its own size: a smaller window cuts the picture off, and a larger one shows the
      // class's black background around it.
      paint.BitBlt(0, 0, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
      // The bitmap must be out of the memory DC before that DC goes, as the next paint selects it
      // again.
      memory.SelectObject(old);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
