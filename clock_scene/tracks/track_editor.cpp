// The track editor: tracks and points added, moved and removed, flags and anchor values, picking,
// and the line-strip display with its point markers. The running screensaver calls none of it.
#include <algorithm>
#include <cmath>

#include "track_set.h"
#include "viewport_pick.h"

namespace {

constexpr float kNewHandleLength = 7.0f;
constexpr float kPickHalfSize = 2.0f;
constexpr float kPickFarthest = 500000.0f;
constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr uint32_t kCyan = 0xFF00FFFFu;

// Gives the point that lies length away from from, in the direction of to. Coinciding points have
// no direction, so from itself comes back and nothing is divided by zero.
D3DXVECTOR3 Towards(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float length) {
  D3DXVECTOR3 d = to - from;
  const float l = D3DXVec3Length(&d);
  return l > 0 ? from + d * (length / l) : from;
}

TrackPoint NewPoint(const D3DXVECTOR3& at) {
  TrackPoint p;
  SetPosition(p, at);
  p.speed = kDefaultTrackSpeed;
  return p;
}

}  // namespace

CameraTrack* TrackSet::Current() {
  return currentTrack >= 0 && currentTrack < trackCount ? &tracks[currentTrack] : nullptr;
}

// Null when nothing is selected, index -1. A non-null result also proves Current() non-null, which
// callers rely on when they dereference it.
TrackPoint* TrackSet::SelectedPoint() {
  CameraTrack* track = Current();
  if (!track || track->selectedPoint < 0 || track->selectedPoint >= track->pointCount) return nullptr;
  return &track->points[track->selectedPoint];
}

void TrackSet::Edited() {
  RebuildTrack();
}

void TrackSet::NextTrack() {
  if (trackCount > 0) currentTrack = (currentTrack + 1) % trackCount;
}

void TrackSet::PreviousTrack() {
  // Adding trackCount first keeps the left side of % from going negative: with 3 tracks, 0 becomes
  // (0 + 3 - 1) % 3 = 2.
  if (trackCount > 0) currentTrack = (currentTrack + trackCount - 1) % trackCount;
}

void TrackSet::AddTrack(float px, float py, float pz) {
  if (trackCount >= kMaxTracks) return;
  CameraTrack& track = tracks[trackCount];
  track = CameraTrack();
  track.pointCount = 1;
  track.points[0] = NewPoint(D3DXVECTOR3(px, py, pz));
  currentTrack = trackCount++;
  Edited();
}

void TrackSet::DeleteTrack() {
  if (!Current()) return;
  // The next track slides into the current index. Deleting the last of 3 leaves index 2 out of
  // range, so it drops to 1.
  std::move(tracks + currentTrack + 1, tracks + trackCount, tracks + currentTrack);
  --trackCount;
  if (currentTrack >= trackCount) currentTrack = trackCount > 0 ? trackCount - 1 : 0;
}

void TrackSet::NextTrackPoint() {
  CameraTrack* track = Current();
  if (!track) return;
  // A looped track's last point is its first again.
  const int n = track->looped ? track->pointCount - 1 : track->pointCount;
  if (n > 0) track->selectedPoint = track->selectedPoint < 0 ? 0 : (track->selectedPoint + 1) % n;
}

void TrackSet::PreviousTrackPoint() {
  CameraTrack* track = Current();
  if (!track) return;
  const int n = track->looped ? track->pointCount - 1 : track->pointCount;
  // The test for <= 0 covers both the first point and no selection at all; either leads to point n
  // - 1.
  if (n > 0) track->selectedPoint = track->selectedPoint <= 0 ? n - 1 : track->selectedPoint - 1;
}

// Among the screen boxes holding (px, py) the least depth wins, and the lower index on a tie. A
// miss stores -1 and so clears the selection.
int TrackSet::PickTrackPoint(RenderDevice& device, float px, float py) {
  CameraTrack* track = Current();
  if (!track) return -1;
  const D3DXMATRIX m = WorldViewProjection(device);
  const ViewportRecord viewport = device.GetViewport();
  const int n = track->looped ? track->pointCount - 1 : track->pointCount;
  int picked = -1;
  float nearest = kPickFarthest;
  for (int i = 0; i < n; ++i) {
    ViewportBox box;
    if (!ScreenBoxOf(m, viewport, PositionOf(track->points[i]), kPickHalfSize, &box) || !box.Contains(px, py))
      continue;
    if (box.depth < nearest) {
      nearest = box.depth;
      picked = i;
    }
  }
  track->selectedPoint = picked;
  return picked;
}

