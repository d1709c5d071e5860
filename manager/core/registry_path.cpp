#include "registry_path.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

const char kManagerKeyPath[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmark Software\\Screensaver Manager";

namespace {

struct Prefix {
  const char* text;
  RegistryRoot root;
};

constexpr Prefix kPrefixes[] = {
    {"HKCU\\", RegistryRoot::CurrentUser},
    {"HKEY_CURRENT_USER\\", RegistryRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE\\", RegistryRoot::LocalMachine},
    {"HKLM\\", RegistryRoot::LocalMachine},
};

constexpr std::size_t kMaxValueName = 255;

}  // namespace

bool SplitRegistryPath(const std::string& path, RegistryPath& out) {
  for (const Prefix& prefix : kPrefixes) {
    const std::size_t length = std::strlen(prefix.text);
    if (path.compare(0, length, prefix.text) != 0) continue;
    const std::string rest = path.substr(length);
    const std::size_t slash = rest.rfind('\\');
    if (slash == std::string::npos || rest.size() - slash - 1 > kMaxValueName) return false;
    out.root = prefix.root;
    out.key = rest.substr(0, slash);
    out.valueName = rest.substr(slash + 1);
    return true;
  }
  return false;
}

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool LessIgnoringCase::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
  });
}

bool IsScreensaverKey(const std::string& key) {
  // Windows turns an 8-bit key name into UTF-16 through the code page and compares it with its own
  // upper-case table, so on some code pages a letter outside ASCII names "i" or "s" of a key below.
  for (const unsigned char c : key)
    if (c < 0x20 || c > 0x7E) return false;
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t slash = key.find('\\', start);
    parts.push_back(key.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (const std::string& part : parts)
    if (part.empty()) return false;
  if (!EqualsIgnoringCase(parts[0], "software")) return false;
  // The 32-bit view of HKLM\Software holds the same keys of the system.
  const std::size_t below = parts.size() > 1 && EqualsIgnoringCase(parts[1], "wow6432node") ? 2 : 1;
  if (parts.size() <= below) return false;
  // Windows' own screensavers and many others keep their settings in a key of their own below this
  // one, which holds nothing that Windows acts on.
  static constexpr const char* kScreensaversKey[] = {"microsoft", "windows", "currentversion",
                                                     "screensavers"};
  const std::size_t named = below + std::size(kScreensaversKey);
  if (parts.size() > named &&
      std::equal(std::begin(kScreensaversKey), std::end(kScreensaversKey), parts.begin() + below,
                 [](const char* a, const std::string& b) { return EqualsIgnoringCase(b, a); }))
    return true;
  for (const char* system : {"microsoft", "classes", "policies"})
    if (EqualsIgnoringCase(parts[below], system)) return false;
  return true;
}

std::string RegReadString(Registry& registry, const std::string& path) {
  RegistryPath split;
  std::string data;
  if (!SplitRegistryPath(path, split) || !registry.ReadString(split.root, split.key, split.valueName, data))
    return "";
  // Stored text usually carries its terminating zero; what follows it is not text.
  return data.substr(0, data.find('\0'));
}

bool RegValueExists(Registry& registry, const std::string& path) {
  RegistryPath split;
  return SplitRegistryPath(path, split) && registry.ValueExists(split.root, split.key, split.valueName);
}

void RegWriteString(Registry& registry, const std::string& path, const std::string& text) {
  RegistryPath split;
  if (SplitRegistryPath(path, split)) registry.WriteString(split.root, split.key, split.valueName, text);
}

std::uint32_t RegReadDword(Registry& registry, const std::string& path) {
  RegistryPath split;
  std::uint32_t value = 0;
  if (!SplitRegistryPath(path, split) || !registry.ReadDword(split.root, split.key, split.valueName, value))
    return 0;
  return value;
}

void RegWriteDword(Registry& registry, const std::string& path, std::uint32_t value) {
  RegistryPath split;
  if (SplitRegistryPath(path, split)) registry.WriteDword(split.root, split.key, split.valueName, value);
}
