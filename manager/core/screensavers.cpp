#include "screensavers.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <tinyxml.h>

#include "registry_path.h"
#include "screensaver_entry.h"

namespace {

ScreensaverEntry View(const TiXmlElement& entry) {
  return ScreensaverEntry(const_cast<TiXmlElement*>(&entry));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool EndsWith(const std::string& name, std::string_view ending) {
  return name.size() >= ending.size() &&
         EqualsIgnoringCase(std::string_view(name).substr(name.size() - ending.size()), ending);
}

// CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9 and LPT0-9 name devices in every folder, with any
// extension; so do COM and LPT followed by a superscript one, two or three, which the manager's
// 8-bit names carry as 0xB9, 0xB2, 0xB3, or as 0xC2 and one of those where the code page is UTF-8.
bool IsDeviceName(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  base.erase(base.find_last_not_of(' ') + 1);
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$")
    return true;
  if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0) return false;
  const std::string number = base.substr(3);
  if (number.size() == 1 && IsDigit(number[0])) return true;
  const std::string superscript = number.size() == 2 && number[0] == '\xC2' ? number.substr(1) : number;
  return superscript == "\xB9" || superscript == "\xB2" || superscript == "\xB3";
}

// One dotted part: its leading digits compare as a number of any length, the rest as bytes.
int ComparePart(std::string_view a, std::string_view b) {
  auto digits = [](std::string_view part) {
    std::size_t n = 0;
    while (n < part.size() && IsDigit(part[n])) ++n;
    std::string_view number = part.substr(0, n);
    while (!number.empty() && number.front() == '0') number.remove_prefix(1);
    return std::make_pair(number, part.substr(n));
  };
  const auto [numberA, restA] = digits(a);
  const auto [numberB, restB] = digits(b);
  if (numberA.size() != numberB.size()) return numberA.size() < numberB.size() ? -1 : 1;
  if (const int c = numberA.compare(numberB); c != 0) return c;
  return restA.compare(restB);
}

std::string_view NextPart(std::string_view& rest) {
  const std::size_t dot = rest.find('.');
  const std::string_view part = rest.substr(0, dot);
  rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  return part;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.size() > kMaxPlainNameLength || name.find("..") != std::string::npos) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\\/:<>\"|?*", c)) return false;
  // Windows drops trailing dots and blanks, so the name would not be the one checked here (and a
  // name of only those would name the folder).
  if (name.back() == '.' || name.back() == ' ') return false;
  return !IsDeviceName(name);
}

bool IsScreensaverFileName(const std::string& name) {
  return IsPlainFileName(name) && EndsWith(name, ".scr");
}

bool IsScreenshotFileName(const std::string& name) {
  if (!IsPlainFileName(name)) return false;
  for (const std::string_view extension : {".jpg", ".jpeg", ".gif", ".bmp"})
    if (EndsWith(name, extension)) return true;
  return false;
}

bool IsPictureStart(const std::string& bytes) {
  const std::string_view start = bytes;
  return start.substr(0, 3) == "\xFF\xD8\xFF" || start.substr(0, 6) == "GIF87a" ||
         start.substr(0, 6) == "GIF89a" || start.substr(0, 2) == "BM";
}

const char kManagerProgramName[] = "QUILLM~1.SCR";

bool IsManagerProgramName(const std::string& name) {
  return EqualsIgnoringCase(name, kManagerProgramName);
}

ProgramFolder MakeProgramFolder(const std::string& path, const std::vector<std::string>& managerPrograms,
                                FileSystem& files) {
  ProgramFolder folder{path, {}};
  for (const std::string& program : managerPrograms) {
    std::string identity;
    if (files.Identify(program, identity)) folder.managerIdentities.push_back(identity);
  }
  return folder;
}

bool IsManagerProgram(const ProgramFolder& folder, const std::string& path, FileSystem& files) {
  std::string identity;
  return files.Identify(path, identity) &&
         std::find(folder.managerIdentities.begin(), folder.managerIdentities.end(), identity) !=
             folder.managerIdentities.end();
}

bool GetScreensaverPath(const TiXmlElement& entry, const ProgramFolder& folder, FileSystem& files,
                        std::string& path) {
  const std::string name = View(entry).FileName();
  if (!IsScreensaverFileName(name) || IsManagerProgramName(name)) return false;
  const std::string candidate = folder.path + "\\" + name;
  if (IsManagerProgram(folder, candidate, files)) return false;
  path = candidate;
  return true;
}

