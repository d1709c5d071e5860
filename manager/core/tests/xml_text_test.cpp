/*
 * Checks which XML texts ParseXmlText accepts, and that its limits on nesting and attributes hold
 * at the exact boundary. Most tests go through Parses, which also checks the promises about the
 * error text and the document on every call. The rest look into the parsed document to see how
 * bytes, line ends and zero bytes came through.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "xml_text.h"

namespace {

// Nested(2, "x") gives "<a><a>x</a></a>".
std::string Nested(std::size_t depth, const std::string& inner = "") {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += "<a>";
  text += inner;
  for (std::size_t i = 0; i < depth; ++i) text += "</a>";
  return text;
}

bool Parses(const std::string& text) {
  TiXmlDocument document;
  std::string error;
  const bool ok = ParseXmlText(text, document, error);
  // The error starts empty here and must be filled exactly when the text is refused.
  EXPECT_EQ(ok, error.empty()) << error;
  if (!ok) {
    EXPECT_EQ(document.FirstChild(), nullptr) << "a refused text leaves the document empty";
  }
  return ok;
}

TEST(ParseXmlText, NestingIsBounded) {
  EXPECT_TRUE(Parses(Nested(kMaxXmlDepth)));
  EXPECT_FALSE(Parses(Nested(kMaxXmlDepth + 1)));
  // Far beyond the limit, the refusal must come without recursion per level, which could exhaust
  // the stack.
  EXPECT_FALSE(Parses(Nested(200000)));
  EXPECT_FALSE(Parses(std::string(300000, '<') + "a>"));
}

TEST(ParseXmlText, AttributeCountIsBounded) {
  std::string tag = "<a";
  // The names differ (v0, v1 and so on) because TinyXML refuses a repeated attribute, which would
  // hide the limit under test.
  for (std::size_t i = 0; i < kMaxXmlAttributes; ++i) tag += " v" + std::to_string(i) + "=''";
  EXPECT_TRUE(Parses(tag + "/>"));
  EXPECT_FALSE(Parses(tag + " last='x'/>"));
}

// Markup that the scan must read as TinyXML does, or refuse: none of it may hide nesting.
TEST(ParseXmlText, MarkupInsideValuesCommentsAndSectionsIsText) {
  // The outer element takes one level, so kMaxXmlDepth - 1 inside it just fits. The refused texts
  // below have one level more; a scan that took the quoted or commented end tag for a real one
  // would count one too few and let them pass.
  EXPECT_TRUE(Parses("<a x=\"</a><a>\" y='\"'>" + Nested(kMaxXmlDepth - 1) + "</a>"));
  EXPECT_TRUE(Parses("<a><!-- </a> --><![CDATA[</a>]]>" + Nested(kMaxXmlDepth - 1) + "</a>"));
  EXPECT_FALSE(Parses("<a x=\"</a>\">" + Nested(kMaxXmlDepth) + "</a>"));
  EXPECT_FALSE(Parses("<a><!-- </a> -->" + Nested(kMaxXmlDepth) + "</a>"));
  // Character references that spell out tags are plain text, and so is a lone '>'.
  EXPECT_TRUE(Parses("<a>&#60;/a&#62;&lt;/a&gt; &#x3c; x/></a>"));
}

TEST(ParseXmlText, RefusesMarkupItCannotFollow) {
  for (const char* text :
       {"<!DOCTYPE a><a/>", "<a x=1/>", "<a>< b/></a>", "<a><1/></a>", "</a>", "<a></b>", "<a x='1'",
        "<a x='1>", "<a><!-- x</a>", "<a><![CDATA[x</a>", "<a>",
        // Quotes or blanks in instruction values could move where TinyXML ends it.
        "<?xml version=\"1.0\" encoding=\"x>y\"?><a/>", "<?xml foo=\"x version='y\"?><a/>",
        "<?xml version = \"a b\"?><a/>", "<?xml version=\"1.0\" standalone?><a/>", "<?xml?x><a/>"})
    EXPECT_FALSE(Parses(text)) << text;
}

TEST(ParseXmlText, AcceptsTheUsualForms) {
  for (const char* text :
       {"<a/>", "<?xml version=\"1.0\" ?><a/>", "<?xml version='1.0' encoding='UTF-8'?>\n<a/>",
        "<?xml-stylesheet href=\"s.xsl\" type=\"text/xsl\"?><a/>", "<a:b c.d='1' _e-f=\"2\"/>",
        " \n<a >x<b/>y</a > trailing text", "<a/><!-- after --><b/>"})
    EXPECT_TRUE(Parses(text)) << text;
}

TEST(ParseXmlText, PassesEightBitTextThrough) {
  TiXmlDocument document;
  std::string error;
  ASSERT_TRUE(
      ParseXmlText("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a t=\"Caf\xE9 \xC3\xA9\"/>", document, error))
      << error;
  // \xE9 alone is not valid UTF-8, yet it arrives unchanged despite the declared encoding.
  EXPECT_STREQ(document.FirstChildElement("a")->Attribute("t"), "Caf\xE9 \xC3\xA9");
}

TEST(ParseXmlText, ReadsAsLoadFileDoes) {
  TiXmlDocument document;
  std::string error;
  ASSERT_TRUE(ParseXmlText("\xEF\xBB\xBF<a t='x'>\r\n<b/>\r</a>", document, error)) << error;
  EXPECT_NE(document.FirstChildElement("a")->FirstChildElement("b"), nullptr);
  // The length of 7 keeps the zero byte. The unclosed "<b" behind it would be refused if it were
  // read, so success shows that the text ends at the zero.
  ASSERT_TRUE(ParseXmlText(std::string("<a/>\0<b", 7), document, error)) << error;
  EXPECT_EQ(document.FirstChildElement("b"), nullptr);
}

TEST(ParseXmlText, ReportsTinyXmlErrors) {
  TiXmlDocument document;
  std::string error;
  EXPECT_FALSE(ParseXmlText("", document, error));
  EXPECT_EQ(error, "Error document empty.");
  // The scan does not compare attribute names, so this text reaches TinyXML, whose own error is
  // passed on and whose partial document is cleared.
  EXPECT_FALSE(ParseXmlText("<a x='1' x='2'/>", document, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(document.FirstChild(), nullptr);
}

}  // namespace
