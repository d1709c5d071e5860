// Any byte string as a command line: the parser must stay inside it and give a listed mode.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "saver_cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string line(reinterpret_cast<const char*>(data), size);
  const SaverCommand command = ParseSaverCommandLine(line.c_str());
  const int mode = static_cast<int>(command.mode);
  if (mode < 0 || mode > 4) std::abort();
  if (command.window != 0 && command.mode != SaverSwitch::Settings && command.mode != SaverSwitch::Preview &&
      command.mode != SaverSwitch::ChangePassword)
    std::abort();
  return 0;
}
