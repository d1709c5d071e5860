// catalog_replies.h: MainReply, CatalogListEntry, ParseMainReply, ParseScreensaversReply,
// ParseEntryReply, ParseNewsReply, ParsePollReply: the catalog's XML replies, checked.
//
// Each reply is parsed whole (ParseXmlText, safe against hostile nesting) and checked the way the
// configuration document is checked at start-up: a reply that lacks an element or attribute the
// document requires, or whose names would lead out of their folders, is refused with a reason, so
// nothing of it can reach the document and make the next start fail.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

using AttributeList = std::vector<std::pair<std::string, std::string>>;

// "main.xml": root Main with version and LMD; Screensavers, News and Poll each with LMD.
struct MainReply {
  std::string version;
  std::string lmd;
  std::string screensaversLmd;
  std::string newsLmd;
  std::string pollLmd;
};
bool ParseMainReply(const std::string& text, MainReply& reply, std::string& why);

// "screensavers.xml": root Screensavers; each Screensaver with a non-empty ident, LMD and title.
struct CatalogListEntry {
  std::string ident;
  std::string lmd;
  std::string title;
};
bool ParseScreensaversReply(const std::string& text, std::vector<CatalogListEntry>& entries,
                            std::string& why);

// "screensavers/<ident>.xml": root Screensaver with every entry attribute the document requires
// (those the update sets itself aside), a screensaver's plain file name (".scr") as its program, a
// plain screenshot name, an install_size that ReadInstallSize takes, HTTP addresses, and no other
// ident. A reply that breaks one of these rules is refused, and costs only its own entry; one that
// cannot be read (no XML, no Screensaver, or without an attribute the update reads: version,
// title, filename, screenshot_filename, screenshot_href) is damaged. why says which rule or what.
enum class EntryReply { Taken, Refused, Damaged };
EntryReply ParseEntryReply(const std::string& text, const std::string& ident, AttributeList& attributes,
                           std::string& why);

// "news.xml": root News whose Piece children carry date, text, href and type. The copy keeps News
// and its Piece children with their attributes, nothing else.
std::unique_ptr<TiXmlElement> ParseNewsReply(const std::string& text, std::string& why);
// "poll.xml": root Poll with id and question (an empty idanswer is added when missing) whose Case
// children carry id and label. The copy keeps Poll and its Case children with their attributes.
std::unique_ptr<TiXmlElement> ParsePollReply(const std::string& text, std::string& why);
