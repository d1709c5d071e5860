// news_item_dialog.h: CDialogPieceOfNews (template 134), one news item of the News & Polls page.
#pragma once

#include <windows.h>

#include <string>

#include "community_dialog.h"
#include "controls.h"
#include "link_label.h"
#include "picture.h"

class TiXmlElement;

constexpr UINT kPieceOfNewsDialogId = 134;

// One Piece of the document's News: its date as a link to its address, its text wrapped, and a
// picture that tells a new screensaver ("Img\new.jpg") from other news ("Img\default.jpg"). The
// item is as tall as its text. Only web addresses (http and https) are opened from it.
class CDialogPieceOfNews : public CCommunityDialog {
 public:
  explicit CDialogPieceOfNews(const CommunityContext& context)
      : CCommunityDialog(kPieceOfNewsDialogId, context) {}

  BOOL OnInitDialog() override;
  void FillFromPiece(const TiXmlElement& piece);
  void OnDateClick();

  const RECT& PictureRect() const { return m_pictureRect; }
  bool HasPicture() const { return m_picture.IsLoaded(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint(CPaintDC& dc) override;

 private:
  CLinkLabel m_date;
  CStatic m_text;
  std::string m_href;
  CPicture m_picture;
  RECT m_pictureRect = {0, 0, 0, 0};
};
