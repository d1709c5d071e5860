// ZentrelPath, RunningZentrel, ResetSettingsKey, SettingsValue, WaitUntil, FramesPresented: what the
// Windows tests that start zentrel.scr share.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "frame_signal.h"
#include "uidriver.h"

// The program under test; the build passes its path (a host path, seen by Wine as drive Z:).
inline std::wstring ZentrelPath() {
  return uidriver::WinePath(ZENTREL_SCR_PATH);
}

constexpr const wchar_t* kZentrelKey = L"Software\\Orvane Studio\\Zentrel 3D Screensaver";

// A started zentrel.scr that is killed if a test leaves it running.
struct RunningZentrel {
  explicit RunningZentrel(const std::wstring& args) : process(uidriver::Launch(ZentrelPath(), args)) {}
  ~RunningZentrel() { process.Kill(); }
  RunningZentrel(const RunningZentrel&) = delete;
  RunningZentrel& operator=(const RunningZentrel&) = delete;

  // True when the program ended within the time with exit code 0.
  bool EndsCleanly(DWORD timeoutMs) {
    DWORD code = 1;
    return process.WaitExit(timeoutMs, &code) && code == 0;
  }
  bool StillRuns(DWORD forMs) { return !process.WaitExit(forMs); }

  uidriver::Process process;
};

// Back to a fresh user: no settings stored.
inline void ResetSettingsKey() {
  RegDeleteKeyW(HKEY_CURRENT_USER, kZentrelKey);
}

inline bool SetSettingsValue(const wchar_t* name, DWORD value) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kZentrelKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const bool written = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                      sizeof(value)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

// The stored DWORD, or -1 when the key or the value is missing.
inline long long SettingsValue(const wchar_t* name) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kZentrelKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
  DWORD value = 0, size = sizeof(value), type = 0;
  const bool read =
      RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
      type == REG_DWORD;
  RegCloseKey(key);
  return read ? static_cast<long long>(value) : -1;
}

// Polls the condition every 20 ms until it holds or the time runs out.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}
