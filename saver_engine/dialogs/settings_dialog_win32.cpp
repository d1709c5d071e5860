/*
 * Fills the controls of the settings and About dialogs by sending window messages to them by
 * control id. The small helpers each set or read one control, and the larger functions build on
 * them, taking captions from the caption table and values from the settings record. Data flows one
 * way here: nothing writes to the settings record, and a slider's position is handed back to the
 * caller. InitSettingsControls sets the texts first and the values after, because the gamma label
 * is written by both steps.
 */
#include "settings_dialog.h"

#include <commctrl.h>

#include "caption_table.h"
#include "resource.h"

void SetDialogCheck(HWND dialog, int id, int checked) {
  // Any nonzero value counts as checked, so the integer fields of the settings record can be
  // passed directly.
  SendDlgItemMessageW(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void EnableDialogItem(HWND dialog, int id, bool enabled) {
  EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

void SetDialogText(HWND dialog, int id, const std::wstring& text) {
  SetDlgItemTextW(dialog, id, text.c_str());
}

int DialogSliderPosition(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageW(dialog, id, TBM_GETPOS, 0, 0));
}

// The range goes first because a trackbar limits a new position to its current range: a gamma of
// 150 sent to a control still at the default 0 to 100 would end up at 100. MAKELPARAM keeps 16
// bits of each end, so both must fit in that.
void SetDialogSlider(HWND dialog, int id, int low, int high, int position, int page) {
  SendDlgItemMessageW(dialog, id, TBM_SETRANGE, TRUE, MAKELPARAM(low, high));
  SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, position);
  SendDlgItemMessageW(dialog, id, TBM_SETPAGESIZE, 0, page);
}

std::wstring PercentCaption(const wchar_t* key, int number) {
  return GetCaption(key) + L" " + std::to_wstring(number) + L"%";
}

void SetConfigDialogTexts(HWND dialog) {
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
  for (const auto& text : texts) SetDialogText(dialog, text.id, GetCaption(text.key));
  // 100 is only a starting figure; InitSettingsControls overwrites this label with the stored
  // gamma, and must do so after this call.
  SetDialogText(dialog, IDC_GAMMA_LABEL, PercentCaption(L"gamma_control:", 100));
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
  for (const auto& text : more) SetDialogText(dialog, text.id, GetCaption(text.key));
  SetDialogText(dialog, IDC_ABOUT, GetCaption(L"about") + L"...");
}

void EnableSoundControls(HWND dialog, const SaverSettings& settings) {
  // One slider serves both music and effects, so either of them is enough to keep it usable.
  const bool sound = settings.Music || settings.SFX;
  EnableDialogItem(dialog, IDC_VOLUME, sound);
  EnableDialogItem(dialog, IDC_VOLUME_LABEL, sound);
}

void InitSettingsControls(HWND dialog, const SaverSettings& settings, bool hasSoundEffects) {
  SetConfigDialogTexts(dialog);
  SetDialogCheck(dialog, IDC_SHOW_FPS, settings.ShowFPS);
  SetDialogCheck(dialog, IDC_SHOW_TIME, settings.ShowTime);
  SetDialogCheck(dialog, IDC_24H, settings.DigClock_24H);
  // The two clock styles are set as opposites from one field, so exactly one of them is checked.
  SetDialogCheck(dialog, IDC_12H, !settings.DigClock_24H);
  // The clock style can be chosen only while the time is shown; its check marks are set
  // regardless, so the choice stays visible when greyed.
  EnableDialogItem(dialog, IDC_24H, settings.ShowTime);
  EnableDialogItem(dialog, IDC_12H, settings.ShowTime);
  SetDialogCheck(dialog, IDC_EXIT_ON_MOUSE_MOVE, settings.ExitOnMouseMove);

  // The same limits, 10 and 200, to which BuildGammaRamp holds its percentage.
  SetDialogSlider(dialog, IDC_GAMMA, 10, 200, settings.GmCntrl, 1);
  SetDialogText(dialog, IDC_GAMMA_LABEL, PercentCaption(L"gamma_control:", settings.GmCntrl));

  // Nothing here shows the box again, so a dialog keeps it hidden once this has run without sound
  // effects.
  if (!hasSoundEffects) ShowWindow(GetDlgItem(dialog, IDC_SFX), SW_HIDE);
  SetDialogCheck(dialog, IDC_SFX, settings.SFX);
  SetDialogCheck(dialog, IDC_MUSIC, settings.Music);
  SetDialogCheck(dialog, IDC_USE_DESKTOP, settings.UseDesktopSettings);
  // The list of modes has no use while the desktop's own mode is taken.
  EnableDialogItem(dialog, IDC_MODE_LIST, !settings.UseDesktopSettings);

  SetDialogSlider(dialog, IDC_VOLUME, 1, 100, settings.MusicVolume, 10);
  EnableSoundControls(dialog, settings);
}

void SetAboutDialogTexts(HWND dialog) {
  SetWindowTextW(dialog, GetCaption(L"about").c_str());
  SetDialogText(dialog, IDOK, GetCaption(L"ok"));
  const auto& lines = TheCaptions().aboutLines;
  // Line i goes to control IDC_ABOUT_LINE1 + i, so the ids of the About lines must be consecutive
  // and there must be a control for each entry in aboutLines.
  for (size_t i = 0; i < lines.size(); ++i)
    SetDialogText(dialog, IDC_ABOUT_LINE1 + static_cast<int>(i), lines[i]);
}
