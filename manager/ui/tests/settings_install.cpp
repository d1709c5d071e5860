/*
 * Builds the surroundings a settings window needs for a test and finds its parts from outside the
 * process. A test makes a SettingsInstall, which fills a scratch folder and sets registry values
 * through guards, writes a document, and starts the program; the free functions then find its main
 * window, panes, rows and headers by the control ids their dialogs hold. Rows and headers are
 * looked up afresh on each call, so handles should be fetched again once the program rebuilds a
 * pane.
 */
#include "settings_install.h"

#include <algorithm>
#include <ctime>

namespace rotaver_test {

namespace {

const char kManagerKey[] = "SOFTWARE\\Quillmark Software\\Screensaver Manager";
const char kStamp[] = "2006-01-01 00:00:00";

std::string Art(const char* name) {
  return WinePathA(ROTAVER_ART) + "\\" + name;
}

BOOL CALLBACK Collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The direct children of a window, in z-order.
std::vector<HWND> DirectChildren(HWND parent) {
  // EnumChildWindows also delivers grandchildren and deeper windows, so only those whose parent is
  // the given window are kept.
  std::vector<HWND> all, direct;
  EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&all));
  for (HWND child : all)
    if (GetParent(child) == parent) direct.push_back(child);
  return direct;
}

bool IsDialog(HWND window) {
  // The window class Windows gives to standard dialogs.
  return uidriver::ClassName(window) == L"#32770";
}

std::vector<HWND> ChildDialogsHolding(HWND parent, int item) {
  std::vector<HWND> found;
  for (HWND child : DirectChildren(parent))
    if (IsDialog(child) && GetDlgItem(child, item)) found.push_back(child);
  // Z-order need not match what is on screen, so the dialogs are sorted by their top edge.
  std::sort(found.begin(), found.end(),
            [](HWND a, HWND b) { return RectInParent(a).top < RectInParent(b).top; });
  return found;
}

}  // namespace

// Texts go into the attributes unescaped, so callers must pass values that are already valid
// there. An entry without a screenshot names missing.jpg, which the install folder does not
// contain, and register_path is left out altogether when empty.
std::string SettingsDocument(const std::vector<SaverEntry>& entries, const std::string& current,
                             const RotationFields& rotation) {
  std::string xml = std::string("<?xml version=\"1.0\" ?>\n<Configuration LMD=\"") + kStamp +
                    "\" version=\"0.102\">\n<Screensavers LMD=\"" + kStamp + "\">\n";
  for (const SaverEntry& e : entries)
    xml += std::string("<Screensaver LMD=\"") + kStamp + "\" version=\"" + e.version + "\" order=\"" +
           e.order + "\" active=\"" + e.active + "\" ident=\"" + e.ident + "\" title=\"Title " + e.ident +
           "\" filename=\"" + e.filename + "\" install_href=\"" + e.installHref + "\" install_size=\"" +
           e.installSize + "\" screenshot_filename=\"" +
           (e.screenshot.empty() ? "missing.jpg" : e.screenshot) +
           "\" screenshot_href=\"http://127.0.0.1/s.jpg\" description=\"About " + e.ident + ".\"" +
           (e.registerPath.empty() ? "" : " register_path=\"" + e.registerPath + "\"") + "/>\n";
  xml += std::string("</Screensavers>\n<News LMD=\"") + kStamp + "\"/>\n<Settings>\n<Current ident=\"" +
         current + "\"/>\n<Cycling enabled=\"" + rotation.enabled + "\" type=\"" + rotation.type +
         "\">\n<ByRuns n=\"" + rotation.n + "\" already=\"" + rotation.already + "\"/>\n<ByTime interval=\"" +
         rotation.interval +
         "\" first=\"false\" firsttime=\"0000-00-00 00:00:00\"/>\n</Cycling>\n</Settings>\n<Poll id=\"1\" "
         "question=\"q\" LMD=\"" +
         kStamp + "\" idanswer=\"\"/>\n</Configuration>\n";
  return xml;
}

