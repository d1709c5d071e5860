// SaverApp's own drawing: the base DrawLoadingScreen and Render hooks, the glyph textures and the
// clock overlay that the base Render and the scene's Render draw, and the frame step.
#include <windows.h>

#include <mmsystem.h>

#include "frame_clock.h"
#include "loading_screen.h"
#include "media_data.h"
#include "saver_app.h"

HRESULT SaverApp::DrawLoadingScreen(IDirect3DDevice8*) {
  log.WriteLog("Load Not_table_alpha texture complete");
  overlay.CreateDeviceObjects(sceneContext);
  ImageBytes pictures[5];
  LoadingPictureBytes(pictures);
  DrawLoadingScreenFrames(sceneContext, pictures, overlay.quad, &frameParity, &log);
  return 0;
}

HRESULT SaverApp::Render(IDirect3DDevice8*, int) {
  renderDevice.Clear(kClearTarget | kClearZBuffer, 0xFF0000FF, 1.0f);
  renderDevice.BeginScene();
  DrawClockOverlay(device);
  renderDevice.EndScene();
  return renderDevice.Present();
}

HRESULT SaverApp::LoadDigitTextures(IDirect3DDevice8*) {
  MemoryArchive digits = {};
  LoadMediaData(&digits, kGlyphArchiveId);
  overlay.Load(sceneContext, &digits);
  log.WriteLog("Load Digit textures complete");
  return 0;
}

HRESULT SaverApp::DrawClockOverlay(IDirect3DDevice8*) {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  OverlayInput& input = overlay.input;
  FormatClockText(now.wHour, now.wMinute, now.wSecond, input.time);
  input.showTime = settings.ShowTime != 0;
  input.clock24 = settings.DigClock_24H != 0;
  input.showFps = settings.ShowFPS != 0;
  input.framesPerSecond = framesPerSecond;
  overlay.Render(sceneContext);
  return 0;
}

HRESULT SaverApp::ReleaseTextures() {
  textures->ReleaseAllTextures();
  return 0;
}

HRESULT SaverApp::StepFrame() {
  if (!device) return E_FAIL;
  const DWORD now = timeGetTime();
  const float elapsed = FrameElapsedMs(now, lastFrameTime);
  lastFrameTime = now;
  const HRESULT level = device->TestCooperativeLevel();
  if (FAILED(level)) {
    HandleLostDevice(level);
    return level;
  }
  FrameMove(device, elapsed, 0);
  const HRESULT presented = Render(device, 0);
  frameParity = 1 - frameParity;
  ++frameCount;
  // Whoever waits on the count takes it as proof of a picture on the screen.
  if (SUCCEEDED(presented)) {
    ++framesPresented_;
    if (mainWindow) SetPropW(mainWindow, kFramesPresentedProperty, reinterpret_cast<HANDLE>(framesPresented_));
  }
  return 0;
}
