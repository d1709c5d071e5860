/*
 * Runs the manager's main window, where four menu tabs switch between panes that share one content
 * frame. OnInitDialog attaches the controls, creates the panes, hands callbacks to objects held by
 * theApp, fills the panes and clicks the first tab; WM_DESTROY takes those callbacks back.
 * Screensaver rows are made lazily: filling a pane makes only a few, and MakeRows adds the others
 * for the band it is given. Edits gather in theApp's configuration, which Apply, OK or a Yes to
 * the question on closing saves.
 */
#include "manager_dialog.h"

#include <shellapi.h>

#include <algorithm>
#include <ctime>
#include <iterator>

#include "first_start.h"
#include "layout.h"
#include "manager_app.h"
#include "my_list_moves.h"
#include "pane_geometry.h"
#include "row_layout.h"
#include "screensaver_entry.h"
#include "screensaver_row.h"

namespace {

constexpr int kApply = 1002;
constexpr int kMenuMy = 1004;
constexpr int kMenuMore = 1005;
constexpr int kMenuNews = 1006;
constexpr int kMenuContact = 1007;
constexpr int kWebUpdate = 1008;
constexpr int kHelp = 1009;
constexpr int kOptionsFrame = 1011;
constexpr int kMenuFrame = 1012;
constexpr int kContentFrame = 1013;
constexpr int kSiteLink = 1083;
// Windows keeps the low four bits of a system command for itself, so the id must have them clear:
// 16 is 0x0010. OnSysCommand masks them off before it compares.
constexpr UINT kAboutCommand = 16;
constexpr UINT kAboutText = 101;
constexpr UINT kAppIcon = 100;
constexpr int kMenuGroup = 1;
// Runs the first paint's questions once that paint is over.
constexpr UINT kFirstPaintMessage = WM_APP + 2;

const char kSiteAddress[] = "http://www.quillmark.example/";
const char kNotDefaultText[] =
    "Screensaver Manager could not be made your screensaver.\nPlease choose it in the Screen Saver settings "
    "of "
    "Display Properties.";

// The entries of one pane (My Screensavers, or More Screensavers), and the state a row of that
// pane takes for an entry.
const ScreensaverList& PaneEntries(bool my) {
  return my ? theApp.m_installedList : theApp.m_downloadableList;
}
RowState PaneRowState(bool my, TiXmlElement* entry) {
  return my ? MyRowState(ScreensaverEntry(entry).IsActive()) : RowState::More;
}

// A font from the LOGFONT with one change made by `change`.
template <typename Change>
void MakeFont(CFont& font, LOGFONTA logFont, Change change) {
  // The LOGFONT came by value, so the change stays in this copy and the caller's one can serve for
  // the next font.
  change(logFont);
  // Lets go of a font the object may already hold, so that the same object can be filled again.
  font.DeleteObject();
  font.CreateFontIndirect(&logFont);
}

LOGFONTA LogFontOf(const CFont& font) {
  LOGFONTA logFont = {};
  font.GetLogFont(&logFont);
  return logFont;
}

void Verdana(LOGFONTA& font) {
  lstrcpynA(font.lfFaceName, "Verdana", LF_FACESIZE);
}

void Show(HWND window) {
  ::ShowWindow(window, SW_SHOW);
}

}  // namespace

CManagerDialog::CManagerDialog()
    : CDialog(kMainDialogTemplate), m_subscribeBox(theApp.m_community), m_contactForm(theApp.m_community) {
  // An icon from LoadIcon is shared and must not be destroyed, so the destructor has nothing to do
  // for it.
  m_hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kAppIcon));
}

CManagerDialog::~CManagerDialog() = default;

