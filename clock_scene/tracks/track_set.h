// CameraTrack, MoverState, TrackSet: the scene's Bezier tracks and the one mover that the camera and
// the flying objects share.
//
// A track's points run anchor, handle, handle, anchor ...: segment k runs from anchor 3k to anchor
// 3k + 3 through the two handles between. Each user of the mover (the camera, each track-bound
// object) writes its own MoverState into the set, calls StartTrack or AdvanceTrack, and reads the
// result back before the next user takes the mover. Speed and pause stay with the set.
//
// A track can be travelled only when it has a segment and every segment has a finite length of
// at least a thousandth of a unit (TrackTravellable). StartTrack refuses any other track or segment, and
// AdvanceTrack on such a track reports it finished at once without moving, so that no file can make the mover
// hang.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "buffer_pool.h"
#include "emd_model.h"
#include "render_device.h"
#include "scene_piece.h"
#include "track_file.h"

// Vertices of a segment in the line-strip display: start handle, target line, 50 curve points, end
// handle.
constexpr int kTrackDisplayVertices = 58;
constexpr int kSegmentChords = 150;
constexpr float kDefaultTrackSpeed = 0.75f;
constexpr float kCameraTurnRate = 0.125f;
constexpr float kObjectTurnRate = 10.5f;

struct CameraTrack {
  int32_t selectedPoint = -1;  // the editor's, -1 for none
  uint8_t looped = 0;
  uint16_t pointCount = 0;
  TrackPoint points[kMaxTrackPoints];
  float segmentLengths[kMaxTrackPoints] = {};  // the first segmentCount are in use
  ItemHandle displayBuffer = -1;
  int32_t segmentCount = 0;
  uint8_t noCamera = 0;  // an object path: the camera playlist skips it
  uint8_t watch = 0;     // the camera stands at the segment's target and watches the mover
  uint8_t travellable = 0;
};

// What one user of the mover keeps between frames.
struct MoverState {
  int32_t track = 0;
  int32_t segment = 0;
  float distance = 0;
  float yaw = 0, pitch = 0;
  float x = 0, y = 0, z = 0;
  int32_t finished = 0;
};

class TrackSet {
 public:
  // 0, or kErrFail when the file does not open or does not read (the set stays as it was). The
  // buffer, when given, is the whole file and stays the caller's; with none, fileName is read.
  int32_t LoadTracks(const char* fileName, const uint8_t* buffer, uint32_t size);
  // Segment count, display buffer (when there is a display pool) and segment lengths of the
  // current track.
  void RebuildTrack();
  // The mover at the start of a segment, its heading set at once. kErrInvalidArg, with the mover
  // untouched, for a track that cannot be travelled or a segment it does not have.
  int32_t StartTrack(int track, int segment);
  // Moves the mover along its track by dt (time units of 100 ms); returns 0.
  int32_t AdvanceTrack(float dt);
  void DrawTrackEditor(SceneContext& context);
  bool TrackTravellable(int track) const;

  MoverState Mover() const;
  void SetMover(const MoverState& state);

  // The writer of the file and its text form; 0, or kErrFail when the file cannot be written or read.
  int32_t SaveTracks(const char* fileName) const;
  int32_t SaveTracksText(const char* fileName) const;
  int32_t LoadTracksText(const char* fileName);
  std::vector<TrackRecord> Records() const;
  // Replaces every track by the records (at most kMaxTracks, each at most kMaxTrackPoints points)
  // and rebuilds them; current track 0.
  void SetRecords(const std::vector<TrackRecord>& records);

  // The editor's operations; the point operations act on the current track's selected point and do
  // nothing while none is selected.
  void NextTrack();
  void PreviousTrack();
  void AddTrack(float x, float y, float z);
  void DeleteTrack();
  void NextTrackPoint();
  void PreviousTrackPoint();
  // The point nearest the camera under viewport pixel (x, y), or -1; it becomes selected.
  int PickTrackPoint(RenderDevice& device, float x, float y);
  void SetTrackPoint(float x, float y, float z);
  void MoveTrackPoint(float dx, float dy, float dz);
  void InsertTrackPoint(float x, float y, float z);
  void DeleteTrackPoint();
  void ToggleLooped();
  void ToggleNoCamera();
  void ToggleWatch();
  void ToggleTarget();
  void SetPointTarget(float x, float y, float z);
  void AdjustPointPause(float d);
  void AdjustPointSpeed(float d);
  void SetPointSpeed(float v);
  void SetMoverState(int track, int segment, float distance, float yaw, float pitch);

  uint8_t useTargets = 1;  // anchor targets steer the heading
  float speed = kDefaultTrackSpeed;
  float distance = 0;  // from the start of the mover's segment
  float turnRate = kCameraTurnRate;
  uint8_t display = 1;  // the editor display draws the point markers
  int32_t segment = 0;
  int32_t trackCount = 0;
  int32_t currentTrack = 0;
  CameraTrack tracks[kMaxTracks];
  float yaw = 0, pitch = 0;  // degrees; yaw in [0, 360) from +x towards +z, pitch positive up
  int32_t highlightedAxis = 0;
  EmdModel markerModel;
  int32_t litDisplay = 0;
  float x = 0, y = 0, z = 0;  // the mover's position
  float pause = 0;
  int32_t finished = 0;
  // The pool the editor display is made in, the one of the scene's context; without one, tracks
  // have no display.
  BufferPool* displayPool = nullptr;

 private:
  CameraTrack* Current();
  TrackPoint* SelectedPoint();
  void Edited();
  void AlignLoopEnd(CameraTrack& track);
  void Point(const CameraTrack& track, int seg, float t, D3DXVECTOR3* out) const;
  void Turn(float targetYaw, float targetPitch, float dt);
};

// Yaw and pitch in degrees of a direction; false for a direction without length.
bool HeadingOf(float dx, float dy, float dz, float* yaw, float* pitch);
