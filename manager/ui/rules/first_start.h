// first_start.h: IsWebUpdateDue, AskWebUpdate, AskActivate, ShouldWarnNoActive: the questions
// and the warning of the configuration window's first paint, over the manager's registry values.
//
// The questions are asked through `ask` (the question box: its result bits as QuestionResult
// gives them); what a Yes starts is the caller's.
#pragma once

#include <ctime>
#include <functional>

#include "screensavers.h"
#include "services.h"

constexpr std::time_t kWebUpdatePeriod = 1209600;  // 14 days

extern const char kWebUpdateQuestion[];
extern const char kActivateQuestion[];
extern const char kNoActiveWarning[];

using AskFunction = std::function<int(const char* question)>;

// Due when more than 14 days have passed since "LastUpdateTime" and "IsAskWebUpdate" is not 0;
// a due answer, and the first look ever (no time stored), store now as the last update time.
bool IsWebUpdateDue(Registry& registry, std::time_t now);

// At the very first opening only records it ("WasFirstConfigure"); later asks when an update is
// due, stops asking for good when "Do not ask again" is ticked, and runs the update on Yes.
void AskWebUpdate(Registry& registry, std::time_t now, const AskFunction& ask,
                  const std::function<void()>& runWebUpdate);

// While the manager is not the system screensaver and "IsAskActivate" is not 0, asks to make it
// so; "Do not ask again" stops the question for good, Yes calls makeDefault.
void AskActivate(Registry& registry, bool isDefaultScreensaver, const AskFunction& ask,
                 const std::function<void()>& makeDefault);

// The list has entries and none is enabled (the list keeps its enabled entries first).
bool ShouldWarnNoActive(const ScreensaverList& installed);
