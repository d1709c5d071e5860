// PlaylistEntry, CameraPlaylist, CameraView, HeadingOf, FixedViewOf, ClockView, ViewMatrixOf: what
// the camera plays, in which order, and the view it leaves for the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "d3dx8math.h"
#include "time_of_day.h"

constexpr int kPlaylistSize = 100;

// A camera track of the track set (isObject 0) or a placed instance the camera follows (1).
struct PlaylistEntry {
  int index = 0;
  uint8_t isObject = 0;
  bool operator==(const PlaylistEntry& other) const {
    return index == other.index && isObject == other.isObject;
  }
};

struct CameraPlaylist {
  // The candidates in a new random order, at most 100 of them, restarted at the first. A new pass
  // never begins with the shot that ended the one before, unless there is only that shot.
  void Shuffle(const std::vector<PlaylistEntry>& candidates, const RandomDraw& draw);
  bool Empty() const { return count == 0; }
  const PlaylistEntry& Current() const { return entries[index]; }

  int count = 0;
  PlaylistEntry entries[kPlaylistSize];
  int index = 0;
};

// Where the camera stands and looks, in degrees (yaw from +x towards +z, pitch up).
struct CameraView {
  D3DXVECTOR3 eye{0, 0, 0};
  float yaw = 0, pitch = 0;
};

// The heading along d; false, with yaw and pitch untouched, when d has no length.
bool HeadingOf(const D3DXVECTOR3& d, float* yaw, float* pitch);
// Tracks 17, 18 and 19 look in fixed directions whatever their mover does; true for those.
bool FixedViewOf(int track, float* yaw, float* pitch);
// The view of a scene without any shot to play: the whole clock from the side of 6.
CameraView ClockView();
// The look-at view of a camera view.
D3DXMATRIX ViewMatrixOf(const CameraView& view);
