/*
 * Decides when the manager asks its start-up questions, keeping the answers and the last update
 * time as registry values. AskWebUpdate relies on IsWebUpdateDue, which also writes the time, so
 * calling it is not a mere query.
 */
#include "first_start.h"

#include <string>

#include "question_rules.h"
#include "registry_path.h"
#include "screensaver_entry.h"

const char kWebUpdateQuestion[] =
    "New screensavers may have been released. Would you like to check for updates?";
const char kActivateQuestion[] =
    "The manager is not set as your default selection. Would you like to change that to be able to control "
    "your screensavers using this convenient tool?";
const char kNoActiveWarning[] =
    "There are no screensavers in your 'Currently Showing' list.\n"
    "It is highly recommended to select at least one screensaver.\n"
    "You can do so by pressing the \"Enable\" button to the right from the appropriate screensaver.";

namespace {

std::string Value(const char* name) {
  return std::string(kManagerKeyPath) + "\\" + name;
}

}  // namespace

bool IsWebUpdateDue(Registry& registry, std::time_t now) {
  const std::uint32_t last = RegReadDword(registry, Value("LastUpdateTime"));
  const std::uint32_t stamp = static_cast<std::uint32_t>(now);
  // With no time stored, the waiting period starts now instead of counting from 1970, which would
  // make an update due at once.
  if (last == 0) {
    RegWriteDword(registry, Value("LastUpdateTime"), stamp);
    return false;
  }
  // The 64-bit difference turns negative when the stored time lies ahead of the clock, so nothing
  // is due then; exactly 1209600 seconds is not due either, 1209601 is.
  if (static_cast<std::int64_t>(now) - last > kWebUpdatePeriod &&
      RegReadDword(registry, Value("IsAskWebUpdate")) != 0) {
    // Stored before the question is asked, so a No also waits a whole period.
    RegWriteDword(registry, Value("LastUpdateTime"), stamp);
    return true;
  }
  return false;
}

void AskWebUpdate(Registry& registry, std::time_t now, const AskFunction& ask,
                  const std::function<void()>& runWebUpdate) {
  if (RegReadDword(registry, Value("WasFirstConfigure")) == 0) {
    RegWriteDword(registry, Value("WasFirstConfigure"), 1);
    return;
  }
  if (!IsWebUpdateDue(registry, now)) return;
  const int answer = ask(kWebUpdateQuestion);
  // The two parts of the answer are independent: Yes with the box ticked runs the update this once
  // and stops later questions.
  if (DoNotAskAgain(answer)) RegWriteDword(registry, Value("IsAskWebUpdate"), 0);
  if (AnsweredYes(answer)) runWebUpdate();
}

void AskActivate(Registry& registry, bool isDefaultScreensaver, const AskFunction& ask,
                 const std::function<void()>& makeDefault) {
  if (isDefaultScreensaver || RegReadDword(registry, Value("IsAskActivate")) == 0) return;
  const int answer = ask(kActivateQuestion);
  if (DoNotAskAgain(answer)) RegWriteDword(registry, Value("IsAskActivate"), 0);
  if (AnsweredYes(answer)) makeDefault();
}

// Looking at the front entry is enough only while the list is arranged with enabled entries first.
bool ShouldWarnNoActive(const ScreensaverList& installed) {
  return !installed.empty() && !ScreensaverEntry(installed.front()).IsActive();
}
