#include "screensaver_programs.h"

#include <string>

#include "launch.h"

namespace {

// The program's path, or the "Alert" box when the entry names no screensaver inside the system
// folder.
bool ProgramPath(const TiXmlElement& entry, const ProgramFolder& folder, FileSystem& files,
                 std::string& path) {
  if (GetScreensaverPath(entry, folder, files, path)) return true;
  ShowAlert("Cannot create process");
  return false;
}

}  // namespace

int RunScreensaver(const TiXmlElement& entry, const ProgramFolder& folder, FileSystem& files) {
  std::string path;
  return ProgramPath(entry, folder, files, path) ? StartScreensaverRun(path) : -1;
}

int ConfigureScreensaver(const TiXmlElement& entry, const ProgramFolder& folder, FileSystem& files) {
  std::string path;
  return ProgramPath(entry, folder, files, path) ? StartScreensaverSettings(path) : -1;
}
