#include <cstdio>

#include "log_file.h"

// Host programs have no desktop to show a box on; the warning goes to the error stream.
static void ShowLogMessageBox(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

LogMessageBoxFn LogMessageBox = ShowLogMessageBox;
