/*
 * Reads the rotation options out of the configuration's cycling element and writes edits back into
 * it. Elements are looked up afresh on each call, so no pointer is held between calls. The edits
 * go through Write, which tells a real change from a repeated value; a changed interval or run
 * count also resets the progress attributes beside it.
 */
#include "rotation_options.h"

#include <tinyxml.h>

#include "configuration.h"

const char* const kIntervalNames[4] = {"Every run", "Every 6 hours", "Every day", "Every week"};

namespace {

TiXmlElement* Child(const CConfiguration& configuration, const char* name) {
  TiXmlElement* cycling = configuration.CyclingElement();
  return cycling ? cycling->FirstChildElement(name) : nullptr;
}

std::string Text(const TiXmlElement* element, const char* name) {
  return CConfiguration::AttributeText(element, name);
}

// Writes the text when the element exists and the text differs.
bool Write(TiXmlElement* element, const char* name, const std::string& text) {
  // A missing attribute counts as different, so turning rotation off where the attribute is absent
  // still stores the empty text and reports a change. A null element is refused here, which lets
  // callers pass Child's result unchecked.
  if (!element || (element->Attribute(name) && Text(element, name) == text)) return false;
  element->SetAttribute(name, text.c_str());
  return true;
}

}  // namespace

RotationSettings ReadRotationSettings(const CConfiguration& configuration) {
  const TiXmlElement* cycling = configuration.CyclingElement();
  RotationSettings settings;
  settings.enabled = Text(cycling, "enabled") == "true";
  settings.byRuns = Text(cycling, "type") == "ByRuns";
  settings.runs = Text(Child(configuration, "ByRuns"), "n");
  settings.interval = Text(Child(configuration, "ByTime"), "interval");
  return settings;
}

OptionsEnable OptionsEnableFor(const RotationSettings& settings) {
  OptionsEnable enable;
  if (!settings.enabled) return enable;
  enable.radios = true;
  enable.runCount = settings.byRuns;
  enable.intervalList = !settings.byRuns;
  return enable;
}

bool ParseRunCount(const std::string& text, int& runs) {
  // Two characters at most keep value within 99, so it cannot overflow; "05" gives 5, while "005",
  // "0" and "31" are refused. On refusal runs is left untouched.
  if (text.empty() || text.size() > 2) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < kMinRuns || value > kMaxRuns) return false;
  runs = value;
  return true;
}

bool SetRotationEnabled(CConfiguration& configuration, bool enabled) {
  return Write(configuration.CyclingElement(), "enabled", enabled ? "true" : "");
}

bool SetRotationByRuns(CConfiguration& configuration, bool byRuns) {
  return Write(configuration.CyclingElement(), "type", byRuns ? "ByRuns" : "ByTime");
}

bool SetRotationInterval(CConfiguration& configuration, const std::string& interval) {
  TiXmlElement* byTime = Child(configuration, "ByTime");
  // Getting past this line proves byTime is not null, and picking the same interval again returns
  // here without resetting its clock.
  if (!Write(byTime, "interval", interval)) return false;
  byTime->SetAttribute("first", "false");
  byTime->SetAttribute("firsttime", "0000-00-00 00:00:00");
  return true;
}

bool SetRunCount(CConfiguration& configuration, int runs) {
  TiXmlElement* byRuns = Child(configuration, "ByRuns");
  if (!Write(byRuns, "n", std::to_string(runs))) return false;
  byRuns->SetAttribute("already", "0");
  return true;
}
