/*
 * Turns the catalog's XML text into checked values that the update can use without looking at the
 * markup again. Each parser builds a local TinyXML document, has Parse confirm the root name, and
 * tests the required attributes before reading them. What it hands back is copied out as strings
 * or as a new element tree, because the parsed elements die with that document on return. A
 * failure leaves its reason in why.
 */
#include "catalog_replies.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include <tinyxml.h>

#include "net_text.h"
#include "screensavers.h"
#include "xml_text.h"

namespace {

// On success element points into document, which owns it, so the caller must keep document alive
// while using it. The root name is compared exactly, including case.
bool Parse(const std::string& text, TiXmlDocument& document, const char* root, TiXmlElement*& element,
           std::string& why) {
  if (!ParseXmlText(text, document, why)) return false;
  element = document.RootElement();
  if (!element || element->ValueStr() != root) {
    why = std::string("no root element ") + root;
    return false;
  }
  return true;
}

// Only presence is tested: an attribute with an empty value passes, so callers that need content
// check for it themselves. The first missing name ends the check and is the one reported.
bool Require(const TiXmlElement* element, std::initializer_list<const char*> names, std::string& why) {
  for (const char* name : names) {
    if (!element->Attribute(name)) {
      why = std::string("attribute ") + name + " missing in " + element->ValueStr();
      return false;
    }
  }
  return true;
}

// A parent without such children passes, so a News with no Piece or a Poll with no Case is
// accepted.
bool RequireChildren(const TiXmlElement* parent, const char* child, std::initializer_list<const char*> names,
                     std::string& why) {
  for (const TiXmlElement* e = parent->FirstChildElement(child); e; e = e->NextSiblingElement(child))
    if (!Require(e, names, why)) return false;
  return true;
}

void CopyAttributes(const TiXmlElement& from, TiXmlElement& to) {
  for (const TiXmlAttribute* a = from.FirstAttribute(); a; a = a->Next())
    to.SetAttribute(a->Name(), a->Value());
}

// The element with its attributes and, of its children, only the items of that name with their
// attributes: all the document keeps of a news or poll reply. Whatever else a reply carries
// (deeper elements, text, comments) would be saved and loaded again at every start.
std::unique_ptr<TiXmlElement> CopyItems(const TiXmlElement& reply, const char* item) {
  auto copy = std::make_unique<TiXmlElement>(reply.Value());
  CopyAttributes(reply, *copy);
  for (const TiXmlElement* e = reply.FirstChildElement(item); e; e = e->NextSiblingElement(item)) {
    TiXmlElement kept(item);
    CopyAttributes(*e, kept);
    // InsertEndChild stores a clone, so kept may go out of scope at the end of each round.
    copy->InsertEndChild(kept);
  }
  return copy;
}

// A missing attribute reads as an empty string, since a std::string cannot be built from a null
// pointer. Where the difference matters, callers ask Require or Attribute first.
std::string Text(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value ? value : "";
}

}  // namespace

// The fields are filled as the checks proceed, so reply is complete only when true is returned.
bool ParseMainReply(const std::string& text, MainReply& reply, std::string& why) {
  TiXmlDocument document;
  TiXmlElement* main = nullptr;
  if (!Parse(text, document, "Main", main, why) || !Require(main, {"version", "LMD"}, why)) return false;
  reply.version = Text(main, "version");
  reply.lmd = Text(main, "LMD");
  // Pairs each child element with the field for its stamp: the LMD of News, for example, goes to
  // newsLmd.
  const std::pair<const char*, std::string*> parts[] = {
      {"Screensavers", &reply.screensaversLmd}, {"News", &reply.newsLmd}, {"Poll", &reply.pollLmd}};
  for (const auto& [name, stamp] : parts) {
    const TiXmlElement* part = main->FirstChildElement(name);
    if (!part) {
      why = std::string("element ") + name + " missing in Main";
      return false;
    }
    if (!Require(part, {"LMD"}, why)) return false;
    *stamp = Text(part, "LMD");
  }
  return true;
}

