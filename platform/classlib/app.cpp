/*
 * Keeps a file-level pointer to the application object, set by its constructor, so that the
 * accessors and AfxWinMain can reach it without being handed it. AfxWinMain stores the start
 * parameters before InitInstance runs, because Run and the accessors may need them from then on.
 * Run and AfxWaitWithMessages both offer a message to PreTranslateMessage first and dispatch it
 * only when that declines.
 */
#include "app.h"

#include <exception>

#include "exceptions.h"
#include "wnd.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
  g_app = this;
}

CWinApp::~CWinApp() {
  // An object constructed later takes over the pointer, so only the one still registered clears
  // it.
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* message) {
  return AfxWalkPreTranslate(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, message);
}

int CWinApp::Run() {
  MSG message;
  // GetMessage gives 0 for WM_QUIT and -1 for an error; testing for more than 0 leaves the loop on
  // both.
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (PreTranslateMessage(&message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  if (message.message == WM_QUIT) m_exitCode = static_cast<int>(message.wParam);
  return ExitInstance();
}

int CWinApp::ExitInstance() {
  return m_exitCode;
}

CWinApp* AfxGetApp() {
  return g_app;
}

HINSTANCE AfxGetInstanceHandle() {
  return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

CWnd* AfxGetMainWnd() {
  return g_app ? g_app->m_pMainWnd : nullptr;
}

int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int showCommand) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = instance;
  app->m_lpCmdLine = commandLine;
  app->m_nCmdShow = showCommand;
  try {
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
  } catch (const std::exception& failure) {
    ::MessageBoxA(nullptr, failure.what(), app->m_pszAppName, MB_OK | MB_ICONSTOP);
    return -1;
  }
}

void AfxWaitWithMessages(HANDLE object) {
  bool quit = false;
  WPARAM quitCode = 0;
  while (!quit) {
    const DWORD woke = ::MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_ALLINPUT);
    // With one handle, WAIT_OBJECT_0 means it is signalled and WAIT_OBJECT_0 + 1 that messages
    // arrived; other results, failure included, end the pumping.
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG message;
    // The queue is drained completely, since the wait above wakes for new input and not for
    // messages already seen.
    while (!quit && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        quitCode = message.wParam;
        break;
      }
      CWinApp* app = AfxGetApp();
      if (app && app->PreTranslateMessage(&message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
  }
  ::WaitForSingleObject(object, INFINITE);
  if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
}
