// rotaver_start_bench [run] [RUNS [ROTAVER_SCR]]: how long rotaver.scr (this tree's, or the one
// given) takes to start. Run it under Wine (cmake/wine-run); it prints one line per run, the
// medians and their ratio.
//
// Settings mode: from its start to the first painted configuration window, with 20 and with 200
// screensavers in its document (half of them installed, half to download, each with a
// screenshot). The window counts as painted once the first row of the My Screensavers pane shows
// its screenshot: by then the window, the panes, every row and the first-paint questions are done.
// Besides the time on the clock it reports the program's processor time until then, which a busy
// machine disturbs less.
//
// Run mode ("run": "/s", as Windows starts it at every screensaver start): from its start to its
// exit, with 200 and with 10,000 screensavers, whose current one is a stand-in that exits at once.
// The entries are those a large catalog leaves: half installed, all naming one program in two
// letter cases, half to download, each with its own program name and one of four shared
// screenshots, and nearly all with the order "0" that a web update gives a new entry. Each run
// starts from that document, as the manager renumbers the orders when it saves.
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

// The first twenty keep the places the user gave them; all the catalog added since has order 0.
std::vector<SaverEntry> CatalogEntries(int count) {
  const int ranked = 20;
  std::vector<SaverEntry> entries;
  for (int i = 0; i < count; ++i) {
    const bool installed = i < count / 2;
    const std::string n = std::to_string(i);
    const std::string program = i % 2 ? "BenchFake.SCR" : "benchfake.scr";
    entries.push_back({"s" + n, installed ? program : "benchnot" + n + ".scr",
                       installed && i < ranked ? std::to_string(i + 1) : "0", "true",
                       "sample_" + std::to_string(i % 4 + 1) + ".jpg"});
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

// Milliseconds from the start of the program in run mode to its exit; -1 when it did not end
// within a minute.
double MeasureRun(SettingsInstall& install, const std::wstring& program) {
  const double start = NowMs();
  uidriver::Process process = install.Start(L"/s", program);
  if (process.WaitExit(60000)) return NowMs() - start;
  process.Kill();
  return -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

size_t StandInStarts(const FakeSavers& savers) {
  const std::vector<std::string> record = savers.Record();
  return static_cast<size_t>(std::count_if(record.begin(), record.end(), [](const std::string& line) {
    return line.size() > 6 && line.compare(line.size() - 6, 6, "|start") == 0;
  }));
}

void BenchSettings(int runs, const std::wstring& program) {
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
}

void BenchRun(int runs, const std::wstring& program) {
  FakeSavers savers({"benchfake.scr"});
  SettingsInstall install;
  // A run that starts no screensaver would look fast: the stand-in counts its starts.
  savers.RecordRuns(install.Folder() + "starts.txt", "0");
  double medians[2] = {0, 0};
  const int counts[2] = {200, 10000};
  for (int c = 0; c < 2; ++c) {
    const std::string document = SettingsDocument(CatalogEntries(counts[c]), "s0");
    std::printf("%d screensavers:\n", counts[c]);
    std::vector<double> times;
    const size_t startsBefore = StandInStarts(savers);
    for (int r = 0; r < runs; ++r) {
      install.WriteDocument(document);
      const double ms = MeasureRun(install, program);
      std::printf("  run %d: start to exit %.1f ms\n", r + 1, ms);
      if (ms >= 0) times.push_back(ms);
      Sleep(300);
    }
    medians[c] = Median(times);
    std::printf("  median start to exit: %.1f ms; the stand-in started %zu times in %d runs\n", medians[c],
                StandInStarts(savers) - startsBefore, runs);
  }
  if (medians[0] > 0)
    std::printf("10000 against 200 screensavers: %.2f times as long\n", medians[1] / medians[0]);
}

}  // namespace

int main(int argc, char** argv) {
  QueryPerformanceFrequency(&frequency);
  const bool runMode = argc > 1 && std::string(argv[1]) == "run";
  const int first = runMode ? 2 : 1;
  const int runs = argc > first ? std::max(1, std::atoi(argv[first])) : 5;
  const std::string path = argc > first + 1 ? argv[first + 1] : "";
  const std::wstring program =
      path.empty() || path[0] != '/' ? std::wstring(path.begin(), path.end()) : uidriver::WinePath(path);
  if (runMode)
    BenchRun(runs, program);
  else
    BenchSettings(runs, program);
  return 0;
}
