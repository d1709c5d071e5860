// community_text.h: FormatNewsDate, IsWebAddress, IsValidEmail, TrimWhiteSpace, ContactFields,
// FormCheck, CheckContactFields, ContactBody, CheckSubscribeAddress, SubscribeBody, VoteBody,
// PollResultsBody, FormVerdict, JudgeContactReply, JudgeSubscribeReply, JudgeVoteReply,
// PollResultRow, PollResults and ParsePollResults: the pure rules of the news items, the
// newsletter box, the poll box and the contact form.
//
// Every value that goes into a form body is form-encoded (EncodeFormValue), the poll's ids too.
// A reply is compared whole and exactly; a reply that is none of the expected ones, the empty
// reply among them, is judged "not understood" so that the user always learns what came of a
// request that the server did answer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// "2006-02-24 10:00:00" -> "24 Feb 2006": the day, the month's short name and the year. A month
// outside 1..12 gives an empty name ("24  2006"). A text that does not begin with four digits,
// '-', two digits, '-' and two digits is shown as it stands.
std::string FormatNewsDate(const std::string& date);

// Only "http://" and "https://" addresses with a host and no blanks or control characters are
// opened from a news item; the scheme's letter case does not matter.
bool IsWebAddress(const std::string& href);

// One at sign between a local part and a domain, both made only of ASCII letters, digits, '-',
// '_' and '.'; neither part empty, no part beginning or ending with a dot or holding two dots in
// a row, and a domain of at least two names.
bool IsValidEmail(const std::string& text);

// Without blanks, tabs and line breaks at both ends.
std::string TrimWhiteSpace(const std::string& text);

extern const char kNotUnderstood[];
extern const char kChooseSubject[];  // "- Choose your subject -"
// The subjects in the order they are added to the (sorted) list.
extern const char* const kContactSubjects[5];

struct ContactFields {
  std::string name;
  std::string email;
  std::string subject;
  std::string message;
};

// The outcome of a local check: the field to focus and the box's text, or Field::None when the
// form may be sent.
struct FormCheck {
  enum class Field { None, Name, Email, Subject, Message };
  Field field = Field::None;
  std::string text;
  bool ok() const { return field == Field::None; }
};

// The checks of Send Message in the order of the fields; the first that fails decides.
FormCheck CheckContactFields(const ContactFields& fields);
// "submitted=&name=...&email=...&subject=...&message=..." with the name and the message trimmed
// and every value encoded.
std::string ContactBody(const ContactFields& fields);

// Subscribe: an empty address, then one that IsValidEmail refuses (the placeholder among them).
FormCheck CheckSubscribeAddress(const std::string& address);
std::string SubscribeBody(const std::string& address);  // "email=" + encoded address

std::string VoteBody(const std::string& pollId, const std::string& caseId);  // "q=..&a=.."
std::string PollResultsBody(const std::string& pollId);                      // "poll=.."

// What a reply that the server sent in full means to the user: whether the server took the
// request, and the text of the box to show (information icon when `information`).
struct FormVerdict {
  bool taken = false;
  bool information = false;
  std::string text;
};
FormVerdict JudgeContactReply(const std::string& reply);    // "Done"
FormVerdict JudgeSubscribeReply(const std::string& reply);  // "200", "300", "304"
FormVerdict JudgeVoteReply(const std::string& reply);       // "OK"

// The results reply: root Poll with question, Case children with id, label and part (a decimal
// number, shown with "%" after it). A Case without label shows an empty label, one without part
// "0%".
struct PollResultRow {
  std::string id;
  std::string label;
  std::string part;
};
struct PollResults {
  std::string question;
  std::vector<PollResultRow> rows;
};
constexpr std::size_t kMaxPollResultRows = 100;
// False for a reply that is not XML, has no Poll root, no answer, more than kMaxPollResultRows
// answers or a part that is not a decimal number.
bool ParsePollResults(const std::string& text, PollResults& results);