SettingsInstall::SettingsInstall() {
  // The path ends in a backslash: names are appended to it directly here, and the destructor cuts
  // that last character off.
  m_folder = MakeScratchFolder("rotaver_settings_test");
  for (const char* folder : {"XML", "NewScreensavers", "Screenshots", "Img", "Help"})
    CreateDirectoryA((m_folder + folder).c_str(), nullptr);
  CopyFileA(Art("default.jpg").c_str(), (m_folder + "Screenshots\\default.jpg").c_str(), FALSE);
  CopyFileA(Art("news_new.jpg").c_str(), (m_folder + "Img\\new.jpg").c_str(), FALSE);
  CopyFileA(Art("news_default.jpg").c_str(), (m_folder + "Img\\default.jpg").c_str(), FALSE);
  for (const char* sample : {"sample_1.jpg", "sample_2.jpg", "sample_3.jpg", "sample_4.jpg"})
    CopyFileA(Art(sample).c_str(), (m_folder + "Screenshots\\" + sample).c_str(), FALSE);
  SetString("InstallPath", m_folder);
  SetDword("IsLockedPreview", 0);
  SetDword("LastUpdateTime", static_cast<DWORD>(std::time(nullptr)));
  SetDword("IsAskWebUpdate", 1);
  SetDword("WasFirstConfigure", 1);
  SetDword("IsAskActivate", 0);
  SetDword("WasFirstWebUpdate", 1);
  // Writes nothing; it only creates the guard, so that a change made during the test is undone as
  // well.
  Value("CatalogServer");
  m_desktopSaver =
      std::make_unique<RegistryValueGuard>(HKEY_CURRENT_USER, "Control Panel\\Desktop", "SCRNSAVE.EXE");
  m_screenSaveActive =
      std::make_unique<RegistryValueGuard>(HKEY_CURRENT_USER, "Control Panel\\Desktop", "ScreenSaveActive");
}

// The body runs before the members are destroyed, so the folder is removed first and the guards go
// after it.
SettingsInstall::~SettingsInstall() {
  RemoveTree(m_folder.substr(0, m_folder.size() - 1));
}

// Keeps one guard per name, since a second one made after a write would take the test's value for
// the original. The returned reference stays valid as the list grows, because the vector moves
// only the pointers.
RegistryValueGuard& SettingsInstall::Value(const char* name) {
  for (const auto& guard : m_values)
    if (guard->Name() == name) return *guard;
  m_values.push_back(std::make_unique<RegistryValueGuard>(HKEY_LOCAL_MACHINE, kManagerKey, name));
  return *m_values.back();
}

void SettingsInstall::SetDword(const char* name, DWORD value) {
  Value(name).SetDword(value);
}

DWORD SettingsInstall::ReadDword(const char* name) {
  // A read that leaves the variable alone gives 0, which a caller cannot tell from a stored 0.
  DWORD value = 0;
  Value(name).ReadDword(value);
  return value;
}

void SettingsInstall::SetString(const char* name, const std::string& text) {
  Value(name).SetString(text);
}

void SettingsInstall::WriteDocument(const std::string& xml) const {
  WriteFileText(DocumentPath(), xml);
}

// Only the default program is converted to a Windows path; one passed in is used as it is.
uidriver::Process SettingsInstall::Start(const wchar_t* args, const std::wstring& program) const {
  return uidriver::Launch(program.empty() ? uidriver::WinePath(ROTAVER_SCR) : program, args);
}

HWND MainWindow(const uidriver::Process& process, DWORD timeoutMs) {
  // The process id keeps a window of the same class in another running instance from being taken.
  return uidriver::WaitForWindow(kMainClass, nullptr, timeoutMs, process.Id());
}

HWND OptionsBar(HWND main) {
  for (HWND child : DirectChildren(main))
    if (IsDialog(child) && GetDlgItem(child, 1029)) return child;
  return nullptr;
}

HWND VisiblePane(HWND main) {
  // The options bar is a visible dialog too, so it has to be known before the pane can be told
  // from it.
  const HWND options = OptionsBar(main);
  for (HWND child : DirectChildren(main))
    if (IsDialog(child) && child != options && IsWindowVisible(child)) return child;
  return nullptr;
}

std::vector<HWND> PaneRows(HWND pane) {
  return ChildDialogsHolding(pane, 1027);
}

HWND RowTitled(HWND pane, const std::wstring& title) {
  for (HWND row : PaneRows(pane))
    if (uidriver::ItemText(row, 1027) == title) return row;
  return nullptr;
}

std::vector<HWND> PaneHeaders(HWND pane) {
  std::vector<HWND> headers;
  for (HWND child : ChildDialogsHolding(pane, 1042))
    if (!GetDlgItem(child, 1027)) headers.push_back(child);
  return headers;
}

RECT RectInParent(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void ClickCentre(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  // The click is posted, so this returns before the program has handled it; Sync or WaitFor can
  // follow.
  uidriver::PostMouseClick(window, client.right / 2, client.bottom / 2);
}

void Settle(DWORD ms) {
  Sleep(ms);
}

void Sync(HWND window) {
  DWORD_PTR ignored = 0;
  // Gives up after 10 seconds and does not report it, so a hung program shows only in the checks
  // that follow.
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &ignored);
}

bool CloseWithCancel(HWND main, uidriver::Process& process) {
  uidriver::Click(main, IDCANCEL);
  if (process.WaitExit(20000)) return true;
  // The result stays false even when ending the program by force works, so a test can still fail
  // on a window that ignored Cancel. The second wait lets the process go before the next start.
  process.Kill();
  process.WaitExit(5000);
  return false;
}

}  // namespace rotaver_test
