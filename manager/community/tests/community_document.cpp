/*
 * Builds the news and the poll as XML text and splices them into a configuration document.
 * CommunityDocument writes a skeleton with empty News and Poll elements and passes it to
 * WithCommunityParts, which swaps in the full ones, so a document a test supplies gets its parts
 * the same way. One fixed stamp serves every LMD attribute written here, which keeps the text the
 * same on each run.
 */
#include "community_document.h"

namespace {

const char kStamp[] = "2007-01-01 00:00:00";

// Replaces the element that begins with "<name" (empty, or up to its closing tag).
void ReplaceElement(std::string& document, const std::string& name, const std::string& element) {
  // The match is on a prefix, so no earlier element may have a name that begins with this one.
  const std::size_t start = document.find("<" + name);
  if (start == std::string::npos) return;
  const std::size_t close = document.find("</" + name + ">", start);
  const std::size_t openEnd = document.find('>', start);
  // "<News/>" ends just past its '>', while a full element ends 4 + 3 characters after the start
  // of "</News>". In the empty form close may be npos, so it is used only for the full one.
  const std::size_t end = document[openEnd - 1] == '/' ? openEnd + 1 : close + name.size() + 3;
  document.replace(start, end - start, element);
}

}  // namespace

std::string CommunityNews(const std::string& programPath) {
  // programPath goes into the attributes unescaped, so it must hold no quote, ampersand or angle
  // bracket.
  return std::string("<News LMD=\"") + kStamp +
         "\">"
         "<Piece date=\"2007-12-05 10:00:00\" text=\"Fresh Falls is out: water falling through a spring "
         "forest.\" "
         "href=\"http://www.quillmark.example/news/fresh\" type=\"new_ss\"/>"
         "<Piece date=\"2006-02-24\" text=\"The manager now rotates your screensavers by time or by runs, "
         "skips "
         "the ones you disabled and keeps your choice when you install a new one. Thank you for all the "
         "suggestions that led to it.\" href=\"file:///" +
         programPath +
         "\" type=\"news\"/>"
         "<Piece date=\"2007\" text=\"A short note.\" href=\"" +
         programPath + "\" type=\"other\"/></News>";
}

std::string CommunityPoll() {
  return std::string("<Poll id=\"12\" question=\"Which falls do you like best?\" LMD=\"") + kStamp +
         "\" idanswer=\"\"><Case id=\"1\" label=\"Fresh Falls\"/><Case id=\"2\" label=\"The Changed Falls of "
         "the North\"/><Case id=\"3\" label=\"Kept\"/></Poll>";
}

std::string WithCommunityParts(std::string document, const std::string& programPath) {
  ReplaceElement(document, "News", CommunityNews(programPath));
  ReplaceElement(document, "Poll", CommunityPoll());
  return document;
}

std::string CommunityDocument(const std::string& programPath) {
  return WithCommunityParts(
      std::string("<?xml version=\"1.0\" ?>\n<Configuration LMD=\"") + kStamp +
          "\" version=\"0.102\"><Screensavers LMD=\"" + kStamp +
          "\"/><News/><Settings>"
          "<Current ident=\"\"/><Cycling enabled=\"\" type=\"ByTime\"><ByRuns n=\"1\" "
          "already=\"0\"/><ByTime interval=\"Every day\" first=\"false\" "
          "firsttime=\"0000-00-00 00:00:00\"/></Cycling></Settings><Poll/></Configuration>\n",
      programPath);
}
