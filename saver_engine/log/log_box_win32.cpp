/*
 * Points the log's warning hook at a real Windows message box.
 */
#include <windows.h>

#include "log_file.h"

static void ShowLogMessageBox(const char* text, const char* caption) {
  MessageBoxA(nullptr, text, caption, MB_OK);
}

LogMessageBoxFn LogMessageBox = ShowLogMessageBox;
