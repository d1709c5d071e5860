/*
 * Pins the text rules behind the community pages: how a news date is shown, which addresses and
 * form fields are accepted, how form bodies are encoded and how the server's replies are read. The
 * tests call the functions directly, with no window or server. Nearly all walk a table of inputs
 * and expected results with EXPECT checks, so one failing row does not hide the rows after it.
 */
#include "community_text.h"

#include <gtest/gtest.h>

// Only the first ten characters count, so a time or a stray letter after the day is dropped. A
// month outside 1 to 12 still gives a result with an empty name: "2006-13-24" becomes "24", two
// spaces and "2006".
TEST(FormatNewsDate, DayMonthNameYear) {
  const struct {
    std::string date, shown;
  } cases[] = {
      {"2006-02-24 10:00:00", "24 Feb 2006"},
      {"2007-12-05", "05 Dec 2007"},
      {"2007-01-31x", "31 Jan 2007"},
      {"2006-13-24", "24  2006"},
      {"2006-00-01", "01  2006"},
      // Too short for a day, or not a date at all: shown as it stands, never read past its end.
      {"2007-12-5", "2007-12-5"},
      {"2007-12", "2007-12"},
      {"", ""},
      {"yesterday!", "yesterday!"},
      {"2007/12/05", "2007/12/05"},
      {"2007-1a-05", "2007-1a-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNewsDate(c.date), c.shown) << c.date;
}

TEST(IsWebAddress, OnlyHttpAndHttpsWithAHost) {
  const struct {
    const char* href;
    bool opened;
  } cases[] = {
      {"http://www.quillmark.example/news/1", true},
      {"https://www.quillmark.example/", true},
      {"HTTP://host", true},
      {"HtTpS://host?x=1", true},
      {"file:///C:/Windows/system32/calc.exe", false},
      {"C:\\Windows\\system32\\calc.exe", false},
      {"calc", false},
      {"javascript:alert(1)", false},
      {"mailto:me@example.org", false},
      {"ftp://host/x", false},
      {"\\\\server\\share\\run.exe", false},
      {" http://host", false},
      {"http://", false},
      {"http:///path", false},
      {"http://host/a b", false},
      {"http://host/\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.href), c.opened) << c.href;
}

// The rule is narrower than the mail standards: '+' is refused although real addresses may hold
// it. The domain needs a dot, and no dot may come first, last or next to another on either side of
// the '@'. The row with \xE4 covers a byte outside ASCII; the escape ends at the 'm', which is not
// a hex digit.
TEST(IsValidEmail, RefusesWhatCannotBeAnAddress) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"john.smith@mail.example.org", true},
      {"a-b_c.d@x-y_z.org", true},
      {"J0@EXAMPLE.COM", true},
      {"john+news@example.org", false},
      {"john smith@example.org", false},
      {"a@b@example.org", false},
      {"@", false},
      {"@example.org", false},
      {"john@", false},
      {"john@localhost", false},
      {"john@.example.org", false},
      {"john@example.org.", false},
      {"john@example..org", false},
      {".john@example.org", false},
      {"john.@example.org", false},
      {"jo..hn@example.org", false},
      {"<your e-mail>", false},
      {"john@ex\xE4mple.org", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidEmail(c.text), c.valid) << c.text;
}

// The first failing row has all four fields bad and expects Name, so the user is told of one
// problem at a time. Blanks around a name are accepted, while a single blank before the e-mail
// address makes it invalid. A name or message of nothing but white space counts as empty, and
// kChooseSubject counts as no choice.
TEST(CheckContactFields, FirstFailingFieldInOrder) {
  using Field = FormCheck::Field;
  const ContactFields good{"  John Smith ", "john@example.org", "Other", "Hello"};
  const struct {
    ContactFields fields;
    Field field;
    const char* text;
  } cases[] = {
      {good, Field::None, ""},
      {{"   ", "bad", kChooseSubject, ""}, Field::Name, "Please enter your name"},
      {{"\t\r\n", "john@example.org", "Other", "Hello"}, Field::Name, "Please enter your name"},
      {{"John", "john@example", "Other", "Hello"},
       Field::Email,
       "Please check that you entered a valid e-mail address"},
      {{"John", " john@example.org", "Other", "Hello"},
       Field::Email,
       "Please check that you entered a valid e-mail address"},
      {{"John", "john@example.org", kChooseSubject, "Hello"},
       Field::Subject,
       "Please check that you selected a subject from the drop-down menu"},
      {{"John", "john@example.org", "Other", "\r\n\r\n"},
       Field::Message,
       "Please check that you entered your message in the 'Your Message' field"},
      {{"John", "john@example.org", "Other", ""},
       Field::Message,
       "Please check that you entered your message in the 'Your Message' field"},
  };
  for (const auto& c : cases) {
    const FormCheck check = CheckContactFields(c.fields);
    EXPECT_EQ(check.field, c.field) << c.fields.name << "|" << c.fields.email;
    EXPECT_EQ(check.text, c.text);
    EXPECT_EQ(check.ok(), c.field == Field::None);
  }
}

// Letters, digits, '-' and '_' pass as they are; the dot is encoded too, as %2E. A space becomes
// %20 and not '+', and a real '+' becomes %2B. ContactBody also trims the name. Encoding '&' and
// '=' keeps a value inside its own field: the id "7&a=1" must not add a second answer to the vote.
TEST(FormBodies, EveryValueEncoded) {
  const struct {
    std::string body, expected;
  } cases[] = {
      {ContactBody({"  John Smith ", "a.b@x-y.org", "Problem with screensaver", "Line one\r\nLine two"}),
       "submitted=&name=John%20Smith&email=a%2Eb%40x-y%2Eorg&subject=Problem%20with%20screensaver"
       "&message=Line%20one%0D%0ALine%20two"},
      {ContactBody({"A&B=C", "a_b@c.de", "Other", "50% + 1?"}),
       "submitted=&name=A%26B%3DC&email=a_b%40c%2Ede&subject=Other&message=50%25%20%2B%201%3F"},
      {SubscribeBody("first.last-x_y@mail-x_y.example"), "email=first%2Elast-x_y%40mail-x_y%2Eexample"},
      {VoteBody("12", "3"), "q=12&a=3"},
      {VoteBody("7&a=1", "2 b"), "q=7%26a%3D1&a=2%20b"},
      {VoteBody("", ""), "q=&a="},
      {PollResultsBody("12"), "poll=12"},
      {PollResultsBody("1&q=2"), "poll=1%26q%3D2"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.body, c.expected);
}

// An empty address gets a text of its own, and anything else that fails gets the one for an
// invalid address. An accepted address leaves the text empty.
TEST(CheckSubscribeAddress, EmptyThenInvalid) {
  const struct {
    const char* address;
    bool ok;
    const char* text;
  } cases[] = {
      {"", false, "Please input your email"},
      {"<your e-mail>", false, "Please check that you entered a valid e-mail address"},
      {"me@", false, "Please check that you entered a valid e-mail address"},
      {"me@example.org", true, ""},
  };
  for (const auto& c : cases) {
    const FormCheck check = CheckSubscribeAddress(c.address);
    EXPECT_EQ(check.ok(), c.ok) << c.address;
    EXPECT_EQ(check.text, c.text) << c.address;
  }
}

// A reply must match to the letter: other case or a trailing line break makes it not understood,
// so an error page can never pass for success. The codes 300 and 304 are understood but still
// refusals, so taken stays false while the text names the reason.
TEST(JudgeReplies, ExactRepliesOnlyAndEverythingElseNotUnderstood) {
  const struct {
    FormVerdict (*judge)(const std::string&);
    const char* reply;
    bool taken;
    bool information;
    const char* text;
  } cases[] = {
      {JudgeContactReply, "Done", true, true, "Your message has been successfully sent"},
      {JudgeContactReply, "Done\r\n", false, false, kNotUnderstood},
      {JudgeContactReply, "done", false, false, kNotUnderstood},
      {JudgeContactReply, "", false, false, kNotUnderstood},
      {JudgeSubscribeReply, "200", true, true, "Your e-mail has been added successfully"},
      {JudgeSubscribeReply, "300", false, false,
       "Server response: Your e-mail is already in our subscription list"},
      {JudgeSubscribeReply, "304", false, false, "Server response: Please enter a valid e-mail address"},
      {JudgeSubscribeReply, "200\n", false, false, kNotUnderstood},
      {JudgeSubscribeReply, "500", false, false, kNotUnderstood},
      {JudgeSubscribeReply, "", false, false, kNotUnderstood},
      {JudgeVoteReply, "OK", true, true, "Your vote has been successfully submitted"},
      {JudgeVoteReply, "ok", false, false, kNotUnderstood},
      {JudgeVoteReply, "OK\n", false, false, kNotUnderstood},
      {JudgeVoteReply, "<html>Error</html>", false, false, kNotUnderstood},
      {JudgeVoteReply, "", false, false, kNotUnderstood},
  };
  for (const auto& c : cases) {
    const FormVerdict verdict = c.judge(c.reply);
    EXPECT_EQ(verdict.taken, c.taken) << c.reply;
    EXPECT_EQ(verdict.information, c.information) << c.reply;
    EXPECT_EQ(verdict.text, c.text) << c.reply;
  }
  // Were this text empty, the rows above would accept a verdict that tells the user nothing.
  EXPECT_STRNE(kNotUnderstood, "");
}

// A missing label is read as empty and a missing part as "0", and an element other than Case adds
// no row. The rows keep the order of the document.
TEST(ParsePollResults, QuestionAndOneRowPerCase) {
  PollResults results;
  ASSERT_TRUE(ParsePollResults(
      "<?xml version=\"1.0\"?>\n<Poll question=\"Which falls?\">\n"
      " <Case id=\"1\" label=\"Fresh\" part=\"62.5\"/>\n <Case id=\"2\" label=\"Changed\" part=\"37.5\"/>\n"
      " <Case id=\"3\" part=\"0\"/>\n <Case id=\"4\" label=\"None yet\"/>\n <Other/>\n</Poll>\n",
      results));
  EXPECT_EQ(results.question, "Which falls?");
  // The loop below indexes four rows, so a wrong count has to stop the test here.
  ASSERT_EQ(results.rows.size(), 4u);
  const PollResultRow expected[] = {
      {"1", "Fresh", "62.5"}, {"2", "Changed", "37.5"}, {"3", "", "0"}, {"4", "None yet", "0"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(results.rows[i].id, expected[i].id);
    EXPECT_EQ(results.rows[i].label, expected[i].label);
    EXPECT_EQ(results.rows[i].part, expected[i].part);
  }
}

TEST(ParsePollResults, RefusesRepliesThatAreNotResults) {
  std::string many = "<Poll question=\"q\">";
  // The "<=" makes one row more than the limit: a limit of 3 would give 4 rows. Each row is valid
  // by itself, so only their number can cause the refusal.
  for (std::size_t i = 0; i <= kMaxPollResultRows; ++i) many += "<Case id=\"1\" label=\"a\" part=\"1\"/>";
  many += "</Poll>";
  // A part that is present but empty refuses the whole reply, unlike a missing one. So do a sign,
  // a second dot, letters and a figure of 17 digits. A poll without a single Case is refused as
  // well, even when its question is there.
  const std::string cases[] = {
      "",
      "OK",
      "<html><body>Error</body></html>",
      "<Results><Case id=\"1\" label=\"a\" part=\"1\"/></Results>",
      "<Poll question=\"q\"><Case id=\"1\" label=\"a\" part=\"lots\"/></Poll>",
      "<Poll question=\"q\"><Case id=\"1\" label=\"a\" part=\"1.2.3\"/></Poll>",
      "<Poll question=\"q\"><Case id=\"1\" label=\"a\" part=\"\"/></Poll>",
      "<Poll question=\"q\"><Case id=\"1\" label=\"a\" part=\"-5\"/></Poll>",
      "<Poll question=\"q\"><Case id=\"1\" label=\"a\" part=\"12345678901234567\"/></Poll>",
      "<Poll question=\"q\"><Case",
      many,
      "<Poll question=\"No answers\"/>",
      "<Poll question=\"q\"><Other id=\"1\"/></Poll>",
  };
  for (const std::string& text : cases) {
    PollResults results;
    // A refused reply must leave the caller's results alone. The marker differs from every
    // question in the table, so a parser that stored the question before it found the fault would
    // be caught.
    results.question = "kept";
    EXPECT_FALSE(ParsePollResults(text, results)) << text.substr(0, 80);
    EXPECT_EQ(results.question, "kept");
  }
}
