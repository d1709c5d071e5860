/*
 * Finds out which display modes each Direct3D 8 adapter can drive with its hardware device, keeps
 * the chosen one and shows the choices in a dialog. CreateD3D comes first: it makes the Direct3D
 * object and runs the enumeration, which fills the adapter table and picks entry 0 of the first
 * usable adapter. A later choice is written into the current adapter's modes and then copied to
 * chosenMode, so the two agree once a method returns. Setup failures travel back as an HRESULT,
 * and CreateD3D turns them into a logged message box.
 */
#include "display_setup.h"

#include <cstdio>
#include <string>
#include <vector>

#include "caption_table.h"

namespace {

constexpr int kModeListId = 1011;
constexpr int kMultisampleListId = 1047;

void Log(LogFile* log, const char* text) {
  if (log) log->WriteLog(text);
}

// Asks the adapter which depth formats and multisample types a usable back-buffer format can do.
void ProbeFormat(IDirect3D8* d3d, UINT adapter, D3DFORMAT format, AdapterModes& modes) {
  // The pointers lead into the adapter's flags, which are set here but not cleared. Calls for
  // several formats therefore add up: a depth format that works with one usable format counts for
  // the adapter.
  const struct {
    D3DFORMAT depth;
    int* supported;
  } depths[] = {{D3DFMT_D16, &modes.d16Supported}, {D3DFMT_D24X8, &modes.d24x8Supported}, {D3DFMT_D32, &modes.d32Supported}};
  for (const auto& d : depths) {
    // Both answers are needed: the first says the depth surface can exist under this display
    // format, the second that it can be paired with a render target of that format.
    if (SUCCEEDED(d3d->CheckDeviceFormat(adapter, D3DDEVTYPE_HAL, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                         d.depth)) &&
        SUCCEEDED(d3d->CheckDepthStencilMatch(adapter, D3DDEVTYPE_HAL, format, format, d.depth)))
      *d.supported = 1;
  }
  for (int i = 0; i < kMultisampleTypeCount; ++i) {
    // The array position is not the multisample type, because type 1 has no position; type 16, for
    // example, sits at index 15.
    const auto type = static_cast<D3DMULTISAMPLE_TYPE>(MultisampleTypeOfIndex(i));
    // FALSE asks about full-screen use.
    if (SUCCEEDED(d3d->CheckDeviceMultiSampleType(adapter, D3DDEVTYPE_HAL, format, FALSE, type)))
      modes.multisampleSupported[i] = 1;
  }
}

}  // namespace

const char* D3DErrorText(HRESULT code) {
  switch (code) {
    case kErrorNoDirect3D:
      return "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
             "DirectX is correctly installed on your\nsystem.";
    case kErrorNoCompatibleDevices:
      return "Could not find any compatible Direct3D\ndevices.";
    case kErrorNoWindowedHal:
      return "This program cannot run in a desktop\nwindow with the current display settings.\n"
             "Please change your desktop settings to a\n16- or 32-bit display mode and re-run this\nprogram.";
    case kErrorNoHardwareDevice:
      return "No hardware-accelerated Direct3D devices\nwere found.";
    case kErrorHalNotCompatible:
      return "This program requires functionality that is\nnot available on your Direct3D hardware\naccelerator.";
    case kErrorNoWindowedHalDevice:
      return "Your Direct3D hardware accelerator cannot\nrender into a window.";
    case kErrorNoDesktopHal:
      return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\n"
             "desktop display settings.";
    case kErrorNoHalThisMode:
      return "This program requires functionality that is\nnot available on your Direct3D hardware\n"
             "accelerator with the current desktop display\nsettings.";
    case kErrorNonZeroRefCount:
      return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up.";
    case kErrorMediaNotFound:
      return "Could not load required media.";
    case kErrorResetFailed:
      return "Could not reset the Direct3D device.";
    case E_OUTOFMEMORY:
      return "Not enough memory.";
    case D3DERR_OUTOFVIDEOMEMORY:
      return "Not enough video memory.";
    // Codes without a text of their own, such as E_FAIL, end here, so callers get a printable
    // string for whatever code they pass.
    default:
      return "Generic application error.";
  }
}

// The log is written before the box opens, because MessageBoxA blocks until the user closes it.
// Handing the code back lets a caller report and return in one statement.
HRESULT ShowD3DError(HRESULT code, LogFile* log) {
  const char* text = D3DErrorText(code);
  Log(log, text);
  MessageBoxA(nullptr, text, "Error!", MB_ICONERROR);
  return code;
}

HRESULT DisplaySetup::CreateD3D() {
  direct3D = Direct3DCreate8(D3D_SDK_VERSION);
  if (!direct3D) return ShowD3DError(kErrorNoDirect3D, log);
  // The first letter is the Cyrillic capital Es of code page 1251, as the log has always read.
  Log(log, "\xD1reate D3D complete");
  const HRESULT result = EnumerateDisplayModes();
  if (result == 0) {
    Log(log, "Enumerate Device List complete");
    return 0;
  }
  Log(log, "Cant Enumerate Device List");
  // Released before the box appears, so after a failure direct3D is already null and the caller
  // has nothing to clean up.
  ReleaseD3D();
  return ShowD3DError(result, log);
}

