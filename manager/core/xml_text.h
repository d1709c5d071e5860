// xml_text.h: ParseXmlText, TinyXML parsing of outside text that malformed input cannot crash.
//
// TinyXML parses, copies, prints and frees elements recursively, so a deeply nested document
// would overflow the stack. ParseXmlText first runs a flat scan that reads markup the way
// TinyXML reads it and refuses the text when elements nest deeper than kMaxXmlDepth, when one
// element carries more than kMaxXmlAttributes attributes (TinyXML checks duplicates in quadratic
// time), or when it holds markup that the scan cannot follow exactly like TinyXML: DOCTYPE and
// other "<!" declarations, unquoted attribute values, stray '<', processing instructions with
// blanks, quotes or angle brackets inside their values.
//
// The text is taken as 8-bit and passed through as it stands (TinyXML's legacy encoding), after
// what TiXmlDocument::LoadFile also does: it ends at the first zero byte, a leading UTF-8 byte
// order mark is dropped and line ends become '\n'.
#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;

constexpr std::size_t kMaxXmlDepth = 64;
constexpr std::size_t kMaxXmlAttributes = 256;

// Clears document and parses text into it. On failure the document is left empty and error holds
// TinyXML's description or the scan's reason.
bool ParseXmlText(std::string text, TiXmlDocument& document, std::string& error);
