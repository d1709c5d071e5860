// PercentCaption: the gamma label's text. The dialogs themselves are members of SaverApp.
#pragma once

#include <string>

// The caption of key, a blank, the number and "%", for instance "Gamma Control: 100%".
std::wstring PercentCaption(const wchar_t* key, int number);
