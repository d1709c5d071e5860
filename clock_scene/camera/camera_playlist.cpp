/*
 * Orders the camera's shots and turns directions into angles and angles into a view matrix.
 * Shuffle refills the playlist in place and reads the old last entry before overwriting it, so one
 * CameraPlaylist has to be kept from pass to pass. The heading functions report through their
 * result whether they wrote the angles, which leaves a caller's previous view standing when they
 * did not.
 */
#include "camera_playlist.h"

#include <cmath>

#include "geometry.h"

void CameraPlaylist::Shuffle(const std::vector<PlaylistEntry>& candidates, const RandomDraw& draw) {
  const bool hadLast = count > 0;
  const PlaylistEntry last = hadLast ? entries[count - 1] : PlaylistEntry{};
  count = 0;
  for (const PlaylistEntry& entry : candidates) {
    if (count == kPlaylistSize) break;
    entries[count++] = entry;
  }
  // A draw of 0 gives 25 exchanges, 16384 gives 75 and the top draw 32767 gives 125.
  const int swaps = static_cast<int>(static_cast<float>(draw()) / kRandomMax * 100.0f + 25.0f);
  for (int i = 0; i < swaps && count > 0; ++i) {
    const int a = RandomIndex(draw(), count);
    const int b = RandomIndex(draw(), count);
    const PlaylistEntry kept = entries[a];
    entries[a] = entries[b];
    entries[b] = kept;
  }
  // Trading the first entry with the last is enough, as long as the candidates are all different.
  if (hadLast && count > 1 && entries[0] == last) {
    const PlaylistEntry kept = entries[0];
    entries[0] = entries[count - 1];
    entries[count - 1] = kept;
  }
  index = 0;
}

bool HeadingOf(const D3DXVECTOR3& d, float* yaw, float* pitch) {
  const float length = VectorLength(d);
  // Written as a negation so that a NaN length fails too.
  if (!(length > 0) || !std::isfinite(length)) return false;
  const D3DXVECTOR3 u = d * (1.0f / length);
  *pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, u.y))) / kRadiansPerDegree;
  if (u.x == 0) {
    *yaw = u.z > 0 ? 90.0f : u.z < 0 ? -90.0f : 0.0f;
    return true;
  }
  // atan covers only -90 to 90 degrees, so the signs pick the quadrant: (1, 0, -1) gives -45 + 360
  // = 315, and (-1, 0, -1) gives 45 + 180 = 225.
  float angle = std::atan(u.z / u.x) / kRadiansPerDegree;
  if (u.x < 0)
    angle += 180;
  else if (u.z < 0)
    angle += 360;
  *yaw = angle;
  return true;
}

bool FixedViewOf(int track, float* yaw, float* pitch) {
  static const float kViews[3][2] = {{269.96f, -20.12f}, {269.57f, -0.97f}, {268.95f, -14.87f}};
  if (track < 17 || track > 19) return false;
  *yaw = kViews[track - 17][0];
  *pitch = kViews[track - 17][1];
  return true;
}

CameraView ClockView() {
  CameraView view;
  // Low enough that the view stays above the sky box's floor, which has no picture.
  view.eye = D3DXVECTOR3(0, 70, 210);
  view.yaw = 270;
  view.pitch = -9;
  return view;
}

D3DXMATRIX ViewMatrixOf(const CameraView& view) {
  const float yaw = view.yaw * 0.0174533f, pitch = view.pitch * 0.0174533f;
  const D3DXVECTOR3 at = view.eye + D3DXVECTOR3(std::cos(pitch) * std::cos(yaw), std::sin(pitch),
                                                std::cos(pitch) * std::sin(yaw));
  D3DXMATRIX matrix;
  BuildLookAtMatrix(&matrix, view.eye, at, D3DXVECTOR3(0, 1, 0));
  return matrix;
}
