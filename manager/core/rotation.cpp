/*
 * Moves the rotation on from one screensaver to the next and runs the current one.
 * CheckRotationByTime and CountRotationRun each ask ActiveCycling first and then split the work by
 * type and interval, so one run is never handled by both. Either of them hands over to
 * AdvanceCurrent, which rewrites the ident of Current, and RunCurrentScreensaver reads that ident
 * afresh. Nothing here saves the document, so the caller must do so for the changes to last.
 */
#include "rotation.h"

#include <cstdlib>

#include <tinyxml.h>

#include "screensaver_entry.h"

namespace {

std::string Text(const TiXmlElement* element, const char* name) {
  return CConfiguration::AttributeText(element, name);
}

// Pointers into the configuration document, not owned. All three are set only when ActiveCycling
// has returned true.
struct Cycling {
  TiXmlElement* cycling = nullptr;
  TiXmlElement* byRuns = nullptr;
  TiXmlElement* byTime = nullptr;
};

// The rotation settings when the rotation is on and Current names an entry; otherwise nothing
// rotates.
bool ActiveCycling(const CConfiguration& configuration, Cycling& out) {
  out.cycling = configuration.CyclingElement();
  const TiXmlElement* current = configuration.CurrentElement();
  if (!out.cycling || !current || Text(out.cycling, "enabled") != "true") return false;
  if (!configuration.FindScreensaver(Text(current, "ident"))) return false;
  // A document without ByRuns or ByTime does not rotate, so callers may use both pointers without
  // a test.
  out.byRuns = out.cycling->FirstChildElement("ByRuns");
  out.byTime = out.cycling->FirstChildElement("ByTime");
  return out.byRuns && out.byTime;
}

// A result of 0 hands the rotation to CountRotationRun, and an interval name that is not in the
// table ends up there too.
int SelectedInterval(const Cycling& cycling, const IntervalTable& intervals) {
  return IntervalSeconds(intervals, Text(cycling.byTime, "interval"));
}

// Every other text, a missing type included, means rotation by time.
bool IsByRuns(const Cycling& cycling) {
  return Text(cycling.cycling, "type") == "ByRuns";
}

// A field of the stored "YYYY-MM-DD hh:mm:ss" text, read as atoi reads it.
int Field(const std::string& text, std::size_t at, std::size_t length) {
  // substr throws when the position lies beyond the end, so a text cut short reads as 0 from there
  // on.
  if (at >= text.size()) return 0;
  return std::atoi(text.substr(at, length).c_str());
}

// The stored start of the interval as a time; false when it is no real date (for example the
// "0000-00-00 00:00:00" that a new choice of interval writes).
bool ReadStartTime(const std::string& text, Clock& clock, std::time_t& time) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so "2006-03" becomes 106 and 2, while
  // "0000-00" becomes -1900 and -1 and fails the test below.
  local.tm_year = Field(text, 0, 4) - 1900;
  local.tm_mon = Field(text, 5, 2) - 1;
  local.tm_mday = Field(text, 8, 2);
  local.tm_hour = Field(text, 11, 2);
  local.tm_min = Field(text, 14, 2);
  local.tm_sec = Field(text, 17, 2);
  // A negative value says that it is not known whether daylight saving time applied, as the stored
  // text does not tell.
  local.tm_isdst = -1;
  if (local.tm_year < 70 || local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 ||
      local.tm_mday > 31 || local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 60)
    return false;
  return clock.FromLocal(local, time);
}

}  // namespace

void FillIntervals(IntervalTable& intervals) {
  intervals.clear();
  intervals["Every run"] = 0;
  intervals["Every 6 hours"] = 21600;
  intervals["Every day"] = 86400;
  intervals["Every week"] = 604800;
}

int IntervalSeconds(const IntervalTable& intervals, const std::string& name) {
  const auto found = intervals.find(name);
  return found == intervals.end() ? 0 : found->second;
}

std::string FormatLocalTime(const std::tm& local) {
  char text[64];
  // strftime returns 0 when the text does not fit and leaves the buffer undefined. ReadStartTime
  // finds the fields by their fixed positions (0, 5, 8, 11, 14, 17), so this format and those
  // positions must change together.
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return "";
  return text;
}