// Points run anchor, handle, handle, anchor, so index % 3 is 0 for an anchor, 1 for its outgoing
// handle and 2 for the next anchor's incoming one. An anchor carries its handles along; a moved
// handle swings the opposite one, so the curve stays smooth there.
void TrackSet::MoveTrackPoint(float dx, float dy, float dz) {
  CameraTrack* track = Current();
  if (!SelectedPoint()) return;
  const D3DXVECTOR3 d(dx, dy, dz);
  TrackPoint* p = track->points;
  const int n = track->pointCount, i = track->selectedPoint;
  const bool loop = track->looped && n > 4;
  auto move = [&](int k) {
    if (k >= 0 && k < n) SetPosition(p[k], PositionOf(p[k]) + d);
  };
  if (i % 3 == 0) {
    move(i);
    move(i - 1);
    move(i + 1);
    // A loop stores its first anchor twice, so the closing copy and its incoming handle must
    // follow, or the loop would open.
    if (loop && i == 0) {
      move(n - 1);
      move(n - 2);
    }
  } else {
    move(i);
    // The opposite handle of the same anchor turns onto the line through the anchor.
    int anchor, opposite;
    if (i % 3 == 1) {
      anchor = i - 1;
      // On a loop the outgoing handle of anchor 0 faces the closing handle: with 7 points, moving
      // 1 turns 5, and moving 5 turns 1.
      opposite = anchor > 0 ? anchor - 1 : loop ? n - 2 : -1;
    } else {
      anchor = i + 1;
      opposite = anchor < n - 1 ? anchor + 1 : loop ? 1 : -1;
    }
    // The point count need not be one more than a multiple of 3: with 3 points, handle 2 would
    // belong to anchor 3, which does not exist.
    if (anchor < n && opposite >= 0 && opposite < n) {
      const D3DXVECTOR3 a = PositionOf(p[anchor]);
      const D3DXVECTOR3 away = a - PositionOf(p[i]);
      const D3DXVECTOR3 keep = PositionOf(p[opposite]) - a;
      // The opposite handle keeps its own length. With the anchor at the origin, a handle moved to
      // (0, 0, 3) puts an opposite one of length 5 at (0, 0, -5).
      SetPosition(p[opposite], Towards(a, a + away, D3DXVec3Length(&keep)));
    }
  }
  Edited();
}

void TrackSet::SetTrackPoint(float px, float py, float pz) {
  const TrackPoint* p = SelectedPoint();
  if (p) MoveTrackPoint(px - p->x, py - p->y, pz - p->z);
}

// Points are added in threes, an anchor and two handles, so index % 3 keeps its meaning. The call
// is ignored when a handle is selected or the track lacks room for three more.
void TrackSet::InsertTrackPoint(float px, float py, float pz) {
  CameraTrack* track = Current();
  if (!SelectedPoint() || track->selectedPoint % 3 != 0 || track->pointCount + 3 > kMaxTrackPoints) return;
  TrackPoint* p = track->points;
  const int a = track->selectedPoint, n = track->pointCount;
  const D3DXVECTOR3 fresh(px, py, pz), from = PositionOf(p[a]);
  TrackPoint added[3];
  int at;
  if (a + 3 < n) {
    // Between anchor a and the next: the new anchor with a handle towards each of them.
    const D3DXVECTOR3 to = PositionOf(p[a + 3]);
    added[0] = NewPoint(Towards(fresh, from, kNewHandleLength));
    added[1] = NewPoint(fresh);
    added[2] = NewPoint(Towards(fresh, to, kNewHandleLength));
    // Skips the outgoing handle of a. With a = 0 and n = 7 the new points take 2, 3 and 4, and the
    // old handle 2 moves to 5.
    at = a + 2;
  } else {
    // After the last anchor: its outgoing handle, the new anchor's incoming one, the new anchor.
    added[0] = NewPoint(Towards(from, fresh, kNewHandleLength));
    added[1] = NewPoint(Towards(fresh, from, kNewHandleLength));
    added[2] = NewPoint(fresh);
    at = n;
  }
  // The ranges overlap towards higher indices, so the move must run from the back. When appending,
  // at equals n and nothing moves.
  std::move_backward(p + at, p + n, p + n + 3);
  std::copy(added, added + 3, p + at);
  track->pointCount = static_cast<uint16_t>(n + 3);
  track->selectedPoint = a + 3;
  Edited();
}

void TrackSet::DeleteTrackPoint() {
  CameraTrack* track = Current();
  if (!SelectedPoint() || track->selectedPoint % 3 != 0) return;
  const int n = track->pointCount, a = track->selectedPoint;
  // An open track keeps at least 4 points, one segment; a looped one can go from 13 points to 10
  // but no lower.
  if (n - 3 <= (track->looped ? 7 : 1)) return;
  // An inner anchor goes with its own handles, a - 1 to a + 1. An end anchor has one handle, so
  // the neighbour's facing handle goes too: points 0 to 2 at the start, the last three at the end.
  const int first = a == 0 ? 0 : a == n - 1 ? n - 3 : a - 1;
  std::move(track->points + first + 3, track->points + n, track->points + first);
  track->pointCount = static_cast<uint16_t>(n - 3);
  track->selectedPoint = -1;
  if (track->looped) AlignLoopEnd(*track);
  Edited();
}

