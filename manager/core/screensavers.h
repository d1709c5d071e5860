// screensavers.h: program and screenshot paths of entries, installed versions, ModifiedFlag,
// SaveConfiguration and BuildScreensaverLists.
//
// filename and screenshot_filename come from the catalog and are joined to folders, so only plain
// names count: an entry whose name holds a path separator, a drive, "..", a character Windows
// refuses in names, a trailing dot or blank, or names a device (CON, NUL, COM1 ...), has no program
// and no screenshot, and is left out of both lists (logged). A program is a screensaver only when
// its name ends in ".scr": an entry naming any other program is left out the same way, and nothing
// starts it.
// register_path is only followed when it names a key under "Software" of HKCU or HKLM.
#pragma once

#include <functional>
#include <list>
#include <string>

#include "configuration.h"
#include "services.h"

class TiXmlElement;

using ScreensaverList = std::list<TiXmlElement*>;

// A file name that stays inside the folder it is joined to and names a file there, not a device.
bool IsPlainFileName(const std::string& name);
// A plain file name ending in ".scr" (in any letter case): the only programs the manager starts.
bool IsScreensaverFileName(const std::string& name);

// systemFolder has no trailing backslash (as GetSystemDirectory gives it). False for an unsafe name
// or one that names no screensaver.
bool GetScreensaverPath(const TiXmlElement& entry, const std::string& systemFolder, std::string& path);
bool IsScreensaverInstalled(const TiXmlElement& entry, const std::string& systemFolder, FileSystem& files);
// installPath ends with a backslash; the screenshot is in its "Screenshots\".
bool HasScreenshot(const TiXmlElement& entry, const std::string& installPath, FileSystem& files);

// Dotted versions compared part by part, each part's leading digits as a number (so 1.10 is newer
// than 1.9) and the rest of the part as bytes; missing parts count as 0. Returns <0, 0 or >0.
int CompareVersions(const std::string& a, const std::string& b);

// Reads the installed version from register_path + "\Version". When it is missing, writes the
// entry's version there (only into an existing key) and answers false; otherwise whether the
// installed version is older than the entry's.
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

// Fills My Screensavers (installed, by order) and More Screensavers (with a screenshot, in
// document order), renumbers order and active, repairs Settings/Current and saves. Returns the
// save's result.
bool BuildScreensaverLists(CConfiguration& configuration, const std::string& systemFolder,
                           ScreensaverList& installed, ScreensaverList& downloadable, ModifiedFlag& modified);
