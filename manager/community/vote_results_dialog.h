// vote_results_dialog.h: CDialogPollCase (template 138), one answer's row of the poll results, and
// CDialogVoteResults (template 137), the "Poll results" popup.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "community_dialog.h"
#include "community_text.h"
#include "controls.h"

constexpr UINT kVoteResultsDialogId = 137;
constexpr UINT kPollCaseDialogId = 138;

// The answer's label and its percentage on one line.
class CDialogPollCase : public CDialog {
 public:
  CDialogPollCase() : CDialog(kPollCaseDialogId) {}

  BOOL OnInitDialog() override;
  void Fill(const PollResultRow& row, HFONT font);
  int GetPercentWidth() const;
  // Resizes the label to its one line of text in the font, its top-left corner kept; its new width.
  int FitLabel(HFONT font);
  // The label at (0, 0), the percentage at (percentX, 0).
  void PlaceParts(int percentX);

 private:
  CStatic m_percent;
  CStatic m_label;
};

// Built anew at each opening from the last results reply: the question, then one row per answer,
// the user's own answer underlined, every percentage at the same x, 10 pixels right of the longest
// label; the window is sized around them and centred over the configuration window.
class CDialogVoteResults : public CDialog {
 public:
  explicit CDialogVoteResults(const CommunityContext& context)
      : CDialog(kVoteResultsDialogId), m_context(context) {}

  // What the next opening shows: the results, the id of the user's own answer (empty when the
  // user has not voted) and the window it is centred over and owned by.
  void Prepare(const PollResults& results, const std::string& ownAnswer, HWND centreOver);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LayoutPollResults();

  const CommunityContext& m_context;
  PollResults m_results;
  std::string m_ownAnswer;
  HWND m_centreOver = nullptr;
  bool m_laidOut = false;
  std::vector<std::unique_ptr<CDialogPollCase>> m_rows;
};
