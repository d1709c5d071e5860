/*
 * Turns an hour, minute, second and date into hand angles, a sky band, a butterfly range, a sun
 * position and date characters. The free functions work from their arguments alone, so the caller
 * carries over what must last between frames: SunPath is given the previous position, and
 * ChangedDateGlyphs compares the glyphs on show with those DateGlyphsOf makes for now.
 * LightDirection takes the position SunPath returns. EventClock keeps its own state and needs
 * Start before the first Step, because its limit is 0 until then.
 */
#include "time_of_day.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Day columns, then the year's four digits from the first.
constexpr int kDayTensColumn = 51;
constexpr int kDayUnitsColumn = 46;
constexpr int kYearColumns[4] = {19, 14, 9, 4};

// The last `count` decimal digits of a value that is not negative, with leading zeros.
void WriteDigits(char* out, int value, int count) {
  // Fills from the right and drops higher digits, so 2027 with a count of 2 gives "27". No
  // terminator is written; the callers' arrays are already zeroed.
  for (int i = count - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
}

int Digit(char c) {
  return c - '0';
}

}  // namespace

HandAngles ClockHandAngles(int hour, int minute, int second) {
  const int h12 = hour > 12 ? hour - 12 : hour;
  HandAngles angles;
  angles.second = -6.0f * static_cast<float>(second);
  angles.minute = -6.0f * static_cast<float>(minute);
  // The division is between integers and cuts towards zero, which keeps the hand on whole degrees:
  // 1:01:59 is 3719 s and gives -30, not -30.99.
  angles.hour = static_cast<float>((h12 * 3600 + minute * 60 + second) / -120);
  return angles;
}

// Hours 0 to 4 match no branch and keep the defaults, phase 3 with blend 0 and ambient 0.3, which
// is also where the 5:00 band starts. In the other bands t counts minutes from the band's start
// and the divisor is its length, so the blend stays below 255.
TimeOfDay DayBand(int hour, int minute) {
  TimeOfDay band;
  if (hour >= 5 && hour <= 6) {
    const float t = static_cast<float>((hour - 5) * 60 + minute);
    band.skyPhase = 3;
    band.skyBlend = static_cast<int>(t / 120.0f * 255.0f);
    band.ambientLevel = 0.3f + t / 120.0f * 0.4f;
  } else if (hour >= 7 && hour <= 11) {
    const float t = static_cast<float>((hour - 7) * 60 + minute);
    band.skyPhase = 0;
    band.skyBlend = static_cast<int>(t / 300.0f * 255.0f);
    band.ambientLevel = 0.7f + t * 0.001f;
  } else if (hour >= 12 && hour <= 19) {
    const float t = static_cast<float>((hour - 12) * 60 + minute);
    band.skyPhase = 1;
    band.skyBlend = static_cast<int>(t / 480.0f * 255.0f);
    band.ambientLevel = 1.0f;
  } else if (hour >= 20 && hour <= 23) {
    const float t = static_cast<float>((hour - 20) * 60 + minute);
    band.skyPhase = 2;
    band.skyBlend = static_cast<int>(t / 240.0f * 255.0f);
    // Falls from 1.0 at 20:00 towards 0.3 at midnight, so the light meets the night default
    // without a jump.
    band.ambientLevel = 1.0f - t / 240.0f * 0.7f;
  }
  return band;
}

int NextSkySet(int skyPhase) {
  return skyPhase == 3 ? 0 : skyPhase + 1;
}

InstanceRange FlyingInstances(int hour) {
  // The last butterfly that flies at each hour; the first is always instance 2.
  static const int kLastFlying[24] = {-1, -1, -1, -1, -1, -1, -1, -1, 3,  4,  5,  6,
                                      8,  9,  9,  9,  9,  7,  5,  3,  -1, -1, -1, -1};
  InstanceRange range;
  // The range check must come before the table is indexed. The range returned here is the default
  // one, which is empty.
  if (hour < 0 || hour > 23 || kLastFlying[hour] < 0) return range;
  range.first = kFirstButterfly;
  range.last = kLastFlying[hour];
  return range;
}

