// Plane, kFrustumPlaneCount: one side of a view frustum, and how many sides it has.
#pragma once

constexpr int kFrustumPlaneCount = 6;

// A point p lies on the inner side when a*px + b*py + c*pz + d >= 0. Frustum planes are not
// normalised: only that sign is ever used.
struct Plane {
  float a, b, c, d;
};
