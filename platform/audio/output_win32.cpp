#include "output_win32.h"

#include "bass21.h"

namespace zaudio {
namespace {

// Eight blocks of 2048 frames: about a third of a second queued at 44.1 kHz, enough that a busy
// frame of the scene (or a loaded machine under Wine) does not starve the output.
constexpr size_t kBlocks = 8;
constexpr size_t kBlockFrames = 2048;

}  // namespace

DWORD OutputDevice::Open(int device, uint32_t rate, MixFn mix) {
  mix_ = std::move(mix);
  rate_ = rate;
  quit_ = false;
  paused_ = false;
  if (device == 0) {
    thread_ = std::thread(&OutputDevice::RunSilent, this);
    return BASS_OK;
  }
  const UINT count = waveOutGetNumDevs();
  if (count == 0 || static_cast<UINT>(device) > count + 1) {
    return BASS_ERROR_DEVICE;
  }
  WAVEFORMATEX wf{};
  wf.wFormatTag = WAVE_FORMAT_PCM;
  wf.nChannels = 2;
  wf.nSamplesPerSec = rate;
  wf.wBitsPerSample = 16;
  wf.nBlockAlign = 4;
  wf.nAvgBytesPerSec = rate * 4;
  event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!event_) {
    return BASS_ERROR_MEM;
  }
  const UINT id = device == 1 ? WAVE_MAPPER : static_cast<UINT>(device - 2);
  if (waveOutOpen(&wave_, id, &wf, reinterpret_cast<DWORD_PTR>(event_), 0, CALLBACK_EVENT) !=
      MMSYSERR_NOERROR) {
    CloseHandle(event_);
    event_ = nullptr;
    wave_ = nullptr;
    return BASS_ERROR_DRIVER;
  }
  headers_.assign(kBlocks, WAVEHDR{});
  buffers_.assign(kBlocks, std::vector<int16_t>(kBlockFrames * 2));
  for (size_t i = 0; i < kBlocks; ++i) {
    headers_[i].lpData = reinterpret_cast<LPSTR>(buffers_[i].data());
    headers_[i].dwBufferLength = kBlockFrames * 4;
    waveOutPrepareHeader(wave_, &headers_[i], sizeof(WAVEHDR));
    headers_[i].dwFlags |= WHDR_DONE;  // free to fill
  }
  thread_ = std::thread(&OutputDevice::RunWaveOut, this);
  return BASS_OK;
}

void OutputDevice::RunWaveOut() {
  while (!quit_) {
    for (WAVEHDR& h : headers_) {
      if (quit_ || !(h.dwFlags & WHDR_DONE)) {
        continue;
      }
      mix_(reinterpret_cast<int16_t*>(h.lpData), kBlockFrames);
      h.dwFlags &= ~WHDR_DONE;
      waveOutWrite(wave_, &h, sizeof(WAVEHDR));
    }
    WaitForSingleObject(event_, 100);
  }
}

void OutputDevice::RunSilent() {
  // No device to pace us: the clock does, so positions move as if the sound were heard.
  std::vector<int16_t> scratch;
  LARGE_INTEGER freq, last, now;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&last);
  double owed = 0;
  while (!quit_) {
    Sleep(10);
    QueryPerformanceCounter(&now);
    owed += static_cast<double>(now.QuadPart - last.QuadPart) * rate_ / freq.QuadPart;
    last = now;
    if (paused_) {
      owed = 0;
      continue;
    }
    size_t frames = static_cast<size_t>(owed);
    if (frames > rate_) {
      frames = rate_;  // after a long stall, skip rather than race
      owed = frames;
    }
    owed -= frames;
    scratch.resize(frames * 2);
    if (frames) {
      mix_(scratch.data(), frames);
    }
  }
}

void OutputDevice::Pause(bool paused) {
  paused_ = paused;
  if (wave_) {
    if (paused) {
      waveOutPause(wave_);
    } else {
      waveOutRestart(wave_);
    }
  }
}

void OutputDevice::Close() {
  if (thread_.joinable()) {
    quit_ = true;
    if (event_) {
      SetEvent(event_);
    }
    thread_.join();
  }
  if (wave_) {
    waveOutReset(wave_);
    for (WAVEHDR& h : headers_) {
      waveOutUnprepareHeader(wave_, &h, sizeof(WAVEHDR));
    }
    waveOutClose(wave_);
    wave_ = nullptr;
  }
  if (event_) {
    CloseHandle(event_);
    event_ = nullptr;
  }
  headers_.clear();
  buffers_.clear();
}

}  // namespace zaudio
