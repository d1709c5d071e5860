// MakeMap, kButterflyTracks, kButterflyStartSegments, kButterflyFirstInstance, kDialInstance: the
// placed objects of the clock landscape in the order the scene switches them.
#pragma once

#include <vector>

#include "map_file.h"
#include "placed_models.h"
#include "track_file.h"

// Instances 0 and 1 are the hills and the mountains, 2 .. 9 the butterflies the scene lets fly by
// the hour, 10 the dial's plate.
constexpr int kButterflyFirstInstance = 2;
constexpr int kDialInstance = 10;
extern const int kButterflyTracks[kButterflyKinds];
extern const int kButterflyStartSegments[kButterflyKinds];
// A butterfly's wingspan in world units.
constexpr float kWingspan = 6.0f;

// Models "hills.emd", "mountains.emd", "butterfly0.emd" .. "butterfly7.emd" (all beating their wings
// with "butterfly.esa") and "dial.emd", in that order, and their instances.
MapFile MakeMap(const PlacedModel& hills, const PlacedModel& mountains, const PlacedModel& butterfly,
                const PlacedModel& dial, const std::vector<TrackRecord>& tracks);
