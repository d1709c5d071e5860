/*
 * Keeps the tip's text, state and delay in members and hands them to the control through Apply,
 * which does nothing until Relay has made the window, so the setters work before and after that.
 */
#include "lazy_tooltip.h"

namespace {

constexpr UINT kToolId = 1;

}  // namespace

void CLazyToolTip::SetText(const std::string& text, bool active) {
  m_text = text;
  m_active = active;
  Apply();
}

void CLazyToolTip::SetDelay(const std::string& speed) {
  // Other words count as normal. At 500 ms per double-click, "slow" waits 1500 ms and shows for
  // 15000 ms.
  const int factor = speed == "fast" ? 1 : speed == "slow" ? 3 : 2;
  if (factor == m_delayFactor) return;
  m_delayFactor = factor;
  Apply();
}

void CLazyToolTip::Relay(HWND window, const RECT& tool, MSG* message) {
  if (message->message < WM_MOUSEFIRST || message->message > WM_MOUSELAST) return;
  if (!m_tooltip.m_hWnd) {
    m_window = window;
    m_tool = tool;
    m_tooltip.Create(window, 0);
    m_tooltip.Activate(FALSE);
    m_tooltip.SetMaxTipWidth(400);
    m_tooltip.AddTool(window, m_text.c_str(), tool, kToolId);
    Apply();
  }
  m_tooltip.RelayEvent(message);
}

void CLazyToolTip::Apply() {
  if (!m_tooltip.m_hWnd) return;
  m_tooltip.UpdateTipText(m_text.c_str(), m_window, kToolId);
  // Zero until SetDelay is called; the control then keeps its default delays.
  if (m_delayFactor) {
    const int doubleClick = static_cast<int>(::GetDoubleClickTime());
    m_tooltip.SetDelayTime(TTDT_INITIAL, m_delayFactor * doubleClick);
    m_tooltip.SetDelayTime(TTDT_AUTOPOP, m_delayFactor * doubleClick * 10);
  }
  m_tooltip.Activate(m_active);
}
