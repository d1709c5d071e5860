// rotation_options.h: RotationSettings, ReadRotationSettings, OptionsEnable, OptionsEnableFor,
// ParseRunCount and the edits of the rotation options bar: what the bar shows of Settings/Cycling
// and how each of its controls changes the document.
//
// Each edit returns whether it changed the document (the bar then turns Apply on); none saves.
#pragma once

#include <string>

class CConfiguration;

struct RotationSettings {
  bool enabled = false;  // Cycling enabled is exactly "true"
  bool byRuns = false;   // Cycling type is exactly "ByRuns"
  std::string runs;      // ByRuns n as stored
  std::string interval;  // ByTime interval as stored
};
RotationSettings ReadRotationSettings(const CConfiguration& configuration);

// Which controls take input. The check box always does.
struct OptionsEnable {
  bool radios = false;        // "Rotate by # of runs" and "Rotate by intervals"
  bool intervalList = false;  // the interval list
  bool runCount = false;      // the runs edit and its spin control
};
OptionsEnable OptionsEnableFor(const RotationSettings& settings);

constexpr int kMinRuns = 1;
constexpr int kMaxRuns = 30;
// Decimal digits only (no sign, no blanks) giving kMinRuns..kMaxRuns.
bool ParseRunCount(const std::string& text, int& runs);

// The interval names of the list, in its order.
extern const char* const kIntervalNames[4];

// enabled := "true" or the empty text; true when the text changed.
bool SetRotationEnabled(CConfiguration& configuration, bool enabled);
// type := "ByRuns" or "ByTime", only when it is not already that.
bool SetRotationByRuns(CConfiguration& configuration, bool byRuns);
// A new interval restarts its clock: first := "false", firsttime := "0000-00-00 00:00:00".
bool SetRotationInterval(CConfiguration& configuration, const std::string& interval);
// A new count restarts the count: n := runs, already := "0".
bool SetRunCount(CConfiguration& configuration, int runs);
