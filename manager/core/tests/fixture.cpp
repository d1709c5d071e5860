/*
 * Makes the catalog XML that the tests load, and cuts single pieces out of it for tests of damaged
 * catalogs. Document sets the entries made by Entry among the other sections; DropElement and
 * DropAttribute find their place through FindStartTag and return the text unchanged, with a test
 * failure recorded, when the piece is not there. LoadAndValidate stores a text among the in-memory
 * files before config loads it from there, so config and the stored file start out from the same
 * document.
 */
#include "fixture.h"

// The arguments are joined in without XML escaping, so a quote or '&' in one reaches the parser as
// it stands. File names follow from ident: "a" gives a.scr and a.jpg.
std::string Entry(const std::string& ident, const std::string& order, const std::string& active,
                  const std::string& extra) {
  return "<Screensaver LMD=\"2006-01-01 00:00:00\" version=\"1.0\" order=\"" + order + "\" active=\"" +
         active + "\" ident=\"" + ident + "\" title=\"Title " + ident + "\" filename=\"" + ident +
         ".scr\" install_href=\"http://h/" + ident +
         ".exe\" install_size=\"1048576\" screenshot_filename=\"" + ident +
         ".jpg\" screenshot_href=\"http://h/" + ident + ".jpg\" " + extra + "/>\n";
}

std::string Document(const DocumentFields& fields) {
  return "<?xml version=\"1.0\" ?>\n"
         "<Configuration LMD=\"2006-01-01 00:00:00\" version=\"0.102\">\n"
         "<Screensavers LMD=\"2006-01-01 00:00:00\">\n" +
         fields.screensavers +
         "</Screensavers>\n"
         "<News LMD=\"2006-01-01 00:00:00\"><Piece date=\"2006-01-01\" text=\"t\" href=\"h\" "
         "type=\"new_ss\"/></News>\n"
         "<Settings><Current ident=\"" +
         fields.current +
         "\"/>"
         "<Cycling enabled=\"" +
         fields.enabled + "\" type=\"" + fields.type +
         "\">"
         "<ByRuns n=\"" +
         fields.n + "\" already=\"" + fields.already +
         "\"/>"
         "<ByTime interval=\"" +
         fields.interval + "\" first=\"" + fields.first + "\" firsttime=\"" + fields.firsttime +
         "\"/></Cycling></Settings>\n"
         "<Poll id=\"p\" question=\"q\" LMD=\"2006-01-01 00:00:00\" idanswer=\"\"><Case id=\"1\" "
         "label=\"yes\"/></Poll>\n"
         "</Configuration>\n";
}

namespace {

// Where the start tag of the element begins: "<name" followed by a blank, '/' or '>'.
std::size_t FindStartTag(const std::string& document, const std::string& element) {
  for (std::size_t at = document.find("<" + element); at != std::string::npos;
       at = document.find("<" + element, at + 1)) {
    // "<Screensaver" is also found at the start of "<Screensavers"; there the next character is
    // 's', so the search goes on one character further.
    const char next = document[at + 1 + element.size()];
    if (next == ' ' || next == '/' || next == '>') return at;
  }
  ADD_FAILURE() << "no element " << element;
  return std::string::npos;
}

}  // namespace

std::string DropElement(std::string document, const std::string& element) {
  const std::size_t start = FindStartTag(document, element);
  if (start == std::string::npos) return document;
  const std::size_t tagEnd = document.find('>', start);
  std::size_t end = tagEnd + 1;
  // A start tag that ends in "/>" is the whole element. Otherwise the cut runs to the first end
  // tag of that name, so an element holding another of its own name would be cut short.
  if (document[tagEnd - 1] != '/') {
    const std::string close = "</" + element + ">";
    end = document.find(close, start) + close.size();
  }
  document.erase(start, end - start);
  return document;
}

std::string DropAttribute(std::string document, const std::string& element, const std::string& attribute) {
  const std::size_t start = FindStartTag(document, element);
  if (start == std::string::npos) return document;
  const std::size_t tagEnd = document.find('>', start);
  // The blank before and the equals sign behind make this match whole names: "first" does not stop
  // at "firsttime".
  const std::size_t at = document.find(" " + attribute + "=\"", start);
  // A match beyond the end of the start tag belongs to a later element and counts as missing.
  if (at == std::string::npos || at > tagEnd) {
    ADD_FAILURE() << "no attribute " << attribute << " in " << element;
    return document;
  }
  // The 3 covers the blank, the equals sign and the opening quote, so an empty value finds its
  // closing quote at once.
  const std::size_t valueEnd = document.find('"', at + attribute.size() + 3);
  document.erase(at, valueEnd + 1 - at);
  return document;
}

bool ManagerTest::LoadAndValidate(const std::string& text) {
  PutDocument(text);
  config.Load(kInstall);
  return config.Validate();
}

void ManagerTest::LoadValid(const std::string& text) {
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_TRUE(LoadAndValidate(text)) << config.LastError();
}

std::vector<std::string> ManagerTest::Idents(const ScreensaverList& list) {
  std::vector<std::string> idents;
  for (const TiXmlElement* entry : list) idents.push_back(CConfiguration::AttributeText(entry, "ident"));
  return idents;
}
