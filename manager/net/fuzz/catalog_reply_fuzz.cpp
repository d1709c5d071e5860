// Every reader of the catalog's replies over one input; whatever they accept is read through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <tinyxml.h>

#include "catalog_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  MainReply main;
  if (ParseMainReply(text, main, why) && main.lmd.size() + main.version.size() == SIZE_MAX) return 1;
  std::vector<CatalogListEntry> entries;
  if (ParseScreensaversReply(text, entries, why))
    for (const CatalogListEntry& e : entries) (void)(e.ident.size() + e.lmd.size() + e.title.size());
  AttributeList attributes;
  if (ParseEntryReply(text, "aqua", attributes, why))
    for (const auto& [name, value] : attributes) (void)(name.size() + value.size());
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
