/*
 * Reads a command line in one pass from left to right. It steps over the program path, takes the
 * first slash or dash after it as the switch, and looks for a window number only when the letter
 * names a mode that has one.
 */
#include "saver_cmdline.h"

#include <cstdint>

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

const char* SkipProgramPath(const char* p) {
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
  } else {
    while (*p && *p != ' ') ++p;
  }
  // Step past the closing quote or the one blank, never past the terminator.
  return *p ? p + 1 : p;
}

std::uintptr_t ReadWindowNumber(const char* p) {
  while (*p && !IsDigit(*p)) ++p;
  std::uintptr_t value = 0;
  for (; IsDigit(*p); ++p) {
    const std::uintptr_t digit = static_cast<std::uintptr_t>(*p - '0');
    // Tests before multiplying so that the value cannot wrap. With a 32-bit maximum of 4294967295
    // and digit 6 the limit is 429496728, so 429496729 gives the maximum instead of wrapping to 0.
    if (value > (UINTPTR_MAX - digit) / 10) return UINTPTR_MAX;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

SaverCommand ParseSaverCommandLine(const char* commandLine) {
  SaverCommand command;
  if (!commandLine) return command;
  const char* p = SkipProgramPath(commandLine);
  while (*p && *p != '/' && *p != '-') ++p;
  if (!*p) return command;
  const char letter = p[1];
  switch (letter) {
    case 'a':
    case 'A':
      command.mode = SaverSwitch::ChangePassword;
      break;
    case 'c':
    case 'C':
      command.mode = SaverSwitch::Settings;
      break;
    case 'p':
    case 'P':
      command.mode = SaverSwitch::Preview;
      break;
    case 't':
    case 'T':
      command.mode = SaverSwitch::Test;
      return command;
    default:
      command.mode = SaverSwitch::Run;
      return command;
  }
  command.window = ReadWindowNumber(p + 2);
  return command;
}
