// StartScreensaverRun, StartScreensaverSettings, ShowAlert, SystemFolder, ModulePath: starting
// screensaver programs.
#pragma once

#include <windows.h>

#include <string>

// Starts the program at `path` with its quoted path and " -s", working in the system folder, and
// returns once it has ended (the thread's windows keep answering meanwhile): 0, or -1 after the
// "Alert" box when it cannot be started.
int StartScreensaverRun(const std::string& path);

// Starts the program at `path` with no command line, which opens its settings, and returns at
// once: 0, or -1 after the "Alert" box.
int StartScreensaverSettings(const std::string& path);

// A box with no owner, the text, caption "Alert" and OK; returns 0.
int ShowAlert(const char* text);

// The Windows system folder, without a trailing backslash.
std::string SystemFolder();
// The running program's file.
std::string ModulePath();
