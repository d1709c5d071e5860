// Drives zentrel.scr's settings dialog and About dialog by messages, as a user's clicks and slider
// moves arrive, and reads back what reached the registry.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "resource.h"
#include "uidriver.h"
#include "zentrel_launch.h"

namespace {

// Every standard dialog has the window class #32770, so this title and the process id together
// pick out the settings dialog from the About box and from other programs' dialogs.
constexpr const wchar_t* kSettingsTitle = L"Zentrel 3D Screensaver Configuration";

// The values a press of OK stores. CancelLeavesTheRegistryAsItWas sizes its array and its loops
// with the literal 13, so a name added here needs those changed too.
const wchar_t* const kStoredNames[] = {
    L"ShowFPS",    L"DigClock_24H", L"ShowTime",           L"ExitOnMouseMove",
    L"SFX",        L"Music",        L"UseDesktopSettings", L"GmCntrl",
    L"Height",     L"Width",        L"BitCount",           L"FSAA",
    L"MusicVolume"};

class SettingsDialog : public ::testing::Test {
 protected:
  // The key is deleted before the launch, so each test starts with nothing stored. A failed ASSERT
  // in SetUp makes googletest skip the test body, which then never works on a null dialog.
  void SetUp() override {
    ResetSettingsKey();
    saver_ = std::make_unique<RunningZentrel>(L"/c");
    dialog_ = uidriver::WaitForWindow(L"#32770", kSettingsTitle, 20000, saver_->process.Id());
    ASSERT_NE(nullptr, dialog_);
  }

