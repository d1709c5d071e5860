/*
 * Starts other programs through one CreateProcessA wrapper and reports a failure in a box. A run
 * is waited for, a settings start is not; either way StartedProcess closes the handles on return,
 * which does not end the program.
 */
#include "launch.h"

#include "app.h"

namespace {

// The handles of a started process; both close with the object, whatever path the caller takes.
struct StartedProcess {
  // Zeroed, so after a failed start the destructor finds nothing to close.
  PROCESS_INFORMATION info = {};
  ~StartedProcess() {
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);
  }
};

bool Start(const std::string& path, std::string* commandLine, const char* folder, StartedProcess* started) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  return CreateProcessA(path.c_str(), commandLine ? &(*commandLine)[0] : nullptr, nullptr, nullptr, FALSE, 0,
                        nullptr, folder, &startup, &started->info) != FALSE;
}

}  // namespace

std::string SystemFolder() {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  // A result of MAX_PATH or more is the size needed, not a length; that and the 0 of a failure
  // both give an empty string.
  return std::string(folder, length < MAX_PATH ? length : 0);
}

std::string ModulePath() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A path that does not fit returns MAX_PATH and so becomes empty, not a cut-off name.
  return std::string(path, length < MAX_PATH ? length : 0);
}

int ShowAlert(const char* text) {
  MessageBoxA(nullptr, text, "Alert", MB_OK);
  return 0;
}

int StartScreensaverRun(const std::string& path) {
  std::string commandLine = "\"" + path + "\" -s";
  const std::string folder = SystemFolder();
  StartedProcess started;
  if (!Start(path, &commandLine, folder.c_str(), &started)) {
    ShowAlert("Cannot create process");
    return -1;
  }
  AfxWaitWithMessages(started.info.hProcess);
  return 0;
}

int StartScreensaverSettings(const std::string& path) {
  StartedProcess started;
  if (!Start(path, nullptr, nullptr, &started)) {
    ShowAlert("Cannot create process");
    return -1;
  }
  return 0;
}
