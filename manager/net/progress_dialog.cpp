/*
 * Runs a network task on a worker thread while a modal dialog shows its progress. StartTask takes
 * a ticket, starts the worker and enters DoModal; the worker changes the dialog through SendToItem
 * and closes it through FinishTask, both of which first compare its ticket with the opening on
 * screen. The two threads share nothing but atomics and the window handle, so the order in which
 * the atomics change matters.
 */
#include "progress_dialog.h"

#include <commctrl.h>
#include <process.h>

#include <memory>

const char kManagerBoxCaption[] = "Quillmark Screensaver Manager";

namespace {

constexpr UINT kTaskFinishedMessage = WM_APP + 1;
constexpr int kStatusItem = 1060;
constexpr int kProgressItem = 1028;
// A worker's change to a dialog that is going away is given up after this long.
constexpr UINT kSendTimeoutMs = 2000;

void __cdecl RunWork(void* argument) {
  // Takes ownership of the job that StartTask allocated, so it is freed when the work returns.
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(argument));
  (*work)();
}

}  // namespace

INT_PTR CProgressDialog::DoModal() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  m_ticket = m_nextTicket.load();
  const INT_PTR result = CDialog::DoModal();
  m_shown = false;
  // Set after the dialog has closed, this releases a worker still in WaitShown for an opening that
  // ended before it was seen; otherwise it would wait without end.
  m_endedTicket = m_ticket.load();
  return result;
}

bool CProgressDialog::WaitShown(unsigned ticket) const {
  while (!IsShown(ticket)) {
    if (m_endedTicket >= ticket) return false;
    ::Sleep(1);
  }
  return true;
}

void CProgressDialog::SendToItem(unsigned ticket, int item, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = m_hWnd;
  if (!IsShown(ticket) || !dialog) return;
  // Item 0 stands for the dialog itself, which is how SetCaption reaches the title.
  HWND target = item ? ::GetDlgItem(dialog, item) : dialog;
  DWORD_PTR ignored = 0;
  if (target)
    ::SendMessageTimeoutA(target, message, wParam, lParam, SMTO_BLOCK | SMTO_ABORTIFHUNG, kSendTimeoutMs,
                          &ignored);
}

void CProgressDialog::SetCaption(unsigned ticket, const std::string& text) {
  SendToItem(ticket, 0, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CProgressDialog::SetStatus(unsigned ticket, const std::string& text) {
  SendToItem(ticket, kStatusItem, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CProgressDialog::SetProgressPos(unsigned ticket, int percent) {
  SendToItem(ticket, kProgressItem, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

void CProgressDialog::FinishTask(unsigned ticket, const std::string& text, UINT type, HWND owner) {
  ::Sleep(10);
  if (!IsShown(ticket)) return;
  ::PostMessageA(m_hWnd, kTaskFinishedMessage, ticket, 0);
  while (IsShown(ticket)) ::Sleep(1);
  // The wait above keeps the box from appearing over a dialog still open. The box blocks the
  // worker, which therefore still counts as working.
  if (!text.empty()) ::MessageBoxA(owner, text.c_str(), kManagerBoxCaption, type);
}

std::string CProgressDialog::StatusText() const {
  char text[512] = {};
  ::GetDlgItemTextA(m_hWnd, kStatusItem, text, sizeof text);
  return text;
}

LRESULT CProgressDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      // Set after the base class has handled the activation, so workers act on the dialog no
      // earlier than that.
      m_shown = true;
      return result;
    }
    case WM_DESTROY: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      m_shown = false;
      return result;
    }
    case kTaskFinishedMessage:
      // Only the worker of this opening may end it.
      if (static_cast<unsigned>(wParam) == m_ticket) EndDialog(static_cast<int>(kTaskFinished));
      return 0;
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

INT_PTR StartTask(CProgressDialog& dialog, std::function<void(unsigned ticket)> work) {
  const unsigned ticket = dialog.NextTicket();
  CProgressDialog* working = &dialog;
  // The job holds a bare pointer to the dialog and uses it after the work returns, so the dialog
  // object must outlive its workers.
  auto* job = new std::function<void()>([work = std::move(work), ticket, working] {
    work(ticket);
    --working->m_working;
  });
  // Counted before the thread starts, since a quick worker could otherwise lower the count first.
  ++dialog.m_working;
  // On failure no thread owns the job, so the count and the allocation are undone here and the
  // dialog is not opened.
  if (_beginthread(&RunWork, 0, job) == static_cast<uintptr_t>(-1)) {
    --dialog.m_working;
    delete job;
    return -1;
  }
  return dialog.DoModal();
}