SunPosition SunPath(int hour, int minute, int second, SunPosition previous) {
  double azimuth;
  if (hour >= 6 && hour <= 21) {
    const double t = (hour - 6) * 3600 + minute * 60 + second;
    // 54000 s is the 15 hours from 6:00 to 21:00, over which the azimuth goes from -20 to -170.
    // Hour 21 runs on past that, to almost -180.
    azimuth = -20.0 - t / 54000.0 * 150.0;
  } else if (hour >= 0 && hour <= 5) {
    // Counts from 23:00, hence hour + 1, although hour 23 itself returns a fixed position below.
    // Midnight is 3600 s in: 25 - 170 = -145.
    const double t = (hour + 1) * 3600 + minute * 60 + second;
    azimuth = t / 21600.0 * 150.0 - 170.0;
  } else if (hour == 23) {
    return SunPosition{0, 0};
  } else {
    return previous;
  }
  // Low at both ends of its arc, 30 degrees up halfway.
  const double elevation = 20.0 * std::cos((azimuth + 20.0 + 75.0) / 75.0 * kPi / 2.0) + 10.0;
  return SunPosition{static_cast<float>(azimuth), static_cast<float>(elevation)};
}

D3DXVECTOR3 LightDirection(SunPosition sun) {
  // The factor turns degrees into radians.
  const float az = sun.azimuth * 0.0174533f, el = sun.elevation * 0.0174533f;
  return D3DXVECTOR3(-std::cos(el) * std::cos(az), -std::sin(el), -std::cos(el) * std::sin(az));
}

DateGlyphs DateGlyphsOf(const LocalTime& now) {
  DateGlyphs glyphs;
  WriteDigits(glyphs.date, now.month, 2);
  glyphs.date[2] = '/';
  WriteDigits(glyphs.date + 3, now.day, 2);
  glyphs.date[5] = '/';
  WriteDigits(glyphs.date + 6, now.year, 2);
  WriteDigits(glyphs.year, now.year, 4);
  return glyphs;
}

int ChangedDateGlyphs(const DateGlyphs& shown, const DateGlyphs& now, GlyphPlanting out[kDateGlyphCount]) {
  int count = 0;
  if (now.date[3] != shown.date[3]) out[count++] = GlyphPlanting{false, Digit(now.date[3]), kDayTensColumn};
  if (now.date[4] != shown.date[4]) out[count++] = GlyphPlanting{false, Digit(now.date[4]), kDayUnitsColumn};
  // The month is a single glyph, so a change in either character replants it whole, with the value
  // rebuilt from both: '1' and '2' give 12.
  if (now.date[0] != shown.date[0] || now.date[1] != shown.date[1])
    out[count++] = GlyphPlanting{true, Digit(now.date[0]) * 10 + Digit(now.date[1]), 0};
  for (int k = 0; k < 4; ++k)
    if (now.year[k] != shown.year[k])
      out[count++] = GlyphPlanting{false, Digit(now.year[k]), kYearColumns[k]};
  return count;
}

int RandomIndex(int draw, int count) {
  if (count <= 0) return 0;
  const int index = static_cast<int>(static_cast<float>(draw) / kRandomMax * static_cast<float>(count));
  // Draw 32767 scales to count itself, one past the last index, so the upper clamp is needed.
  return index < 0 ? 0 : index >= count ? count - 1 : index;
}

void EventClock::Start() {
  accumulator = 0;
  limit = 2.0f;
}

bool EventClock::Step(float dt, const RandomDraw& draw) {
  accumulator += dt;
  if (accumulator <= limit) return false;
  // The excess over the limit is dropped, not carried into the next interval.
  accumulator = 0;
  limit = 30.0f + 10.0f * static_cast<float>(draw()) / kRandomMax;
  return true;
}