// Derives every font from the dialog's own one, so they follow its size. The order matters, since
// several are built from a font made a few lines earlier: bold from Verdana, large bold from bold,
// large from large bold, underlined bold from underlined.
void CManagerDialog::MakeFonts() {
  LOGFONTA dialogFont = {};
  ::GetObjectA(GetFont(), sizeof dialogFont, &dialogFont);
  CManagerApp& app = theApp;
  MakeFont(app.m_fontDialog, dialogFont, [](LOGFONTA&) {});
  MakeFont(app.m_fontVerdana, dialogFont, Verdana);
  MakeFont(app.m_fontVerdanaBold, LogFontOf(app.m_fontVerdana), [](LOGFONTA& f) { f.lfWeight = FW_BOLD; });
  // A negative lfHeight is a character height and a positive one a cell height, so larger means
  // further from zero: -11 becomes -12, and 13 becomes 14.
  MakeFont(app.m_fontVerdanaBoldLarge, LogFontOf(app.m_fontVerdanaBold),
           [](LOGFONTA& f) { f.lfHeight += f.lfHeight < 0 ? -1 : 1; });
  MakeFont(app.m_fontVerdanaLarge, LogFontOf(app.m_fontVerdanaBoldLarge),
           [](LOGFONTA& f) { f.lfWeight = FW_NORMAL; });
  MakeFont(app.m_fontVerdanaUnderline, LogFontOf(app.m_fontVerdana),
           [](LOGFONTA& f) { f.lfUnderline = TRUE; });
  MakeFont(app.m_fontVerdanaUnderlineBold, LogFontOf(app.m_fontVerdanaUnderline),
           [](LOGFONTA& f) { f.lfWeight = FW_BOLD; });
  MakeFont(m_noteFont, dialogFont, Verdana);
  MakeFont(m_labelFont, dialogFont, [](LOGFONTA& f) {
    Verdana(f);
    f.lfWeight = FW_BOLD;
  });
}

// Must run before anything else in OnInitDialog, because the later steps work through these
// control objects. The fonts are made before the site link is given a pointer to one of them.
void CManagerDialog::DoDataExchange() {
  m_menuMy.SubclassDlgItem(kMenuMy, this);
  m_menuMore.SubclassDlgItem(kMenuMore, this);
  m_menuNews.SubclassDlgItem(kMenuNews, this);
  m_menuContact.SubclassDlgItem(kMenuContact, this);
  m_helpButton.SubclassDlgItem(kHelp, this);
  m_webUpdateButton.SubclassDlgItem(kWebUpdate, this);
  m_contentFrame.SubclassDlgItem(kContentFrame, this);
  m_applyButton.SubclassDlgItem(kApply, this);
  m_optionsFrame.SubclassDlgItem(kOptionsFrame, this);
  m_menuFrame.SubclassDlgItem(kMenuFrame, this);
  m_siteLink.SubclassDlgItem(kSiteLink, this);
  MakeFonts();
  m_siteLink.SetLinkFont(&theApp.m_fontVerdana);
}

void CManagerDialog::LookOfMenu() {
  const struct {
    CFlatButton* button;
    UINT icon;
  } looks[] = {{&m_menuMy, 176},      {&m_menuMore, 178},   {&m_menuNews, 172},
               {&m_menuContact, 171}, {&m_helpButton, 175}, {&m_webUpdateButton, 186}};
  for (const auto& look : looks) {
    look.button->SetIcon(look.icon, 0);
    look.button->SetAlign(static_cast<int>(ImageAlign::Above));
  }
  for (CMenuTabButton* tab : {&m_menuMy, &m_menuMore, &m_menuNews, &m_menuContact})
    tab->SetColor(0, ::GetSysColor(COLOR_3DLIGHT));
}

void CManagerDialog::CreateNote(CStatic& note, const char* text, CScrollDialog& pane) {
  // The note starts hidden and with no height; the Fill methods place it and fit it to its text.
  // 65535 is -1 in 16 bits, the usual id of a static control that nobody looks up.
  note.CreateEx(0, "STATIC", text, WS_CHILD, 0, 0, 500, 0, pane.m_hWnd,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(65535)));
  note.SetFont(m_noteFont, FALSE);
}

