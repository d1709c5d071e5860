// DisplayModeEntry, AdapterModes, ChosenDisplayMode, CompareDisplayModes, BitClass,
// DistinctFormats, BuildModeList, ChooseDepthFormat, SelectDisplayMode, UpdateChosenMode,
// SupportedMultisampleTypes, MultisampleTypeAt, ChosenBitCount, BuildGammaRamp.
//
// The display choice without Direct3D: the Windows side asks the device what it lists and
// supports, and these functions decide which modes the user sees and which one the device gets.
// Formats are the render layer's codes.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d_codes.h"

constexpr int kMinModeWidth = 640;
constexpr int kMinModeHeight = 400;
constexpr int kMaxDisplayModes = 100;
constexpr int kMaxModeFormats = 20;
// Multisample types offered, in list order: 0 (none), then 2 to 16; type 1 is never offered.
constexpr int kMultisampleTypeCount = 16;

struct DisplayModeEntry {
  int width;
  int height;
  int format;
};

// What the settings dialog and the device need of one adapter.
struct AdapterModes {
  std::vector<DisplayModeEntry> modes;  // usable full-screen modes, sorted by width, then height
  int chosenMode = 0;                   // index into modes
  int windowed = 0;
  int multisampleType = 0;
  int multisampleSupported[kMultisampleTypeCount] = {};  // by MultisampleIndex
  int depthFormat = kFormatD16;
  int d16Supported = 0;
  int d24x8Supported = 0;
  int d32Supported = 0;
};

struct ChosenDisplayMode {
  int changed = 0;  // 1 when the last update altered any value
  int width = 0;
  int height = 0;
  int format = 0;
  int depthFormat = 0;
  int multisampleType = 0;
  int windowed = 0;
};

// Only two classes of back buffer are told apart: "32 bits" (A8R8G8B8, X8R8G8B8) and "16 bits".
int BitClass(int format);
// Sort order of the mode list: by width, then by height, ascending.
bool CompareDisplayModes(const DisplayModeEntry& a, const DisplayModeEntry& b);

// The formats of the modes large enough to offer, first seen first, at most kMaxModeFormats.
std::vector<int> DistinctFormats(const std::vector<DisplayModeEntry>& listed);
// The modes to offer: large enough, of a usable format, one entry per size and format whatever
// the refresh rates, sorted. Everything is collected and sorted before the list is capped, and the
// cap drops the smallest modes, so the large modes (the desktop's among them) always stay.
std::vector<DisplayModeEntry> BuildModeList(const std::vector<DisplayModeEntry>& listed,
                                            const std::vector<int>& usableFormats);

// Slot of a multisample type in AdapterModes::multisampleSupported; -1 for a type never offered.
int MultisampleIndex(int type);
int MultisampleTypeOfIndex(int index);
// D32 when supported, else D24X8 when supported, else D16.
int ChooseDepthFormat(const AdapterModes& adapter);

// Takes a supported multisample type and the first mode of that size and bit class; a value the
// adapter does not offer leaves the current choice.
void SelectDisplayMode(AdapterModes& adapter, int width, int height, int bits, int multisample);
void UpdateChosenMode(ChosenDisplayMode& chosen, const AdapterModes& adapter);
// The supported types in list order: what the multisample list shows.
std::vector<int> SupportedMultisampleTypes(const AdapterModes& adapter);
// The type shown at a position of the multisample list; -1 when the position is out of range.
int MultisampleTypeAt(const AdapterModes& adapter, int position);
// 32 for the 32-bit back-buffer formats, else 16.
int ChosenBitCount(const ChosenDisplayMode& chosen);

// The gamma ramp (the same for red, green and blue) for a gamma in percent; 100 gives the identity
// ramp 256 x i. Values outside 10 to 200 are taken as the nearest end.
void BuildGammaRamp(int gamma, uint16_t ramp[256]);
