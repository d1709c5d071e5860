// ResourceBytes, TextMessageBoxA, TextMessageBoxW: the Windows services behind the caption and defaults
// tables.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of a resource of the running executable; { nullptr, 0 } when it is missing.
struct ResourceSpan {
  const uint8_t* data;
  size_t size;
};

constexpr const wchar_t* kCustomDataType = L"CustomData";

using ResourceBytesFn = ResourceSpan (*)(const wchar_t* type, int id);
using NarrowMessageBoxFn = void (*)(const char* text, const char* caption);
using WideMessageBoxFn = void (*)(const wchar_t* text, const wchar_t* caption);

// Pointers rather than calls so that tests can stand in for Windows. They are constant-initialised,
// so they are set before the global application object's constructor loads the defaults text.
extern ResourceBytesFn ResourceBytes;
// Boxes with no owner: they can appear before the program has any window.
extern NarrowMessageBoxFn TextMessageBoxA;
extern WideMessageBoxFn TextMessageBoxW;
