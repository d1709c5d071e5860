// The program's entry point lives in the library, as the framework's programs expect.
#include "app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  return AfxWinMain(instance, commandLine, showCommand);
}