// Needs both frame heights measured already. The My pane gets the lower height, which leaves room
// for the options bar below it; the other three get the full one. Headers, notes and inner dialogs
// come after the pane that is their parent.
void CManagerDialog::CreatePanes() {
  CManagerApp& app = theApp;
  app.m_paneMy.Create(kPaneTemplate, this);
  app.m_paneMy.PlacePane(m_contentFrame, m_frameHeightWithOptions);
  for (CScrollDialog* pane : {&app.m_paneContact, &app.m_paneNews, &app.m_paneMore}) {
    pane->Create(kPaneTemplate, this);
    pane->PlacePane(m_contentFrame, m_frameHeightFull);
    if (pane == &app.m_paneNews) {
      LendCommunityLook();
      app.m_voteDialog.Create(kVoteDialogId, &app.m_paneNews);
    }
  }
  m_optionsBar.Create(kOptionsBarTemplate, this);
  Show(m_optionsFrame);
  // The bar is a child of this dialog and not of the frame, so its place is worked out from the
  // frame's position in the dialog, 4 to the right and 16 down.
  const RECT options = WindowRectInParent(m_optionsFrame);
  MoveChildTo(m_optionsBar, options.left + 4, options.top + 16);
  // ShowPane compares window handles from these pairs, so the tabs and panes must exist by now.
  m_paneOfButton = {{m_menuMy, app.m_paneMy},
                    {m_menuContact, app.m_paneContact},
                    {m_menuNews, app.m_paneNews},
                    {m_menuMore, app.m_paneMore}};
  m_headerNews.Create(kHeaderTemplate, &app.m_paneNews);
  m_headerPoll.Create(kHeaderTemplate, &app.m_paneNews);
  m_headerShowing.Create(kHeaderTemplate, &app.m_paneMy);
  m_headerDisabled.Create(kHeaderTemplate, &app.m_paneMy);
  m_headerDownload.Create(kHeaderTemplate, &app.m_paneMore);
  m_contactForm.Create(kContactDialogId, &app.m_paneContact);
  CreateNote(m_disabledNote, "Screensavers listed below will not be displayed", app.m_paneMy);
  CreateNote(m_downloadNote, "Screensavers listed below are available for free download right now!",
             app.m_paneMore);
  m_subscribeBox.Create(kSubscribeDialogId, &app.m_paneNews);
}

