/*
 * Runs one row of the screensaver list: a child dialog that shows one XML entry with its picture,
 * texts, links and button. Bind gives the row an entry and a state; ApplyState turns the state
 * into a look, and PlaceRow turns the list index into a position in the scrolled pane. The main
 * dialog holds the current row, so a row compares itself with that instead of keeping a flag of
 * its own. Enable and Disable reorder the shared installed list, then move the affected rows by
 * the ListMove they get back. The rows share their measured heights, so Bind has to run before a
 * row can be placed.
 */
#include "screensaver_row.h"

#include <tinyxml.h>

#include "layout.h"
#include "manager_app.h"
#include "manager_dialog.h"
#include "my_list_moves.h"
#include "net_tasks.h"
#include "net_text.h"
#include "screensaver_entry.h"
#include "screensaver_programs.h"
#include "scroll_pane.h"

namespace {

constexpr int kDescription = 1021;
constexpr int kTitle = 1027;
constexpr int kMarker = 1044;
constexpr int kPreview = 1041;
constexpr int kConfigure = 1042;
constexpr int kButton = 1045;
constexpr int kDownload = 1046;
constexpr int kUpdate = 1047;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFrameGrey = RGB(200, 200, 200);
constexpr COLORREF kCurrentBlue = RGB(49, 119, 255);
constexpr COLORREF kLinkBarGrey = RGB(224, 224, 224);
constexpr COLORREF kMarkerRed = RGB(255, 0, 0);

// Every row's window height, measured once by the first row placed; the section header's height
// (+ 1), stored by every Bind.
int g_rowHeight = 0;
int g_headerHeight = 0;

RECT ToRect(const Box& box) {
  return {box.left, box.top, box.right, box.bottom};
}

void Show(const CWnd& window, bool shown) {
  window.ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// Verdana at 11 pixels from the row's own dialog font.
void MakeRowFont(CFont& font, HFONT dialogFont, LONG weight, bool underline) {
  LOGFONTA logFont = {};
  ::GetObjectA(dialogFont, sizeof logFont, &logFont);
  lstrcpynA(logFont.lfFaceName, "Verdana", LF_FACESIZE);
  // A negative height asks for the character height, without the internal leading; a positive one
  // would mean the cell height and give smaller letters.
  logFont.lfHeight = -11;
  // Weight 0 keeps the weight of the dialog font, as the description does.
  if (weight) logFont.lfWeight = weight;
  logFont.lfUnderline = underline;
  // Frees a font made earlier, so that the same CFont can be filled again.
  font.DeleteObject();
  font.CreateFontIndirect(&logFont);
}

}  // namespace

// The brushes and pens are made once and live as long as the row, because painting and OnCtlColor
// hand out their handles again and again.
CMyScreensaverDialog::CMyScreensaverDialog(CManagerDialog& mainDialog)
    : CDialog(kRowTemplate), m_main(mainDialog) {
  m_whiteBrush.CreateSolidBrush(kWhite);
  m_frameBrush.CreateSolidBrush(kFrameGrey);
  m_currentFrameBrush.CreateSolidBrush(kCurrentBlue);
  m_linkBarBrush.CreateSolidBrush(kLinkBarGrey);
  m_whitePen.CreatePen(PS_SOLID, 1, kWhite);
  m_linkBarPen.CreatePen(PS_SOLID, 1, kLinkBarGrey);
}

// Subclassing comes first, since the control objects need their windows before they can take a
// font. The fonts are members because a control uses the font it is given without owning it, so
// the font must outlive the control's use of it.
BOOL CMyScreensaverDialog::OnInitDialog() {
  m_description.SubclassDlgItem(kDescription, this);
  m_title.SubclassDlgItem(kTitle, this);
  m_marker.SubclassDlgItem(kMarker, this);
  m_preview.SubclassDlgItem(kPreview, this);
  m_configure.SubclassDlgItem(kConfigure, this);
  m_update.SubclassDlgItem(kUpdate, this);
  m_download.SubclassDlgItem(kDownload, this);
  m_button.SubclassDlgItem(kButton, this);
  const HFONT dialogFont = GetFont();
  MakeRowFont(m_descriptionFont, dialogFont, 0, false);
  MakeRowFont(m_titleFont, dialogFont, FW_BOLD, false);
  MakeRowFont(m_markerFont, dialogFont, FW_NORMAL, false);
  MakeRowFont(m_measureFont, dialogFont, FW_NORMAL, true);
  m_description.SetFont(m_descriptionFont);
  m_title.SetFont(m_titleFont);
  m_marker.SetFont(m_markerFont);
  m_download.SetLinkFont(&theApp.m_fontVerdanaUnderlineBold);
  m_preview.SetLinkFont(&theApp.m_fontVerdanaUnderline);
  m_configure.SetLinkFont(&theApp.m_fontVerdanaUnderline);
  m_update.SetLinkFont(&theApp.m_fontVerdanaUnderline);
  m_button.SetColor(0, kLinkBarGrey, FALSE);
  m_button.SetColor(2, kLinkBarGrey, FALSE);
  const RECT client = GetClientRect();
  // The painted areas (picture, frame, link bar) are worked out here from the client size and
  // kept; painting and mouse handling both read them.
  m_rects = RowRectsFor(client.right, client.bottom);
  return TRUE;
}

// Only chooses the path and drops the old picture; the file is read by the first OnPaint that
// follows, so a row that is never painted costs no image load. An entry without a screenshot of
// its own gets the default one.
void CMyScreensaverDialog::LoadPicture() {
  const ScreensaverEntry entry(m_entry);
  const std::string folder = theApp.m_installPath + "Screenshots\\";
  const bool own = HasScreenshot(*m_entry, theApp.m_installPath, theApp.m_files);
  m_picturePath = folder + (own ? entry.ScreenshotFileName() : std::string(kDefaultScreenshotName));
  m_picture.Release();
  m_pictureLoaded = false;
  // A row on the screen shows the picture of its new entry now, not when something else happens
  // to repaint it (after a web update the same row may stand for an entry with a new screenshot).
  const RECT picture = ToRect(m_rects.picture);
  RedrawWindow(&picture, RDW_INVALIDATE);
}

// The order matters: m_state must be set before ApplyState, the title's text before
// SizeTitleAndMarker measures it, and both entry and state before PlaceRow, which derives the
// headers and notes above the row from them.
void CMyScreensaverDialog::Bind(TiXmlElement* entry, int index, const std::string& kind, int headerHeight) {
  g_headerHeight = headerHeight;
  m_entry = entry;
  LoadPicture();
  const ScreensaverEntry view(entry);
  if (kind == "More") {
    // A size that cannot be read is passed on as nullopt, so the link text never shows the 0 that
    // bytes starts with.
    std::int64_t bytes = 0;
    m_download.SetText(
        DownloadLinkText(ReadInstallSize(view.InstallSize(), bytes) ? std::optional(bytes) : std::nullopt));
    m_state = RowState::More;
  } else {
    m_state = MyRowState(view.IsActive());
  }
  ApplyState();
  SizeTitleAndMarker();
  PlaceRow(index);
  ShowWindow(SW_SHOW);
}

// The marker sits 2 pixels right of the title, so the title has to be fitted to its text first.
// The marker is measured with the underlined m_measureFont, although it is drawn with
// m_markerFont.
void CMyScreensaverDialog::SizeTitleAndMarker() {
  FitStaticSingleLine(m_title, m_titleFont);
  FitStaticSingleLine(m_marker, m_measureFont);
  const RECT title = WindowRectInParent(m_title);
  MoveChildTo(m_marker, title.right + 2, title.top);
  Show(m_marker, IsCurrent());
}

void CMyScreensaverDialog::ShowLook(const RowLook& look) {
  Show(m_title, true);
  m_title.EnableWindow(look.titleEnabled);
  Show(m_preview, look.previewAndConfigure);
  Show(m_configure, look.previewAndConfigure);
  Show(m_download, look.download);
  Show(m_update, look.update);
  Show(m_button, look.button);
  // A hidden button keeps its old text, icon and tooltip; they are set again when a look shows it.
  if (look.button) {
    m_button.SetTooltipDelay(look.buttonDelay);
    m_button.SetWindowText(look.buttonText);
    m_button.SetIcon(look.buttonIcon, 0);
    m_button.SetTooltipText(look.buttonTooltip, TRUE);
  }
}

// Can be run again at any time to bring the row in line with m_state, as a move or an update does.
// It does not touch the position.
void CMyScreensaverDialog::ApplyState() {
  const ScreensaverEntry entry(m_entry);
  SetTitle(entry.Title());
  SetDescription(entry.Description());
  const bool installed = m_state != RowState::More;
  const RowLook look = RowLookFor(m_state, installed && IsUpdateAvailable(*m_entry, theApp.m_registry));
  SetTooltipText(look.frameTooltip, TRUE);
  ShowLook(look);
  // The configuration's ident decides which enabled row is current, so a row made late, after
  // scrolling, still finds out that it is the one.
  if (m_state == RowState::Active) {
    const std::string current =
        CConfiguration::AttributeText(theApp.m_configuration.CurrentElement(), "ident");
    MakeCurrent(entry.Ident() == current);
  }
}

bool CMyScreensaverDialog::IsCurrent() const {
  return m_main.CurrentRow() == this;
}

// With true, takes the current place from the row that held it, writes this entry's ident to the
// configuration and returns the former row, or null if there was none or it was this one. With
// false, only the tooltip and marker change: the main dialog's current row stays as it is, and a
// caller that wants none must clear it, as Disable does.
CMyScreensaverDialog* CMyScreensaverDialog::MakeCurrent(bool current) {
  if (!current) {
    if (m_state == RowState::Active) SetTooltipText(RowLookFor(RowState::Active, false).frameTooltip, TRUE);
    Show(m_marker, false);
    return nullptr;
  }
  CMyScreensaverDialog* previous = m_main.CurrentRow();
  if (previous == this) previous = nullptr;
  // Goes one level deep, because the false branch returns before it looks at other rows.
  if (previous) previous->MakeCurrent(false);
  m_main.SetCurrentRow(this);
  SetTooltipText("", FALSE);
  if (TiXmlElement* element = theApp.m_configuration.CurrentElement())
    element->SetAttribute("ident", ScreensaverEntry(m_entry).Ident().c_str());
  // Both frames are redrawn only after SetCurrentRow, since DrawFrame picks its colour by asking
  // IsCurrent; earlier, the old colours would be painted again.
  if (previous) previous->RedrawFrame();
  RedrawFrame();
  Show(m_marker, true);
  return previous;
}

// Null when the parent is not a CScrollDialog; PaneScroll then counts as unscrolled.
CScrollDialog* CMyScreensaverDialog::Pane() const {
  return dynamic_cast<CScrollDialog*>(CWnd::FromHandlePermanent(GetParent()));
}

int CMyScreensaverDialog::PaneScroll() const {
  CScrollDialog* pane = Pane();
  return pane ? pane->ScrollPosition() : 0;
}

// Gives the top in content coordinates, before scrolling. An enabled entry has one section header
// above it, any other has two, and the note of the row's own section is added for Inactive and
// More.
int CMyScreensaverDialog::SlotTop(const CManagerDialog& main, TiXmlElement* entry, RowState state,
                                  int index) {
  RowPlace place;
  place.index = index;
  place.rowHeight = g_rowHeight;
  place.headerHeight = g_headerHeight;
  place.headersAbove = ScreensaverEntry(entry).IsActive() ? 1 : 2;
  if (state == RowState::Inactive) place.noteHeight = GetWindowHeight(main.DisabledNote());
  if (state == RowState::More) place.noteHeight = GetWindowHeight(main.DownloadNote());
  return ::RowTop(place);
}

int CMyScreensaverDialog::Height() {
  return g_rowHeight;
}

// The first row placed measures the shared row height, so its window must exist by then. The
// scroll position is taken off because child windows are placed relative to the visible part of
// the pane.
int CMyScreensaverDialog::RowTop(int index) {
  if (g_rowHeight == 0) g_rowHeight = GetWindowHeight(m_hWnd);
  return SlotTop(m_main, m_entry, m_state, index) - PaneScroll();
}

void CMyScreensaverDialog::PlaceRow(int index) {
  MoveChildTo(m_hWnd, kRowLeft, RowTop(index));
}

// A null text leaves the tooltip as it was, including whether it is active; an empty text with
// FALSE switches it off.
void CMyScreensaverDialog::SetTooltipText(const char* text, BOOL activate) {
  if (text) m_tooltip.SetText(text, activate != FALSE);
}

BOOL CMyScreensaverDialog::PreTranslateMessage(MSG* message) {
  // Set before the message is relayed, so the delay follows a state that changed since the last
  // message.
  m_tooltip.SetDelay(m_state == RowState::Inactive ? "fast" : "normal");
  m_tooltip.Relay(m_hWnd, ToRect(m_rects.frame), message);
  return CDialog::PreTranslateMessage(message);
}

void CMyScreensaverDialog::DrawFrame(CDC& dc) {
  const HBRUSH brush =
      IsCurrent() ? static_cast<HBRUSH>(m_currentFrameBrush) : static_cast<HBRUSH>(m_frameBrush);
  Box frame = m_rects.frame;
  // FrameRect draws a border one pixel wide, so a thicker frame is made of kFrameLines rectangles,
  // each one pixel inside the last.
  for (int line = 0; line < kFrameLines; ++line, frame = frame.Deflate(1)) dc.FrameRect(ToRect(frame), brush);
}

// Paints from back to front: the white ground would cover the link bar, frame and picture if it
// came later.
void CMyScreensaverDialog::OnPaint() {
  CPaintDC dc(m_hWnd);
  {
    CSelectObject brush(dc, m_whiteBrush.m_hObject);
    CSelectObject pen(dc, m_whitePen.m_hObject);
    dc.Rectangle(GetClientRect());
  }
  {
    CSelectObject brush(dc, m_linkBarBrush.m_hObject);
    CSelectObject pen(dc, m_linkBarPen.m_hObject);
    dc.Rectangle(ToRect(m_rects.linkBar));
  }
  DrawFrame(dc);
  if (!m_pictureLoaded) {
    // Set before the load and whatever its result, so a file that fails to load is not tried again
    // at each repaint; LoadPicture clears it.
    m_pictureLoaded = true;
    m_picture.Load(m_picturePath);
  }
  m_picture.Render(dc, ToRect(m_rects.picture));
}

// Invalidates only the four strips of the frame, so that a hover does not repaint the picture.
// RDW_UPDATENOW paints each strip before the call returns.
void CMyScreensaverDialog::RedrawFrame() {
  Box strips[4];
  FrameStrips(m_rects.frame, strips);
  for (const Box& strip : strips) {
    const RECT rect = ToRect(strip);
    RedrawWindow(&rect, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

// The returned brush fills the control's background and stays owned by the row; the system does
// not delete it.
HBRUSH CMyScreensaverDialog::OnCtlColor(HDC dc, HWND control) {
  ::SetBkMode(dc, TRANSPARENT);
  const int id = ::GetDlgCtrlID(control);
  if (id == kTitle && (IsCurrent() || ScreensaverEntry(m_entry).IsActive())) ::SetTextColor(dc, RGB(0, 0, 0));
  if (id == kMarker) ::SetTextColor(dc, kMarkerRed);
  return m_whiteBrush;
}

void CMyScreensaverDialog::OnMouseMove(LPARAM point) {
  if (IsCurrent() || m_state == RowState::Inactive) return;
  // The casts through short keep the sign: a captured mouse one pixel left of the row sends
  // 0xFFFF, which must become -1 and not 65535.
  const int x = static_cast<short>(LOWORD(point)), y = static_cast<short>(HIWORD(point));
  if (m_rects.frame.Contains(x, y)) {
    ::SetCursor(HandCursor());
    // The frame is redrawn and the leave message requested only when the pointer enters, not at
    // each move inside the frame.
    if (!m_frameHover) {
      TrackMouseLeave(m_hWnd);
      m_frameHover = true;
      RedrawFrame();
    }
  } else {
    ::SetCursor(ArrowCursor());
    if (m_frameHover) {
      m_frameHover = false;
      RedrawFrame();
    }
  }
}

void CMyScreensaverDialog::OnMouseLeave() {
  if (IsCurrent() || m_state == RowState::Inactive || !m_frameHover) return;
  m_frameHover = false;
  ::SetCursor(ArrowCursor());
  RedrawFrame();
}

// Goes by the hover flag that OnMouseMove keeps, not by the click's own coordinates. An Inactive
// row does nothing here; it is enabled by its button.
void CMyScreensaverDialog::OnFrameClick() {
  if (!m_frameHover) return;
  if (m_state == RowState::Active) {
    if (IsCurrent()) {
      SetTooltipText("", FALSE);
    } else {
      MakeCurrent(true);
      theApp.SetModified(true);
    }
  } else if (m_state == RowState::More) {
    OnDownload();
  }
}

void CMyScreensaverDialog::OnPreview() {
  // The window stays painted while the screensaver runs, but takes no input until it has ended.
  m_main.ShowWindow(SW_MINIMIZE);
  m_main.EnableWindow(FALSE);
  RunScreensaver(*m_entry, theApp.m_programs, theApp.m_files);
  // Enabled before it is restored, because a disabled window cannot take the input focus.
  m_main.EnableWindow(TRUE);
  m_main.ShowWindow(SW_RESTORE);
}

void CMyScreensaverDialog::OnConfigure() {
  ConfigureScreensaver(*m_entry, theApp.m_programs, theApp.m_files);
}

// Disable and Enable set m_state themselves, so the next press does the opposite.
void CMyScreensaverDialog::OnEnableDisable() {
  if (m_state == RowState::Active)
    Disable();
  else
    Enable();
  m_button.SendMessage(WM_MOUSEMOVE, 0, 0);
  // Rows the move brought into view are made now.
  if (CScrollDialog* pane = Pane()) pane->MakeContentNearView();
}

void CMyScreensaverDialog::MoveDisabledHeader(int activeCount) {
  CBarSelected& header = m_main.DisabledHeader();
  header.ShowWindow(SW_HIDE);
  // The scroll position goes into the calculation, so y is already relative to the visible pane
  // and must not be corrected again.
  const int y = DisabledHeaderTop(activeCount, g_rowHeight, g_headerHeight, PaneScroll());
  MoveChildTo(header, 0, y);
  header.ShowWindow(SW_SHOW);
  MoveChildTo(m_main.DisabledNote(), 10, y + GetWindowHeight(header) + 5);
}

// Expects the caller to have set m_state, hidden this row and reordered the list. An entry whose
// row has not been made is skipped; it gets its place from the list when its row is made. The
// header moves by the new count of enabled entries.
void CMyScreensaverDialog::ShowMove(const ListMove& move) {
  for (const RowMove& moved : move.others) {
    if (CMyScreensaverDialog* row = m_main.RowOf(moved.entry)) {
      row->ShowWindow(SW_HIDE);
      row->PlaceRow(moved.slot);
      row->ShowWindow(SW_SHOW);
    }
  }
  MoveDisabledHeader(move.activeCount);
  PlaceRow(move.slot);
  ApplyState();
  ShowWindow(SW_SHOW);
}

void CMyScreensaverDialog::Disable() {
  // Read first, because the steps below change which row is current.
  const bool wasCurrent = IsCurrent();
  m_state = RowState::Inactive;
  ShowWindow(SW_HIDE);
  const ListMove move = DisableEntry(theApp.m_installedList, m_entry);
  ShowMove(move);
  if (wasCurrent) {
    MakeCurrent(false);
    // Cleared before RedrawFrame, so that the frame is drawn grey, and before another row takes
    // over, so that MakeCurrent finds no previous row.
    m_main.SetCurrentRow(nullptr);
    RedrawFrame();
    if (TiXmlElement* current = theApp.m_configuration.CurrentElement()) current->SetAttribute("ident", "");
    // The list keeps enabled entries first, so with at least one left the front entry is enabled.
    // This runs after the ident is emptied, as MakeCurrent writes the new one; with none left it
    // stays empty.
    if (move.activeCount > 0) m_main.MadeMyRow(theApp.m_installedList.front()).MakeCurrent(true);
  }
  theApp.SetModified(true);
  m_main.WarnNoActiveScreensavers();
}

void CMyScreensaverDialog::Enable() {
  m_state = RowState::Active;
  // Must come before ShowMove: its ApplyState compares this entry's ident with the
  // configuration's, and without the ident written here it would hide the marker again.
  if (!m_main.CurrentRow()) MakeCurrent(true);
  ShowWindow(SW_HIDE);
  ShowMove(EnableEntry(theApp.m_installedList, m_entry));
  theApp.SetModified(true);
}

void CMyScreensaverDialog::OnDownload() {
  if (!DownloadAndStartInstaller(theApp.m_net, *m_entry, theApp.m_runningInstaller)) return;
  // The installer replaces what the window shows; the program ends once the window has closed
  // and the installer has run, and then removes the file. Changes that could not be saved keep the
  // window open for Apply.
  if (theApp.SaveConfigurationOrTell()) m_main.CloseMainDialog();
}

void CMyScreensaverDialog::OnUpdate() {
  // The window keeps painting while the installer runs, but takes no input until it has ended.
  m_main.EnableWindow(FALSE);
  // ApplyState asks again whether an update is available, so the update link follows the registry
  // as the installer left it.
  if (DownloadAndRunUpdate(theApp.m_net, *m_entry, theApp.m_runningInstaller)) ApplyState();
  m_main.EnableWindow(TRUE);
}

LRESULT CMyScreensaverDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      // CPaintDC has validated the window, so the base class must not paint it too.
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN: {
      LRESULT result = 0;
      // The child control gets its own notification first; the row handles only what the control
      // did not take.
      if (ReflectChildNotify(message, wParam, lParam, &result)) return result;
      return reinterpret_cast<LRESULT>(
          OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    }
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      break;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_LBUTTONUP:
      if (!IsCurrent() && m_state != RowState::Inactive &&
          m_rects.frame.Contains(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))
        ::SetCursor(HandCursor());
      break;
    case WM_LBUTTONDOWN:
      OnFrameClick();
      break;
    case WM_COMMAND: {
      LRESULT result = 0;
      if (ReflectChildNotify(message, wParam, lParam, &result)) return result;
      switch (LOWORD(wParam)) {
        case kPreview:
          OnPreview();
          return 0;
        case kConfigure:
          OnConfigure();
          return 0;
        case kButton:
          OnEnableDisable();
          return 0;
        case kDownload:
          OnDownload();
          return 0;
        case kUpdate:
          OnUpdate();
          return 0;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
