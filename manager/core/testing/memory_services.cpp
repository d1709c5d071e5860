/*
 * Keeps files, links and registry values in plain maps, which tests fill and inspect directly, and
 * converts calendar times by arithmetic alone. Exists and Identify follow a link before the
 * lookup, while reading, replacing and removing take the path as it stands. A fault set by a test
 * stays in force until the test clears it. UtcTime and TestClock::FromLocal both rest on
 * DaysFromCivil, and ToLocal works out its inverse.
 */
#include "memory_services.h"

#include <cctype>

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The bare name of a path directly in the folder of a pattern "folder\*suffix" that ends in the
// suffix (in any letter case); false when the path is none of those.
bool MatchingName(const std::string& pattern, const std::string& path, std::string& name) {
  // The pattern must hold "\*". "C:\x\*.xml" splits into "C:\x\" and ".xml"; "C:\x\*" leaves an
  // empty suffix, which fits any name.
  const std::size_t star = pattern.rfind("\\*");
  const std::string folder = pattern.substr(0, star + 1);
  const std::string suffix = Lower(pattern.substr(star + 2));
  if (path.compare(0, folder.size(), folder) != 0) return false;
  name = path.substr(folder.size());
  // A further backslash means a subfolder. The length is compared first, or the subtraction would
  // wrap for a name shorter than the suffix.
  return name.find('\\') == std::string::npos && name.size() >= suffix.size() &&
         Lower(name.substr(name.size() - suffix.size())) == suffix;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
long long DaysFromCivil(long long year, long long month, long long day) {
  // Years run from March here, so that a leap day comes last: January and February belong to the
  // year before.
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yoe = year - era * 400;
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe 135080; 4 * 146097 + 135080 -
  // 719468 is 0.
  return era * 146097 + doe - 719468;
}

}  // namespace

ReadResult MemoryFileSystem::ReadWhole(const std::string& path, std::uint64_t maxBytes, std::string& bytes) {
  const auto found = files.find(path);
  if (found == files.end()) return ReadResult::Unreadable;
  // On both failures bytes keeps what the caller had in it.
  if (found->second.size() > maxBytes) return ReadResult::TooLarge;
  bytes = found->second;
  return ReadResult::Read;
}

bool MemoryFileSystem::Exists(const std::string& path) {
  ++existsCalls;
  return files.count(Resolve(path)) != 0;
}

std::vector<std::string> MemoryFileSystem::ListFiles(const std::string& pattern) {
  std::vector<std::string> names;
  std::string name;
  for (const auto& [path, bytes] : files)
    if (MatchingName(pattern, path, name)) names.push_back(name);
  return names;
}

std::vector<std::string> MemoryFileSystem::ListNames(const std::string& pattern) {
  std::vector<std::string> names = ListFiles(pattern);
  std::string name;
  for (const auto& [path, target] : links)
    if (files.count(target) && MatchingName(pattern, path, name)) names.push_back(name);
  return names;
}

bool MemoryFileSystem::WriteTemporary(const std::string& folder, const std::string& bytes,
                                      std::string& tempPath) {
  if (fault == Fault::FailWrite) return false;
  // The counter gives each temporary a new name, "cfg1.tmp" first, so one left behind is not
  // overwritten by the next.
  tempPath = folder + "cfg" + std::to_string(++temporaries) + ".tmp";
  files[tempPath] = bytes;
  return true;
}

bool MemoryFileSystem::Replace(const std::string& source, const std::string& target) {
  // Thrown before anything changes, so the target keeps its old content and the source is still
  // there.
  if (fault == Fault::CrashBeforeReplace) throw SimulatedCrash();
  const auto found = files.find(source);
  // On failure the source stays in files; removing it is up to the caller.
  if (fault == Fault::FailReplace || found == files.end()) return false;
  // The content is copied before the erase, which makes found invalid.
  files[target] = found->second;
  files.erase(source);
  return true;
}

bool MemoryFileSystem::Remove(const std::string& path) {
  return files.erase(path) != 0;
}

std::string MemoryFileSystem::LastFailure() {
  return fault == Fault::None ? "" : "Simulated fault";
}

bool MemoryFileSystem::Identify(const std::string& path, std::string& identity) {
  ++identifyCalls;
  const std::string file = Resolve(path);
  if (!files.count(file)) return false;
  identity = file;
  return true;
}

std::string MemoryFileSystem::Resolve(const std::string& path) const {
  // One step only: a link must lead to a file's own path, not to another link.
  const auto link = links.find(path);
  return link == links.end() ? path : link->second;
}

bool MemoryRegistry::ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                                std::string& data) {
  const auto found = strings.find({{root, key}, name});
  // The terminating zero counts, so of the texts WriteString stores, 254 characters can be read
  // back and 255 cannot.
  if (found == strings.end() || found->second.size() > 255) return false;
  data = found->second;
  return true;
}

bool MemoryRegistry::ReadDword(RegistryRoot root, const std::string& key, const std::string& name,
                               std::uint32_t& value) {
  const auto found = dwords.find({{root, key}, name});
  if (found == dwords.end()) return false;
  value = found->second;
  return true;
}

bool MemoryRegistry::ValueExists(RegistryRoot root, const std::string& key, const std::string& name) {
  const std::pair<Key, std::string> value{{root, key}, name};
  return strings.count(value) || dwords.count(value) || others.count(value);
}

bool MemoryRegistry::WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                                 const std::string& text) {
  if (!keys.count({root, key})) return false;
  // A value has one type at a time: writing text drops a number or binary value of the same name,
  // or ReadDword would still find the old one.
  dwords.erase({{root, key}, name});
  others.erase({{root, key}, name});
  strings[{{root, key}, name}] = text + '\0';
  return true;
}

bool MemoryRegistry::WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                                std::uint32_t value) {
  if (!keys.count({root, key})) return false;
  strings.erase({{root, key}, name});
  others.erase({{root, key}, name});
  dwords[{{root, key}, name}] = value;
  return true;
}

bool TestClock::ToLocal(std::time_t time, std::tm& local) {
  long long days = time / 86400;
  long long seconds = time % 86400;
  // Division rounds toward zero, so a time of -1 gives day 0 and second -1; this turns it into day
  // -1, second 86399.
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  // Civil date from days since 1970 (inverse of DaysFromCivil).
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  // Takes the leap days out before dividing: the last day of an era, 146096, gives 145999 / 365 =
  // 399, where a plain division would give 400.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March as 0, so 10 and 11 are January and February, which fall in the next
  // calendar year.
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  const long long year = yoe + era * 400 + (month <= 2);
  local = std::tm{};
  local.tm_year = static_cast<int>(year - 1900);
  local.tm_mon = static_cast<int>(month - 1);
  local.tm_mday = static_cast<int>(day);
  local.tm_hour = static_cast<int>(seconds / 3600);
  local.tm_min = static_cast<int>(seconds / 60 % 60);
  local.tm_sec = static_cast<int>(seconds % 60);
  return true;
}

bool TestClock::FromLocal(const std::tm& local, std::time_t& time) {
  // The month must lie within 0 to 11, as DaysFromCivil does not carry a larger one into the year
  // the way mktime does.
  time = UtcTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec);
  return true;
}

std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<std::time_t>(DaysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL +
                                  second);
}
