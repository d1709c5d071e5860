// row_layout.h: RowState, RowLook, RowRects, RowPlace, the screensaver rows' pure rules: where a
// row stands in its pane, where its screenshot frame, picture and link bar lie, and which of its
// controls each state shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pane_geometry.h"

// "Active": under "Currently Showing"; "Inactive": under "Currently Disabled"; "More": a
// screensaver to download.
enum class RowState { Active, Inactive, More };

// A row of the My Screensavers pane is active exactly when its entry's active is "true".
RowState MyRowState(bool entryActive);

struct RowLook {
  bool titleEnabled = true;
  bool previewAndConfigure = false;
  bool download = false;
  bool update = false;  // when an update is available
  bool button = false;  // the Enable/Disable button
  const char* buttonText = "";
  int buttonIcon = 0;
  const char* buttonTooltip = "";
  const char* buttonDelay = "";
  // The tooltip over the screenshot frame; empty shows none.
  const char* frameTooltip = "";
  // The screenshot reacts to the mouse (hand cursor, click). The current row never does.
  bool frameHover = false;
  // "fast" for a disabled row, "normal" otherwise.
  const char* frameTooltipDelay = "normal";
};
RowLook RowLookFor(RowState state, bool updateAvailable);

// The Download link's text: the installer's size in megabytes with one decimal, when the catalog
// announced a size that reads (ReadInstallSize).
std::string DownloadLinkText(std::optional<std::int64_t> installSizeBytes);

// In the row's client area of width x height: the screenshot frame F, the picture P inside it at
// 4:3, and the grey link bar S along the bottom right.
struct RowRects {
  Box frame;
  Box picture;
  Box linkBar;
};
RowRects RowRectsFor(int width, int height);
// The three one-pixel frames drawn on F, outermost first.
constexpr int kFrameLines = 3;
// The strips of F that a hover change redraws: left, bottom, right, top.
void FrameStrips(const Box& frame, Box strips[4]);

constexpr int kRowLeft = 7;
constexpr int kRowGap = 15;
constexpr int kHeaderGap = 10;

// What places a row vertically in its pane.
struct RowPlace {
  int index = 0;         // position in its list
  int rowHeight = 0;     // every row's window height
  int headerHeight = 0;  // a section header's window height + 1
  int headersAbove = 1;  // 1 under "Currently Showing", 2 under "Currently Disabled"
  int noteHeight = 0;    // the note under the last header above it, 0 when none
  int scroll = 0;        // the pane's scroll position
};
// y of the row's top in the pane's client coordinates.
int RowTop(const RowPlace& place);
// A row whose top stands at `top` reaches into the band (both in the pane's content).
bool RowInBand(int top, int rowHeight, const Band& band);
// The first row's offset below a section header: index x (row height + 15) + header height + 10.
int RowOffset(int index, int rowHeight, int headerHeight);
// y of the "Currently Disabled" header below activeCount rows (right below "Currently Showing"
// when there is none).
int DisabledHeaderTop(int activeCount, int rowHeight, int headerHeight, int scroll);
