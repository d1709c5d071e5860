#include "saver_app.h"

// The one application object was built by static initialisation before this runs.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  TheSaverApp->Startup(instance);
  TheSaverApp->RunByMode();
  return 0;
}
