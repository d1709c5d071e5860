// CManagerDialog, CAboutDialog: rotaver's configuration window (template 102) with its menu of
// pages, the four scrolling panes filled from the configuration document, the rotation options,
// OK, Cancel and Apply, Help, Web Update and the site link; the About box of its system menu.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "contact_dialog.h"
#include "controls.h"
#include "dialog.h"
#include "flat_button.h"
#include "gdi.h"
#include "link_label.h"
#include "news_item_dialog.h"
#include "options_bar.h"
#include "scroll_pane.h"
#include "subscribe_dialog.h"

class TiXmlElement;
class CMyScreensaverDialog;

constexpr UINT kMainDialogTemplate = 102;

class CAboutDialog : public CDialog {
 public:
  CAboutDialog() : CDialog(100) {}
};

class CManagerDialog : public CDialog, public CMenuTabHost {
 public:
  CManagerDialog();
  ~CManagerDialog() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  void OnOK() override;

  // Shows the page of that menu tab and hides the others; the options bar shows with My
  // Screensavers only.
  void ShowPane(HWND menuButton);
  void FillPanes();
  void FillMyScreensavers();
  void FillMoreScreensavers();
  // The News & Polls pane: "Latest News", a news item per Piece, the subscription box, "Current
  // Poll" and the poll box, stacked in that order.
  void FillNews();
  // One news item object (without its window yet) per Piece of the document's News.
  void CreateNewsItems();
  void DestroyNewsItems();
  void LayoutContactPane();
  void WarnNoActiveScreensavers();
  // Ends the dialog as Cancel does.
  void CloseMainDialog();
  void RunWebUpdate();

  // What the rows share with the dialog.
  CMyScreensaverDialog* CurrentRow() const { return m_currentRow; }
  void SetCurrentRow(CMyScreensaverDialog* row) { m_currentRow = row; }
  // The entry's row; null while it has not been made.
  CMyScreensaverDialog* RowOf(TiXmlElement* entry) const;
  // The row of an entry of the My Screensavers list, made at its place when it has none yet.
  CMyScreensaverDialog& MadeMyRow(TiXmlElement* entry);
  CBarSelected& DisabledHeader() { return m_headerDisabled; }
  HWND DisabledNote() const { return m_disabledNote; }
  HWND DownloadNote() const { return m_downloadNote; }
  int HeaderHeight() const { return m_headerHeight; }

  void OnMenuTabSelected(HWND tab, const std::string& text) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void DoDataExchange();
  void MakeFonts();
  void LookOfMenu();
  void CreatePanes();
  void CreateNote(CStatic& note, const char* text, CScrollDialog& pane);
  CMyScreensaverDialog& RowFor(TiXmlElement* entry);
  void AddMyRow(TiXmlElement* entry, int index);
  void AddMoreRow(TiXmlElement* entry, int index);
  // The rows of the two screensaver panes are made as they come near the view (`my`: the My
  // Screensavers pane, else More Screensavers): the lowest edge of the last row's place, and the
  // making of the rows whose places reach into a band of the pane.
  int RowsBottom(bool my);
  void MakeRows(bool my, const Band& band);
  bool IsCurrentEntry(TiXmlElement* entry) const;
  void SetContentFrameHeight(int height);
  void RefreshScreensaverPanes();
  void RefreshNewsPane();
  void RefreshPoll();
  void ShowNewsItem(TiXmlElement* piece, int y);
  // What the community pages' dialogs take from the window: its fonts, the News pane's white, the
  // owner of their tasks' boxes and whether it has been painted.
  void LendCommunityLook();
  void OnPaint();
  void OnFirstPaint();
  void AskWebUpdate();
  void AskActivate();
  void OnApply();
  void OnClose();
  void OnHelpButton();
  void OnSiteLink();
  void OnSysCommand(WPARAM command, LPARAM lParam);
  void OnMouseWheel(WPARAM wParam, LPARAM lParam);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam);

  COptionsBar m_optionsBar;
  HICON m_hIcon = nullptr;
  std::map<HWND, HWND> m_paneOfButton;
  HWND m_currentPane = nullptr;
  std::map<TiXmlElement*, std::unique_ptr<CMyScreensaverDialog>> m_rows;
  CMyScreensaverDialog* m_currentRow = nullptr;
  CMenuTabButton m_menuMy, m_menuMore, m_menuNews, m_menuContact;
  CFlatButton m_helpButton, m_webUpdateButton;
  std::map<TiXmlElement*, std::unique_ptr<CDialogPieceOfNews>> m_newsItems;
  CBarSelected m_headerShowing, m_headerDisabled, m_headerDownload, m_headerNews, m_headerPoll;
  CDialogSubscribe m_subscribeBox;
  CDialogContact m_contactForm;
  int m_headerHeight = 0;
  CStatic m_disabledNote;
  CStatic m_downloadNote;
  CStatic m_contentFrame;
  CButton m_applyButton;
  CStatic m_optionsFrame;
  CStatic m_menuFrame;
  CFont m_noteFont;
  CFont m_labelFont;
  bool m_firstPaint = true;
  int m_frameHeightWithOptions = 0;
  int m_frameHeightFull = 0;
  CLinkLabel m_siteLink;
};
