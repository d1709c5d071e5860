#include "controls.h"

#include <cstddef>

namespace {

// The tool record as far as lParam (TTTOOLINFOA_V2_SIZE), the size every version of the common
// controls takes. A program without a manifest gets version 5, whose tooltip refuses the newer,
// longer record that sizeof gives in these headers, and then never shows a tip; Wine takes either.
constexpr UINT kToolInfoSize = offsetof(TOOLINFOA, lParam) + sizeof(LPARAM);
static_assert(sizeof(void*) != 4 || kToolInfoSize == 44, "the 32-bit tool record of common controls 5");

}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
  return CreateEx(0, UPDOWN_CLASSA, "", style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

int CSpinButtonCtrl::GetPos(bool& valid) const {
  const LRESULT result = SendMessage(UDM_GETPOS);
  valid = HIWORD(result) == 0;
  return static_cast<short>(LOWORD(result));
}

BOOL CToolTipCtrl::Create(HWND parent, DWORD style) {
  return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, parent, nullptr);
}

BOOL CToolTipCtrl::AddTool(HWND window, const char* text, const RECT& rect, UINT id) const {
  TOOLINFOA tool = {};
  tool.cbSize = kToolInfoSize;
  tool.hwnd = window;
  tool.uId = id;
  tool.rect = rect;
  tool.lpszText = const_cast<char*>(text);
  return ::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
}

void CToolTipCtrl::UpdateTipText(const char* text, HWND window, UINT id) const {
  TOOLINFOA tool = {};
  tool.cbSize = kToolInfoSize;
  tool.hwnd = window;
  tool.uId = id;
  tool.lpszText = const_cast<char*>(text);
  ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

BOOL TrackMouseLeave(HWND window) {
  TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
  return ::_TrackMouseEvent(&track);
}

HCURSOR HandCursor() {
  return ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
}

HCURSOR ArrowCursor() {
  return ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
}
