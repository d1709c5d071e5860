// screensavers.h: program and screenshot paths of entries, FolderNames, installed versions,
// ModifiedFlag, SaveConfiguration and BuildScreensaverLists.
//
// filename and screenshot_filename come from the catalog and are joined to folders, so only plain
// names count: an entry whose name holds a path separator, a drive, "..", a character Windows
// refuses in names, a trailing dot or blank, names a device (CON, NUL, COM1 ...), or is too long
// for the paths made of it, has no program and no screenshot, and is left out of both lists
// (logged). A program is a screensaver only when its name ends in ".scr" and it is not the manager
// itself, which would start itself without end: an entry naming any other program is left out the
// same way, and nothing starts it. A screenshot is a picture the manager's loader reads (".jpg",
// ".jpeg", ".gif", ".bmp"); Explorer acts on other files it finds in a folder (".url", ".scf",
// "desktop.ini").
// register_path is only followed when it names a screensaver's own key (IsScreensaverKey), and the
// version written there only when it is a version text.
#pragma once

#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "configuration.h"
#include "registry_path.h"
#include "services.h"

class TiXmlElement;

using ScreensaverList = std::list<TiXmlElement*>;

// The longest plain name: with the longest install folder an installer is expected to choose,
// every path the manager makes of a name (the screenshot, its temporary file, the program in the
// system folder) stays under MAX_PATH.
constexpr std::size_t kMaxPlainNameLength = 64;
// A file name that stays inside the folder it is joined to and names a file there, not a device.
bool IsPlainFileName(const std::string& name);
// A plain file name ending in ".scr" (in any letter case): the only programs the manager starts.
bool IsScreensaverFileName(const std::string& name);
// A plain file name ending in ".jpg", ".jpeg", ".gif" or ".bmp" (in any letter case).
bool IsScreenshotFileName(const std::string& name);
// The picture the manager shows for a screensaver without a screenshot of its own, in the same folder.
extern const char kDefaultScreenshotName[];  // "default.jpg"
// Whether the first bytes of a file are those of a JPEG, GIF or BMP picture.
bool IsPictureStart(const std::string& bytes);

// The manager's own program as the system screensaver setting names it, in the system folder.
extern const char kManagerProgramName[];  // "QUILLM~1.SCR"
// Whether the name is that one, in any letter case: it stands for the manager even before its file
// is there.
bool IsManagerProgramName(const std::string& name);
// The system folder, and the manager's own program files there and elsewhere (its path as Windows
// runs it, the running program), none of which is ever taken as a screensaver.
struct ProgramFolder {
  std::string path;                            // no trailing backslash, as GetSystemDirectory gives it
  std::vector<std::string> managerIdentities;  // FileSystem::Identify of each manager program there is
};
// The folder, with the manager's programs identified once rather than at every entry.
ProgramFolder MakeProgramFolder(const std::string& path, const std::vector<std::string>& managerPrograms,
                                FileSystem& files);
// Whether the file is one of the manager's own programs, under whatever name leads to it.
bool IsManagerProgram(const ProgramFolder& folder, const std::string& path, FileSystem& files);

// False for an unsafe name, one that names no screensaver, or the manager itself.
bool GetScreensaverPath(const TiXmlElement& entry, const ProgramFolder& folder, FileSystem& files,
                        std::string& path);
bool IsScreensaverInstalled(const TiXmlElement& entry, const ProgramFolder& folder, FileSystem& files);
// installPath ends with a backslash; the screenshot is a picture in its "Screenshots\".
bool HasScreenshot(const TiXmlElement& entry, const std::string& installPath, FileSystem& files);

// The names of the files in a folder, listed once (FileSystem::ListNames) for a pass over many
// entries, which then looks at the disk once rather than once an entry: a catalog brings thousands
// of entries, and every start passes over them. Wine 8 scans the whole folder for each name that is
// not there (0.13 ms a name in its system folder), and such are all the programs to download. A
// name is found in any letter case of A to Z, as Windows finds it.
class FolderNames {
 public:
  // folder ends with a backslash; pattern is what ListNames takes after it ("*.scr").
  FolderNames(FileSystem& files, const std::string& folder, const char* pattern);
  bool Has(const std::string& name) const;

 private:
  FileSystem& m_files;
  std::string m_folder;
  std::set<std::string, LessIgnoringCase> m_names;
};
// The files of "Screenshots\" under the install folder.
FolderNames ScreenshotNames(const std::string& installPath, FileSystem& files);
// HasScreenshot among the listed screenshots.
bool HasScreenshot(const TiXmlElement& entry, const FolderNames& screenshots);

// Versions compared part by part (parts end at a dot or a comma, blanks around them aside), each
// part's leading digits as a number (so 1.10 is newer than 1.9, and "1, 0, 0, 10" than "1.0.0.9") and
// the rest of the part as bytes; missing parts count as 0. Returns <0, 0 or >0.
int CompareVersions(const std::string& a, const std::string& b);

// The longest version text.
constexpr std::size_t kMaxVersionLength = 32;
// A version as screensaver makers write it ("1.0 beta", "1, 0, 0, 1"): printable ASCII, no control
// characters, at most kMaxVersionLength. It only ever goes into the value "Version" of a
// screensaver's own key.
bool IsVersionText(const std::string& version);
// Whether a register_path names a screensaver's own key (IsScreensaverKey) by a whole path.
bool IsScreensaverRegisterPath(const std::string& registerPath);

// Reads the installed version from register_path + "\Version". When the value is absent, writes
// the entry's version there (only into an existing key) and answers false; a value that is there
// is the installer's and is never written over, even when it holds no readable text (false then).
// Otherwise whether the installed version is older than the entry's.
bool IsUpdateAvailable(const TiXmlElement& entry, Registry& registry);

// The unsaved-changes flag and the Apply button it drives while the settings dialog exists.
class ModifiedFlag {
 public:
  using ApplyButton = std::function<void(bool enabled)>;
  // Set while the configuration dialog exists; cleared (empty function) when it goes.
  void AttachApplyButton(ApplyButton button) { m_applyButton = std::move(button); }
  bool HasApplyButton() const { return static_cast<bool>(m_applyButton); }
  void SetModified(bool modified);
  bool IsModified() const { return m_modified; }

 private:
  ApplyButton m_applyButton;
  bool m_modified = false;
};

// Saves the document. On success, while the dialog exists, the state becomes saved. A failed save
// returns false for the caller to report (configuration.LastError() says why) and leaves the state
// unsaved, so Apply stays enabled.
bool SaveConfiguration(CConfiguration& configuration, ModifiedFlag& modified);

// Fills My Screensavers (installed, by order, entries of one order in document order) and More
// Screensavers (with a screenshot, in document order), renumbers order and active, repairs
// Settings/Current and saves. Returns the save's result. Each program is identified once however
// many entries name it, and the system folder and the screenshots are each listed once.
bool BuildScreensaverLists(CConfiguration& configuration, const ProgramFolder& folder,
                           ScreensaverList& installed, ScreensaverList& downloadable, ModifiedFlag& modified);
