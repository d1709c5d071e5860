// Every reader of the catalog's replies over one input; whatever they accept is read through, and
// an entry they accept names only plain files, never another screensaver than the one asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
  if (ParseEntryReply(text, "aqua", attributes, why)) {
    for (const char* name : {"filename", "screenshot_filename"})
      if (!IsPlainFileName(Value(attributes, name))) std::abort();
    if (Has(attributes, "ident") && Value(attributes, "ident") != "aqua") std::abort();
  }
  for (auto* parse : {&ParseNewsReply, &ParsePollReply}) {
    const auto reply = parse(text, why);
    if (!reply) continue;
    TiXmlPrinter printer;
    reply->Accept(&printer);
  }
  return 0;
}