bool IsScreensaverInstalled(const TiXmlElement& entry, const ProgramFolder& folder, FileSystem& files) {
  std::string path;
  return GetScreensaverPath(entry, folder, files, path) && files.Exists(path);
}

bool HasScreenshot(const TiXmlElement& entry, const std::string& installPath, FileSystem& files) {
  const std::string name = View(entry).ScreenshotFileName();
  return IsScreenshotFileName(name) && files.Exists(installPath + "Screenshots\\" + name);
}

int CompareVersions(const std::string& a, const std::string& b) {
  std::string_view restA = a;
  std::string_view restB = b;
  while (!restA.empty() || !restB.empty()) {
    if (const int c = ComparePart(NextPart(restA), NextPart(restB)); c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

bool IsVersionText(const std::string& version) {
  if (version.empty() || version.size() > kMaxVersionLength) return false;
  for (const char c : version)
    if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '.' && c != '-')
      return false;
  return true;
}

bool IsScreensaverRegisterPath(const std::string& registerPath) {
  RegistryPath split;
  return SplitRegistryPath(registerPath + "\\Version", split) && IsScreensaverKey(split.key);
}

bool IsUpdateAvailable(const TiXmlElement& entry, Registry& registry) {
  const char* registerPath = View(entry).RegisterPath();
  const std::string catalog = View(entry).Version();
  if (!registerPath || !IsScreensaverRegisterPath(registerPath) || !IsVersionText(catalog)) return false;
  const std::string path = std::string(registerPath) + "\\Version";
  if (!RegValueExists(registry, path)) {
    RegWriteString(registry, path, catalog);
    return false;
  }
  const std::string installed = RegReadString(registry, path);
  return !installed.empty() && CompareVersions(installed, catalog) < 0;
}

void ModifiedFlag::SetModified(bool modified) {
  if (m_applyButton) m_applyButton(modified);
  m_modified = modified;
}

bool SaveConfiguration(CConfiguration& configuration, ModifiedFlag& modified) {
  const bool saved = configuration.Save(configuration.InstallPath());
  if (modified.HasApplyButton()) modified.SetModified(!saved);
  return saved;
}

bool BuildScreensaverLists(CConfiguration& configuration, const ProgramFolder& folder,
                           ScreensaverList& installed, ScreensaverList& downloadable,
                           ModifiedFlag& modified) {
  installed.clear();
  downloadable.clear();
  FileSystem& files = configuration.Files();
  for (TiXmlElement* entry = configuration.m_screensaversElement->FirstChildElement("Screensaver"); entry;
       entry = entry->NextSiblingElement("Screensaver")) {
    const ScreensaverEntry view(entry);
    const std::string program = view.FileName();
    const std::string screenshot = view.ScreenshotFileName();
    std::string path;
    if (!GetScreensaverPath(*entry, folder, files, path) || !IsPlainFileName(screenshot)) {
      configuration.Log("Screensaver `" + view.Ident() + "' skipped: unsafe file name `" + program +
                        "' or `" + screenshot + "', or the manager itself");
      continue;
    }
    if (files.Exists(path)) {
      const int order = view.Order();
      auto at = installed.begin();
      while (at != installed.end() && ScreensaverEntry(*at).Order() <= order) ++at;
      installed.insert(at, entry);
    } else if (HasScreenshot(*entry, configuration.InstallPath(), files)) {
      downloadable.push_back(entry);
    }
  }

  int k = 0;
  for (TiXmlElement* entry : installed) {
    ScreensaverEntry view(entry);
    ++k;
    if (view.OrderText() != std::to_string(k)) view.SetOrder(k);
  }
  for (TiXmlElement* entry : downloadable) {
    ScreensaverEntry view(entry);
    if (view.OrderText() != "0") view.SetOrder(0);
    if (!view.IsActive()) view.SetActive(true);
  }

  if (TiXmlElement* current = configuration.CurrentElement()) {
    const TiXmlElement* named =
        configuration.FindScreensaver(CConfiguration::AttributeText(current, "ident"));
    bool namedInstalled = false;
    for (const TiXmlElement* entry : installed) namedInstalled = namedInstalled || entry == named;
    if (!namedInstalled && !installed.empty() && ScreensaverEntry(installed.front()).IsActive())
      current->SetAttribute("ident", ScreensaverEntry(installed.front()).Ident().c_str());
  }

  return SaveConfiguration(configuration, modified);
}
