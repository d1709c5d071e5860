// Every reader of the catalog's replies over one input; whatever they accept is read through, and
// an entry they accept names a screensaver program that is not the manager, a plain picture's name
// as its screenshot, a version text, a screensaver's own key if any, never another screensaver than
// the one asked for; news and poll keep only their items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <tinyxml.h>

#include "catalog_replies.h"
#include "screensavers.h"

namespace {

// The attribute's value; aborts when the entry lacks it.
const std::string& Value(const AttributeList& attributes, const std::string& name) {
  for (const auto& [key, value] : attributes)
    if (key == name) return value;
  std::abort();
}

bool Has(const AttributeList& attributes, const std::string& name) {
  for (const auto& attribute : attributes)
    if (attribute.first == name) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  MainReply main;
  if (ParseMainReply(text, main, why) && main.lmd.size() + main.version.size() == SIZE_MAX) return 1;
  std::vector<CatalogListEntry> entries;
  if (ParseScreensaversReply(text, entries, why))
    for (const CatalogListEntry& e : entries)
      if (e.ident.empty()) std::abort();
  AttributeList attributes;
  if (ParseEntryReply(text, "aqua", attributes, why) == EntryReply::Taken) {
    const std::string& program = Value(attributes, "filename");
    if (!IsScreensaverFileName(program) || IsManagerProgramName(program)) std::abort();
    if (!IsScreenshotFileName(Value(attributes, "screenshot_filename"))) std::abort();
    if (!IsVersionText(Value(attributes, "version"))) std::abort();
    if (Has(attributes, "register_path") && !IsScreensaverRegisterPath(Value(attributes, "register_path")))
      std::abort();
    if (Has(attributes, "ident") && Value(attributes, "ident") != "aqua") std::abort();
  }
  const std::pair<decltype(&ParseNewsReply), const char*> parts[] = {{&ParseNewsReply, "Piece"},
                                                                     {&ParsePollReply, "Case"}};
  for (const auto& [parse, item] : parts) {
    const auto reply = parse(text, why);
    if (!reply) continue;
    // The document keeps the items alone, with nothing inside them, and the printed copy grows at
    // most sixfold (a control character in a value becomes "&#x01;"): the bound of its size.
    for (const TiXmlNode* child = reply->FirstChild(); child; child = child->NextSibling())
      if (!child->ToElement() || child->ValueStr() != item || child->FirstChild()) std::abort();
    TiXmlPrinter printer;
    reply->Accept(&printer);
    if (printer.Size() > 6 * size + 64) std::abort();
  }
  return 0;
}
