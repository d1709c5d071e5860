// SaverApp's settings and About dialogs: the dialog procedures, which keep the settings record,
// over the control helpers of dialogs/.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "caption_table.h"
#include "def_settings.h"
#include "registry_settings.h"
#include "resource.h"
#include "saver_app.h"
#include "settings_dialog.h"

INT_PTR SaverApp::ShowSettingsDialog() {
  // Display Properties names its own window after /c and expects the settings to be modal to it; a
  // number that names no window leaves the dialog without an owner.
  const HWND owner = IsWindow(parentWindow) ? parentWindow : nullptr;
  // The call is modal: it runs its own message loop and returns only after SettingsDialogProc
  // calls EndDialog, handing back IDOK or IDCANCEL.
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SETTINGS), owner, StaticSettingsDialogProc, 0);
}

INT_PTR SaverApp::ShowAboutDialog() {
  // SettingsDialogProc sets mainWindow to the settings dialog on WM_INITDIALOG, so an About box
  // opened from there is owned by that dialog and blocks it until closed.
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUT), mainWindow, StaticAboutDialogProc, 0);
}

// Windows calls a plain function and passes no object, so this forwards to the single TheSaverApp.
INT_PTR CALLBACK SaverApp::StaticSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return TheSaverApp->SettingsDialogProc(dialog, message, wParam, lParam);
}

INT_PTR CALLBACK SaverApp::StaticAboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return TheSaverApp->AboutDialogProc(dialog, message, wParam, lParam);
}