// Makes the last point a copy of the first, target and pause included, and lines up the handles on
// both sides of the seam.
void TrackSet::AlignLoopEnd(CameraTrack& track) {
  const int n = track.pointCount;
  if (n < 4) return;
  TrackPoint* p = track.points;
  const float speed = p[0].speed;
  const D3DXVECTOR3 first = PositionOf(p[0]);
  const D3DXVECTOR3 handle = PositionOf(p[n - 2]) - PositionOf(p[n - 1]);
  p[n - 1] = p[0];
  p[n - 1].speed = speed;
  // The closing handle on the line of the first handle, on the other side, keeping its length.
  SetPosition(p[n - 2], Towards(first, first + (first - PositionOf(p[1])), D3DXVec3Length(&handle)));
}

void TrackSet::ToggleLooped() {
  CameraTrack* track = Current();
  if (!track || track->pointCount <= 4) return;
  track->looped = !track->looped;
  if (track->looped) AlignLoopEnd(*track);
  Edited();
}

void TrackSet::ToggleNoCamera() {
  if (CameraTrack* track = Current()) track->noCamera = !track->noCamera;
}

void TrackSet::ToggleWatch() {
  if (CameraTrack* track = Current()) track->watch = !track->watch;
}

void TrackSet::ToggleTarget() {
  TrackPoint* p = SelectedPoint();
  if (p && Current()->selectedPoint % 3 == 0) {
    p->hasTarget = !p->hasTarget;
    Edited();
  }
}

void TrackSet::SetPointTarget(float tx, float ty, float tz) {
  TrackPoint* p = SelectedPoint();
  if (!p || Current()->selectedPoint % 3 != 0 || !p->hasTarget) return;
  p->tx = tx;
  p->ty = ty;
  p->tz = tz;
  Edited();
}

void TrackSet::AdjustPointPause(float d) {
  TrackPoint* p = SelectedPoint();
  if (!p || Current()->selectedPoint % 3 != 0) return;
  p->pause = std::clamp(p->pause + d, 0.0f, kMaxTrackPause);
  CameraTrack* track = Current();
  // The closing point repeats anchor 0, so its pause is kept equal.
  if (track->looped) track->points[track->pointCount - 1].pause = track->points[0].pause;
}

void TrackSet::SetPointSpeed(float v) {
  TrackPoint* p = SelectedPoint();
  if (!p || Current()->selectedPoint % 3 != 0) return;
  p->speed = std::clamp(v, 0.0f, kMaxTrackSpeed);
  CameraTrack* track = Current();
  if (track->looped) track->points[track->pointCount - 1].speed = track->points[0].speed;
}

void TrackSet::AdjustPointSpeed(float d) {
  if (const TrackPoint* p = SelectedPoint()) SetPointSpeed(p->speed + d);
}

// Stores the values unchecked and leaves pause and finished as they were.
void TrackSet::SetMoverState(int track, int seg, float dist, float headingYaw, float headingPitch) {
  currentTrack = track;
  segment = seg;
  distance = dist;
  yaw = headingYaw;
  pitch = headingPitch;
}

void TrackSet::DrawTrackEditor(SceneContext& context) {
  RenderDevice& device = context.device;
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZWriteEnable, 1);
  if (litDisplay) {
    device.SetRenderState(RenderState::Lighting, 1);
    device.SetRenderState(RenderState::Ambient, kMagenta);
  }
  CameraTrack* track = Current();
  if (track && track->pointCount > 1 && track->segmentCount > 0) {
    device.SetTexture(0, nullptr);
    context.buffers.BindPooledVertexBuffer(0, track->displayBuffer);
    // A strip of v vertices holds v - 1 lines: two segments of 58 vertices each give 115.
    device.DrawPrimitive(PrimitiveType::LineStrip, 0, kTrackDisplayVertices * track->segmentCount - 1);
  }
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::ZEnable, 1);
  if (!display || !track) return;
  const int n = track->looped ? track->pointCount - 1 : track->pointCount;
  for (int i = 0; i < n; ++i) {
    const bool selected = i == track->selectedPoint, handle = i % 3 != 0;
    if (selected || handle) {
      device.SetRenderState(RenderState::Lighting, 1);
      // The ambient light tints the marker: magenta for the selected point, even a handle, and
      // cyan for the other handles.
      device.SetRenderState(RenderState::Ambient, selected ? kMagenta : kCyan);
    }
    markerModel.showAxes = selected;
    markerModel.highlightedAxis = selected ? highlightedAxis : 0;
    markerModel.SetModelPosition(track->points[i].x, track->points[i].y, track->points[i].z);
    markerModel.RenderModel(context);
    if (selected || handle) device.SetRenderState(RenderState::Lighting, 0);
  }
  markerModel.showAxes = 0;
}
