/*
 * Sends the forms of the community pages and tells the user how they fared. Each task function
 * picks a caption, a status line and an address and hands them to Post, which runs the request
 * under the progress dialog and fills a FormReply. TellVerdict and FetchPollResults go on only
 * with an answered reply, so a failed or cancelled post brings no further box from here.
 */
#include "community_tasks.h"

#include "net_tasks.h"
#include "progress_dialog.h"
#include "web_client.h"

namespace {

FormReply Post(const FormPoster& poster, const char* caption, const char* status, const std::string& url,
               const std::string& body) {
  const INT_PTR ended = PostFormTask(poster.progress, poster.owner, caption, status, url, body);
  FormReply reply;
  // The worker ends the dialog only after its last change to the client, so after it did the
  // finished flag and the last error belong to this post.
  reply.answered = ended == kTaskFinished && IsDownloadFinished() && GetLastWebError().empty();
  // Read only for an answered post; otherwise text stays empty and cannot carry over an earlier
  // response.
  if (reply.answered) reply.text = GetResponse();
  return reply;
}

}  // namespace

FormReply SendContactTask(const FormPoster& poster, const std::string& body) {
  return Post(poster, "Contact Us", "Sending your message",
              CatalogUrl(poster.registry, "/manager/contact/index.html"), body);
}

FormReply SubscribeTask(const FormPoster& poster, const std::string& body) {
  return Post(poster, "Subscribe", "Sending your e-mail to server",
              SiteUrl(poster.registry, "/subscribe_manager.php"), body);
}

FormReply SubmitVoteTask(const FormPoster& poster, const std::string& body) {
  return Post(poster, "Poll", "Submitting your vote", CatalogUrl(poster.registry, "/manager/vote/"), body);
}

FormReply PollResultsTask(const FormPoster& poster, const std::string& body) {
  return Post(poster, "Poll", "Retrieving Results", CatalogUrl(poster.registry, "/manager/vote/view.html"),
              body);
}

bool TellVerdict(HWND box, const FormReply& reply, FormVerdict (*judge)(const std::string& reply)) {
  // The judge sees complete replies only, so it need not tell an empty reply from a failed post.
  if (!reply.answered) return false;
  const FormVerdict verdict = judge(reply.text);
  ::MessageBoxA(box, verdict.text.c_str(), kManagerBoxCaption,
                verdict.information ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
  return verdict.taken;
}

bool FetchPollResults(const FormPoster& poster, HWND box, const std::string& pollId, PollResults& results) {
  // Posts and waits for the end of the task before parsing; results changes only when true is
  // returned.
  const FormReply reply = PollResultsTask(poster, PollResultsBody(pollId));
  if (!reply.answered) return false;
  if (ParsePollResults(reply.text, results)) return true;
  ::MessageBoxA(box, kNotUnderstood, kManagerBoxCaption, MB_ICONEXCLAMATION);
  return false;
}
