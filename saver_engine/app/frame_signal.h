// kFramesPresentedProperty, FramesPresented: how a saver window tells anyone who asks how many
// frames it has presented, whatever the scene draws; the Windows tests wait on it.
#pragma once

#include <windows.h>

// A property of the main saver window.
constexpr const wchar_t* kFramesPresentedProperty = L"Zentrel.FramesPresented";

// Works across processes: window properties live with the window.
inline UINT_PTR FramesPresented(HWND window) {
  return reinterpret_cast<UINT_PTR>(GetPropW(window, kFramesPresentedProperty));
}
