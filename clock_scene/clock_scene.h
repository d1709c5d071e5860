// ClockScene: the clock landscape screensaver's application class; TheClockScene, its one object.
#pragma once

#include "saver_app.h"

// The engine's base hooks run for now: the frame clears to the engine's colour and presents.
class ClockScene : public SaverApp {};

extern ClockScene TheClockScene;
