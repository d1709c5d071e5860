/*
 * Checks what the user typed, builds the form bodies and reads the server's replies. Contact and
 * subscription fields first pass a check that names the first wrong field; the body functions then
 * encode the values, and the reply goes to the matching judge or, for poll results, to
 * ParsePollResults. The functions keep no state and neither send nor show anything; they work from
 * their arguments and the constant texts.
 */
#include "community_text.h"

#include <cstdlib>

#include <tinyxml.h>

#include "net_text.h"
#include "xml_text.h"

const char kNotUnderstood[] = "The server's answer was not understood. Please try again later.";
// Serves both as the first entry of the subject list and as the value CheckContactFields refuses,
// so the two cannot drift apart.
const char kChooseSubject[] = "- Choose your subject -";
const char* const kContactSubjects[5] = {kChooseSubject, "Problem with screensaver",
                                         "Problem with this manager", "Feature Suggestion", "Other"};

namespace {

const char kBadAddress[] = "Please check that you entered a valid e-mail address";
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAddressByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '-' || c == '_' || c == '.';
}

// Non-empty names of address bytes joined by single dots; `names` counts them.
bool IsDottedNames(const std::string& part, int& names) {
  // Counts from 0 on each call: "mail.example.com" gives 3. After a false result the count is only
  // partial.
  names = 0;
  if (part.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = part.find('.', start);
    const std::size_t end = dot == std::string::npos ? part.size() : dot;
    // An empty name means a dot at either end or two in a row. For "a." the start moves to 2, the
    // size of the part, so end equals start.
    if (end == start) return false;
    for (std::size_t i = start; i < end; ++i)
      if (!IsAddressByte(part[i])) return false;
    ++names;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    // Only the text is lowered, so the prefix must be given in lower case.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsDecimalNumber(const std::string& text) {
  // Accepts digits with at most one point, so "12.5", ".5" and "5." pass, while "-1", "1e3" and
  // "1.2.3" fail. The length limit counts the point too.
  constexpr std::size_t kLongest = 16;
  if (text.empty() || text.size() > kLongest) return false;
  bool digits = false, point = false;
  for (const char c : text) {
    if (IsDigit(c)) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A lone "." has passed the loop but holds no number.
  return digits;
}

// Takes its text by value because EncodeFormValue changes its argument in place.
std::string Encoded(std::string text) {
  EncodeFormValue(text);
  return text;
}

std::string AttributeText(const TiXmlElement* element, const char* name) {
  // TinyXML returns null for a missing attribute, and a std::string must not be built from null.
  const char* value = element->Attribute(name);
  return value ? value : "";
}

}  // namespace

std::string FormatNewsDate(const std::string& date) {
  // The size test comes first so that the indexes stay in range. Only the first ten characters are
  // checked and used: "2024-03-05 10:00" becomes "05 Mar 2024", and a text of another shape is
  // returned unchanged.
  const bool dated = date.size() >= 10 && IsDigit(date[0]) && IsDigit(date[1]) && IsDigit(date[2]) &&
                     IsDigit(date[3]) && date[4] == '-' && IsDigit(date[5]) && IsDigit(date[6]) &&
                     date[7] == '-' && IsDigit(date[8]) && IsDigit(date[9]);
  if (!dated) return date;
  const int month = std::atoi(date.substr(5, 2).c_str());
  // The range test keeps the index within 0 to 11; a month such as 00 or 13 gives an empty name.
  const std::string name = month >= 1 && month <= 12 ? kMonths[month - 1] : "";
  return date.substr(8, 2) + " " + name + " " + date.substr(0, 4);
}

bool IsWebAddress(const std::string& href) {
  std::size_t hostStart = 0;
  if (StartsWithIgnoringCase(href, "http://"))
    hostStart = 7;
  else if (StartsWithIgnoringCase(href, "https://"))
    hostStart = 8;
  else
    return false;
  // Refuses spaces, control characters and DEL anywhere in the address. Without the cast, bytes
  // above 127 would be negative where char is signed and be refused too.
  for (const char c : href)
    if (static_cast<unsigned char>(c) <= ' ' || c == 127) return false;
  return hostStart < href.size() && href.find_first_of("/?#", hostStart) != hostStart;
}

bool IsValidEmail(const std::string& text) {
  const std::size_t at = text.find('@');
  if (at == std::string::npos) return false;
  int localNames = 0, domainNames = 0;
  return IsDottedNames(text.substr(0, at), localNames) && IsDottedNames(text.substr(at + 1), domainNames) &&
         domainNames >= 2;
}

std::string TrimWhiteSpace(const std::string& text) {
  static const char kWhite[] = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kWhite);
  // Text of white space alone ends here; substr would throw on npos as its start.
  if (first == std::string::npos) return {};
  // Both positions are inclusive, hence the + 1: in "  hi " they are 2 and 3, so two characters
  // are kept.
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// Tests name, address, subject and message in that order and stops at the first fault, so the user
// is told of one at a time. An empty FormCheck means that all passed.
FormCheck CheckContactFields(const ContactFields& fields) {
  using Field = FormCheck::Field;
  if (TrimWhiteSpace(fields.name).empty()) return {Field::Name, "Please enter your name"};
  if (!IsValidEmail(fields.email)) return {Field::Email, kBadAddress};
  if (fields.subject == kChooseSubject)
    return {Field::Subject, "Please check that you selected a subject from the drop-down menu"};
  if (TrimWhiteSpace(fields.message).empty())
    return {Field::Message, "Please check that you entered your message in the 'Your Message' field"};
  return {};
}

std::string ContactBody(const ContactFields& fields) {
  // Name and message are trimmed just as the check trimmed them. The address needs no trimming,
  // since IsValidEmail lets no white space through.
  return "submitted=&name=" + Encoded(TrimWhiteSpace(fields.name)) + "&email=" + Encoded(fields.email) +
         "&subject=" + Encoded(fields.subject) + "&message=" + Encoded(TrimWhiteSpace(fields.message));
}

FormCheck CheckSubscribeAddress(const std::string& address) {
  // An empty address would fail the next test as well; it is caught first to get its own message.
  if (address.empty()) return {FormCheck::Field::Email, "Please input your email"};
  if (!IsValidEmail(address)) return {FormCheck::Field::Email, kBadAddress};
  return {};
}

std::string SubscribeBody(const std::string& address) {
  return "email=" + Encoded(address);
}

std::string VoteBody(const std::string& pollId, const std::string& caseId) {
  return "q=" + Encoded(pollId) + "&a=" + Encoded(caseId);
}

std::string PollResultsBody(const std::string& pollId) {
  return "poll=" + Encoded(pollId);
}

FormVerdict JudgeContactReply(const std::string& reply) {
  // The whole reply must match exactly, so "Done" followed by a line break counts as not
  // understood.
  if (reply == "Done") return {true, true, "Your message has been successfully sent"};
  return {false, false, kNotUnderstood};
}

FormVerdict JudgeSubscribeReply(const std::string& reply) {
  // The reply is compared as text, not as a number; a code other than these three ends as not
  // understood.
  if (reply == "200") return {true, true, "Your e-mail has been added successfully"};
  if (reply == "300")
    return {false, false, "Server response: Your e-mail is already in our subscription list"};
  if (reply == "304") return {false, false, "Server response: Please enter a valid e-mail address"};
  return {false, false, kNotUnderstood};
}

FormVerdict JudgeVoteReply(const std::string& reply) {
  if (reply == "OK") return {true, true, "Your vote has been successfully submitted"};
  return {false, false, kNotUnderstood};
}

bool ParsePollResults(const std::string& text, PollResults& results) {
  TiXmlDocument document;
  std::string why;
  if (!ParseXmlText(text, document, why)) return false;
  const TiXmlElement* poll = document.RootElement();
  if (!poll || poll->ValueStr() != "Poll") return false;
  // Rows gather in a local object that is copied out at the very end, so a refused reply leaves
  // the caller's results unchanged.
  PollResults parsed;
  parsed.question = AttributeText(poll, "question");
  for (const TiXmlElement* c = poll->FirstChildElement("Case"); c; c = c->NextSiblingElement("Case")) {
    // Tested before a row is added: exactly kMaxPollResultRows cases pass, and one more refuses
    // the whole reply rather than cutting it short.
    if (parsed.rows.size() == kMaxPollResultRows) return false;
    PollResultRow row{AttributeText(c, "id"), AttributeText(c, "label"), AttributeText(c, "part")};
    // A missing part counts as zero votes' worth, "0", but one that is present and empty fails the
    // number test below.
    if (!c->Attribute("part")) row.part = "0";
    if (!IsDecimalNumber(row.part)) return false;
    parsed.rows.push_back(row);
  }
  // A poll without cases leaves nothing to show and is refused like a malformed one.
  if (parsed.rows.empty()) return false;
  results = parsed;
  return true;
}
