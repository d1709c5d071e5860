// One input is the configuration document and, after a line "--merge--", an entry file of
// "NewScreensavers\". Load, check, merge, lists, both rotation steps and the save must never
// crash, and a saved document must load and check again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "configuration.h"
#include "memory_services.h"
#include "registry_path.h"
#include "rotation.h"
#include "screensavers.h"
#include "xml_text.h"

namespace {

const std::string kInstall = "C:\\Q\\";
const std::string kSystem = "C:\\S";

// Deepest element nesting of a parsed document, walked without recursion.
std::size_t Depth(const TiXmlNode& root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const TiXmlNode*, std::size_t>> stack{{&root, 0}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
      stack.push_back({child, child->ToElement() ? depth + 1 : depth});
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  TiXmlDocument whole;
  std::string error;
  if (ParseXmlText(input, whole, error) && Depth(whole) > kMaxXmlDepth) std::abort();
  const std::size_t split = input.find("--merge--\n");

  MemoryFileSystem files;
  files.files[ConfigurationPath(kInstall)] = input.substr(0, split);
  if (split != std::string::npos) files.files[kInstall + "NewScreensavers\\n.xml"] = input.substr(split + 10);
  files.files[kSystem + "\\a.scr"] = "MZ";
  files.files[kSystem + "\\zentrel.scr"] = "MZ";
  files.files[kSystem + "\\QUILLM~1.SCR"] = "MZ";
  files.links[kSystem + "\\manager.scr"] = kSystem + "\\QUILLM~1.SCR";
  const ProgramFolder programs = MakeProgramFolder(kSystem, {kSystem + "\\QUILLM~1.SCR"}, files);
  files.files[kInstall + "Screenshots\\a.jpg"] = "JPG";

  CConfiguration config(files, [](const std::string& line) { (void)line.size(); });
  config.Load(kInstall);
  if (!config.Validate()) return 0;

  ModifiedFlag modified;
  ScreensaverList installed;
  ScreensaverList downloadable;
  if (!BuildScreensaverLists(config, programs, installed, downloadable, modified)) std::abort();

  MemoryRegistry registry;
  for (TiXmlElement* entry : installed) {
    // An installed entry is a screensaver, never the manager under any of its names.
    std::string path;
    if (!GetScreensaverPath(*entry, programs, files, path) || IsManagerProgram(programs, path, files))
      std::abort();
    IsUpdateAvailable(*entry, registry);
  }
  IntervalTable intervals;
  FillIntervals(intervals);
  TestClock clock;
  clock.now = 1141549623;
  CheckRotationByTime(config, installed, intervals, clock);
  RunCurrentScreensaver(config, [](TiXmlElement& entry) { (void)entry.Attribute("filename"); });
  CountRotationRun(config, installed, intervals);
  AdvanceCurrent(config, installed);
  if (!SaveConfiguration(config, modified)) std::abort();

  CConfiguration again(files);
  if (!again.Load(kInstall) || !again.Validate()) std::abort();
  return 0;
}
