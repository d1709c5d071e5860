#include <cstdio>

#include "text_platform.h"

// A host program carries no resources: every table it loads that way stays empty.
static ResourceSpan NoResource(const wchar_t*, int) {
  return {nullptr, 0};
}

// Host programs have no desktop to show a box on; the message goes to the error stream.
static void ShowNarrowBox(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

static void ShowWideBox(const wchar_t* text, const wchar_t* caption) {
  std::fprintf(stderr, "%ls: %ls\n", caption, text);
}

ResourceBytesFn ResourceBytes = NoResource;
NarrowMessageBoxFn TextMessageBoxA = ShowNarrowBox;
WideMessageBoxFn TextMessageBoxW = ShowWideBox;
