// pane_geometry.h: Box, a rectangle in pixels, and the scrolling of a pane: ScrollCode,
// ScrollInfo, PaneScrollRange, NextScrollPosition, ContentFits, Band and BandAroundView.
//
// A pane is a child window whose children are stacked top to bottom; its vertical scroll range
// runs from 0 to the lowest bottom edge of its visible children plus a margin, and it scrolls by
// lines of 12 pixels, pages of its own height, the thumb, or to either end.
#pragma once

// Left and top inside, right and bottom outside, as the system's rectangles.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Box Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Box Deflate(int by) const { return {left + by, top + by, right - by, bottom - by}; }
  bool operator==(const Box& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

// The scroll bar requests a pane answers; every other request moves nothing.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Top, Bottom, Other };

constexpr int kScrollLine = 12;
// Below the lowest child, so the last one does not touch the pane's edge.
constexpr int kContentMargin = 7;

// A vertical scroll bar's state: minimum 0, maximum, page and position, in pixels.
struct ScrollInfo {
  int maximum = 0;
  int page = 0;
  int position = 0;
};

// The range of a pane whose visible children end at contentBottom, with the position kept.
ScrollInfo PaneScrollRange(int contentBottom, int pageHeight, int position);
// The position a request leads to: the step clamped to 0 .. maximum - page + 1 (0 when the page
// is larger than the range).
int NextScrollPosition(ScrollCode code, const ScrollInfo& info, int thumbPosition);
// The content fits in the page: the scroll bar shows with both arrows disabled.
bool ContentFits(const ScrollInfo& info);
// A stretch of a pane's content from top (inside) to bottom (outside), at scroll position 0.
struct Band {
  int top = 0;
  int bottom = 0;
};
// Where a pane makes the children it makes only near the view (the rows of a long list): the view
// at that scroll position and half a page above and below it, so that a line or wheel step finds
// the next rows made.
Band BandAroundView(int position, int page);

// The lines of one mouse-wheel notch: two, down for a distance of 0 or less.
ScrollCode WheelScrollCode(int wheelDistance);
constexpr int kWheelLinesPerNotch = 2;