  // The control's notification, as the dialog gets it when the user clicks it.
  void Command(int id, int code = BN_CLICKED) {
    // The button itself gets no message, so a check mark read afterwards is one the dialog set.
    // SendMessageW returns only when the dialog has handled the click, so the next line can read
    // its effect.
    SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, code),
                 reinterpret_cast<LPARAM>(uidriver::Item(dialog_, id)));
  }
  void MoveSlider(int id, int position, int scrollCode) {
    HWND slider = uidriver::Item(dialog_, id);
    // TBM_SETPOS moves the thumb without telling the parent, so the WM_HSCROLL of a real move is
    // sent by hand. The thumb goes first, so that a handler asking the slider finds the new
    // position.
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
    SendMessageW(dialog_, WM_HSCROLL, MAKEWPARAM(scrollCode, position), reinterpret_cast<LPARAM>(slider));
  }
  void Choose(int listId, int index) {
    // CB_SETCURSEL sends the parent no notification, so the choice reaches the dialog only through
    // the CBN_SELENDOK that follows.
    SendDlgItemMessageW(dialog_, listId, CB_SETCURSEL, index, 0);
    Command(listId, CBN_SELENDOK);
  }
  bool Checked(int id) { return SendDlgItemMessageW(dialog_, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  bool Enabled(int id) { return IsWindowEnabled(uidriver::Item(dialog_, id)) != FALSE; }
  std::wstring ListText(int listId, int index) {
    // Windows carries the text between the processes itself, since CB_GETLBTEXT is a system
    // message below WM_USER. An index outside the list leaves the zeroed buffer, read as an empty
    // string.
    wchar_t text[128] = {};
    SendDlgItemMessageW(dialog_, listId, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
  }
  int ListCount(int listId) {
    return static_cast<int>(SendDlgItemMessageW(dialog_, listId, CB_GETCOUNT, 0, 0));
  }

  // Waits for the process to end with code 0, so registry values read after this call are the ones
  // it left behind.
  void Close(int button) {
    uidriver::Click(dialog_, button);
    EXPECT_TRUE(saver_->EndsCleanly(10000));
  }

  std::unique_ptr<RunningZentrel> saver_;
  HWND dialog_ = nullptr;
};

// A top-level window whose own thread answers what other processes send it (the disabling of a
// modal dialog's owner among them), as Display Properties does while a screensaver's settings are
// open.
class DisplayPropertiesWindow {
 public:
  // Returns once the window exists or its creation has failed, so window() needs no further
  // waiting; the test checks it for null.
  DisplayPropertiesWindow() {
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    WaitForSingleObject(ready_, 10000);
  }
  // A window can be destroyed only by its own thread, so it is asked to close: WM_CLOSE leads to
  // WM_DESTROY, the quit message ends the loop, and the thread returns. The handles are closed
  // after that wait because the thread uses ready_.
  ~DisplayPropertiesWindow() {
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, 10000);
    CloseHandle(thread_);
    CloseHandle(ready_);
  }
  DisplayPropertiesWindow(const DisplayPropertiesWindow&) = delete;
  DisplayPropertiesWindow& operator=(const DisplayPropertiesWindow&) = delete;

  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // Creates the window on the thread that pumps its messages, since Windows delivers them to the
  // creating thread. GetMessageW also answers messages sent by other processes, while the test's
  // own thread is blocked waiting.
  static DWORD WINAPI Run(void* self) {
    auto* host = static_cast<DisplayPropertiesWindow*>(self);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"DisplayPropertiesHost";
    RegisterClassW(&windowClass);
    host->window_ =
        CreateWindowExW(0, windowClass.lpszClassName, L"Display Properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        40, 40, 400, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
    // Set even when CreateWindowExW failed, so the constructor does not sit out its ten seconds;
    // the loop below is then skipped.
    SetEvent(host->ready_);
    MSG msg;
    while (host->window_ && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
  }

  // This initializer runs before the constructor's body, so the event exists when the thread
  // starts.
  HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace

TEST(SettingsDialogOwner, IsModalToTheWindowTheCommandLineNames) {
  ResetSettingsKey();
  // Declared before the saver and so destroyed after it: the host window still answers messages
  // while a leftover program is being killed.
  DisplayPropertiesWindow properties;
  const HWND host = properties.window();
  ASSERT_NE(nullptr, host);
  // The handle is passed as a decimal number: a host of 0x10234 gives "/c:66100". Window handles
  // mean the same in every process of the desktop.
  RunningZentrel saver(L"/c:" + std::to_wstring(reinterpret_cast<UINT_PTR>(host)));
  const HWND dialog = uidriver::WaitForWindow(L"#32770", kSettingsTitle, 20000, saver.process.Id());
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(host, GetWindow(dialog, GW_OWNER));
  // Polled, so the check does not depend on whether the owner is disabled before or after the
  // dialog is found.
  EXPECT_TRUE(WaitUntil([host] { return !IsWindowEnabled(host); }, 10000));
  uidriver::Click(dialog, IDCANCEL);
  EXPECT_TRUE(saver.EndsCleanly(10000));
  // One read is enough here: the program has ended, so it must already have enabled its owner
  // again.
  EXPECT_TRUE(IsWindowEnabled(host));
}

TEST_F(SettingsDialog, ShowsEveryCaptionAndTheBuiltInDefaults) {
  const struct {
    int id;
    const wchar_t* text;
  } captions[] = {{IDC_VIDEO_GROUP, L"Video Mode Selection"},
                  {IDC_USE_DESKTOP, L"Use Desktop Settings"},
                  {IDC_SOUND_GROUP, L"Sound Control"},
                  {IDC_VOLUME_LABEL, L"Master Volume"},
                  {IDC_MUSIC, L"Enable Music"},
                  {IDC_SFX, L"Enable SFX"},
                  {IDC_GRAPHICS_GROUP, L"Graphics"},
                  {IDC_GAMMA_LABEL, L"Gamma Control: 100%"},
                  {IDC_MULTISAMPLE_LABEL, L"Fullscreen antialiasing"},
                  {IDC_PRODUCTS_GROUP, L"Products"},
                  {IDC_VISIT_TEXT, L"Visit our official web-site for more great 3D screensavers"},
                  {IDC_MISC_GROUP, L"Misc Options"},
                  {IDC_SHOW_FPS, L"Show FPS"},
                  {IDC_SHOW_TIME, L"Show Time"},
                  {IDC_24H, L"24h style"},
                  {IDC_12H, L"12h style"},
                  {IDC_EXIT_ON_MOUSE_MOVE, L"Exit on Mouse Move"},
                  {IDC_VISIT, L"Visit..."},
                  {IDC_ABOUT, L"About..."},
                  {IDC_RESTORE_DEFAULTS, L"Restore Defaults"},
                  {IDOK, L"OK"},
                  {IDCANCEL, L"Cancel"}};
  for (const auto& caption : captions)
    EXPECT_EQ(caption.text, uidriver::ItemText(dialog_, caption.id)) << caption.id;

  EXPECT_FALSE(Checked(IDC_SHOW_FPS));
  EXPECT_TRUE(Checked(IDC_SHOW_TIME));
  EXPECT_FALSE(Checked(IDC_24H));
  EXPECT_TRUE(Checked(IDC_12H));
  EXPECT_TRUE(Checked(IDC_EXIT_ON_MOUSE_MOVE));
  EXPECT_TRUE(Checked(IDC_MUSIC));
  EXPECT_TRUE(Checked(IDC_SFX));
  EXPECT_TRUE(Checked(IDC_USE_DESKTOP));
  // The mode list is disabled while the desktop's settings are used, but it is filled all the
  // same, as the checks below show.
  EXPECT_FALSE(Enabled(IDC_MODE_LIST));
  EXPECT_EQ(100, SendDlgItemMessageW(dialog_, IDC_GAMMA, TBM_GETPOS, 0, 0));
  EXPECT_EQ(75, SendDlgItemMessageW(dialog_, IDC_VOLUME, TBM_GETPOS, 0, 0));

  // The virtual display lists its own 1024 x 768 mode; no multisampling comes first.
  ASSERT_GE(ListCount(IDC_MODE_LIST), 1);
  EXPECT_EQ(0, SendDlgItemMessageW(dialog_, IDC_MODE_LIST, CB_GETCURSEL, 0, 0));
  const std::wstring firstMode = ListText(IDC_MODE_LIST, 0);
  EXPECT_TRUE(firstMode == L"1024 x 768 32 bits" || firstMode == L"1024 x 768 16 bits") << firstMode;
  EXPECT_EQ(L"None", ListText(IDC_MULTISAMPLE_LIST, 0));
  EXPECT_EQ(0, SendDlgItemMessageW(dialog_, IDC_MULTISAMPLE_LIST, CB_GETCURSEL, 0, 0));
  EXPECT_TRUE(uidriver::SaveScreenshot(uidriver::ScreenshotDir() + L"settings_dialog.png", dialog_));

  uidriver::Click(dialog_, IDC_ABOUT);
  HWND about = uidriver::WaitForWindow(L"#32770", L"About", 10000, saver_->process.Id());
  ASSERT_NE(nullptr, about);
  EXPECT_EQ(L"Zentrel 3D Screensaver", uidriver::ItemText(about, 1117));
  // These six texts are only required to be present; their wording is not fixed by the test.
  for (int id = 1118; id <= 1123; ++id) EXPECT_FALSE(uidriver::ItemText(about, id).empty()) << id;
  EXPECT_EQ(L"OK", uidriver::ItemText(about, IDOK));
  EXPECT_TRUE(uidriver::SaveScreenshot(uidriver::ScreenshotDir() + L"about_dialog.png", about));
  uidriver::Click(about, IDOK);
  EXPECT_TRUE(uidriver::WaitForNoWindow(L"#32770", L"About", 10000, saver_->process.Id()));

  Close(IDCANCEL);
  EXPECT_EQ(-1, SettingsValue(L"ShowFPS"));  // Cancel made no key
}

// Starts from the defaults checked in the test above, so one click turns Show FPS on and Music
// off, while two clicks leave SFX and Show Time on.
TEST_F(SettingsDialog, OkStoresEveryChangeAsTheUserMadeIt) {
  Command(IDC_SHOW_FPS);
  EXPECT_TRUE(Checked(IDC_SHOW_FPS));
  Command(IDC_24H);
  EXPECT_TRUE(Checked(IDC_24H));
  EXPECT_FALSE(Checked(IDC_12H));

  Command(IDC_MUSIC);
  EXPECT_TRUE(Enabled(IDC_VOLUME));  // the sound effects still use it
  Command(IDC_SFX);
  // The volume slider and its label are disabled only when both music and sound effects are off.
  EXPECT_FALSE(Enabled(IDC_VOLUME));
  EXPECT_FALSE(Enabled(IDC_VOLUME_LABEL));
  Command(IDC_SFX);
  EXPECT_TRUE(Enabled(IDC_VOLUME));

  // The clock style can be chosen only while the time is shown. The second click brings Show Time
  // back, so it is stored as on.
  Command(IDC_SHOW_TIME);
  EXPECT_FALSE(Enabled(IDC_24H));
  Command(IDC_SHOW_TIME);
  EXPECT_TRUE(Enabled(IDC_24H));

  MoveSlider(IDC_GAMMA, 150, TB_THUMBTRACK);
  EXPECT_EQ(L"Gamma Control: 150%", uidriver::ItemText(dialog_, IDC_GAMMA_LABEL));
  // A move by the keyboard counts as much as a drag.
  MoveSlider(IDC_VOLUME, 40, TB_LINEDOWN);

  Command(IDC_USE_DESKTOP);
  EXPECT_TRUE(Enabled(IDC_MODE_LIST));
  // The list's last entry is taken whatever the display offers; its text is kept to tell which
  // colour depth must be stored.
  const int last = ListCount(IDC_MODE_LIST) - 1;
  const std::wstring lastMode = ListText(IDC_MODE_LIST, last);
  Choose(IDC_MODE_LIST, last);
  Choose(IDC_MULTISAMPLE_LIST, 0);

  Close(IDOK);
  // Switches are stored as 2 for on and 1 for off, so Music, clicked once from on, gives 1.
  // SettingsValue gives -1 for a value that is missing.
  EXPECT_EQ(2, SettingsValue(L"ShowFPS"));
  EXPECT_EQ(2, SettingsValue(L"DigClock_24H"));
  EXPECT_EQ(2, SettingsValue(L"ShowTime"));
  EXPECT_EQ(2, SettingsValue(L"ExitOnMouseMove"));
  EXPECT_EQ(1, SettingsValue(L"Music"));
  EXPECT_EQ(2, SettingsValue(L"SFX"));
  EXPECT_EQ(1, SettingsValue(L"UseDesktopSettings"));
  EXPECT_EQ(150, SettingsValue(L"GmCntrl"));
  EXPECT_EQ(40, SettingsValue(L"MusicVolume"));
  EXPECT_EQ(1024, SettingsValue(L"Width"));
  EXPECT_EQ(768, SettingsValue(L"Height"));
  // The depth comes from the chosen entry's text: "1024 x 768 16 bits" must store 16.
  EXPECT_EQ(lastMode.find(L"32 bits") != std::wstring::npos ? 32 : 16, SettingsValue(L"BitCount"));
  EXPECT_EQ(0, SettingsValue(L"FSAA"));
}

TEST_F(SettingsDialog, CancelLeavesTheRegistryAsItWas) {
  // A first OK stores the defaults; a second session changes things and cancels.
  Close(IDOK);
  long long before[13];
  for (int i = 0; i < 13; ++i) before[i] = SettingsValue(kStoredNames[i]);
  // Without this check, values missing both before and after would compare equal and the test
  // would pass on an empty key.
  for (long long value : before) EXPECT_NE(-1, value);

  saver_ = std::make_unique<RunningZentrel>(L"/c");
  dialog_ = uidriver::WaitForWindow(L"#32770", kSettingsTitle, 20000, saver_->process.Id());
  ASSERT_NE(nullptr, dialog_);
  Command(IDC_SHOW_FPS);
  Command(IDC_MUSIC);
  MoveSlider(IDC_GAMMA, 180, TB_THUMBTRACK);
  Close(IDCANCEL);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(before[i], SettingsValue(kStoredNames[i])) << kStoredNames[i];
}

TEST_F(SettingsDialog, RestoreDefaultsResetsTheControlsAndStoresNothingByItself) {
  // Ends the program that SetUp started, so the values planted below are in place before the next
  // one opens its dialog.
  Close(IDCANCEL);
  // Both values differ from the defaults (off and 100), so the checks can tell loaded settings
  // from restored ones.
  ASSERT_TRUE(SetSettingsValue(L"ShowFPS", 2));
  ASSERT_TRUE(SetSettingsValue(L"GmCntrl", 50));
  saver_ = std::make_unique<RunningZentrel>(L"/c");
  dialog_ = uidriver::WaitForWindow(L"#32770", kSettingsTitle, 20000, saver_->process.Id());
  ASSERT_NE(nullptr, dialog_);
  EXPECT_TRUE(Checked(IDC_SHOW_FPS));
  EXPECT_EQ(L"Gamma Control: 50%", uidriver::ItemText(dialog_, IDC_GAMMA_LABEL));

  Command(IDC_RESTORE_DEFAULTS);
  EXPECT_FALSE(Checked(IDC_SHOW_FPS));
  EXPECT_EQ(L"Gamma Control: 100%", uidriver::ItemText(dialog_, IDC_GAMMA_LABEL));
  EXPECT_EQ(100, SendDlgItemMessageW(dialog_, IDC_GAMMA, TBM_GETPOS, 0, 0));
  // The box is already cleared, yet the registry still holds 2: restoring changes the controls
  // alone until OK is pressed.
  EXPECT_EQ(2, SettingsValue(L"ShowFPS"));
  Close(IDCANCEL);
  EXPECT_EQ(50, SettingsValue(L"GmCntrl"));
}
