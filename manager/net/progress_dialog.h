// progress_dialog.h: CProgressDialog (template 131), the one modal dialog behind every network
// task, and StartTask, which runs a task on a worker thread while the dialog is up.
//
// Each opening of the dialog has a ticket; a worker carries the ticket of the opening it was
// started for and acts on the dialog only while that opening is shown, so a worker that is still
// running after Cancel can neither change nor end a later opening. The task-finished message is
// a private one (not WM_USER, which a dialog receives as DM_GETDEFID when Enter is pressed).
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "dialog.h"

constexpr INT_PTR kTaskFinished = 23472;
constexpr UINT kProgressDialogId = 131;

class CProgressDialog : public CDialog {
 public:
  CProgressDialog() : CDialog(kProgressDialogId) {}

  // The ticket of the next opening; the caller starts its worker with it, then calls DoModal.
  unsigned NextTicket() { return ++m_nextTicket; }
  INT_PTR DoModal() override;

  // Worker side. Each does nothing unless the opening of that ticket is shown.
  bool IsShown(unsigned ticket) const { return m_shown && m_ticket == ticket; }
  // Waits for the opening to be shown; false when it has already ended (or never came).
  bool WaitShown(unsigned ticket) const;
  void SetCaption(unsigned ticket, const std::string& text);
  void SetStatus(unsigned ticket, const std::string& text);
  void SetProgressPos(unsigned ticket, int percent);
  // Ends the opening (when still shown) and then shows the text, when there is one, in a box
  // owned by `owner` with the manager's caption and the given type.
  void FinishTask(unsigned ticket, const std::string& text, UINT type, HWND owner);

  // Whether a worker of any opening has not returned yet: after Cancel, and while the box it
  // ends with is up, a worker outlives its opening.
  bool IsWorking() const { return m_working > 0; }

  // The status line as shown, for tests.
  std::string StatusText() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SendToItem(unsigned ticket, int item, UINT message, WPARAM wParam, LPARAM lParam);

  std::atomic<unsigned> m_nextTicket{0};
  std::atomic<unsigned> m_ticket{0};
  std::atomic<unsigned> m_endedTicket{0};
  std::atomic<bool> m_shown{false};
  std::atomic<int> m_working{0};

  friend INT_PTR StartTask(CProgressDialog& dialog, std::function<void(unsigned ticket)> work);
};

// Runs work(ticket) on a new worker thread and shows the dialog modally; returns DoModal's result.
// Everything the work needs must be owned by the function object (copied, or shared), never
// borrowed from the caller's frame: after Cancel the worker outlives this call.
INT_PTR StartTask(CProgressDialog& dialog, std::function<void(unsigned ticket)> work);

extern const char kManagerBoxCaption[];  // "Quillmark Screensaver Manager"
