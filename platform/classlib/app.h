// CWinApp: the one application object and the program's entry point; Afx* accessors;
// AfxWaitWithMessages: a wait that keeps the thread's windows alive.
#pragma once

#include <windows.h>

class CWnd;

// The program defines exactly one object derived from CWinApp at namespace scope; the entry point
// of this library runs its InitInstance, then Run when that returned TRUE, and always ExitInstance,
// whose result is the process exit code. A CException or other exception that escapes ends the
// program with a stop box showing its text.
class CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance();
  // The message loop of the main window; each message is pre-translated first.
  virtual int Run();
  virtual int ExitInstance();
  virtual BOOL PreTranslateMessage(MSG* message);

  HINSTANCE m_hInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  const char* m_pszAppName;
  CWnd* m_pMainWnd = nullptr;
  int m_exitCode = 0;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
CWnd* AfxGetMainWnd();
// The entry point's work, for programs whose own WinMain wants it.
int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int showCommand);

// Returns when the object (a process, for instance) is signalled. The thread's messages are
// pre-translated and dispatched meanwhile, so its windows keep painting and answering; a WM_QUIT
// seen while waiting is posted again afterwards for the loop that owns it.
void AfxWaitWithMessages(HANDLE object);
