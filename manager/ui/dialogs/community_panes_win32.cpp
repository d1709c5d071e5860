// The configuration window's News & Polls and Contact Us pages: the news items, the newsletter box
// and the poll box stacked under their headers, and the contact form.
#include <tinyxml.h>

#include "layout.h"
#include "manager_app.h"
#include "manager_dialog.h"

// The context borrows the application's fonts and the pane's brush and pen. Its `isPainted`
// captures this dialog, so it must not be called after the dialog is gone. The window must exist
// already, as its handle is copied.
void CManagerDialog::LendCommunityLook() {
  CManagerApp& app = theApp;
  CommunityContext& community = app.m_community;
  community.look = {&app.m_fontVerdana, &app.m_fontVerdanaBold, &app.m_fontVerdanaUnderline,
                    app.m_paneNews.WhiteBrush(), app.m_paneNews.WhitePen()};
  community.poster.owner = m_hWnd;
  community.isPainted = [this] { return !m_firstPaint; };
}

// Items are keyed by element address, so the map has to be rebuilt whenever the document's Piece
// elements are replaced. Without a News element it stays empty.
void CManagerDialog::CreateNewsItems() {
  m_newsItems.clear();
  TiXmlElement* news = theApp.m_configuration.m_newsElement;
  for (TiXmlElement* piece = news ? news->FirstChildElement("Piece") : nullptr; piece;
       piece = piece->NextSiblingElement("Piece"))
    m_newsItems[piece] = std::make_unique<CDialogPieceOfNews>(theApp.m_community);
}

void CManagerDialog::DestroyNewsItems() {
  m_newsItems.clear();
}

// The piece must already have an item in the map, which FillNews checks; the window is made at the
// first showing and used again later.
void CManagerDialog::ShowNewsItem(TiXmlElement* piece, int y) {
  CDialogPieceOfNews& item = *m_newsItems[piece];
  if (!item.m_hWnd) item.Create(kPieceOfNewsDialogId, &theApp.m_paneNews);
  MoveChildTo(item, 0, y);
  item.ShowWindow(SW_SHOW);
  item.FillFromPiece(*piece);
}

void CManagerDialog::FillNews() {
  CManagerApp& app = theApp;
  MoveChildTo(m_headerNews, 0, 0);
  m_headerNews.ShowWindow(SW_SHOW);
  m_headerNews.SetText("Latest News");
  const int h = GetWindowHeight(m_headerNews);
  // With a header 20 high the first item stands at 26, and if it is 50 high the next one stands at
  // 82.
  int y = h + 6;
  TiXmlElement* news = app.m_configuration.m_newsElement;
  for (TiXmlElement* piece = news ? news->FirstChildElement("Piece") : nullptr; piece;
       piece = piece->NextSiblingElement("Piece")) {
    // A piece without an item is passed over and takes no room.
    if (!m_newsItems.count(piece)) continue;
    ShowNewsItem(piece, y);
    y += GetWindowHeight(*m_newsItems[piece]) + 6;
  }
  MoveChildTo(m_subscribeBox, 0, y);
  m_subscribeBox.ShowWindow(SW_SHOW);
  y += GetWindowHeight(m_subscribeBox) + 10;
  MoveChildTo(m_headerPoll, 0, y);
  m_headerPoll.ShowWindow(SW_SHOW);
  m_headerPoll.SetText("Current Poll");
  // Uses the news header's height for the poll header too; both are CBarSelected dialogs from one
  // template.
  MoveChildTo(app.m_voteDialog, 0, y + h + 6);
  app.m_voteDialog.ShowWindow(SW_SHOW);
}

void CManagerDialog::RefreshNewsPane() {
  CScrollDialog& pane = theApp.m_paneNews;
  CreateNewsItems();
  // FillNews counts its places from the top of the content, so the pane is scrolled back to 0
  // before anything is placed.
  pane.SendMessage(WM_VSCROLL, SB_TOP);
  FillNews();
  pane.UpdateScrollRange(true);
}

void CManagerDialog::RefreshPoll() {
  CDialogVote& poll = theApp.m_voteDialog;
  poll.DestroyPollRadios();
  poll.CreatePollRadios();
  poll.FillPoll();
  // A poll from the catalog may come with an answer already recorded.
  poll.MarkAnsweredPoll();
  // Measured last, so that any change in the poll's height counts in the range.
  theApp.m_paneNews.UpdateScrollRange(true);
}

void CManagerDialog::LayoutContactPane() {
  MoveChildTo(m_contactForm, 0, 0);
  m_contactForm.ShowWindow(SW_SHOW);
  for (int i = 0; i < 4; ++i) {
    CStatic& label = m_contactForm.Labels()[i];
    label.SetFont(m_labelFont);
    // Takes the font the label was just given, so that the size fits the text as drawn.
    FitStaticToText(label, m_labelFont);
  }
}
