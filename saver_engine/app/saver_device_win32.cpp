/*
 * Creates the Direct3D 8 device, sets its starting state, restores it after a loss and releases
 * it. CreateDevice3D fills presentParameters for a window, the desktop's mode or the chosen mode,
 * and retries with modest values if creation fails. The new device is attached to renderDevice,
 * through which the textures, the buffers and the state setup reach it. HandleLostDevice resets
 * with the same presentParameters and then repeats SetupDeviceState, since a reset puts device
 * states back to their defaults.
 */
#include <windows.h>

#include <mmsystem.h>

#include <cmath>

#include "geometry.h"
#include "saver_app.h"

namespace {

// D3DSGR_CALIBRATE, which mingw-w64's d3d8 headers lack.
constexpr DWORD kGammaCalibrate = 1;

// Both are required: hardware transform and lighting, and vertex shaders of at least 1.0.
// Otherwise the device is made with software vertex processing, which runs the shaders on the
// processor.
bool HardwareVertexProcessing(const D3DCAPS8& caps) {
  return (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) && caps.VertexShaderVersion >= D3DVS_VERSION(1, 0);
}

}  // namespace

// Uses the same curve for all three channels. It does not test the device, so callers must have
// one.
void SaverApp::SetGamma(int gamma) {
  D3DGAMMARAMP ramp;
  BuildGammaRamp(gamma, ramp.red);
  BuildGammaRamp(gamma, ramp.green);
  BuildGammaRamp(gamma, ramp.blue);
  device->SetGammaRamp(kGammaCalibrate, &ramp);
}

int SaverApp::CreateDevice3D(HWND window) {
  IDirect3D8* d3d = displaySetup.direct3D;
  AdapterModes& adapter = displaySetup.Current().modes;

  D3DDISPLAYMODE desktop = {};
  // A failed read ends the creation only when the desktop's settings are wanted; a chosen mode
  // brings its own format.
  const bool haveDesktop = SUCCEEDED(d3d->GetAdapterDisplayMode(0, &desktop));
  if (!haveDesktop && settings.UseDesktopSettings) {
    log.WriteLog("Cant get Desktop DisplayMode!");
    return 1;
  }

  D3DPRESENT_PARAMETERS& pp = presentParameters;
  pp = D3DPRESENT_PARAMETERS{};
  RECT client = {};
  if (windowed) SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW);
  // The test window shows the saver inside its 600 x 400 client area. A full-screen device there
  // would need a 600 x 400 display mode, which displays do not have, so it renders windowed.
  if (windowed || mode == SaverMode::Test) {
    // Measured after SetWindowPos, so the back buffer matches the resized client area and not the
    // outer window.
    GetClientRect(window, &client);
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.BackBufferFormat = desktop.Format;
    pp.BackBufferWidth = client.right - client.left;
    pp.BackBufferHeight = client.bottom - client.top;
  } else if (settings.UseDesktopSettings) {
    GetClientRect(window, &client);
    pp.Windowed = FALSE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.BackBufferCount = 1;
    pp.FullScreen_RefreshRateInHz = 0;
    // A packed 24-bit format is generally not available for back buffers, so such a desktop gets a
    // 16-bit one.
    pp.BackBufferFormat = desktop.Format == D3DFMT_R8G8B8 ? D3DFMT_R5G6B5 : desktop.Format;
    pp.BackBufferWidth = client.right - client.left;
    pp.BackBufferHeight = client.bottom - client.top;
  } else {
    // This local hides the member of the same name: in this branch mode is a display mode, not the
    // run mode.
    const DisplayModeEntry& mode = adapter.modes[adapter.chosenMode];
    pp.Windowed = FALSE;
    // Direct3D 8 allows multisampling only with the discard swap effect, so all three branches use
    // it.
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.BackBufferCount = 1;
    pp.FullScreen_RefreshRateInHz = 0;
    pp.BackBufferFormat = static_cast<D3DFORMAT>(mode.format);
    pp.BackBufferWidth = mode.width;
    pp.BackBufferHeight = mode.height;
  }
  pp.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(adapter.multisampleType);
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = static_cast<D3DFORMAT>(adapter.depthFormat);

  // This check and the next lower the request instead of failing: an unsuitable depth format
  // becomes D16, and an unsupported sample type turns multisampling off.
  if (FAILED(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, pp.BackBufferFormat, pp.BackBufferFormat,
                                         pp.AutoDepthStencilFormat)))
    pp.AutoDepthStencilFormat = D3DFMT_D16;
  if (FAILED(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, pp.BackBufferFormat, pp.Windowed,
                                             pp.MultiSampleType)))
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;

  const DWORD vertexProcessing = HardwareVertexProcessing(displaySetup.Current().caps)
                                     ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                     : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, vertexProcessing, &pp, &device))) {
    log.WriteLog("Cant create HAL D3D_Device, try use safe mode.");
    // Only these fields and the vertex processing change for the second try; Windowed, the swap
    // effect and the buffer count stay as chosen above. The values remain in presentParameters, so
    // a later reset uses them too.
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.BackBufferFormat = D3DFMT_R5G6B5;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    device = nullptr;
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                 &device))) {
      device = nullptr;
      log.WriteLog("Cant create any HAL D3D_Device!");
      return 2;
    }
  }

  // Attached first, because the texture table, the buffer pool and SetupDeviceState all work
  // through renderDevice. The back buffer format passed on is the one in use, even after the
  // fallback.
  renderDevice.Attach(d3d, device);
  textures->Init(&renderDevice, pp.BackBufferFormat);
  // Captures the window by value, since the function is called after CreateDevice3D has returned.
  textures->showWarning = [window](const char* text) {
    MessageBoxA(window, text, "Warning!", MB_ICONWARNING);
    // The box brought the pointer back; the saver keeps it hidden.
    SetCursor(nullptr);
  };
  buffers->Init(&renderDevice);
  SetGamma(settings.GmCntrl);
  log.WriteLog("Create D3D_Device Complete");
  SetupDeviceState(device);
  log.WriteLog("Init D3D_Device Complete");
  DrawLoadingScreen(device);
  return 0;
}

