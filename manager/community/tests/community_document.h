// community_document.h: CommunityNews, CommunityPoll, WithCommunityParts, CommunityDocument: the
// news and the poll that the community pages' tests show, in a configuration document.
#pragma once

#include <string>

// Three pieces: a new screensaver with a web address, a long piece whose address is a file: URL,
// and one with a date too short to read whose address is a plain program path.
std::string CommunityNews(const std::string& programPath);
// Poll 12 with three answers of different lengths and no answer recorded.
std::string CommunityPoll();
// The document with its News and Poll elements (empty or not) replaced by those above.
std::string WithCommunityParts(std::string document, const std::string& programPath);
// A whole document with no screensavers and those parts.
std::string CommunityDocument(const std::string& programPath);