// Takes over a new choice from either display list. The item data is used, not the position in the
// list: for the mode list it is an index into adapter.modes, for the other list it goes through
// MultisampleTypeAt. The adapter is held by reference, so the change lands in displaySetup itself,
// and UpdateChosenMode must run before chosenMode is read back into the settings.
void SaverApp::OnDisplayListChosen(HWND dialog, int listId) {
  const LRESULT index = SendDlgItemMessageW(dialog, listId, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  const LRESULT data = SendDlgItemMessageW(dialog, listId, CB_GETITEMDATA, index, 0);
  AdapterModes& adapter = displaySetup.Current().modes;
  if (listId == IDC_MODE_LIST) {
    // CB_GETITEMDATA answers CB_ERR, which is -1, on failure, so the lower bound also catches a
    // failed query.
    if (data < 0 || data >= static_cast<LRESULT>(adapter.modes.size())) return;
    adapter.chosenMode = static_cast<int>(data);
    displaySetup.UpdateChosenMode();
    TakeChosenMode();
  } else {
    const int type = MultisampleTypeAt(adapter, static_cast<int>(data));
    if (type < 0) return;
    adapter.multisampleType = type;
    displaySetup.UpdateChosenMode();
    settings.FSAA = displaySetup.chosenMode.multisampleType;
  }
}

void SaverApp::ShowSettingsControls(HWND dialog) {
  // Without a sound-effects box there is nothing to switch the effects on with.
  if (!hasSoundEffects) settings.SFX = 0;
  InitSettingsControls(dialog, settings, hasSoundEffects != 0);
}

// Edits go straight into the settings record, but here only IDOK writes it to the registry;
// IDCANCEL just closes. Messages that leave the switch by break also go to OnSettingsCommand,
// whose result becomes the answer to Windows.
INT_PTR SaverApp::SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      mainWindow = dialog;
      SetWindowTextW(dialog, TheCaptions().settingsTitle.c_str());
      ReadRegistrySettings(settings);
      ResetSettings();
      ReadSettings();
      log.WriteLog("Read settings from reg complete.");
      // The stored values are only a request. The mode displaySetup chose is copied back, so the
      // record agrees with the lists filled next.
      displaySetup.SelectDisplayMode(settings.Width, settings.Height, settings.BitCount, settings.FSAA);
      TakeChosenMode();
      settings.FSAA = displaySetup.chosenMode.multisampleType;
      displaySetup.FillDisplayLists(dialog);
      log.WriteLog("Video mode controls init complete.");
      OnSettingsInit(dialog);
      log.WriteLog("Dialog controls init complete.");
      ShowSettingsControls(dialog);
      log.WriteLog("Def Dialog controls init complete.");
      log.WriteLog("Create Config Window complete.");
      break;

    case WM_HSCROLL:
      // Every way of moving a slider (dragging, the keyboard, a click beside the thumb) is kept.
      settings.MusicVolume = DialogSliderPosition(dialog, IDC_VOLUME);
      // The field holds eight bits, so a slider range above 255 would wrap: 300 would be stored as
      // 44.
      settings.GmCntrl = static_cast<uint8_t>(DialogSliderPosition(dialog, IDC_GAMMA));
      SetDialogText(dialog, IDC_GAMMA_LABEL, PercentCaption(L"gamma_control:", settings.GmCntrl));
      break;

    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Each row ties a check box to its field. A new on/off box needs a row here, plus a case
      // below if other controls depend on it.
      const struct {
        int id;
        int32_t* field;
      } toggles[] = {{IDC_SHOW_FPS, &settings.ShowFPS},
                     {IDC_SHOW_TIME, &settings.ShowTime},
                     {IDC_EXIT_ON_MOUSE_MOVE, &settings.ExitOnMouseMove},
                     {IDC_SFX, &settings.SFX},
                     {IDC_MUSIC, &settings.Music},
                     {IDC_USE_DESKTOP, &settings.UseDesktopSettings}};
      for (const auto& toggle : toggles) {
        if (toggle.id != id) continue;
        *toggle.field = !*toggle.field;
        // The box is drawn from the record after the flip, so the two cannot drift apart.
        SetDialogCheck(dialog, id, *toggle.field);
      }
      // This runs after the flip and so sees the new values: ShowTime going from 0 to 1 enables
      // both clock-format buttons at once.
      switch (id) {
        case IDC_SHOW_TIME:
          EnableDialogItem(dialog, IDC_24H, settings.ShowTime);
          EnableDialogItem(dialog, IDC_12H, settings.ShowTime);
          break;
        case IDC_SFX:
        case IDC_MUSIC:
          EnableSoundControls(dialog, settings);
          break;
        case IDC_USE_DESKTOP:
          EnableDialogItem(dialog, IDC_MODE_LIST, !settings.UseDesktopSettings);
          break;
        case IDC_24H:
        case IDC_12H:
          // Two buttons share one field: IDC_24H stores 1 and IDC_12H stores 0, and the checks are
          // set as opposites.
          settings.DigClock_24H = id == IDC_24H;
          SetDialogCheck(dialog, IDC_24H, settings.DigClock_24H);
          SetDialogCheck(dialog, IDC_12H, !settings.DigClock_24H);
          break;
        case IDC_ABOUT:
          ShowAboutDialog();
          break;
        case IDC_RESTORE_DEFAULTS:
          ResetSettings();
          // The whole record is replaced, so the mode must be selected again and every control
          // refilled. ShowSettingsControls comes last and clears SFX again where there are no
          // sound effects.
          settings = BuiltInDefaults;
          displaySetup.SelectDisplayMode(settings.Width, settings.Height, settings.BitCount, settings.FSAA);
          TakeChosenMode();
          settings.FSAA = displaySetup.chosenMode.multisampleType;
          displaySetup.FillDisplayLists(dialog);
          OnSettingsInit(dialog);
          ShowSettingsControls(dialog);
          break;
        case IDC_VISIT:
          ShellExecuteA(dialog, "open", WebSiteAddress().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
          break;
        case IDOK:
          WriteRegistrySettings(settings);
          WriteSettings();
          log.WriteLog("Write settings to reg complete.");
          log.CloseLog();
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          log.CloseLog();
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case IDC_MODE_LIST:
        case IDC_MULTISAMPLE_LIST:
          // Only a confirmed pick counts; the list's other notifications, such as opening or
          // losing focus, change nothing.
          if (HIWORD(wParam) == CBN_SELENDOK) {
            if (SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0) == CB_ERR) return TRUE;
            OnDisplayListChosen(dialog, id);
          }
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  return OnSettingsCommand(dialog, message, wParam, lParam);
}

// EndDialog passes on the button's id, and IDCANCEL also covers Escape and the close box.
INT_PTR SaverApp::AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetAboutDialogTexts(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
