/*
 * Shows one news item and opens its link. The dialog must be created before FillFromPiece, which
 * sets the texts, keeps the address, sizes the item and loads the picture. OnPaint then draws that
 * picture in the rectangle OnInitDialog measured, and a click on the date uses the kept address.
 */
#include "news_item_dialog.h"

#include <shellapi.h>
#include <tinyxml.h>

#include "layout.h"

namespace {

constexpr int kDateItem = 1046;
constexpr int kTextItem = 1047;
constexpr int kPicturePlaceItem = 1071;

}  // namespace

BOOL CDialogPieceOfNews::OnInitDialog() {
  m_date.SubclassDlgItem(kDateItem, this);
  m_text.SubclassDlgItem(kTextItem, this);
  RECT place, item;
  ::GetWindowRect(GetDlgItem(kPicturePlaceItem), &place);
  ::GetWindowRect(m_hWnd, &item);
  // Both rectangles are in screen coordinates, so the item's corner is subtracted: a place at
  // 110,205 in an item at 100,200 starts at 10,5.
  m_pictureRect = {place.left - item.left, place.top - item.top, place.right - item.left,
                   place.bottom - item.top};
  m_date.SetLinkFont(m_context.look.verdanaUnderline);
  return TRUE;
}

void CDialogPieceOfNews::FillFromPiece(const TiXmlElement& piece) {
  m_date.SetText(FormatNewsDate(CConfiguration::AttributeText(&piece, "date")));
  m_text.SetWindowText(CConfiguration::AttributeText(&piece, "text"));
  m_href = CConfiguration::AttributeText(&piece, "href");
  // The order matters: the text is fitted with the font it is drawn in, and the item's height is
  // then taken from the fitted bottom edge.
  m_text.SetFont(*m_context.look.verdana);
  FitStaticToText(m_text, *m_context.look.verdana);
  SetWindowPos(nullptr, 0, 0, GetWindowWidth(m_hWnd), GetBottomInParent(m_text),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A missing or different type gets the default picture.
  const bool newScreensaver = CConfiguration::AttributeText(&piece, "type") == "new_ss";
  m_picture.Load(m_context.configuration.InstallPath() +
                 (newScreensaver ? "Img\\new.jpg" : "Img\\default.jpg"));
  Invalidate();
}

void CDialogPieceOfNews::OnDateClick() {
  // The address comes from the catalog server: anything but a web page (a program, a file, a
  // script) is not the system's to open on its say.
  if (!IsWebAddress(m_href)) return;
  ::ShellExecuteA(::GetDesktopWindow(), "open", m_href.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CDialogPieceOfNews::OnPaint(CPaintDC& dc) {
  // The base paints first, so that the picture lies on top.
  CCommunityDialog::OnPaint(dc);
  m_picture.Render(dc, m_pictureRect);
}

LRESULT CDialogPieceOfNews::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kDateItem) {
    if (HIWORD(wParam) == STN_CLICKED) OnDateClick();
    return 0;
  }
  return CCommunityDialog::WindowProc(message, wParam, lParam);
}
