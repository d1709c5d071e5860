// scene_signal: kCameraCutsProperty, kCameraTrackProperty, kCutAlphaProperty, kCutAgeProperty,
// kSceneTimeProperty, kSceneDateProperty, SetSceneSignal, CameraCuts, CameraTrack, CutAlpha, CutAge,
// SceneMinuteOfDay, SceneDate: how zentrel's main window tells anyone who asks what its camera does
// (the cuts so far, the track it flies, how opaque the last cut's snapshot still is and how long
// the frames since that cut took) and which local time its last frame showed, whatever the scene
// draws; the Windows tests watch for cuts and check the hour they set by them.
#pragma once

#include <windows.h>

// A namespace of its own, since the scene's tracks have a type CameraTrack.
namespace scene_signal {

// Properties of the main saver window, set by every frame.
constexpr const wchar_t* kCameraCutsProperty = L"Zentrel.CameraCuts";
constexpr const wchar_t* kCameraTrackProperty = L"Zentrel.CameraTrack";
constexpr const wchar_t* kCutAlphaProperty = L"Zentrel.CutAlpha";
constexpr const wchar_t* kCutAgeProperty = L"Zentrel.CutAge";
// hour x 60 + minute
constexpr const wchar_t* kSceneTimeProperty = L"Zentrel.SceneTime";
// year x 10000 + month x 100 + day
constexpr const wchar_t* kSceneDateProperty = L"Zentrel.SceneDate";

// Stored as value + 1, so that a property not set yet reads as -1.
inline void SetSceneSignal(HWND window, const wchar_t* property, int value) {
  SetPropW(window, property, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(value) + 1));
}
inline int SceneSignal(HWND window, const wchar_t* property) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window, property)) - 1);
}

inline int CameraCuts(HWND window) {
  return SceneSignal(window, kCameraCutsProperty);
}
// The track of the camera's mover.
inline int CameraTrack(HWND window) {
  return SceneSignal(window, kCameraTrackProperty);
}
// 255 right after a cut, 0 once the snapshot has faded.
inline int CutAlpha(HWND window) {
  return SceneSignal(window, kCutAlphaProperty);
}
// The milliseconds of the frames since the last cut, which the snapshot's fade went by.
inline int CutAge(HWND window) {
  return SceneSignal(window, kCutAgeProperty);
}
// The local time the hands, the sky and the light of the last frame followed.
inline int SceneMinuteOfDay(HWND window) {
  return SceneSignal(window, kSceneTimeProperty);
}
// The date the blossoms of the last frame wrote.
inline int SceneDate(HWND window) {
  return SceneSignal(window, kSceneDateProperty);
}

}  // namespace scene_signal
