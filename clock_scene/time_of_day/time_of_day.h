// LocalTime, HandAngles, TimeOfDay, InstanceRange, SunPosition, DateGlyphs, GlyphPlanting, EventClock,
// RandomDraw: the clock landscape's time of day as pure functions of the local time (the hands'
// angles, the sky's band and light, the sun's path, the butterflies' hours, the date's glyphs), and
// the scene's random draws.
//
// Nothing here reads a clock: the frame step reads the local time once and hands it in, so the
// hands, the date glyphs, the sky and the sun always agree on one instant, and tests run any hour
// and date.
#pragma once

#include <functional>

#include "d3dx8math.h"

// The local date and time of one frame, as the system gives it in one call.
struct LocalTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// Degrees about the vertical axis; they fall as time goes on.
struct HandAngles {
  float second = 0, minute = 0, hour = 0;
};
// The hour hand moves in whole degrees, one every two minutes.
HandAngles ClockHandAngles(int hour, int minute, int second);

// Which sky set leads (0 morning, 1 day, 2 dusk, 3 night), how far the next one is faded in
// (0 ... 255), and the grey levels of light 0's ambient and diffuse colours.
struct TimeOfDay {
  int skyPhase = 3;
  int skyBlend = 0;
  float ambientLevel = 0.3f;
  float lightDiffuse = 0.2f;
};
TimeOfDay DayBand(int hour, int minute);
// The set drawn over the leading one as the band goes on: night is followed by morning.
int NextSkySet(int skyPhase);

// The butterflies are placed instances 2 to 9; the hour decides which of them fly.
constexpr int kFirstButterfly = 2;
constexpr int kLastButterfly = 9;
struct InstanceRange {
  int first = 0, last = -1;  // empty when last < first
  bool Contains(int i) const { return i >= first && i <= last; }
};
InstanceRange FlyingInstances(int hour);

// Where the sun (06:00 to 21:59) or the moon (23:00 to 05:59) stands, in degrees; the light
// follows it. Hour 22 keeps the position of the frame before.
struct SunPosition {
  float azimuth = -28, elevation = 25;
};
SunPosition SunPath(int hour, int minute, int second, SunPosition previous);
// The direction light 0 shines in: from the sun towards the ground.
D3DXVECTOR3 LightDirection(SunPosition sun);

// The date as the glyphs show it: "MM/DD/YY" and the four year digits.
struct DateGlyphs {
  char date[9] = "";
  char year[5] = "";
};
DateGlyphs DateGlyphsOf(const LocalTime& now);

// One glyph of the date to plant into the grass: a digit at a column, or the month's three letters.
// Every glyph stands on row kDateRow.
constexpr int kDateRow = 5;
struct GlyphPlanting {
  bool month = false;
  int value = 0;   // the digit, or the month 1 ... 12
  int column = 0;  // base column of a digit
};
constexpr int kDateGlyphCount = 7;
// The glyphs of `now` that differ from `shown`, in the order day, month, year; returns their count.
// An empty `shown` gives all seven.
int ChangedDateGlyphs(const DateGlyphs& shown, const DateGlyphs& now, GlyphPlanting out[kDateGlyphCount]);

// rand() of the run-time library: 0 ... 32767.
using RandomDraw = std::function<int()>;
constexpr int kRandomMax = 32767;
// A whole number below count from one draw: the top draw would otherwise give count itself.
int RandomIndex(int draw, int count);

// A timer that restarts every 3 to 4 seconds at random; for 200 ms after every restart the cut
// snapshot does not fade.
struct EventClock {
  float accumulator = 0;
  float limit = 0;
  // As loading leaves it: the first restart comes 200 ms after the first frame.
  void Start();
  // Adds dt (1.0 per 100 ms); true when it restarted, with a new limit from one draw.
  bool Step(float dt, const RandomDraw& draw);
  bool FadeAllowed() const { return accumulator > 2.0f; }
};