void SaverApp::ReleaseDevice() {
  textures->ReleaseAllTextures();
  buffers->ReleaseAllBuffers();
  // The test is needed because ShutdownSaver also comes here when no device was made. The Direct3D
  // object goes last, after the device made from it.
  if (device) device->Release();
  device = nullptr;
  renderDevice.Attach(nullptr, nullptr);
  displaySetup.ReleaseD3D();
}

void SaverApp::HandleLostDevice(HRESULT cooperativeLevel) {
  // Still lost (another program owns the screen): wait, and try again at the next frame.
  if (cooperativeLevel != D3DERR_DEVICENOTRESET) return;
  log.WriteLog("Device was lost.");
  log.WriteLog("Try to restore.");
  // A reset fails while anything of the default pool is alive, so everything there goes first.
  if (!deviceObjectsLost_) {
    InvalidateDeviceObjects();
    textures->ReleaseDefaultPoolTextures();
    // Remembers that the objects are gone, so that a reset retried over several frames does not
    // drop them again.
    deviceObjectsLost_ = true;
  }
  if (FAILED(device->Reset(&presentParameters))) {
    log.WriteLog("Reset failed, trying again at the next frame.");
    return;
  }
  // States first, then textures, then the scene's own objects, so RestoreDeviceObjects finds a
  // device that is ready for use.
  SetupDeviceState(device);
  textures->RecreateDefaultPoolTextures();
  RestoreDeviceObjects(device);
  deviceObjectsLost_ = false;
  frameParity = 1;
  log.WriteLog("Restore state to complete.");
  log.WriteLog("");
  // Restarts the frame clock, so that the time spent without the device does not reach the scene
  // as one huge step.
  lastFrameTime = timeGetTime();
}

// Ignores its parameter and writes through renderDevice, which must be attached by then.
void SaverApp::SetupDeviceState(IDirect3DDevice8*) {
  RenderDevice& target = renderDevice;
  // With blending on, the source is scaled by its alpha and added to what is there: 200 at half
  // alpha over 100 gives 200. Blending itself is not turned on here.
  target.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  target.SetRenderState(RenderState::DestBlend, kBlendOne);
  // Where the alpha test is on, texels with alpha below 32 of 255 are dropped.
  target.SetRenderState(RenderState::AlphaRef, 0x20);
  target.SetRenderState(RenderState::AlphaFunc, kCmpGreaterEqual);
  target.SetRenderState(RenderState::DitherEnable, 1);
  target.SetRenderState(RenderState::ZEnable, 1);
  target.SetRenderState(RenderState::Lighting, 0);
  target.SetTextureStageState(0, StageState::ColorArg1, kTaTexture);
  target.SetTextureStageState(0, StageState::ColorArg2, kTaDiffuse);
  target.SetTextureStageState(0, StageState::ColorOp, kTopModulate);
  target.SetTextureStageState(0, StageState::MinFilter, kFilterLinear);
  target.SetTextureStageState(0, StageState::MagFilter, kFilterLinear);
  target.SetTextureStageState(0, StageState::AddressU, kAddressWrap);
  target.SetTextureStageState(0, StageState::AddressV, kAddressWrap);

  // White in all four components; it counts only for pieces that turn lighting on, as it is off
  // above.
  MaterialColours material;
  for (float* colour : {material.diffuse, material.ambient, material.specular})
    for (int i = 0; i < 4; ++i) colour[i] = 1.0f;
  material.power = 50.0f;
  target.SetMaterial(material);

  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  target.SetTransform(TransformType::World, world);
  // 13.5 is half of a 27-degree field of view, but taken as radians: the scene has always been
  // framed with this slightly wider lens (1 / tan(13.5) = 0.7401).
  D3DXMATRIX projection;
  D3DXMatrixIdentity(&projection);
  projection._11 = projection._22 = 1.0f / std::tan(13.5f);
  projection._33 = 1.0f;
  // _44 keeps its 1 from the identity, so w is z + 1 and depth is z / (z + 1): 0.5 at z = 1, 0.9
  // at z = 9. Depth nears 1 without reaching it, so there is no far plane.
  projection._34 = 1.0f;
  projection._43 = 0.0f;
  target.SetTransform(TransformType::Projection, projection);
}

// The default camera stands one unit in front of the origin and looks at it. SetupDeviceState sets
// only the world and projection matrices, so an override that does not call this has to set the
// view itself.
HRESULT SaverApp::FrameMove(IDirect3DDevice8*, float, int) {
  D3DXMATRIX view;
  D3DXVECTOR3 eye, at, up;
  MakeVector(&eye, 0.0f, 0.0f, -1.0f);
  MakeVector(&at, 0.0f, 0.0f, 0.0f);
  MakeVector(&up, 0.0f, 1.0f, 0.0f);
  BuildLookAtMatrix(&view, eye, at, up);
  renderDevice.SetTransform(TransformType::View, view);
  return 0;
}
