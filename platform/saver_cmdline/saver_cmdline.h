// saver_cmdline.h: SaverSwitch, SaverCommand and ParseSaverCommandLine, the screensaver switch grammar.
//
// Both programs parse the command line that Windows gives a screensaver the same way:
//   /s -S or any unlisted letter  run full screen
//   /c, /c:1234, /c 1234          settings, optionally for a parent window
//   /p 1234                       preview inside the given window
//   /a 1234                       change password, for the given window
//   /t                            test window
//   no switch at all              settings
// Each program maps SaverSwitch onto its own mode enum; the numbering is the shared one.
#pragma once

#include <cstdint>

enum class SaverSwitch { Settings = 0, Preview = 1, Run = 2, Test = 3, ChangePassword = 4 };

struct SaverCommand {
  SaverSwitch mode = SaverSwitch::Settings;
  // The window number after c, p or a; 0 when none was given. Saturates rather than wraps.
  std::uintptr_t window = 0;
};

// commandLine is the whole process command line, program path first (as GetCommandLineA gives it);
// null counts as empty.
SaverCommand ParseSaverCommandLine(const char* commandLine);
