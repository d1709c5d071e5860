// rotaver_start_bench [RUNS [ROTAVER_SCR]]: how long rotaver.scr (this tree's, or the one given)
// takes in settings mode from its start to the first painted configuration window, with 20 and
// with 200 screensavers in its document (half of them installed, half to download, each with a
// screenshot). Run it under Wine (cmake/wine-run); it prints one line per run and the medians.
//
// The window counts as painted once the first row of the My Screensavers pane shows its
// screenshot: by then the window, the panes, every row and the first-paint questions are done.
// Besides the time on the clock it reports the program's processor time until then, which a busy
// machine disturbs less.
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings_install.h"

using namespace rotaver_test;

namespace {

LARGE_INTEGER frequency;

double NowMs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::vector<SaverEntry> Entries(int count) {
  std::vector<SaverEntry> entries;
  for (int i = 0; i < count; ++i) {
    const bool installed = i < count / 2;
    const std::string n = std::to_string(i);
    entries.push_back({"s" + n, installed ? "benchfake.scr" : "benchnot" + n + ".scr", installed ? n : "0",
                       "true", "sample_" + std::to_string(i % 4 + 1) + ".jpg"});
  }
  return entries;
}

// The screen pixel at a point of a window's client area, 0xRRGGBB.
COLORREF PixelAt(HWND window, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(window, &point);
  return uidriver::ScreenPixel(point.x, point.y);
}

struct Run {
  double window = -1;
  double painted = -1;
  double cpu = -1;  // the program's processor time (user and kernel) until then
};

// The processor time (user and kernel) of another process, from the system's list of processes.
// GetProcessTimes does not serve: Wine answers it for another process with the caller's own times,
// which grow over the runs with this program's polling.
double CpuMs(DWORD processId) {
  using Query = NTSTATUS(WINAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);
  static const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return -1;
  std::vector<BYTE> list(256 * 1024);
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status =
        query(SystemProcessInformation, list.data(), static_cast<ULONG>(list.size()), &needed);
    if (status == 0) break;
    if (list.size() >= (64u << 20)) return -1;
    list.resize(std::max<size_t>(list.size() * 2, needed));
  }
  for (size_t at = 0;;) {
    const auto* process = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(list.data() + at);
    if (reinterpret_cast<ULONG_PTR>(process->UniqueProcessId) == processId)
      return static_cast<double>(process->KernelTime.QuadPart + process->UserTime.QuadPart) / 10000.0;
    if (process->NextEntryOffset == 0) return -1;
    at += process->NextEntryOffset;
  }
}

Run Measure(SettingsInstall& install, const std::wstring& program) {
  Run run;
  const double start = NowMs();
  uidriver::Process process = install.Start(L"/c", program);
  HWND main = nullptr;
  while (NowMs() - start < 60000 && run.painted < 0) {
    if (!main) {
      main = uidriver::WaitForWindow(kMainClass, nullptr, 0, process.Id());
      if (main) run.window = NowMs() - start;
      continue;
    }
    HWND pane = VisiblePane(main);
    const std::vector<HWND> rows = pane ? PaneRows(pane) : std::vector<HWND>();
    // The screenshot's sky is dark; the frame and the white around it are light.
    if (!rows.empty() && (PixelAt(rows[0], 40, 12) & 0xFF) < 0xC0 && PixelAt(pane, 2, 2) == 0xFFFFFF) {
      run.painted = NowMs() - start;
      run.cpu = CpuMs(process.Id());
    }
  }
  if (main) uidriver::Click(main, IDCANCEL);
  if (!process.WaitExit(20000)) process.Kill();
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QueryPerformanceFrequency(&frequency);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string path = argc > 2 ? argv[2] : "";
  const std::wstring program =
      path.empty() || path[0] != '/' ? std::wstring(path.begin(), path.end()) : uidriver::WinePath(path);
  FakeSavers savers({"benchfake.scr"});
  SettingsInstall install;
  double medians[2] = {0, 0};
  double cpuMedians[2] = {0, 0};
  const int counts[2] = {20, 200};
  for (int c = 0; c < 2; ++c) {
    install.WriteDocument(SettingsDocument(Entries(counts[c]), "s0"));
    std::printf("%d screensavers:\n", counts[c]);
    std::vector<double> painted, cpu;
    for (int r = 0; r < runs; ++r) {
      const Run run = Measure(install, program);
      std::printf("  run %d: window at %.1f ms, painted at %.1f ms, %.1f ms of processor time\n", r + 1,
                  run.window, run.painted, run.cpu);
      if (run.painted >= 0) painted.push_back(run.painted);
      if (run.cpu >= 0) cpu.push_back(run.cpu);
      Sleep(300);
    }
    medians[c] = Median(painted);
    cpuMedians[c] = Median(cpu);
    std::printf("  median start to first painted window: %.1f ms, processor time %.1f ms\n", medians[c],
                cpuMedians[c]);
  }
  if (medians[0] > 0 && cpuMedians[0] > 0)
    std::printf("200 against 20 screensavers: %.2f times as long, %.2f times the processor time\n",
                medians[1] / medians[0], cpuMedians[1] / cpuMedians[0]);
  return 0;
}
