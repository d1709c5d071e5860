/*
 * Parses XML text with TinyXML, but only after a scan has followed the same markup and found it
 * within the limits on nesting and attributes. TinyXML descends into child elements by recursion,
 * so the depth has to be known before it starts. ParseXmlText trims and normalizes the text, runs
 * MarkupScan over the result and hands that same text to TinyXML. The scan moves one position
 * forward through the text; each markup method either leaves it just behind what it read or
 * records a reason and returns false, which ends the scan.
 */
#include "xml_text.h"

#include <cstring>
#include <string_view>
#include <vector>

#include <tinyxml.h>

namespace {

// TinyXML's classes of characters: every byte from 127 up counts as a letter.
bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsLetter(unsigned char c) {
  return c >= 127 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsNameStart(unsigned char c) {
  return IsLetter(c) || c == '_';
}
bool IsNameChar(unsigned char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}

// Walks the text as TinyXML would, without recursion, keeping only the stack of open names.
class MarkupScan {
 public:
  // Keeps a view, not a copy: the text must outlive the scan and stay unchanged while it runs.
  explicit MarkupScan(std::string_view text) : text_(text) {}

  // Each turn finds the next '<' and reads one piece of markup there. Inside an element the text
  // before it is skipped; outside, anything but blanks ends the scan with success, so "<a/> tail"
  // passes.
  bool Run() {
    while (pos_ < text_.size()) {
      if (open_.empty()) {
        SkipSpace();
        // TinyXML stops reading at text outside the root; so does the scan.
        if (pos_ >= text_.size() || text_[pos_] != '<') break;
      } else {
        while (pos_ < text_.size() && text_[pos_] != '<') ++pos_;
        if (pos_ >= text_.size()) return Fail("element not closed");
      }
      if (!Markup()) return false;
    }
    return open_.empty() || Fail("element not closed");
  }

  const char* Reason() const { return reason_; }

 private:
  bool Markup() {
    if (At("</")) return !open_.empty() ? EndTag() : Fail("end tag outside any element");
    // The tests for comments and CDATA must come before the one for "<!", which would refuse both.
    if (At("<!--")) return SkipPast(4, "-->");
    if (At("<![CDATA[")) return SkipPast(9, "]]>");
    if (At("<!")) return Fail("unsupported declaration");
    if (At("<?")) return Instruction();
    if (pos_ + 1 < text_.size() && IsNameStart(Byte(pos_ + 1))) return StartTag();
    return Fail("stray '<'");
  }

  bool StartTag() {
    ++pos_;
    const std::string_view name = Name();
    std::size_t attributes = 0;
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size()) return Fail("tag not closed");
      if (At("/>")) {
        // An element closed in its own tag has no end tag to wait for, so its name is not put on
        // the stack.
        pos_ += 2;
        return true;
      }
      if (text_[pos_] == '>') {
        ++pos_;
        // Checked before the push, so the stack never holds more than kMaxXmlDepth names.
        if (open_.size() >= kMaxXmlDepth) return Fail("elements nested too deep");
        open_.push_back(name);
        return true;
      }
      if (!IsNameStart(Byte(pos_))) return Fail("bad attribute");
      if (++attributes > kMaxXmlAttributes) return Fail("too many attributes");
      // Element values may hold anything but their own quote, so x="</a>" does not end the
      // element.
      if (!Assignment(false)) return Fail("bad attribute");
    }
  }

