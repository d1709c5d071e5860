// Bytes, ReadFileBytes, SameSettings, BoxRecorder, FakeResources: what the text tests stand in for Windows
// with.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "saver_settings.h"
#include "text_platform.h"

// An exact-size heap copy, so a read past the end is caught by the address sanitizer.
inline std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool SameSettings(const SaverSettings& a, const SaverSettings& b) {
  return a.ShowFPS == b.ShowFPS && a.ExitOnMouseMove == b.ExitOnMouseMove && a.ShowTime == b.ShowTime &&
         a.Music == b.Music && a.SFX == b.SFX && a.MusicVolume == b.MusicVolume && a.Width == b.Width &&
         a.Height == b.Height && a.BitCount == b.BitCount && a.FSAA == b.FSAA &&
         a.UseDesktopSettings == b.UseDesktopSettings && a.DigClock_24H == b.DigClock_24H &&
         a.GmCntrl == b.GmCntrl;
}

struct RecordedBox {
  std::string text;  // narrow boxes as given; wide boxes with each UTF-16 unit below 0x80 kept
  std::string caption;
  bool wide;
};

// Takes the place of the message boxes while it lives.
class BoxRecorder {
 public:
  BoxRecorder() {
    boxes().clear();
    savedNarrow_ = TextMessageBoxA;
    savedWide_ = TextMessageBoxW;
    TextMessageBoxA = [](const char* text, const char* caption) {
      boxes().push_back({text, caption, false});
    };
    TextMessageBoxW = [](const wchar_t* text, const wchar_t* caption) {
      boxes().push_back({Narrow(text), Narrow(caption), true});
    };
  }
  ~BoxRecorder() {
    TextMessageBoxA = savedNarrow_;
    TextMessageBoxW = savedWide_;
  }
  static std::vector<RecordedBox>& boxes() {
    static std::vector<RecordedBox> recorded;
    return recorded;
  }

 private:
  static std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
  }
  NarrowMessageBoxFn savedNarrow_;
  WideMessageBoxFn savedWide_;
};

// Serves resources of type "CustomData" by id from memory while it lives.
class FakeResources {
 public:
  explicit FakeResources(std::map<int, std::vector<uint8_t>> resources) {
    store() = std::move(resources);
    saved_ = ResourceBytes;
    ResourceBytes = [](const wchar_t* type, int id) -> ResourceSpan {
      auto found = store().find(id);
      if (std::wstring(type) != kCustomDataType || found == store().end()) return {nullptr, 0};
      return {found->second.data(), found->second.size()};
    };
  }
  ~FakeResources() { ResourceBytes = saved_; }

 private:
  static std::map<int, std::vector<uint8_t>>& store() {
    static std::map<int, std::vector<uint8_t>> resources;
    return resources;
  }
  ResourceBytesFn saved_;
};
