/*
 * Sorts the document's entries into installed and downloadable ones and answers questions about
 * their files and versions. BuildScreensaverLists is the centre: it lists both folders once,
 * judges each program through LookAtProgram, renumbers the entries, mends Current and saves. A
 * file name from an entry passes the name checks before a path is made from it. MakeProgramFolder
 * has to come first, because IsManagerProgram compares files with the identities gathered there.
 * IsUpdateAvailable works apart from the lists, on the registry.
 */
#include "screensavers.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include <tinyxml.h>

#include "registry_path.h"
#include "screensaver_entry.h"

namespace {

// ScreensaverEntry takes only a non-const element. The cast holds as long as callers use nothing
// but getters on the result.
ScreensaverEntry View(const TiXmlElement& entry) {
  return ScreensaverEntry(const_cast<TiXmlElement*>(&entry));
}

bool IsAscii(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What the lists need to know of a program.
struct ProgramLook {
  bool usable = false;     // a screensaver, not the manager
  bool installed = false;  // and there in the system folder
};

// As GetScreensaverPath and Exists answer, with the folder's programs listed once.
ProgramLook LookAtProgram(const std::string& name, const ProgramFolder& folder, const FolderNames& present,
                          FileSystem& files) {
  if (!IsScreensaverFileName(name) || IsManagerProgramName(name)) return {};
  // No file, nothing to identify: the entry stays usable and may be offered for download.
  if (!present.Has(name)) return {true, false};
  // Finds the manager under another name, such as a link to it, which the name test above cannot
  // see.
  if (IsManagerProgram(folder, folder.path + "\\" + name, files)) return {};
  return {true, true};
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
  // Only the part before the first dot counts, without trailing blanks: "nul .x.scr" gives "NUL".
  // A part of blanks alone becomes empty, since npos + 1 is 0.
  std::string base = name.substr(0, name.find('.'));
  base.erase(base.find_last_not_of(' ') + 1);
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$")
    return true;
  if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0) return false;
  // "COM1" leaves "1" and is a device; "COM10" leaves "10" and "COM" leaves nothing, and neither
  // is.
  const std::string number = base.substr(3);
  if (number.size() == 1 && IsDigit(number[0])) return true;
  const std::string superscript = number.size() == 2 && number[0] == '\xC2' ? number.substr(1) : number;
  return superscript == "\xB9" || superscript == "\xB2" || superscript == "\xB3";
}

// One part: its leading digits compare as a number of any length, the rest as bytes; blanks around
// it do not count.
int ComparePart(std::string_view a, std::string_view b) {
  auto digits = [](std::string_view part) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    std::size_t n = 0;
    while (n < part.size() && IsDigit(part[n])) ++n;
    // Leading zeros go, so "007b" splits into "7" and "b", and "0" becomes as empty as a missing
    // part.
    std::string_view number = part.substr(0, n);
    while (!number.empty() && number.front() == '0') number.remove_prefix(1);
    return std::make_pair(number, part.substr(n));
  };
  const auto [numberA, restA] = digits(a);
  const auto [numberB, restB] = digits(b);
  // Without leading zeros the longer number is the larger, so "10" beats "9" with no conversion
  // that could overflow. Numbers of equal length compare digit by digit as text.
  if (numberA.size() != numberB.size()) return numberA.size() < numberB.size() ? -1 : 1;
  if (const int c = numberA.compare(numberB); c != 0) return c;
  return restA.compare(restB);
}