BOOL CManagerDialog::OnInitDialog() {
  DoDataExchange();
  // FALSE asks for this window's own copy of the system menu, which can be changed without
  // touching other windows.
  if (HMENU system = ::GetSystemMenu(m_hWnd, FALSE)) {
    char about[128] = {};
    if (::LoadStringA(::GetModuleHandleA(nullptr), kAboutText, about, sizeof about) > 0) {
      ::AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
      ::AppendMenuA(system, MF_STRING, kAboutCommand, about);
    }
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  for (CMenuTabButton* tab : {&m_menuMy, &m_menuMore, &m_menuNews, &m_menuContact})
    tab->RegisterInGroup(kMenuGroup);
  LookOfMenu();
  // Both heights are read while the frames still have their template size. ShowPane later resizes
  // the content frame, so measuring after that could give the wrong value.
  m_frameHeightWithOptions = GetWindowHeight(m_contentFrame);
  m_frameHeightFull = GetWindowHeight(m_menuFrame);
  CreatePanes();

  CManagerApp& app = theApp;
  // The first callback tells the pane how far down its rows reach, counting those not made yet;
  // the second makes the rows that fall in a band.
  app.m_paneMy.SetLazyContent([this] { return RowsBottom(true); },
                              [this](const Band& band) { MakeRows(true, band); });
  app.m_paneMore.SetLazyContent([this] { return RowsBottom(false); },
                                [this](const Band& band) { MakeRows(false, band); });
  SetMenuTabHost(this);
  // The callbacks from here on capture this dialog but are kept by objects of theApp, so each one
  // set here must also be reset under WM_DESTROY.
  app.m_modified.AttachApplyButton([this](bool enabled) { m_applyButton.EnableWindow(enabled); });
  app.m_net.owner = m_hWnd;
  app.m_net.refreshScreensaverPanes = [this] { RefreshScreensaverPanes(); };
  app.m_net.refreshNews = [this] { RefreshNewsPane(); };
  app.m_net.refreshPoll = [this] { RefreshPoll(); };
  app.m_net.closeMainDialog = [this] { CloseMainDialog(); };

  FillPanes();
  // Goes through the tab rather than calling ShowPane directly, so the tab, the frame's caption
  // and the pane change together, as they do on a user's click.
  m_menuMy.SendMessage(BM_CLICK);
  return TRUE;
}

// Each pane is filled before its scroll range is updated. My Screensavers has to come first,
// because it measures m_headerHeight, which the rows of More Screensavers are bound with too.
void CManagerDialog::FillPanes() {
  CManagerApp& app = theApp;
  FillMyScreensavers();
  app.m_paneMy.UpdateScrollRange(true);
  FillMoreScreensavers();
  app.m_paneMore.UpdateScrollRange(true);
  CreateNewsItems();
  app.m_voteDialog.CreatePollRadios();
  app.m_voteDialog.FillPoll();
  app.m_voteDialog.MarkAnsweredPoll();
  FillNews();
  app.m_paneNews.UpdateScrollRange(true);
  LayoutContactPane();
  app.m_paneContact.UpdateScrollRange(true);
}

// Makes the row object at first request, without a window; AddMyRow and AddMoreRow create that.
// The map owns the rows and is keyed by the entry's address, so an entry must keep its address for
// as long as its row is to be found.
CMyScreensaverDialog& CManagerDialog::RowFor(TiXmlElement* entry) {
  std::unique_ptr<CMyScreensaverDialog>& row = m_rows[entry];
  if (!row) row = std::make_unique<CMyScreensaverDialog>(*this);
  return *row;
}

// Only looks up and never makes a row. MakeRows and the Fill methods rely on the null to tell
// which entries have no row yet.
CMyScreensaverDialog* CManagerDialog::RowOf(TiXmlElement* entry) const {
  const auto found = m_rows.find(entry);
  return found == m_rows.end() ? nullptr : found->second.get();
}

// Makes the entry's row or takes it over. A row that already has a window, perhaps from the More
// pane, is moved under the My pane instead of being created twice, then bound again to its present
// index.
void CManagerDialog::AddMyRow(TiXmlElement* entry, int index) {
  CMyScreensaverDialog& row = RowFor(entry);
  if (!row.m_hWnd)
    row.Create(kRowTemplate, &theApp.m_paneMy);
  else
    row.SetParent(theApp.m_paneMy);
  row.Bind(entry, index, "My", m_headerHeight);
}

void CManagerDialog::AddMoreRow(TiXmlElement* entry, int index) {
  CMyScreensaverDialog& row = RowFor(entry);
  if (!row.m_hWnd) row.Create(kRowTemplate, &theApp.m_paneMore);
  row.Bind(entry, index, "More", m_headerHeight);
}

// Gives the entry's row and makes it at need, with the index taken from its position in the
// installed list. The entry must be in that list: otherwise the index would be the list's size,
// one past the last slot.
CMyScreensaverDialog& CManagerDialog::MadeMyRow(TiXmlElement* entry) {
  if (CMyScreensaverDialog* row = RowOf(entry)) return *row;
  const ScreensaverList& installed = theApp.m_installedList;
  const auto at = std::find(installed.begin(), installed.end(), entry);
  AddMyRow(entry, static_cast<int>(std::distance(installed.begin(), at)));
  return *RowOf(entry);
}

// The ident alone is not enough: a disabled entry is not current even if the configuration still
// names it.
bool CManagerDialog::IsCurrentEntry(TiXmlElement* entry) const {
  const ScreensaverEntry view(entry);
  return view.IsActive() &&
         view.Ident() == CConfiguration::AttributeText(theApp.m_configuration.CurrentElement(), "ident");
}

// Computes the bottom edge from the last entry alone, without needing its row: with 12 entries it
// takes the slot of index 11 and adds one row height. Gives 0 for an empty list, and also while no
// row has been measured, since slots cannot be worked out then.
int CManagerDialog::RowsBottom(bool my) {
  const ScreensaverList& list = PaneEntries(my);
  if (list.empty() || CMyScreensaverDialog::Height() == 0) return 0;
  TiXmlElement* last = list.back();
  return CMyScreensaverDialog::SlotTop(*this, last, PaneRowState(my, last),
                                       static_cast<int>(list.size()) - 1) +
         CMyScreensaverDialog::Height();
}

// Makes the missing rows whose slot touches the band. The slot is computed from the list position,
// so entries outside the band cost no window.
void CManagerDialog::MakeRows(bool my, const Band& band) {
  int index = 0;
  for (TiXmlElement* entry : PaneEntries(my)) {
    if (!RowOf(entry) &&
        RowInBand(CMyScreensaverDialog::SlotTop(*this, entry, PaneRowState(my, entry), index),
                  CMyScreensaverDialog::Height(), band)) {
      if (my)
        AddMyRow(entry, index);
      else
        AddMoreRow(entry, index);
    }
    // Counts entries that were skipped as well, because the index is the place in the list and not
    // the number of rows made.
    ++index;
  }
}

void CManagerDialog::FillMyScreensavers() {
  ScreensaverList& installed = theApp.m_installedList;
  // The enabled entries are shown first, under their own header, whatever order the file gave.
  const int activeCount = ArrangeMyList(installed);
  // Measured before any row is bound, since AddMyRow passes it on; the extra pixel is part of the
  // height the rows reckon with.
  m_headerHeight = GetWindowHeight(m_headerShowing) + 1;
  MoveChildTo(m_headerShowing, 0, 0);
  Show(m_headerShowing);
  // Rows already made take their new places. Of the others only the first is made here, which
  // measures the height of every row, and the current screensaver's, which carries the marker;
  // the rest are made as they come near the view.
  auto bind = [&](TiXmlElement* entry, int index) {
    if (index == 0 || RowOf(entry) || IsCurrentEntry(entry)) AddMyRow(entry, index);
  };
  int index = 0;
  auto entry = installed.begin();
  // Index and iterator run on into the second loop: with 5 entries, 3 of them active, this loop
  // binds 0 to 2 and the last one binds 3 and 4.
  for (; index < activeCount; ++index, ++entry) bind(*entry, index);
  // Comes after the active rows because binding the first of them is what gives Height() its
  // value. The scroll position is passed in because the header is placed in the pane's window,
  // which may be scrolled.
  const int y = DisabledHeaderTop(activeCount, CMyScreensaverDialog::Height(), m_headerHeight,
                                  theApp.m_paneMy.ScrollPosition());
  MoveChildTo(m_headerDisabled, 0, y);
  m_headerDisabled.SetText("Currently Disabled");
  Show(m_headerDisabled);
  MoveChildTo(m_disabledNote, 10, y + GetWindowHeight(m_headerDisabled) + 5);
  FitStaticToText(m_disabledNote, m_noteFont);
  GrowWindow(m_disabledNote, 0, 5);
  for (; entry != installed.end(); ++index, ++entry) bind(*entry, index);
}

void CManagerDialog::FillMoreScreensavers() {
  m_headerDownload.SetText("Download New Screensavers");
  MoveChildTo(m_headerDownload, 0, 0);
  Show(m_headerDownload);
  MoveChildTo(m_downloadNote, 10, GetWindowHeight(m_headerDownload) + 5);
  FitStaticToText(m_downloadNote, m_noteFont);
  GrowWindow(m_downloadNote, 0, 5);
  Show(m_downloadNote);
  // As for My Screensavers: the first row, and the rows already made.
  int index = 0;
  for (TiXmlElement* entry : theApp.m_downloadableList) {
    if (index == 0 || RowOf(entry)) AddMoreRow(entry, index);
    ++index;
  }
}

void CManagerDialog::RefreshScreensaverPanes() {
  CManagerApp& app = theApp;
  app.m_paneMy.UpdateScrollRange(true);
  app.m_paneMore.UpdateScrollRange(true);
  FillMyScreensavers();
  FillMoreScreensavers();
  // Repeated after the refill, which may have added rows or moved them and the headers.
  app.m_paneMy.UpdateScrollRange(true);
  app.m_paneMore.UpdateScrollRange(true);
}

void CManagerDialog::SetContentFrameHeight(int height) {
  // SWP_NOMOVE keeps the frame where it is, so the two zeros are ignored.
  m_contentFrame.SetWindowPos(nullptr, 0, 0, GetWindowWidth(m_contentFrame), height,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shows the pane that belongs to the tab and hides the others. The My pane is met once in every
// pass, either as the chosen one or as one to hide, so the options bar and the frame height always
// end up right, whatever the order of the pairs.
void CManagerDialog::ShowPane(HWND menuButton) {
  CManagerApp& app = theApp;
  for (const auto& [button, pane] : m_paneOfButton) {
    const bool my = pane == app.m_paneMy.m_hWnd;
    if (button == menuButton) {
      if (my) {
        Show(m_optionsFrame);
        m_optionsBar.ShowWindow(SW_SHOW);
        SetContentFrameHeight(m_frameHeightWithOptions);
      }
      // Remembered for OnMouseWheel, which scrolls this pane.
      m_currentPane = pane;
      ::ShowWindow(pane, SW_SHOW);
    } else {
      ::ShowWindow(pane, SW_HIDE);
      if (my) {
        m_optionsFrame.ShowWindow(SW_HIDE);
        m_optionsBar.ShowWindow(SW_HIDE);
        SetContentFrameHeight(m_frameHeightFull);
      }
    }
  }
  // The frame's lines change where no child covers them.
  RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CManagerDialog::OnMenuTabSelected(HWND tab, const std::string& text) {
  m_contentFrame.SetWindowText(text);
  ShowPane(tab);
}

void CManagerDialog::WarnNoActiveScreensavers() {
  if (ShouldWarnNoActive(theApp.m_installedList))
    MessageBox(kNoActiveWarning, kManagerCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Reached through m_net.closeMainDialog. Unlike OnClose, it asks nothing about unsaved changes.
void CManagerDialog::CloseMainDialog() {
  EndDialog(IDCANCEL);
}

// The :: picks the free function; the plain name would find this member, which takes no argument.
void CManagerDialog::RunWebUpdate() {
  ::RunWebUpdate(theApp.m_net);
}

void CManagerDialog::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(m_hWnd);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
    const RECT client = GetClientRect();
    // The added 1 rounds an odd remainder up: a client width of 37 and an icon of 32 give (37 - 32
    // + 1) / 2 = 3.
    const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
    return;
  }
  // Calls the base class by name, because this class's own WindowProc would lead straight back
  // here.
  CDialog::WindowProc(WM_PAINT, 0, 0);
  if (m_firstPaint) {
    // Cleared before the message is posted, so paints that come while a question is open do not
    // start the questions again.
    m_firstPaint = false;
    PostMessage(kFirstPaintMessage);
  }
}

void CManagerDialog::OnFirstPaint() {
  AskWebUpdate();
  AskActivate();
  WarnNoActiveScreensavers();
}

// The free function gets the registry and the time to decide by; this method lends it the question
// box and the action to run.
void CManagerDialog::AskWebUpdate() {
  ::AskWebUpdate(
      theApp.m_registry, std::time(nullptr),
      [](const char* question) { return theApp.AskQuestion(question); }, [this] { RunWebUpdate(); });
}

void CManagerDialog::AskActivate() {
  ::AskActivate(
      theApp.m_registry, theApp.IsDefaultScreensaver(),
      [](const char* question) { return theApp.AskQuestion(question); },
      [this] {
        if (!theApp.SetDefaultScreensaver())
          MessageBox(kNotDefaultText, kManagerCaption, MB_OK | MB_ICONEXCLAMATION);
      });
}

void CManagerDialog::OnApply() {
  theApp.SetModified(false);
  theApp.SaveConfigurationOrTell();
}

// A save that fails keeps the window open with the changes pending, rather than lose them.
void CManagerDialog::OnOK() {
  if (!theApp.SaveConfigurationOrTell()) return;
  theApp.m_voteDialog.DestroyPollRadios();
  DestroyNewsItems();
  // OnClose and CloseMainDialog end with the same code, so the result does not tell the caller
  // whether anything was saved.
  EndDialog(IDCANCEL);
}

// With changes pending, Cancel keeps the window open, No closes it without saving, and Yes closes
// it only if the save succeeds. Without changes it closes at once.
void CManagerDialog::OnClose() {
  if (theApp.m_modified.IsModified()) {
    const int answer =
        MessageBox("Would you like to save your changes?", kManagerCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES && !theApp.SaveConfigurationOrTell()) return;
  }
  EndDialog(IDCANCEL);
}

// The help path is joined to m_installPath directly, so that must end with a backslash.
void CManagerDialog::OnHelpButton() {
  ::ShellExecuteA(::GetDesktopWindow(), "open", (theApp.m_installPath + "Help\\help.html").c_str(), nullptr,
                  nullptr, SW_SHOWNORMAL);
  ::Sleep(100);
}

void CManagerDialog::OnSiteLink() {
  ::ShellExecuteA(::GetDesktopWindow(), "open", (std::string(kSiteAddress) + "?from=manager").c_str(),
                  nullptr, nullptr, SW_SHOWNORMAL);
}

void CManagerDialog::OnSysCommand(WPARAM command, LPARAM lParam) {
  // Drops the bits Windows uses itself: 0x0012 & 0xFFF0 is 0x0010, which still counts as the About
  // command.
  if ((command & 0xFFF0) == kAboutCommand) {
    CAboutDialog about;
    about.DoModal();
    return;
  }
  CDialog::WindowProc(WM_SYSCOMMAND, command, lParam);
}

// Passes the wheel on to the visible pane as scroll bar line messages. The delta decides only the
// direction; the number of lines for each message is fixed. m_currentPane is set by the click that
// ends OnInitDialog.
void CManagerDialog::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  const ScrollCode code = WheelScrollCode(GET_WHEEL_DELTA_WPARAM(wParam));
  for (int line = 0; line < kWheelLinesPerNotch; ++line)
    ::SendMessageA(m_currentPane, WM_VSCROLL, code == ScrollCode::LineUp ? SB_LINEUP : SB_LINEDOWN, 0);
  CDialog::WindowProc(WM_MOUSEWHEEL, wParam, lParam);
}

BOOL CManagerDialog::PreTranslateMessage(MSG* message) {
  // Escape reaches the focused control as a plain key; it never closes the window.
  if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) return FALSE;
  return CDialog::PreTranslateMessage(message);
}

BOOL CManagerDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The control that sent the command gets the first chance; if it deals with it, the switch below
  // is not reached.
  if (ReflectChildNotify(WM_COMMAND, wParam, lParam, &result)) return TRUE;
  switch (LOWORD(wParam)) {
    case kApply:
      OnApply();
      return TRUE;
    case kWebUpdate:
      RunWebUpdate();
      return TRUE;
    case kHelp:
      OnHelpButton();
      return TRUE;
    case kSiteLink:
      // A static control can send other notifications too, such as a double click; only the single
      // click opens the site.
      if (HIWORD(wParam) == STN_CLICKED) OnSiteLink();
      return TRUE;
    case kMenuMy:
    case kMenuMore:
    case kMenuNews:
    case kMenuContact:
      // The menu tabs act by themselves.
      return TRUE;
    default:
      // FALSE makes WindowProc hand the command to the base class, as for ids not listed here.
      return FALSE;
  }
}

LRESULT CManagerDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      OnSysCommand(wParam, lParam);
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case kFirstPaintMessage:
      OnFirstPaint();
      return 0;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_MOUSEWHEEL:
      OnMouseWheel(wParam, lParam);
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY: {
      // theApp outlives this window, so every callback that captures the dialog and every owner
      // handle is dropped here, before anything can call into a dialog that is gone. A callback
      // added in OnInitDialog needs its line here.
      CManagerApp& app = theApp;
      app.m_paneMy.SetLazyContent(nullptr, nullptr);
      app.m_paneMore.SetLazyContent(nullptr, nullptr);
      SetMenuTabHost(nullptr);
      app.m_modified.AttachApplyButton({});
      app.m_net.owner = nullptr;
      app.m_net.refreshScreensaverPanes = nullptr;
      app.m_net.refreshNews = nullptr;
      app.m_net.refreshPoll = nullptr;
      app.m_community.poster.owner = nullptr;
      // Gets a plain function instead of an empty one, so it can still be called; it then answers
      // true.
      app.m_community.isPainted = [] { return true; };
      app.m_net.closeMainDialog = nullptr;
      // The base class still has to see the message, so this case does not return.
      break;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
