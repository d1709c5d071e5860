#include "registry_path.h"

#include <cstring>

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

bool IsSoftwareKey(const std::string& key) {
  static const char kSoftware[] = "software\\";
  const std::size_t length = sizeof kSoftware - 1;
  if (key.size() <= length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = key[i] >= 'A' && key[i] <= 'Z' ? static_cast<char>(key[i] - 'A' + 'a') : key[i];
    if (c != kSoftware[i]) return false;
  }
  // An empty part ("Software\\x" or a trailing backslash) is not a key name.
  return key.find("\\\\") == std::string::npos && key.back() != '\\';
}

std::string RegReadString(Registry& registry, const std::string& path) {
  RegistryPath split;
  std::string data;
  if (!SplitRegistryPath(path, split) || !registry.ReadString(split.root, split.key, split.valueName, data))
    return "";
  // Stored text usually carries its terminating zero; what follows it is not text.
  return data.substr(0, data.find('\0'));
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
