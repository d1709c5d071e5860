// A stand-in screensaver for the manager's tests: appends "<program file name>|<command line>|start"
// to the file that ROTAVER_FAKE_RECORD names, stays up for ROTAVER_FAKE_MS milliseconds (default
// 0), then appends the same line ending in "end" and exits. When ROTAVER_FAKE_HOLD names an event,
// it stays up until that event is set, for those milliseconds at most.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Record(const char* what) {
  const char* path = std::getenv("ROTAVER_FAKE_RECORD");
  if (!path || !*path) return;
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const char* name = std::strrchr(self, '\\');
  name = name ? name + 1 : self;
  FILE* file = std::fopen(path, "ab");
  if (!file) return;
  std::fprintf(file, "%s|%s|%s\n", name, GetCommandLineA(), what);
  std::fclose(file);
}

void StayUp(DWORD ms) {
  const char* hold = std::getenv("ROTAVER_FAKE_HOLD");
  if (!hold || !*hold) {
    Sleep(ms);
    return;
  }
  // An event that is gone went with the test that made it, which holds nothing any more.
  const HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, hold);
  if (!event) return;
  WaitForSingleObject(event, ms);
  CloseHandle(event);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Record("start");
  const char* ms = std::getenv("ROTAVER_FAKE_MS");
  if (ms) StayUp(static_cast<DWORD>(std::atoi(ms)));
  Record("end");
  return 0;
}