// Parts are separated by dots, or by commas as a version resource writes them ("1, 0, 0, 1").
std::string_view NextPart(std::string_view& rest) {
  const std::size_t dot = rest.find_first_of(".,");
  const std::string_view part = rest.substr(0, dot);
  // After the last part the rest is empty, and a further call returns an empty part.
  // CompareVersions relies on this when one version is shorter.
  rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  return part;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  // ".." is refused anywhere in the name, so "a..scr" fails too.
  if (name.empty() || name.size() > kMaxPlainNameLength || name.find("..") != std::string::npos) return false;
  // Separators and the colon could lead out of the folder that callers put in front, and "*" and
  // "?" would act as wildcards.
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

const char kDefaultScreenshotName[] = "default.jpg";

bool IsPictureStart(const std::string& bytes) {
  // Works on a view because substr then copies nothing; a text shorter than a signature gives a
  // shorter piece and simply does not match.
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
    // A program that cannot be identified adds nothing, so the list may be shorter than
    // managerPrograms.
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

// True does not mean that the file exists, only that the entry may name it; IsScreensaverInstalled
// adds that test. On false path is left as it was.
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

FolderNames::FolderNames(FileSystem& files, const std::string& folder, const char* pattern)
    : m_files(files), m_folder(folder) {
  // The folder is read once, here. A file that arrives later is not in the set, so make a new
  // object after files have changed.
  for (std::string& name : files.ListNames(folder + pattern)) m_names.insert(std::move(name));
}

bool FolderNames::Has(const std::string& name) const {
  // Windows folds letters beyond A to Z by tables of its own, so such a name may open a file listed
  // in another case of them.
  return m_names.count(name) != 0 || (!IsAscii(name) && m_files.Exists(m_folder + name));
}

FolderNames ScreenshotNames(const std::string& installPath, FileSystem& files) {
  return FolderNames(files, installPath + "Screenshots\\", "*");
}

// The same answer as the overload above, but from a listing already made, for callers that go
// through many entries.
bool HasScreenshot(const TiXmlElement& entry, const FolderNames& screenshots) {
  const std::string name = View(entry).ScreenshotFileName();
  return IsScreenshotFileName(name) && screenshots.Has(name);
}

int CompareVersions(const std::string& a, const std::string& b) {
  std::string_view restA = a;
  std::string_view restB = b;
  while (!restA.empty() || !restB.empty()) {
    if (const int c = ComparePart(NextPart(restA), NextPart(restB)); c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

// IsUpdateAvailable may write this text to the registry, so it is held to a limited length and
// printable ASCII.
bool IsVersionText(const std::string& version) {
  if (version.empty() || version.size() > kMaxVersionLength) return false;
  for (const unsigned char c : version)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

bool IsScreensaverRegisterPath(const std::string& registerPath) {
  RegistryPath split;
  // With a value name added, the whole register path becomes the key: "HKCU\Software\Foo" gives
  // "Software\Foo". A path that ends in a backslash leaves an empty part in the key and is
  // refused.
  return SplitRegistryPath(registerPath + "\\Version", split) && IsScreensaverKey(split.key);
}

bool IsUpdateAvailable(const TiXmlElement& entry, Registry& registry) {
  const char* registerPath = View(entry).RegisterPath();
  const std::string catalog = View(entry).Version();
  if (!registerPath || !IsScreensaverRegisterPath(registerPath) || !IsVersionText(catalog)) return false;
  const std::string path = std::string(registerPath) + "\\Version";
  // Without a recorded version there is nothing to compare. The catalog's version is recorded as
  // the installed one, so an update shows only when the catalog later moves past it.
  if (!RegValueExists(registry, path)) {
    RegWriteString(registry, path, catalog);
    return false;
  }
  const std::string installed = RegReadString(registry, path);
  // A value that exists but gives no text counts as no update, not as the lowest version.
  return !installed.empty() && CompareVersions(installed, catalog) < 0;
}

void ModifiedFlag::SetModified(bool modified) {
  // The callback runs while m_modified still holds the old value.
  if (m_applyButton) m_applyButton(modified);
  m_modified = modified;
}

bool SaveConfiguration(CConfiguration& configuration, ModifiedFlag& modified) {
  const bool saved = configuration.Save(configuration.InstallPath());
  // A failed save leaves the flag set, so the changes still count as unsaved. Without an Apply
  // button the flag is not touched.
  if (modified.HasApplyButton()) modified.SetModified(!saved);
  return saved;
}

// Needs a document that has passed Validate, since m_screensaversElement is used without a test.
// The lists hold pointers into the document and stay usable only while those elements exist.
bool BuildScreensaverLists(CConfiguration& configuration, const ProgramFolder& folder,
                           ScreensaverList& installed, ScreensaverList& downloadable,
                           ModifiedFlag& modified) {
  installed.clear();
  downloadable.clear();
  FileSystem& files = configuration.Files();
  const FolderNames present(files, folder.path + "\\", "*.scr");
  const FolderNames screenshots = ScreenshotNames(configuration.InstallPath(), files);
  // Each program identified once, however many entries name it.
  std::map<std::string, ProgramLook, LessIgnoringCase> programs;
  std::vector<std::pair<int, TiXmlElement*>> byOrder;
  for (TiXmlElement* entry = configuration.m_screensaversElement->FirstChildElement("Screensaver"); entry;
       entry = entry->NextSiblingElement("Screensaver")) {
    const ScreensaverEntry view(entry);
    const std::string program = view.FileName();
    const std::string screenshot = view.ScreenshotFileName();
    // The map ignores letter case, so "A.scr" and "a.scr" share one look and the file is
    // identified once.
    const auto [known, added] = programs.try_emplace(program);
    if (added) known->second = LookAtProgram(program, folder, present, files);
    const ProgramLook& look = known->second;
    // An empty screenshot name is not plain either, so such an entry is left out even when its
    // program is installed. It stays in the document with its order unchanged.
    if (!look.usable || !IsPlainFileName(screenshot)) {
      configuration.Log("Screensaver `" + view.Ident() + "' skipped: unsafe file name `" + program +
                        "' or `" + screenshot + "', or the manager itself");
      continue;
    }
    // An installed entry needs no picture on disk; one to download does, and without it goes into
    // neither list.
    if (look.installed)
      byOrder.emplace_back(view.Order(), entry);
    else if (HasScreenshot(*entry, screenshots))
      downloadable.push_back(entry);
  }
  // Entries of one order keep their order in the document.
  std::stable_sort(byOrder.begin(), byOrder.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& ordered : byOrder) installed.push_back(ordered.second);

  int k = 0;
  for (TiXmlElement* entry : installed) {
    ScreensaverEntry view(entry);
    ++k;
    // Numbers run from 1 without gaps: orders 2, 2, 7 become 1, 2, 3. Comparing the text also
    // rewrites forms such as "03".
    if (view.OrderText() != std::to_string(k)) view.SetOrder(k);
  }
  for (TiXmlElement* entry : downloadable) {
    ScreensaverEntry view(entry);
    // Order 0 marks an entry that is not installed. If it still stands once the program is there,
    // the entry sorts ahead of the numbered ones, and it starts out enabled.
    if (view.OrderText() != "0") view.SetOrder(0);
    if (!view.IsActive()) view.SetActive(true);
  }

  if (TiXmlElement* current = configuration.CurrentElement()) {
    const TiXmlElement* named =
        configuration.FindScreensaver(CConfiguration::AttributeText(current, "ident"));
    bool namedInstalled = false;
    // Compares elements, not idents. When Current names no entry, named is null and matches
    // nothing in the list.
    for (const TiXmlElement* entry : installed) namedInstalled = namedInstalled || entry == named;
    // Current moves only to a first entry that is enabled; otherwise it keeps its ident, even one
    // that names nothing installed.
    if (!namedInstalled && !installed.empty() && ScreensaverEntry(installed.front()).IsActive())
      current->SetAttribute("ident", ScreensaverEntry(installed.front()).Ident().c_str());
  }

  // The result tells only of the save: on false both lists are filled and the changes are in
  // memory.
  return SaveConfiguration(configuration, modified);
}