  // Called only with an element open, which Markup checks; open_.back() relies on it.
  bool EndTag() {
    pos_ += 2;
    if (pos_ >= text_.size() || !IsNameStart(Byte(pos_))) return Fail("bad end tag");
    if (Name() != open_.back()) return Fail("end tag does not match");
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '>') return Fail("bad end tag");
    ++pos_;
    open_.pop_back();
    return true;
  }

  // TinyXML ends "<?xml ...>" at the first '>' outside the values it knows and any other "<?" at
  // the first '>'; values without blanks, quotes or angle brackets make those the same place.
  bool Instruction() {
    pos_ += 2;
    if (pos_ >= text_.size() || !IsNameStart(Byte(pos_))) return Fail("bad processing instruction");
    Name();
    for (;;) {
      // Remembers where the last name or value ended: if no blank follows, only "?>" may come
      // next. "<?xml?x>" is refused that way, as are two values without a gap.
      const std::size_t before = pos_;
      SkipSpace();
      if (At("?>")) {
        pos_ += 2;
        return true;
      }
      if (pos_ == before || pos_ >= text_.size() || !IsNameStart(Byte(pos_)))
        return Fail("bad processing instruction");
      if (!Assignment(true)) return Fail("bad processing instruction");
    }
  }

  // name = "value" (or single quotes), blanks allowed around '='. Element values end at their
  // quote, as TinyXML reads them; instruction values must be plain (see Instruction).
  bool Assignment(bool plainValue) {
    Name();
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '=') return false;
    ++pos_;
    SkipSpace();
    if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) return false;
    const char quote = text_[pos_++];
    for (; pos_ < text_.size() && text_[pos_] != quote; ++pos_) {
      const unsigned char c = Byte(pos_);
      // Even the other kind of quote is refused in a plain value.
      if (plainValue && (IsSpace(c) || c == '"' || c == '\'' || c == '<' || c == '>')) return false;
    }
    if (pos_ >= text_.size()) return false;
    ++pos_;
    return true;
  }

  // Gives an empty name if no name character stands here; callers check the first character
  // beforehand, since digits, '-', '.' and ':' may continue a name but not start one.
  std::string_view Name() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(Byte(pos_))) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  bool SkipPast(std::size_t skip, const char* end) {
    // The search starts behind the opening, so the dashes of "<!-->" cannot serve as the end of
    // the comment too.
    const std::size_t at = text_.find(end, pos_ + skip);
    if (at == std::string_view::npos) return Fail("markup not closed");
    pos_ = at + std::strlen(end);
    return true;
  }

  void SkipSpace() {
    while (pos_ < text_.size() && IsSpace(Byte(pos_))) ++pos_;
  }
  // compare throws when pos_ lies beyond the end, so pos_ must never pass text_.size(); near the
  // end it compares the shorter rest and simply finds no match.
  bool At(const char* literal) const { return text_.compare(pos_, std::strlen(literal), literal) == 0; }
  // Where char is signed, bytes from 128 up would be negative without the cast.
  unsigned char Byte(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }
  bool Fail(const char* reason) {
    reason_ = reason;
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  // Names of the open elements, outermost first, as views into the text.
  std::vector<std::string_view> open_;
  const char* reason_ = "";
};

// CR LF and lone CR become LF, as TiXmlDocument::LoadFile does before it parses.
std::string NormalizeLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

}  // namespace

// Takes the text by value because it edits it. On failure the document is empty and error says
// why; on success error is not touched, so callers should pass it in empty.
bool ParseXmlText(std::string text, TiXmlDocument& document, std::string& error) {
  document.Clear();
  // Clear removes only the nodes; an error left from an earlier parse would otherwise still be
  // reported below.
  document.ClearError();
  const std::size_t zero = text.find('\0');
  // Parse reads a C string and stops at the first zero byte, so the text is cut there to let the
  // scan see exactly what TinyXML will.
  if (zero != std::string::npos) text.resize(zero);
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  text = NormalizeLineEnds(text);

  MarkupScan scan(text);
  if (!scan.Run()) {
    error = std::string("Refused markup: ") + scan.Reason();
    return false;
  }
  // With the encoding fixed to legacy, TinyXML does not take it from the declaration, and bytes
  // from 128 up pass through as they are.
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (document.Error()) {
    error = document.ErrorDesc();
    // TinyXML may have built some nodes before it met the error.
    document.Clear();
    return false;
  }
  return true;
}
