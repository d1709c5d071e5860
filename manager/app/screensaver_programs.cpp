#include "screensaver_programs.h"

#include <string>

#include "launch.h"
#include "screensavers.h"

namespace {

// The program's path, or the "Alert" box when the entry names no program inside the system folder.
bool ProgramPath(const TiXmlElement& entry, std::string& path) {
  if (GetScreensaverPath(entry, SystemFolder(), path)) return true;
  ShowAlert("Cannot create process");
  return false;
}

}  // namespace

int RunScreensaver(const TiXmlElement& entry) {
  std::string path;
  return ProgramPath(entry, path) ? StartScreensaverRun(path) : -1;
}

int ConfigureScreensaver(const TiXmlElement& entry) {
  std::string path;
  return ProgramPath(entry, path) ? StartScreensaverSettings(path) : -1;
}
