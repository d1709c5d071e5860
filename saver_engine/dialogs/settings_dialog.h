// SetDialogCheck, EnableDialogItem, SetDialogText, DialogSliderPosition, SetDialogSlider,
// PercentCaption, SetConfigDialogTexts, EnableSoundControls, InitSettingsControls,
// SetAboutDialogTexts: the controls of the settings and About dialogs. The dialog procedures are
// SaverApp's (app/), which keep the settings record and call these.
#pragma once

#include <windows.h>

#include <string>

#include "saver_settings.h"

void SetDialogCheck(HWND dialog, int id, int checked);
void EnableDialogItem(HWND dialog, int id, bool enabled);
void SetDialogText(HWND dialog, int id, const std::wstring& text);
int DialogSliderPosition(HWND dialog, int id);
void SetDialogSlider(HWND dialog, int id, int low, int high, int position, int page);

// The caption of key, a blank, the number and "%", for instance "Gamma Control: 100%".
std::wstring PercentCaption(const wchar_t* key, int number);
// The settings dialog's title and every label, button and box text from the caption table.
void SetConfigDialogTexts(HWND dialog);
// The volume slider and its label are usable only while music or effects are on.
void EnableSoundControls(HWND dialog, const SaverSettings& settings);
// Every control from the settings record; the sound-effects box is hidden without sound effects.
void InitSettingsControls(HWND dialog, const SaverSettings& settings, bool hasSoundEffects);
void SetAboutDialogTexts(HWND dialog);
