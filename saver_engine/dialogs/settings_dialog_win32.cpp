#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "caption_table.h"
#include "def_settings.h"
#include "registry_settings.h"
#include "resource.h"
#include "saver_app.h"
#include "settings_dialog.h"

namespace {

void SetCheck(HWND dialog, int id, int checked) {
  SendDlgItemMessageW(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Enable(HWND dialog, int id, bool enabled) { EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE); }

void SetText(HWND dialog, int id, const std::wstring& text) { SetDlgItemTextW(dialog, id, text.c_str()); }

int SliderPosition(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageW(dialog, id, TBM_GETPOS, 0, 0));
}

void SetSlider(HWND dialog, int id, int low, int high, int position, int page) {
  SendDlgItemMessageW(dialog, id, TBM_SETRANGE, TRUE, MAKELPARAM(low, high));
  SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, position);
  SendDlgItemMessageW(dialog, id, TBM_SETPAGESIZE, 0, page);
}

}  // namespace

std::wstring PercentCaption(const wchar_t* key, int number) {
  return GetCaption(key) + L" " + std::to_wstring(number) + L"%";
}

INT_PTR SaverApp::ShowSettingsDialog() {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SETTINGS), mainWindow, StaticSettingsDialogProc, 0);
}

INT_PTR SaverApp::ShowAboutDialog() {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUT), mainWindow, StaticAboutDialogProc, 0);
}

INT_PTR CALLBACK SaverApp::StaticSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return TheSaverApp->SettingsDialogProc(dialog, message, wParam, lParam);
}

INT_PTR CALLBACK SaverApp::StaticAboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return TheSaverApp->AboutDialogProc(dialog, message, wParam, lParam);
}

void SaverApp::SetConfigDialogTexts(HWND dialog) {
  SetWindowTextW(dialog, TheCaptions().settingsTitle.c_str());
  const struct {
    int id;
    const wchar_t* key;
  } texts[] = {{IDC_VIDEO_GROUP, L"video_mode_selection"},
               {IDC_SOUND_GROUP, L"sound_control"},
               {IDC_GRAPHICS_GROUP, L"graphics"},
               {IDC_PRODUCTS_GROUP, L"products"},
               {IDC_MISC_GROUP, L"misc_options"},
               {IDC_USE_DESKTOP, L"use_desktop_settings"},
               {IDC_MUSIC, L"enable_music"},
               {IDC_VOLUME_LABEL, L"master_volume:"},
               {IDC_SFX, L"enable_sfx"}};
  for (const auto& text : texts) SetText(dialog, text.id, GetCaption(text.key));
  SetText(dialog, IDC_GAMMA_LABEL, PercentCaption(L"gamma_control:", 100));
  const struct {
    int id;
    const wchar_t* key;
  } more[] = {{IDC_MULTISAMPLE_LABEL, L"fullscreen_antialiasing"},
              {IDC_VISIT_TEXT, L"visit_our_official_web-site_for_more_great_3d_screensavers"},
              {IDC_RESTORE_DEFAULTS, L"restore_defaults"},
              {IDC_VISIT, L"visit..."},
              {IDOK, L"ok"},
              {IDCANCEL, L"cancel"},
              {IDC_SHOW_FPS, L"show_fps"},
              {IDC_SHOW_TIME, L"show_time"},
              {IDC_24H, L"24h_style"},
              {IDC_12H, L"12h_style"},
              {IDC_EXIT_ON_MOUSE_MOVE, L"exit_on_mouse_move"}};
  for (const auto& text : more) SetText(dialog, text.id, GetCaption(text.key));
  SetText(dialog, IDC_ABOUT, GetCaption(L"about") + L"...");
}

void SaverApp::EnableSoundControls(HWND dialog) {
  const bool sound = settings.Music || settings.SFX;
  Enable(dialog, IDC_VOLUME, sound);
  Enable(dialog, IDC_VOLUME_LABEL, sound);
}

void SaverApp::InitSettingsControls(HWND dialog) {
  SetConfigDialogTexts(dialog);
  SetCheck(dialog, IDC_SHOW_FPS, settings.ShowFPS);
  SetCheck(dialog, IDC_SHOW_TIME, settings.ShowTime);
  SetCheck(dialog, IDC_24H, settings.DigClock_24H);
  SetCheck(dialog, IDC_12H, !settings.DigClock_24H);
  Enable(dialog, IDC_24H, settings.ShowTime);
  Enable(dialog, IDC_12H, settings.ShowTime);
  SetCheck(dialog, IDC_EXIT_ON_MOUSE_MOVE, settings.ExitOnMouseMove);

  SetSlider(dialog, IDC_GAMMA, 10, 200, settings.GmCntrl, 1);
  SetText(dialog, IDC_GAMMA_LABEL, PercentCaption(L"gamma_control:", settings.GmCntrl));

  if (!hasSoundEffects) {
    settings.SFX = 0;
    ShowWindow(GetDlgItem(dialog, IDC_SFX), SW_HIDE);
  }
  SetCheck(dialog, IDC_SFX, settings.SFX);
  SetCheck(dialog, IDC_MUSIC, settings.Music);
  SetCheck(dialog, IDC_USE_DESKTOP, settings.UseDesktopSettings);
  Enable(dialog, IDC_MODE_LIST, !settings.UseDesktopSettings);

  SetSlider(dialog, IDC_VOLUME, 1, 100, settings.MusicVolume, 10);
  EnableSoundControls(dialog);
}

