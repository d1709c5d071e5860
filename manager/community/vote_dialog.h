// vote_dialog.h: CDialogVote (template 135), the poll box of the News & Polls page.
#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "community_dialog.h"
#include "controls.h"
#include "flat_button.h"
#include "link_label.h"

class CDialogVoteResults;
class TiXmlElement;

constexpr UINT kVoteDialogId = 135;

// The configuration document's poll: its question, one radio button per answer, Submit and
// "View Results >>". Submit posts the chosen answer and, once the server has taken it, records it
// in the document (saved at once) and locks the poll; View Results shows the server's figures in
// the results popup. The poll is always the document's current Poll, which a web update may
// replace.
class CDialogVote : public CCommunityDialog {
 public:
  CDialogVote(const CommunityContext& context, CDialogVoteResults& results)
      : CCommunityDialog(kVoteDialogId, context), m_results(results) {}

  BOOL OnInitDialog() override;
  // One answer button (without its window yet) per Case of the poll.
  void CreatePollRadios();
  // Destroys the answer buttons, for a poll that is shown anew.
  void DestroyPollRadios();
  // The question, the answer buttons below it, Submit and the link below them; the box takes
  // their height.
  void FillPoll();
  // With an answer recorded: that answer checked, every answer and Submit disabled.
  void MarkAnsweredPoll();
  void OnSubmitVote();
  void OnViewResults();

  // The answer buttons in document order, for the tests.
  std::vector<HWND> AnswerButtons() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TiXmlElement* Poll() const;
  void ShowPollCase(CRadioGroupButton& button, const TiXmlElement& answer, int y);

  CDialogVoteResults& m_results;
  CStatic m_question;
  CLinkLabel m_viewResults;
  CButton m_submit;
  int m_questionWidth = 0;  // the template's, where a question of any length starts its fitting
  std::vector<std::pair<TiXmlElement*, std::unique_ptr<CRadioGroupButton>>> m_pollRadios;
};
