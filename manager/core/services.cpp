/*
 * Hands the C runtime's clock and calendar functions to the core, with their failures turned into
 * false.
 */
#include "services.h"

std::time_t SystemClock::Now() {
  return std::time(nullptr);
}

bool SystemClock::ToLocal(std::time_t time, std::tm& local) {
#ifdef _WIN32
  return localtime_s(&local, &time) == 0;
#else
  return localtime_r(&time, &local) != nullptr;
#endif
}

bool SystemClock::FromLocal(const std::tm& local, std::time_t& time) {
  std::tm copy = local;
  // A negative value lets mktime find out itself whether daylight saving applies.
  copy.tm_isdst = -1;
  time = std::mktime(&copy);
  return time != static_cast<std::time_t>(-1);
}
