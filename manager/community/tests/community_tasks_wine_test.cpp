// The four form posts of the community pages against the loopback catalog server, which also
// plays the site server: what each sends, the progress dialog's texts, and what the user is told
// of every reply, of bad and empty replies and of a failed request.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "catalog_client.h"
#include "community_tasks.h"
#include "progress_dialog.h"
#include "uidriver.h"
#include "web_client.h"
#include "win32_services.h"

namespace {

using catalogtest::AnswerBox;
using catalogtest::Count;
using catalogtest::Log;
using catalogtest::User;

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

struct Post {
  const char* name;
  FormReply (*task)(const FormPoster&, const std::string&);
  std::string body;
  const char* caption;
  const char* status;
  const char* logged;  // the server's log line up to the body
  FormVerdict (*judge)(const std::string&);
};

const Post kPosts[] = {
    {"contact", SendContactTask,
     ContactBody({"Ann Lee", "ann.lee@mail.example", "Feature Suggestion", "More falls,\r\nplease & thanks"}),
     "Contact Us", "Sending your message",
     "POST /manager/contact/index.html\tdozEzuzoze\tapplication/x-www-form-urlencoded\t", JudgeContactReply},
    {"subscribe", SubscribeTask, SubscribeBody("ann.lee@mail.example"), "Subscribe",
     "Sending your e-mail to server",
     "POST /subscribe_manager.php\tdozEzuzoze\tapplication/x-www-form-urlencoded\t", JudgeSubscribeReply},
    {"vote", SubmitVoteTask, VoteBody("12&x", "2 b"), "Poll", "Submitting your vote",
     "POST /manager/vote/\tdozEzuzoze\tapplication/x-www-form-urlencoded\t", JudgeVoteReply},
    {"results", PollResultsTask, PollResultsBody("12&x"), "Poll", "Retrieving Results",
     "POST /manager/vote/view.html\tdozEzuzoze\tapplication/x-www-form-urlencoded\t", nullptr},
};

class CommunityTasksWineTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogtest::PointManagerAtServer()) << "run through run_with_catalog_server";
    SetWebTimeouts(3000, 3000, 3000);
    Scenario("update");
  }

  void Scenario(const std::string& name) { ASSERT_TRUE(catalogtest::Scenario(name)) << name; }

  // Runs a post while the user's thread reads the progress dialog (when asked, with the server holding
  // its answer until then) and, when boxWaitMs is not 0, answers the box that the task ends with; `box`
  // is its text, empty when none came.
  FormReply Run(const Post& post, DWORD boxWaitMs, std::wstring& box, std::wstring* caption = nullptr,
                std::wstring* status = nullptr) {
    User user([&] {
      if (caption) {
        HWND dialog = uidriver::WaitForWindow(L"#32770", nullptr, 10000, GetCurrentProcessId());
        for (int i = 0; dialog && i < 2000 && uidriver::ItemText(dialog, 1060) == L"Static"; ++i) Sleep(5);
        if (dialog) {
          *caption = uidriver::Text(dialog);
          *status = uidriver::ItemText(dialog, 1060);
        }
        catalogtest::ReleaseReply();
      }
      if (boxWaitMs) box = AnswerBox(boxWaitMs);
    });
    return post.task(poster, post.body);
  }

  // Every worker has returned, so none can show a box any more: a worker shows its box before it
  // returns, and a box nobody answers keeps it running.
  testing::AssertionResult NoBoxLeft() {
    for (int i = 0; i < 1000 && progress.IsWorking(); ++i) Sleep(10);
    if (!progress.IsWorking()) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "a worker is still running, with the box \"" << Narrow(AnswerBox(1000)) << "\"";
  }

  Win32Registry registry;
  CProgressDialog progress;
  FormPoster poster{progress, nullptr, registry};
};

