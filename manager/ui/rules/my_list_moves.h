// my_list_moves.h: ArrangeMyList, DisableEntry, EnableEntry, ListMove: how Enable and Disable
// reorder the My Screensavers list (theApp's installed list) and renumber the entries' order.
//
// The list keeps its enabled entries (active "true") first, in their order, then the disabled
// ones; each entry's order is its position + 1. A document can break that (a merge writes order
// -1, a web update puts a new entry first with order 0, an edited file can hold two equal orders
// or a disabled entry before an enabled one), so every operation first arranges the list, which
// keeps the relative order of the enabled and of the disabled entries and renumbers them.
#pragma once

#include <vector>

#include "screensavers.h"

class TiXmlElement;

// Enabled entries first (stably), then order := position + 1 where the text differs. Returns the
// number of enabled entries.
int ArrangeMyList(ScreensaverList& installed);

struct RowMove {
  TiXmlElement* entry = nullptr;
  int slot = 0;  // the entry's new position in the list: its row's index
};

struct ListMove {
  int slot = -1;                // the moved entry's new position; -1 when it is not in the list
  std::vector<RowMove> others;  // the other entries whose position changed, in list order
  int activeCount = 0;          // enabled entries afterwards: "Currently Disabled" stands below them
};

// The entry becomes disabled and the first entry under "Currently Disabled"; the enabled entries
// below it move up one slot.
ListMove DisableEntry(ScreensaverList& installed, TiXmlElement* entry);
// The entry becomes enabled and follows the last enabled entry; the disabled entries above it
// move down one slot.
ListMove EnableEntry(ScreensaverList& installed, TiXmlElement* entry);
