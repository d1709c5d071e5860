/*
 * Builds the map in two passes, first the model list and then the instances, which refer to models
 * by their position in that list. Both follow one order, hills, mountains, butterflies, dial, so
 * adding or moving an entry shifts the slots passed to Standing and the instance numbers the
 * header promises. Butterflies take their starting places from the finished tracks, the dial its
 * pose from the ground's layout.
 */
#include "landscape_map.h"

#include <string>

#include "flight_paths.h"
#include "land_design.h"
#include "noise.h"

// Only the looped tracks, 0 to 4, may stand here. Kinds 0, 3 and 7 share track 0 but start at
// segments 0, 6 and 4.
const int kButterflyTracks[kButterflyKinds] = {0, 1, 2, 0, 3, 4, 1, 0};
const int kButterflyStartSegments[kButterflyKinds] = {0, 3, 5, 6, 2, 8, 7, 4};

namespace {

InstanceRecord Standing(const PlacedModel& model, int slot) {
  InstanceRecord r;
  r.x = model.centre.x;
  r.y = model.centre.y;
  r.z = model.centre.z;
  r.size = model.height;
  // Fog stays off in the scene; no instance asks for its own.
  r.fogStart = -1;
  r.maxDistance = -1;
  r.animationSpeed = 1;
  r.model = slot;
  return r;
}

}  // namespace

MapFile MakeMap(const PlacedModel& hills, const PlacedModel& mountains, const PlacedModel& butterfly,
                const PlacedModel& dial, const std::vector<TrackRecord>& tracks) {
  MapFile map;
  map.models.push_back(MapModel{"hills.emd", kNoAnimation, kDefaultAlphaReference});
  map.models.push_back(MapModel{"mountains.emd", kNoAnimation, kDefaultAlphaReference});
  for (int k = 0; k < kButterflyKinds; ++k)
    map.models.push_back(
        MapModel{"butterfly" + std::to_string(k) + ".emd", "butterfly.esa", kDefaultAlphaReference});
  map.models.push_back(MapModel{"dial.emd", kNoAnimation, kDefaultAlphaReference});

  map.instances.push_back(Standing(hills, 0));
  map.instances.push_back(Standing(mountains, 1));
  // The butterfly model is authored with a wingspan of 2.3 and a height of its body's depth.
  D3DXVECTOR3 low, high;
  ModelBox(butterfly.file, &low, &high);
  // The wings span z. Size is a height, so the height is scaled by the same factor: 6 / 2.3 is
  // about 2.6.
  const float scale = kWingspan / (high.z - low.z);
  for (int k = 0; k < kButterflyKinds; ++k) {
    InstanceRecord r = Standing(butterfly, 2 + k);
    r.size = butterfly.height * scale;
    r.trackIndex = kButterflyTracks[k];
    r.startSegment = kButterflyStartSegments[k];
    // A little aside from the path and 4 to 7 above it, so those sharing a path fly apart.
    r.offsetX = 3 * (Hash01(k, 1) - 0.5f);
    // Offsets are subtracted from the path, so a negative one lifts: a hash of 0 gives 4.05 above
    // it, just over kButterflyLift.
    r.offsetY = -kButterflyLift - 0.05f - 3.15f * Hash01(k, 2);
    r.offsetZ = 3 * (Hash01(k, 3) - 0.5f);
    // Each segment takes three points, its anchor and two handles, so segment 2 starts at point 6.
    const TrackPoint& start = tracks[r.trackIndex].points[3 * r.startSegment];
    r.x = start.x - r.offsetX;
    r.y = start.y - r.offsetY;
    r.z = start.z - r.offsetZ;
    r.animationTime = 25 + 430 * Hash01(k, 4);
    r.animationSpeed = 0.9f + 0.25f * Hash01(k, 5);
    map.instances.push_back(r);
  }
  InstanceRecord plate = Standing(dial, 2 + kButterflyKinds);
  plate.x = 0;
  // This comes to about 61.02, the ground plane at the dial's centre and the middle of the plate's
  // thickness.
  plate.y = DialPlaneHeight(layout::kDialZ);
  plate.z = layout::kDialZ;
  // A positive turn about x lowers the +z side, matching ground that rises towards -z.
  D3DXMatrixRotationX(&plate.orientation, layout::kTiltDegrees * 0.017453292f);
  map.instances.push_back(plate);
  return map;
}
