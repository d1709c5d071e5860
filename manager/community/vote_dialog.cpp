/*
 * Runs the poll box: it turns the Case elements of the configuration's poll into radio buttons,
 * lays them out, posts the chosen answer and records it. CreatePollRadios pairs each element with
 * a button object that has no window yet, and FillPoll creates and places the windows.
 * MarkAnsweredPoll has to follow FillPoll, because it checks and disables those windows. The pairs
 * hold raw pointers into the document, so they must be rebuilt with DestroyPollRadios and
 * CreatePollRadios when the Poll element is replaced.
 */
#include "vote_dialog.h"

#include <tinyxml.h>

#include "layout.h"
#include "net_tasks.h"
#include "vote_results_dialog.h"

namespace {

constexpr int kQuestionItem = 1051;
constexpr int kViewResultsItem = 1052;
constexpr int kSubmitItem = 1061;
constexpr int kRadioGroup = 1;
constexpr int kAnswerLeft = 40;
constexpr int kAnswerRight = 340;
constexpr int kAnswerHeight = 23;

}  // namespace

BOOL CDialogVote::OnInitDialog() {
  m_question.SubclassDlgItem(kQuestionItem, this);
  m_viewResults.SubclassDlgItem(kViewResultsItem, this);
  m_submit.SubclassDlgItem(kSubmitItem, this);
  m_viewResults.SetLinkFont(m_context.look.verdanaUnderline);
  m_questionWidth = GetWindowWidth(m_question);
  return TRUE;
}

TiXmlElement* CDialogVote::Poll() const {
  return m_context.configuration.m_pollElement;
}

void CDialogVote::CreatePollRadios() {
  m_pollRadios.clear();
  if (TiXmlElement* poll = Poll())
    for (TiXmlElement* answer = poll->FirstChildElement("Case"); answer;
         answer = answer->NextSiblingElement("Case"))
      m_pollRadios.emplace_back(answer, std::make_unique<CRadioGroupButton>());
}

void CDialogVote::DestroyPollRadios() {
  m_pollRadios.clear();
  CRadioGroupButton::ClearGroups();
}

void CDialogVote::ShowPollCase(CRadioGroupButton& button, const TiXmlElement& answer, int y) {
  const char* label = answer.Attribute("label");
  // Without WS_VISIBLE the button stays hidden until its font is set. BS_RADIOBUTTON, unlike the
  // automatic style, leaves checking and unchecking on a click to program code.
  button.CreateEx(0, "BUTTON", label ? label : "", WS_CHILD | WS_TABSTOP | BS_RADIOBUTTON, kAnswerLeft, y,
                  kAnswerRight - kAnswerLeft, kAnswerHeight, m_hWnd, nullptr);
  button.SetFont(*m_context.look.verdana);
  button.RegisterInGroup(kRadioGroup);
  button.ShowWindow(SW_SHOW);
}

void CDialogVote::FillPoll() {
  const CommunityLook& look = m_context.look;
  m_submit.SetFont(*look.verdana);
  m_question.SetWindowText(CConfiguration::AttributeText(Poll(), "question"));
  m_question.SetFont(*look.verdanaBold);
  // A question shown before may have narrowed the control; each one is fitted from the full width.
  m_question.SetWindowPos(nullptr, 0, 0, m_questionWidth, GetWindowHeight(m_question),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FitStaticToText(m_question, *look.verdanaBold);
  // From here y is the running bottom edge. With the question ending at 50 and three answers 23
  // high, the answers sit at 58, 81 and 104, y ends at 127 and Submit goes to 132.
  int y = GetBottomInParent(m_question) + 8;
  for (auto& [answer, button] : m_pollRadios) {
    // A button that already has its window is not created again, but its height still counts for
    // what follows.
    if (!button->m_hWnd) ShowPollCase(*button, *answer, y);
    y += GetWindowHeight(*button);
  }
  MoveChildTo(m_submit, 40, y + 5);
  m_submit.ShowWindow(SW_SHOW);
  const int submitHeight = GetWindowHeight(m_submit);
  // Centres the link on Submit vertically: heights of 25 and 13 put it 6 pixels below Submit's
  // top.
  MoveChildTo(m_viewResults, WindowRectInParent(m_viewResults).left,
              y + 5 + (submitHeight - GetWindowHeight(m_viewResults)) / 2);
  m_viewResults.ShowWindow(SW_SHOW);
  SetWindowPos(nullptr, 0, 0, GetWindowWidth(m_hWnd), y + 5 + submitHeight + 10,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(SW_SHOW);
  // Undoes the disabling by MarkAnsweredPoll for an earlier poll, so an answered poll needs
  // MarkAnsweredPoll after this call.
  m_submit.EnableWindow(TRUE);
}

void CDialogVote::MarkAnsweredPoll() {
  const std::string chosen = CConfiguration::AttributeText(Poll(), "idanswer");
  // An empty idanswer means no vote is recorded, and the poll stays open. A recorded id that
  // matches no Case still locks it, with nothing newly checked.
  if (chosen.empty()) return;
  for (auto& [answer, button] : m_pollRadios) {
    if (CConfiguration::AttributeText(answer, "id") == chosen) button->SetCheck(BST_CHECKED);
    button->EnableWindow(FALSE);
  }
  m_submit.EnableWindow(FALSE);
}

void CDialogVote::OnSubmitVote() {
  TiXmlElement* chosen = nullptr;
  for (auto& [answer, button] : m_pollRadios) {
    if (button->m_hWnd && button->GetCheck() == BST_CHECKED) {
      chosen = answer;
      break;
    }
  }
  if (!chosen) {
    Tell("Please make your selection", MB_ICONEXCLAMATION);
    return;
  }
  TiXmlElement* poll = Poll();
  const std::string answerId = CConfiguration::AttributeText(chosen, "id");
  const FormReply reply =
      SubmitVoteTask(m_context.poster, VoteBody(CConfiguration::AttributeText(poll, "id"), answerId));
  // The answer is recorded only after a favourable verdict; otherwise the document stays unchanged
  // and the user can submit again.
  if (!TellVerdict(m_hWnd, reply, JudgeVoteReply)) return;
  poll->SetAttribute("idanswer", answerId);
  MarkAnsweredPoll();
  SaveConfigurationOrTell(m_context.configuration, m_context.modified, m_context.poster.owner,
                          kChangesNotSaved);
}

void CDialogVote::OnViewResults() {
  TiXmlElement* poll = Poll();
  PollResults results;
  if (!FetchPollResults(m_context.poster, m_hWnd, CConfiguration::AttributeText(poll, "id"), results)) return;
  m_results.Prepare(results, CConfiguration::AttributeText(poll, "idanswer"), m_context.poster.owner);
  m_results.DoModal();
}

std::vector<HWND> CDialogVote::AnswerButtons() const {
  std::vector<HWND> buttons;
  // Entries are null for buttons that FillPoll has not yet given a window.
  for (const auto& [answer, button] : m_pollRadios) buttons.push_back(button->m_hWnd);
  return buttons;
}

LRESULT CDialogVote::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case kSubmitItem:
        if (HIWORD(wParam) == BN_CLICKED) OnSubmitVote();
        return 0;
      case kViewResultsItem:
        if (HIWORD(wParam) == STN_CLICKED) OnViewResults();
        return 0;
      default:
        break;
    }
  }
  return CCommunityDialog::WindowProc(message, wParam, lParam);
}
