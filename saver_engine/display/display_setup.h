// AdapterInfo, DisplaySetup (the Direct3D object, its adapters and the chosen mode), ShowD3DError.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include "display_modes.h"
#include "log_file.h"

constexpr int kMaxAdapters = 10;

// Error codes of the display setup, shown by ShowD3DError.
constexpr HRESULT kErrorNoDirect3D = static_cast<HRESULT>(0x82000001);
constexpr HRESULT kErrorNoCompatibleDevices = static_cast<HRESULT>(0x82000003);
constexpr HRESULT kErrorNoWindowedHal = static_cast<HRESULT>(0x82000004);
constexpr HRESULT kErrorNoHardwareDevice = static_cast<HRESULT>(0x82000005);
constexpr HRESULT kErrorHalNotCompatible = static_cast<HRESULT>(0x82000006);
constexpr HRESULT kErrorNoWindowedHalDevice = static_cast<HRESULT>(0x82000007);
constexpr HRESULT kErrorNoDesktopHal = static_cast<HRESULT>(0x82000008);
constexpr HRESULT kErrorNoHalThisMode = static_cast<HRESULT>(0x82000009);
constexpr HRESULT kErrorNonZeroRefCount = static_cast<HRESULT>(0x8200000A);
constexpr HRESULT kErrorMediaNotFound = static_cast<HRESULT>(0x8200000B);
constexpr HRESULT kErrorResetFailed = static_cast<HRESULT>(0x8200000C);

struct AdapterInfo {
  D3DADAPTER_IDENTIFIER8 identifier;
  D3DCAPS8 caps;
  const wchar_t* deviceName;
  AdapterModes modes;
};

class DisplaySetup {
 public:
  DisplaySetup() = default;
  DisplaySetup(const DisplaySetup&) = delete;
  DisplaySetup& operator=(const DisplaySetup&) = delete;

  // 0, or the error code after its box has been shown.
  HRESULT CreateD3D();
  HRESULT EnumerateDisplayModes();
  void SelectDisplayMode(int width, int height, int bits, int multisample);
  void UpdateChosenMode();
  // Fills the settings dialog's multisample list 1047 and mode list 1011 from the current adapter.
  void FillDisplayLists(HWND dialog);
  void ReleaseD3D();

  AdapterInfo& Current() { return adapters[currentAdapter]; }

  ChosenDisplayMode chosenMode;
  AdapterInfo adapters[kMaxAdapters] = {};
  int adapterCount = 0;
  int currentAdapter = 0;
  IDirect3D8* direct3D = nullptr;
  LogFile* log = nullptr;
};

// Logs the code's text, shows it in a box captioned "Error!" with no owner, and returns the code.
HRESULT ShowD3DError(HRESULT code, LogFile* log);
// The text ShowD3DError shows for a code.
const char* D3DErrorText(HRESULT code);
