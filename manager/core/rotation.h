// rotation.h: IntervalTable, FillIntervals, AdvanceCurrent, CheckRotationByTime, CountRotationRun
// and RunCurrentScreensaver, the rotation of the current screensaver in run mode.
//
// All state lives in Settings of the configuration document; the order of rotation is the
// installed list's. The time test runs before a run and the run count after it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "configuration.h"
#include "screensavers.h"
#include "services.h"

// Rotation interval name to seconds.
using IntervalTable = std::map<std::string, int>;

// Exactly "Every run" 0, "Every 6 hours" 21600, "Every day" 86400, "Every week" 604800.
void FillIntervals(IntervalTable& intervals);
// A name not in the table counts as 0 ("Every run").
int IntervalSeconds(const IntervalTable& intervals, const std::string& name);

// Makes the next enabled entry after the current one current; after the last enabled one (or when
// the current one is not in the list) the first entry of the list, whatever its active.
void AdvanceCurrent(CConfiguration& configuration, const ScreensaverList& installed);

// Before the run: advances when rotating by time and more than the interval has passed since
// ByTime/firsttime, and restarts the interval's clock.
void CheckRotationByTime(CConfiguration& configuration, const ScreensaverList& installed,
                         const IntervalTable& intervals, Clock& clock);

// After the run: counts it when rotating by runs (or by the interval "Every run") and advances
// when the count is reached.
void CountRotationRun(CConfiguration& configuration, const ScreensaverList& installed,
                      const IntervalTable& intervals);

// Runs the current entry through run (which starts its program with "-s" and waits); false when
// Current names no entry.
bool RunCurrentScreensaver(CConfiguration& configuration,
                           const std::function<void(TiXmlElement& entry)>& run);

// The "%Y-%m-%d %H:%M:%S" text of a local time, as the document stores times.
std::string FormatLocalTime(const std::tm& local);
