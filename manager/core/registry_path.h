// registry_path.h: SplitRegistryPath and RegReadString, RegWriteString, RegReadDword, RegWriteDword.
//
// The manager names every registry value with one text: a root prefix ("HKCU\",
// "HKEY_CURRENT_USER\", "HKEY_LOCAL_MACHINE\" or "HKLM\", case-sensitive, only at the start), the
// key path, and the value name after the last backslash. Reads turn every failure into the empty
// text or 0; writes fail silently; no key is ever created.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services.h"

// The manager's own key.
extern const char kManagerKeyPath[];  // "HKEY_LOCAL_MACHINE\SOFTWARE\Quillmark Software\Screensaver Manager"

struct RegistryPath {
  RegistryRoot root = RegistryRoot::CurrentUser;
  std::string key;
  std::string valueName;
};

// False when no prefix matches, the rest has no backslash, or the value name is longer than 255
// characters.
bool SplitRegistryPath(const std::string& path, RegistryPath& out);

// Whether two names are the same in any letter case of A to Z, as Windows compares the names of
// keys and files.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Orders names in the same way, for sets and maps of names.
struct LessIgnoringCase {
  bool operator()(std::string_view a, std::string_view b) const;
};

// Whether a key path may be a screensaver's own key, the only place a catalog's register_path may
// point to: a key of printable ASCII below "Software\" (any letter case) with no empty part, and not
// beneath the keys of Windows and the system ("Microsoft", "Classes" and "Policies" under
// "Software\", or under its 32-bit view "Software\Wow6432Node\"), where a value can make Windows run
// a command; a key below "Software\Microsoft\Windows\CurrentVersion\Screensavers\", where
// screensavers keep their settings, is one.
bool IsScreensaverKey(const std::string& key);

std::string RegReadString(Registry& registry, const std::string& path);
// Whether the value exists, whatever its type or size.
bool RegValueExists(Registry& registry, const std::string& path);
void RegWriteString(Registry& registry, const std::string& path, const std::string& text);
std::uint32_t RegReadDword(Registry& registry, const std::string& path);
void RegWriteDword(Registry& registry, const std::string& path, std::uint32_t value);
