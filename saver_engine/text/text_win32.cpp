/*
 * Connects the text code's resource and message box pointers to the Windows API.
 */
#include <windows.h>

#include "text_platform.h"

// The bytes belong to the loaded executable: callers must neither free nor write them. A failure
// at each step gives the same empty span as a missing resource.
static ResourceSpan FindExeResource(const wchar_t* type, int id) {
  HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  if (!info) return {nullptr, 0};
  HGLOBAL handle = LoadResource(nullptr, info);
  const void* data = handle ? LockResource(handle) : nullptr;
  if (!data) return {nullptr, 0};
  return {static_cast<const uint8_t*>(data), SizeofResource(nullptr, info)};
}

static void ShowNarrowBox(const char* text, const char* caption) {
  MessageBoxA(nullptr, text, caption, MB_OK);
}

static void ShowWideBox(const wchar_t* text, const wchar_t* caption) {
  MessageBoxW(nullptr, text, caption, MB_OK);
}

// Initialised with plain function addresses, so these are set before dynamic constructors run.
ResourceBytesFn ResourceBytes = FindExeResource;
NarrowMessageBoxFn TextMessageBoxA = ShowNarrowBox;
WideMessageBoxFn TextMessageBoxW = ShowWideBox;
