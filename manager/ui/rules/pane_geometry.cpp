/*
 * Does the scrolling arithmetic of a pane without touching a window: the range, the next position
 * for a scroll command, and the band around the view.
 */
#include "pane_geometry.h"

#include <algorithm>

// The maximum is the last content coordinate, not the height, hence the - 1 here and the + 1 in
// the functions below.
ScrollInfo PaneScrollRange(int contentBottom, int pageHeight, int position) {
  return {contentBottom + kContentMargin - 1, pageHeight, position};
}

namespace {

int ScrollStep(ScrollCode code, const ScrollInfo& info, int thumbPosition) {
  switch (code) {
    case ScrollCode::LineUp:
      return -kScrollLine;
    case ScrollCode::LineDown:
      return kScrollLine;
    case ScrollCode::PageUp:
      return -info.page;
    case ScrollCode::PageDown:
      return info.page;
    case ScrollCode::ThumbTrack:
      return thumbPosition - info.position;
    case ScrollCode::Top:
      return -info.position;
    case ScrollCode::Bottom:
      return info.maximum - info.position;
    case ScrollCode::Other:
      break;
  }
  return 0;
}

}  // namespace

int NextScrollPosition(ScrollCode code, const ScrollInfo& info, int thumbPosition) {
  // With maximum 999 and page 300 the last position is 700; content shorter than a page gives 0.
  // The clamp also pulls back Bottom, whose step aims at the maximum itself.
  const int last = std::max(0, info.maximum - info.page + 1);
  const long long next = static_cast<long long>(info.position) + ScrollStep(code, info, thumbPosition);
  return static_cast<int>(std::clamp<long long>(next, 0, last));
}

bool ContentFits(const ScrollInfo& info) {
  return info.page >= info.maximum + 1;
}

// Adds half a page on both sides: position 400 with page 300 gives 250 to 850.
Band BandAroundView(int position, int page) {
  return {position - page / 2, position + page + page / 2};
}

ScrollCode WheelScrollCode(int wheelDistance) {
  return wheelDistance > 0 ? ScrollCode::LineUp : ScrollCode::LineDown;
}
