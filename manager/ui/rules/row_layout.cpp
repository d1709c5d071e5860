/*
 * Computes what a screensaver row shows and where it and its parts stand, from plain values and
 * without touching a window. Rows and headers are placed with the same two gaps, so they stay
 * aligned as the pane scrolls.
 */
#include "row_layout.h"

#include <cstdio>

RowState MyRowState(bool entryActive) {
  return entryActive ? RowState::Active : RowState::Inactive;
}

RowLook RowLookFor(RowState state, bool updateAvailable) {
  // What a case leaves unset keeps RowLook's default: an inactive row therefore has no frame
  // tooltip, and a row to download ignores updateAvailable.
  RowLook look;
  switch (state) {
    case RowState::Active:
      look.previewAndConfigure = true;
      look.update = updateAvailable;
      look.button = true;
      look.buttonText = "Disable";
      look.buttonIcon = 168;
      look.buttonTooltip = "Add this screensaver to the 'Currently Disabled' list";
      look.buttonDelay = "fast";
      look.frameTooltip = "Start the rotation cycle from this screensaver";
      look.frameHover = true;
      break;
    case RowState::Inactive:
      look.titleEnabled = false;
      look.previewAndConfigure = true;
      look.update = updateAvailable;
      look.button = true;
      look.buttonText = "Enable";
      look.buttonIcon = 167;
      look.buttonTooltip = "Add this screensaver to the 'Currently Showing' list";
      look.buttonDelay = "normal";
      look.frameTooltipDelay = "fast";
      break;
    case RowState::More:
      look.download = true;
      look.frameTooltip = "Download and install this screensaver";
      look.frameHover = true;
      break;
  }
  return look;
}

std::string DownloadLinkText(std::optional<std::int64_t> installSizeBytes) {
  if (!installSizeBytes) return "Download";
  char text[64];
  // A megabyte is 1048576 bytes here, so 5767168 bytes read "Download (5.5 MB)".
  std::snprintf(text, sizeof text, "Download (%0.1f MB)", static_cast<double>(*installSizeBytes) / 1048576.0);
  return text;
}

RowRects RowRectsFor(int width, int height) {
  // The border takes 6 off the height: a height of 96 gives a picture of 120 x 90, a frame 126
  // wide and a link bar from x = 116, overlapping the frame by 10.
  const int d = 4 * (height - 6) / 3;
  RowRects rects;
  rects.frame = {0, 0, d + 6, height};
  rects.picture = {3, 3, d + 3, height - 3};
  rects.linkBar = {d - 4, height - 20, width, height};
  return rects;
}

void FrameStrips(const Box& frame, Box strips[4]) {
  strips[0] = {frame.left, frame.top, frame.left + kFrameLines, frame.bottom};
  strips[1] = {frame.left, frame.bottom - kFrameLines, frame.right, frame.bottom};
  strips[2] = {frame.right - kFrameLines, frame.top, frame.right, frame.bottom};
  strips[3] = {frame.left, frame.top, frame.right, frame.top + kFrameLines};
}

int RowTop(const RowPlace& place) {
  // With index running on through both sections, the first disabled row comes out headerHeight +
  // 10 below DisabledHeaderTop, plus its note.
  return (place.headerHeight + kHeaderGap) * place.headersAbove + place.index * (place.rowHeight + kRowGap) +
         place.noteHeight - place.scroll;
}

bool RowInBand(int top, int rowHeight, const Band& band) {
  // Both comparisons are strict, so a row that merely touches the band is outside it.
  return top < band.bottom && top + rowHeight > band.top;
}

int RowOffset(int index, int rowHeight, int headerHeight) {
  return index * (rowHeight + kRowGap) + headerHeight + kHeaderGap;
}

int DisabledHeaderTop(int activeCount, int rowHeight, int headerHeight, int scroll) {
  return RowOffset(activeCount, rowHeight, headerHeight) - scroll;
}
