/*
 * Decides which display modes and multisample types the user is offered, and turns the choice into
 * values for the device. The adapter's raw list is first reduced to distinct formats, then
 * filtered by the usable ones into a sorted mode list. SelectDisplayMode records a choice as an
 * index into that list, so the index is meaningful only as long as the list is unchanged.
 * UpdateChosenMode then copies the chosen values out and notes whether any differ from before. The
 * gamma ramp is computed separately from all this.
 */
#include "display_modes.h"

#include <algorithm>

// Every format other than the two named counts as 16, unknown codes included.
int BitClass(int format) {
  return format == kFormatA8R8G8B8 || format == kFormatX8R8G8B8 ? 32 : 16;
}

bool CompareDisplayModes(const DisplayModeEntry& a, const DisplayModeEntry& b) {
  if (a.width != b.width) return a.width < b.width;
  return a.height < b.height;
}

namespace {

bool LargeEnough(const DisplayModeEntry& mode) {
  return mode.width >= kMinModeWidth && mode.height >= kMinModeHeight;
}

bool SameMode(const DisplayModeEntry& a, const DisplayModeEntry& b) {
  return a.width == b.width && a.height == b.height && a.format == b.format;
}

}  // namespace

std::vector<int> DistinctFormats(const std::vector<DisplayModeEntry>& listed) {
  std::vector<int> formats;
  for (const DisplayModeEntry& mode : listed) {
    if (!LargeEnough(mode)) continue;
    if (std::find(formats.begin(), formats.end(), mode.format) != formats.end()) continue;
    // Tested after the search for duplicates, so repeats of known formats pass and only a further
    // new format ends the scan.
    if (static_cast<int>(formats.size()) == kMaxModeFormats) break;
    formats.push_back(mode.format);
  }
  return formats;
}

std::vector<DisplayModeEntry> BuildModeList(const std::vector<DisplayModeEntry>& listed,
                                            const std::vector<int>& usableFormats) {
  std::vector<DisplayModeEntry> modes;
  for (const DisplayModeEntry& mode : listed) {
    if (!LargeEnough(mode)) continue;
    if (std::find(usableFormats.begin(), usableFormats.end(), mode.format) == usableFormats.end()) continue;
    // An adapter lists a size and format once for each refresh rate; only the first of them is
    // kept.
    if (std::any_of(modes.begin(), modes.end(), [&](const DisplayModeEntry& m) { return SameMode(m, mode); }))
      continue;
    modes.push_back(mode);
  }
  // Stable, so modes of one size keep the order in which the adapter listed their formats.
  std::stable_sort(modes.begin(), modes.end(), CompareDisplayModes);
  // The list ascends, so the smallest modes are at the front: with 130 modes the first 30 go.
  if (static_cast<int>(modes.size()) > kMaxDisplayModes)
    modes.erase(modes.begin(), modes.end() - kMaxDisplayModes);
  return modes;
}

// Type 0 takes slot 0 and types 2 to 16 take slots 1 to 15, closing the gap left by type 1.
// MultisampleTypeOfIndex is the inverse: slot 3 gives type 4.
int MultisampleIndex(int type) {
  if (type == 0) return 0;
  if (type >= 2 && type <= 16) return type - 1;
  return -1;
}

int MultisampleTypeOfIndex(int index) { return index == 0 ? 0 : index + 1; }

int ChooseDepthFormat(const AdapterModes& adapter) {
  if (adapter.d32Supported) return kFormatD32;
  if (adapter.d24x8Supported) return kFormatD24X8;
  return kFormatD16;
}

// The multisample type and the mode are taken independently, so one can change while the other is
// left as it was. Since BitClass returns only 32 or 16, any other bits value matches no mode.
// Where two formats share a size and class, the one the adapter listed first wins.
void SelectDisplayMode(AdapterModes& adapter, int width, int height, int bits, int multisample) {
  const int index = MultisampleIndex(multisample);
  if (index >= 0 && adapter.multisampleSupported[index]) adapter.multisampleType = multisample;
  for (size_t i = 0; i < adapter.modes.size(); ++i) {
    const DisplayModeEntry& mode = adapter.modes[i];
    if (mode.width == width && mode.height == height && BitClass(mode.format) == bits) {
      adapter.chosenMode = static_cast<int>(i);
      break;
    }
  }
}

namespace {

// Raises the flag but never lowers it, so one difference survives later equal fields; the caller
// has to clear it before the first call.
void Take(int& field, int value, int& changed) {
  if (field != value) changed = 1;
  field = value;
}

}  // namespace

void UpdateChosenMode(ChosenDisplayMode& chosen, const AdapterModes& adapter) {
  chosen.changed = 0;
  Take(chosen.depthFormat, adapter.depthFormat, chosen.changed);
  Take(chosen.multisampleType, adapter.multisampleType, chosen.changed);
  // chosenMode starts at 0 even when the list is empty; in that case the earlier size and format
  // are kept.
  if (adapter.chosenMode >= 0 && adapter.chosenMode < static_cast<int>(adapter.modes.size())) {
    const DisplayModeEntry& mode = adapter.modes[adapter.chosenMode];
    Take(chosen.format, mode.format, chosen.changed);
    Take(chosen.height, mode.height, chosen.changed);
    Take(chosen.width, mode.width, chosen.changed);
  }
  Take(chosen.windowed, adapter.windowed, chosen.changed);
}

std::vector<int> SupportedMultisampleTypes(const AdapterModes& adapter) {
  std::vector<int> types;
  for (int i = 0; i < kMultisampleTypeCount; ++i)
    if (adapter.multisampleSupported[i]) types.push_back(MultisampleTypeOfIndex(i));
  return types;
}

// The position counts supported types only and is not a slot: with types 0, 2 and 4 supported,
// position 2 gives type 4.
int MultisampleTypeAt(const AdapterModes& adapter, int position) {
  const std::vector<int> types = SupportedMultisampleTypes(adapter);
  if (position < 0 || position >= static_cast<int>(types.size())) return -1;
  return types[position];
}

int ChosenBitCount(const ChosenDisplayMode& chosen) { return BitClass(chosen.format); }

void BuildGammaRamp(int gamma, uint16_t ramp[256]) {
  const int g = std::clamp(gamma, 10, 200);
  if (g <= 100) {
    // At 100 the factor is 2 x 100 + 56 = 256, which ends at 65280; at 10 it is 76, which ends at
    // 19380. Both fit in 16 bits.
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint16_t>((2 * g + 56) * i);
    return;
  }
  // Above 100 the ramp is pinned at its top (65355, as the screensaver has always drawn it) and
  // gets flatter, which lifts the dark end.
  const int slope = static_cast<int>(256 - (g - 100) * 1.5);
  // Filled from the top down. At 200 the slope is 256 - 150 = 106, so the darkest entry is 65355 -
  // 106 x 255 = 38325. At 101 the slope of 254.5 is cut to 254 and that entry is 585, so no entry
  // falls below zero.
  for (int j = 0; j < 256; ++j) ramp[255 - j] = static_cast<uint16_t>(65355 - slope * j);
}