// One bad Screensaver fails the whole list, and entries then still holds those read before it.
// Duplicate idents are kept in order, and a list without any entry succeeds.
bool ParseScreensaversReply(const std::string& text, std::vector<CatalogListEntry>& entries,
                            std::string& why) {
  TiXmlDocument document;
  TiXmlElement* list = nullptr;
  if (!Parse(text, document, "Screensavers", list, why)) return false;
  entries.clear();
  for (const TiXmlElement* e = list->FirstChildElement("Screensaver"); e;
       e = e->NextSiblingElement("Screensaver")) {
    if (!Require(e, {"ident", "LMD", "title"}, why)) return false;
    if (Text(e, "ident").empty()) {
      why = "empty ident in Screensaver";
      return false;
    }
    entries.push_back({Text(e, "ident"), Text(e, "LMD"), Text(e, "title")});
  }
  return true;
}

// The attributes whose absence means Damaged are tested first, so a reply lacking both title and
// install_href is Damaged, not Refused. The caller ends the update on Damaged but only skips the
// entry on Refused.
EntryReply ParseEntryReply(const std::string& text, const std::string& ident, AttributeList& attributes,
                           std::string& why) {
  TiXmlDocument document;
  TiXmlElement* entry = nullptr;
  if (!Parse(text, document, "Screensaver", entry, why) ||
      !Require(entry, {"version", "title", "filename", "screenshot_filename", "screenshot_href"}, why))
    return EntryReply::Damaged;
  const auto refuse = [&why](std::string reason) {
    why = std::move(reason);
    return EntryReply::Refused;
  };
  // The document requires them of every entry, though the update itself does not read them.
  if (!Require(entry, {"install_href", "install_size"}, why)) return EntryReply::Refused;
  // The ident is optional here, but one that is present must match exactly: a reply naming "b"
  // when "a" was requested is refused.
  if (entry->Attribute("ident") && Text(entry, "ident") != ident)
    return refuse("ident " + Text(entry, "ident") + " where " + ident + " was asked for");
  const std::string program = Text(entry, "filename");
  if (!IsScreensaverFileName(program) || IsManagerProgramName(program))
    return refuse("no screensaver in filename " + program);
  if (!IsScreenshotFileName(Text(entry, "screenshot_filename")))
    return refuse("no picture's name in screenshot_filename " + Text(entry, "screenshot_filename"));
  if (!IsVersionText(Text(entry, "version")))
    return refuse("no version text in version " + Text(entry, "version"));
  // Also optional, though an empty value counts as present and goes through the check.
  if (entry->Attribute("register_path") && !IsScreensaverRegisterPath(Text(entry, "register_path")))
    return refuse("no screensaver's own key in register_path " + Text(entry, "register_path"));
  std::int64_t size = 0;
  if (!ReadInstallSize(Text(entry, "install_size"), size))
    return refuse("no installer size in install_size " + Text(entry, "install_size"));
  for (const char* name : {"install_href", "screenshot_href"}) {
    HttpUrl url;
    if (ParseHttpUrl(Text(entry, name), url) != UrlKind::Http)
      return refuse(std::string("not an HTTP address in ") + name);
  }
  // Reached only after every check has passed, so a refused or damaged reply leaves the caller's
  // attributes untouched.
  attributes.clear();
  for (const TiXmlAttribute* a = entry->FirstAttribute(); a; a = a->Next())
    attributes.emplace_back(a->Name(), a->Value());
  return EntryReply::Taken;
}

std::unique_ptr<TiXmlElement> ParseNewsReply(const std::string& text, std::string& why) {
  TiXmlDocument document;
  TiXmlElement* news = nullptr;
  if (!Parse(text, document, "News", news, why) ||
      !RequireChildren(news, "Piece", {"date", "text", "href", "type"}, why))
    return nullptr;
  return CopyItems(*news, "Piece");
}

// The required attributes are checked on the parsed poll before copying, while idanswer is added
// to the copy, the only tree that outlives this call.
std::unique_ptr<TiXmlElement> ParsePollReply(const std::string& text, std::string& why) {
  TiXmlDocument document;
  TiXmlElement* poll = nullptr;
  if (!Parse(text, document, "Poll", poll, why) || !Require(poll, {"id", "question"}, why) ||
      !RequireChildren(poll, "Case", {"id", "label"}, why))
    return nullptr;
  std::unique_ptr<TiXmlElement> copy = CopyItems(*poll, "Case");
  // The document requires idanswer; a poll that was never voted on has it empty.
  if (!copy->Attribute("idanswer")) copy->SetAttribute("idanswer", "");
  return copy;
}
