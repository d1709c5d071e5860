// kCameraCutsProperty, kCameraTrackProperty, kCutAlphaProperty, CameraCuts, CameraTrack, CutAlpha: how
// zentrel's main window tells anyone who asks what its camera does (the cuts so far, the track it
// flies, how opaque the last cut's snapshot still is), whatever the scene draws; the Windows tests
// watch for cuts by them.
#pragma once

#include <windows.h>

// Properties of the main saver window, set by every frame.
constexpr const wchar_t* kCameraCutsProperty = L"Zentrel.CameraCuts";
constexpr const wchar_t* kCameraTrackProperty = L"Zentrel.CameraTrack";
constexpr const wchar_t* kCutAlphaProperty = L"Zentrel.CutAlpha";

// Stored as value + 1, so that a property not set yet reads as -1.
inline void SetCameraSignal(HWND window, const wchar_t* property, int value) {
  SetPropW(window, property, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(value) + 1));
}
inline int CameraSignal(HWND window, const wchar_t* property) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window, property)) - 1);
}

inline int CameraCuts(HWND window) {
  return CameraSignal(window, kCameraCutsProperty);
}
// The track of the camera's mover.
inline int CameraTrack(HWND window) {
  return CameraSignal(window, kCameraTrackProperty);
}
// 255 right after a cut, 0 once the snapshot has faded.
inline int CutAlpha(HWND window) {
  return CameraSignal(window, kCutAlphaProperty);
}
