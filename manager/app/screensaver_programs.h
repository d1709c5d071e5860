// RunScreensaver, ConfigureScreensaver: starting the program of a configuration entry.
#pragma once

#include "screensavers.h"

class TiXmlElement;

// Runs the entry's program from the system folder with "-s" and waits until it ends: 0, or -1
// after the "Alert" box when it cannot be started (an unsafe file name or the manager itself
// included).
int RunScreensaver(const TiXmlElement& entry, const ProgramFolder& folder, FileSystem& files);
// Starts the entry's program with no command line (its own settings) without waiting: 0 or -1.
int ConfigureScreensaver(const TiXmlElement& entry, const ProgramFolder& folder, FileSystem& files);
