// community_tasks.h: FormPoster, FormReply, SendContactTask, SubscribeTask, SubmitVoteTask,
// PollResultsTask and TellVerdict: the four form posts of the community pages, each over
// PostFormTask under the progress dialog, and what the user is told of their replies.
#pragma once

#include <windows.h>

#include <string>

#include "community_text.h"
#include "services.h"

class CProgressDialog;

// What a post runs with: the progress dialog, the owner of the task's error box (the main
// configuration dialog) and the registry that names the servers.
struct FormPoster {
  CProgressDialog& progress;
  HWND owner;
  Registry& registry;
};

// What came of a post. `answered`: the server's reply was read in full, and `text` is that reply
// (which may be empty). A failed request has shown its error box already, a cancelled one nothing.
struct FormReply {
  bool answered = false;
  std::string text;
};

// POST catalog "/manager/contact/index.html", "Contact Us" / "Sending your message".
FormReply SendContactTask(const FormPoster& poster, const std::string& body);
// POST site "/subscribe_manager.php", "Subscribe" / "Sending your e-mail to server".
FormReply SubscribeTask(const FormPoster& poster, const std::string& body);
// POST catalog "/manager/vote/", "Poll" / "Submitting your vote".
FormReply SubmitVoteTask(const FormPoster& poster, const std::string& body);
// POST catalog "/manager/vote/view.html", "Poll" / "Retrieving Results".
FormReply PollResultsTask(const FormPoster& poster, const std::string& body);

// For a reply that came in full: shows the judge's text in a box owned by `box` (information or
// exclamation icon) and returns whether the server took the request. After a failure or Cancel it
// shows nothing and returns false.
bool TellVerdict(HWND box, const FormReply& reply, FormVerdict (*judge)(const std::string& reply));

// View Results: posts the poll's id and reads the results. A reply that is not results is told as
// not understood (in a box owned by `box`). True with the results when they can be shown.
bool FetchPollResults(const FormPoster& poster, HWND box, const std::string& pollId, PollResults& results);