TEST_F(CommunityTasksWineTest, EachPostSendsItsEncodedBodyUnderItsOwnTexts) {
  EXPECT_EQ(kPosts[0].body,
            "submitted=&name=Ann%20Lee&email=ann%2Elee%40mail%2Eexample&subject=Feature%20Suggestion"
            "&message=More%20falls%2C%0D%0Aplease%20%26%20thanks");
  EXPECT_EQ(kPosts[2].body, "q=12%26x&a=2%20b");
  EXPECT_EQ(kPosts[3].body, "poll=12%26x");
  // The server holds each answer until the progress dialog has been read, however long that takes.
  SetWebTimeouts(3000, 3000, 20000);
  for (const Post& post : kPosts) {
    Scenario("replies-held");
    std::wstring box, caption, status;
    const FormReply reply = Run(post, 0, box, &caption, &status);
    EXPECT_TRUE(reply.answered) << post.name;
    EXPECT_EQ(Narrow(caption), post.caption) << post.name;
    EXPECT_EQ(Narrow(status), post.status) << post.name;
    const std::string log = Log();
    EXPECT_EQ(Count(log, std::string(post.logged) + post.body + "\n"), 1) << post.name << "\n" << log;
  }
  EXPECT_TRUE(NoBoxLeft());
}

TEST_F(CommunityTasksWineTest, TheServersRepliesAreJudgedAndTold) {
  const struct {
    const char* scenario;
    const Post& post;
    bool taken;
    const char* text;
  } cases[] = {
      {"update", kPosts[0], true, "Your message has been successfully sent"},
      {"update", kPosts[1], true, "Your e-mail has been added successfully"},
      {"subscribe-300", kPosts[1], false, "Server response: Your e-mail is already in our subscription list"},
      {"subscribe-304", kPosts[1], false, "Server response: Please enter a valid e-mail address"},
      {"update", kPosts[2], true, "Your vote has been successfully submitted"},
      {"replies-bad", kPosts[0], false, kNotUnderstood},
      {"replies-bad", kPosts[1], false, kNotUnderstood},
      {"replies-bad", kPosts[2], false, kNotUnderstood},
      {"replies-empty", kPosts[0], false, kNotUnderstood},
      {"replies-empty", kPosts[1], false, kNotUnderstood},
      {"replies-empty", kPosts[2], false, kNotUnderstood},
  };
  for (const auto& c : cases) {
    Scenario(c.scenario);
    std::wstring taskBox, told;
    const FormReply reply = Run(c.post, 0, taskBox);
    ASSERT_TRUE(reply.answered) << c.scenario << " " << c.post.name;
    bool taken = false;
    {
      User user([&] { told = AnswerBox(5000); });
      taken = TellVerdict(nullptr, reply, c.post.judge);
    }
    EXPECT_EQ(taken, c.taken) << c.scenario << " " << c.post.name;
    EXPECT_EQ(Narrow(told), c.text) << c.scenario << " " << c.post.name;
  }
}

TEST_F(CommunityTasksWineTest, ResultsAreReadOrNotUnderstood) {
  const struct {
    const char* scenario;
    bool understood;
  } cases[] = {{"update", true}, {"replies-bad", false}, {"replies-empty", false}};
  for (const auto& c : cases) {
    Scenario(c.scenario);
    std::wstring told;
    PollResults results;
    bool shown = false;
    {
      User user([&] {
        if (!c.understood) told = AnswerBox(8000);
      });
      shown = FetchPollResults(poster, nullptr, "12", results);
    }
    EXPECT_EQ(shown, c.understood) << c.scenario;
    EXPECT_EQ(Narrow(told), c.understood ? "" : kNotUnderstood) << c.scenario;
    if (c.understood) {
      EXPECT_EQ(results.question, "Which falls do you like best?");
      ASSERT_EQ(results.rows.size(), 3u);
      EXPECT_EQ(results.rows[1].label, "The Changed Falls of the North");
      EXPECT_EQ(results.rows[1].part, "35");
    }
  }
  EXPECT_TRUE(NoBoxLeft());
}

TEST_F(CommunityTasksWineTest, AFailedRequestShowsItsErrorOnlyAndIsNotJudged) {
  Scenario("replies-error");
  for (const Post& post : kPosts) {
    std::wstring taskBox;
    const FormReply reply = Run(post, 8000, taskBox);
    EXPECT_FALSE(reply.answered) << post.name;
    EXPECT_EQ(Narrow(taskBox), kConnectionProblem) << post.name;
    if (!post.judge) continue;
    EXPECT_FALSE(TellVerdict(nullptr, reply, post.judge)) << post.name;
    EXPECT_TRUE(NoBoxLeft()) << post.name;
  }
  std::wstring told;
  PollResults results;
  {
    User user([&] { told = AnswerBox(8000); });
    EXPECT_FALSE(FetchPollResults(poster, nullptr, "12", results));
  }
  EXPECT_EQ(Narrow(told), kConnectionProblem);
}

}  // namespace