HRESULT DisplaySetup::EnumerateDisplayModes() {
  adapterCount = 0;
  const UINT count = direct3D->GetAdapterCount();
  // The loop variable is Direct3D's adapter number, while adapterCount is the table slot. An
  // adapter without usable modes does not advance the slot: if adapter 0 has none, adapter 1 lands
  // in adapters[0].
  for (UINT adapter = 0; adapter < count && adapterCount < kMaxAdapters; ++adapter) {
    AdapterInfo& info = adapters[adapterCount];
    // The slot may still hold a skipped adapter or an earlier enumeration, and ProbeFormat only
    // sets flags, so old ones would survive without this reset.
    info = AdapterInfo{};
    direct3D->GetAdapterIdentifier(adapter, 0, &info.identifier);

    std::vector<DisplayModeEntry> listed;
    const UINT modeCount = direct3D->GetAdapterModeCount(adapter);
    for (UINT i = 0; i < modeCount; ++i) {
      D3DDISPLAYMODE mode;
      if (SUCCEEDED(direct3D->EnumAdapterModes(adapter, i, &mode)))
        listed.push_back({static_cast<int>(mode.Width), static_cast<int>(mode.Height), static_cast<int>(mode.Format)});
    }

    direct3D->GetDeviceCaps(adapter, D3DDEVTYPE_HAL, &info.caps);
    info.deviceName = L"HAL";
    std::vector<int> usable;
    // Device support depends on the format and not on the size, so each distinct format is asked
    // about once instead of once per mode.
    for (int format : DistinctFormats(listed)) {
      const auto f = static_cast<D3DFORMAT>(format);
      if (FAILED(direct3D->CheckDeviceType(adapter, D3DDEVTYPE_HAL, f, f, FALSE))) continue;
      usable.push_back(format);
      ProbeFormat(direct3D, adapter, f, info.modes);
    }
    info.modes.modes = BuildModeList(listed, usable);
    if (!info.modes.modes.empty()) ++adapterCount;
  }
  // No box is shown here; CreateD3D reports the code after releasing the object.
  if (adapterCount == 0) return kErrorNoCompatibleDevices;

  currentAdapter = 0;
  AdapterModes& modes = Current().modes;
  modes.chosenMode = 0;
  modes.multisampleType = 0;
  modes.windowed = 0;
  // Needs the depth flags gathered by ProbeFormat above, and must precede UpdateChosenMode, which
  // copies the result into chosenMode.
  modes.depthFormat = ChooseDepthFormat(modes);
  UpdateChosenMode();
  return 0;
}

void DisplaySetup::SelectDisplayMode(int width, int height, int bits, int multisample) {
  ::SelectDisplayMode(Current().modes, width, height, bits, multisample);
  UpdateChosenMode();
}

// The leading :: reaches the free function; without it the name would find this member, which
// takes no arguments.
void DisplaySetup::UpdateChosenMode() { ::UpdateChosenMode(chosenMode, Current().modes); }

void DisplaySetup::FillDisplayLists(HWND dialog) {
  const AdapterModes& modes = Current().modes;
  HWND multisampleList = GetDlgItem(dialog, kMultisampleListId);
  SendMessageW(multisampleList, CB_RESETCONTENT, 0, 0);
  const std::vector<int> types = SupportedMultisampleTypes(modes);
  for (size_t n = 0; n < types.size(); ++n) {
    std::wstring text;
    if (types[n] == 0) {
      text = GetCaption(L"none");
    } else {
      text = std::to_wstring(types[n]) + L" " + GetCaption(L"samples");
    }
    const LRESULT item = SendMessageW(multisampleList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The item data is the position among the supported types, not the type: with types 0, 2 and
    // 4, the entry for 4 samples carries 2. It is attached through the index CB_ADDSTRING
    // returned, which stays right if the list sorts its entries.
    SendMessageW(multisampleList, CB_SETITEMDATA, item, static_cast<LPARAM>(n));
    if (types[n] == modes.multisampleType) SendMessageW(multisampleList, CB_SETCURSEL, item, 0);
  }

  HWND modeList = GetDlgItem(dialog, kModeListId);
  SendMessageW(modeList, CB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < modes.modes.size(); ++i) {
    const DisplayModeEntry& mode = modes.modes[i];
    wchar_t text[64];
    swprintf(text, 64, L"%ld x %ld %ls", static_cast<long>(mode.width), static_cast<long>(mode.height),
             BitClass(mode.format) == 32 ? L"32 bits" : L"16 bits");
    const LRESULT item = SendMessageW(modeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageW(modeList, CB_SETITEMDATA, item, static_cast<LPARAM>(i));
    if (static_cast<int>(i) == modes.chosenMode) SendMessageW(modeList, CB_SETCURSEL, item, 0);
  }
  UpdateChosenMode();
}

// The class has no destructor that does this, so the owner has to call it. Clearing the pointer
// makes a second call harmless.
void DisplaySetup::ReleaseD3D() {
  if (direct3D) direct3D->Release();
  direct3D = nullptr;
}
