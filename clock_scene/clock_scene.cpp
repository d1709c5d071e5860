#include "clock_scene.h"

// Built by static initialisation, before WinMain: the engine reaches it through TheSaverApp.
ClockScene TheClockScene;