void SaverApp::OnDisplayListChosen(HWND dialog, int listId) {
  const LRESULT index = SendDlgItemMessageW(dialog, listId, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  const LRESULT data = SendDlgItemMessageW(dialog, listId, CB_GETITEMDATA, index, 0);
  AdapterModes& adapter = displaySetup.Current().modes;
  if (listId == IDC_MODE_LIST) {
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

INT_PTR SaverApp::SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      mainWindow = dialog;
      SetWindowTextW(dialog, TheCaptions().settingsTitle.c_str());
      ReadRegistrySettings(settings);
      ResetSettings();
      ReadSettings();
      log.WriteLog("Read settings from reg complete.");
      displaySetup.SelectDisplayMode(settings.Width, settings.Height, settings.BitCount, settings.FSAA);
      TakeChosenMode();
      settings.FSAA = displaySetup.chosenMode.multisampleType;
      displaySetup.FillDisplayLists(dialog);
      log.WriteLog("Video mode controls init complete.");
      OnSettingsInit(dialog);
      log.WriteLog("Dialog controls init complete.");
      InitSettingsControls(dialog);
      log.WriteLog("Def Dialog controls init complete.");
      log.WriteLog("Create Config Window complete.");
      break;

    case WM_HSCROLL:
      // Every way of moving a slider (dragging, the keyboard, a click beside the thumb) is kept.
      settings.MusicVolume = SliderPosition(dialog, IDC_VOLUME);
      settings.GmCntrl = static_cast<uint8_t>(SliderPosition(dialog, IDC_GAMMA));
      SetText(dialog, IDC_GAMMA_LABEL, PercentCaption(L"gamma_control:", settings.GmCntrl));
      break;

    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const struct {
        int id;
        int32_t* field;
      } toggles[] = {{IDC_SHOW_FPS, &settings.ShowFPS},   {IDC_SHOW_TIME, &settings.ShowTime},
                     {IDC_EXIT_ON_MOUSE_MOVE, &settings.ExitOnMouseMove},
                     {IDC_SFX, &settings.SFX},            {IDC_MUSIC, &settings.Music},
                     {IDC_USE_DESKTOP, &settings.UseDesktopSettings}};
      for (const auto& toggle : toggles) {
        if (toggle.id != id) continue;
        *toggle.field = !*toggle.field;
        SetCheck(dialog, id, *toggle.field);
      }
      switch (id) {
        case IDC_SHOW_TIME:
          Enable(dialog, IDC_24H, settings.ShowTime);
          Enable(dialog, IDC_12H, settings.ShowTime);
          break;
        case IDC_SFX:
        case IDC_MUSIC:
          EnableSoundControls(dialog);
          break;
        case IDC_USE_DESKTOP:
          Enable(dialog, IDC_MODE_LIST, !settings.UseDesktopSettings);
          break;
        case IDC_24H:
        case IDC_12H:
          settings.DigClock_24H = id == IDC_24H;
          SetCheck(dialog, IDC_24H, settings.DigClock_24H);
          SetCheck(dialog, IDC_12H, !settings.DigClock_24H);
          break;
        case IDC_ABOUT:
          ShowAboutDialog();
          break;
        case IDC_RESTORE_DEFAULTS:
          ResetSettings();
          settings = BuiltInDefaults;
          displaySetup.SelectDisplayMode(settings.Width, settings.Height, settings.BitCount, settings.FSAA);
          TakeChosenMode();
          settings.FSAA = displaySetup.chosenMode.multisampleType;
          displaySetup.FillDisplayLists(dialog);
          OnSettingsInit(dialog);
          InitSettingsControls(dialog);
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

INT_PTR SaverApp::AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowTextW(dialog, GetCaption(L"about").c_str());
      SetText(dialog, IDOK, GetCaption(L"ok"));
      const auto& lines = TheCaptions().aboutLines;
      for (size_t i = 0; i < lines.size(); ++i) SetText(dialog, IDC_ABOUT_LINE1 + static_cast<int>(i), lines[i]);
      return TRUE;
    }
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