void AdvanceCurrent(CConfiguration& configuration, const ScreensaverList& installed) {
  TiXmlElement* current = configuration.CurrentElement();
  if (!current || installed.empty()) return;
  const std::string ident = Text(current, "ident");
  // Turns true once the walk has gone by the current entry. With A, B, C installed, B disabled and
  // A current, A sets it, B is passed over and C is chosen; with C current the loop runs out and A
  // follows.
  bool passed = false;
  for (TiXmlElement* element : installed) {
    const ScreensaverEntry entry(element);
    // Tested before passed is updated, so the current entry is not chosen as its own successor
    // here.
    if (passed && entry.IsActive()) {
      current->SetAttribute("ident", entry.Ident().c_str());
      return;
    }
    passed = passed || entry.Ident() == ident;
  }
  current->SetAttribute("ident", ScreensaverEntry(installed.front()).Ident().c_str());
}

void CheckRotationByTime(CConfiguration& configuration, const ScreensaverList& installed,
                         const IntervalTable& intervals, Clock& clock) {
  Cycling cycling;
  if (!ActiveCycling(configuration, cycling) || IsByRuns(cycling)) return;
  const int interval = SelectedInterval(cycling, intervals);
  // "Every run" is counted after the run by CountRotationRun; advancing here as well would skip an
  // entry.
  if (interval == 0) return;

  const std::time_t now = clock.Now();
  std::tm local{};
  if (!clock.ToLocal(now, local)) return;
  const std::string nowText = FormatLocalTime(local);

  TiXmlElement* byTime = cycling.byTime;
  // "false" asks for a fresh start: the time written here is read back just below, so no interval
  // has passed yet and the current entry stays for this run.
  if (Text(byTime, "first") == "false") {
    byTime->SetAttribute("first", "true");
    byTime->SetAttribute("firsttime", nowText.c_str());
  }
  std::time_t start = 0;
  if (!ReadStartTime(Text(byTime, "firsttime"), clock, start)) {
    // No usable start: the interval's clock starts with this run.
    byTime->SetAttribute("firsttime", nowText.c_str());
    return;
  }
  // Strictly more: with "Every 6 hours" 21600 seconds do not advance, 21601 do. However many
  // intervals have gone by, the rotation moves one entry and the new interval starts now.
  if (std::difftime(now, start) > interval) {
    AdvanceCurrent(configuration, installed);
    byTime->SetAttribute("firsttime", nowText.c_str());
  }
}

void CountRotationRun(CConfiguration& configuration, const ScreensaverList& installed,
                      const IntervalTable& intervals) {
  Cycling cycling;
  if (!ActiveCycling(configuration, cycling)) return;
  const bool byRuns = IsByRuns(cycling);
  // A real interval is the business of CheckRotationByTime, which has already run.
  if (!byRuns && SelectedInterval(cycling, intervals) != 0) return;

  // With n 3 the stored count goes 0, 1, 2, and the third run finds 2 + 1 not below 3, advances
  // and resets it. "Every run" uses 1 and 0 and so advances each time, as does an n that is
  // missing, 0 or negative while the count is not negative.
  const int n = byRuns ? CConfiguration::AttributeNumber(cycling.byRuns, "n") : 1;
  const int k = byRuns ? CConfiguration::AttributeNumber(cycling.byRuns, "already") : 0;
  // Compared in a wider type so that a stored count at the top of int cannot overflow.
  if (static_cast<long long>(k) + 1 < n) {
    cycling.byRuns->SetAttribute("already", k + 1);
  } else {
    AdvanceCurrent(configuration, installed);
    cycling.byRuns->SetAttribute("already", 0);
  }
}

bool RunCurrentScreensaver(CConfiguration& configuration,
                           const std::function<void(TiXmlElement& entry)>& run) {
  const std::string ident = Text(configuration.CurrentElement(), "ident");
  // Does not ask whether the rotation is on: the current entry runs either way.
  TiXmlElement* entry = ident.empty() ? nullptr : configuration.FindScreensaver(ident);
  if (!entry) return false;
  run(*entry);
  return true;
}
