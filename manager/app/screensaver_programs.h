// RunScreensaver, ConfigureScreensaver: starting the program of a configuration entry.
#pragma once

class TiXmlElement;

// Runs the entry's program from the system folder with "-s" and waits until it ends: 0, or -1
// after the "Alert" box when it cannot be started (an unsafe file name included).
int RunScreensaver(const TiXmlElement& entry);
// Starts the entry's program with no command line (its own settings) without waiting: 0 or -1.
int ConfigureScreensaver(const TiXmlElement& entry);
