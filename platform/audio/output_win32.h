// OutputDevice: the mixer thread; it pulls 16-bit stereo from a mix function and plays it through
// waveOut, or, for the "no sound" device, runs the same pull on the clock and drops the result.
#pragma once

#include <windows.h>
// After windows.h: the lean Windows headers leave the multimedia API out.
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace zaudio {

class OutputDevice {
 public:
  using MixFn = std::function<void(int16_t* out, size_t frames)>;

  OutputDevice() = default;
  OutputDevice(const OutputDevice&) = delete;
  OutputDevice& operator=(const OutputDevice&) = delete;
  ~OutputDevice() { Close(); }

  // device 0: no output; 1: the system's default output; n > 1: waveOut device n - 2.
  // Returns 0 or the library's error code. `mix` is called from the mixer thread.
  DWORD Open(int device, uint32_t rate, MixFn mix);
  // Stops the thread; must not be called while holding a lock that `mix` takes.
  void Close();
  void Pause(bool paused);

 private:
  void RunWaveOut();
  void RunSilent();

  MixFn mix_;
  uint32_t rate_ = 0;
  HWAVEOUT wave_ = nullptr;
  HANDLE event_ = nullptr;
  std::thread thread_;
  std::atomic<bool> quit_{false};
  std::atomic<bool> paused_{false};
  std::vector<WAVEHDR> headers_;
  std::vector<std::vector<int16_t>> buffers_;
};

}  // namespace zaudio
