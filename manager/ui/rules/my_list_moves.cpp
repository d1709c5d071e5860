/*
 * Reorders the installed list when an entry is enabled or disabled and reports which positions
 * changed, so the caller can move just those rows. Both operations go through Place, which
 * arranges the list, moves the one entry and compares positions before and after.
 */
#include "my_list_moves.h"

#include <algorithm>
#include <map>
#include <string>

#include "screensaver_entry.h"

namespace {

// Compares texts, not numbers, so an order written as "03" is rewritten as "3", while entries
// already right are left untouched.
int Renumber(ScreensaverList& installed) {
  int position = 0, active = 0;
  for (TiXmlElement* element : installed) {
    ScreensaverEntry entry(element);
    ++position;
    if (entry.OrderText() != std::to_string(position)) entry.SetOrder(position);
    if (entry.IsActive()) ++active;
  }
  return active;
}

std::map<TiXmlElement*, int> Positions(const ScreensaverList& installed) {
  std::map<TiXmlElement*, int> positions;
  int at = 0;
  for (TiXmlElement* entry : installed) positions[entry] = at++;
  return positions;
}

// Moves the entry to the first place after the enabled entries other than itself, renumbers,
// and tells what moved.
ListMove Place(ScreensaverList& installed, TiXmlElement* entry, bool active) {
  ListMove move;
  // An unknown entry changes no flag; the list is still arranged, and slot stays -1.
  if (std::find(installed.begin(), installed.end(), entry) == installed.end()) {
    move.activeCount = ArrangeMyList(installed);
    return move;
  }
  ArrangeMyList(installed);
  // Taken after arranging, so others tells only what this move shifted. Disabling A in enabled A,
  // B, C gives B slot 0, C slot 1, A slot 2 and activeCount 2.
  const std::map<TiXmlElement*, int> before = Positions(installed);
  // Taken out before the search, so that the entry cannot be found as its own insertion point.
  installed.remove(entry);
  ScreensaverEntry(entry).SetActive(active);
  const auto firstDisabled = std::find_if(installed.begin(), installed.end(),
                                          [](TiXmlElement* e) { return !ScreensaverEntry(e).IsActive(); });
  installed.insert(firstDisabled, entry);
  move.activeCount = Renumber(installed);
  int at = 0;
  for (TiXmlElement* e : installed) {
    if (e == entry)
      move.slot = at;
    else if (before.at(e) != at)
      move.others.push_back({e, at});
    ++at;
  }
  return move;
}

}  // namespace

int ArrangeMyList(ScreensaverList& installed) {
  ScreensaverList disabled;
  for (auto it = installed.begin(); it != installed.end();) {
    if (ScreensaverEntry(*it).IsActive()) {
      ++it;
    } else {
      disabled.push_back(*it);
      it = installed.erase(it);
    }
  }
  installed.splice(installed.end(), disabled);
  return Renumber(installed);
}

ListMove DisableEntry(ScreensaverList& installed, TiXmlElement* entry) {
  return Place(installed, entry, false);
}

ListMove EnableEntry(ScreensaverList& installed, TiXmlElement* entry) {
  return Place(installed, entry, true);
}
