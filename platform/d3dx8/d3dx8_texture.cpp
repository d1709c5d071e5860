// D3DXCreateTexture and D3DXCreateTextureFromFileInMemoryEx over IDirect3DDevice8.
#include <vector>

#include "d3dx8.h"
#include "image_decode.h"
#include "texture_fill.h"
#include "texture_levels.h"

namespace {

using d3dx::PixelFormat;

// Picks which fallback list Choose walks. A format that is not named here, such as X8R8G8B8,
// counts as opaque.
bool HasAlpha(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_A4L4:
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
      return true;
    default:
      return false;
  }
}

// Device and adapter facts that decide what texture can be made.
struct DeviceLimits {
  // An owned reference taken in Read and dropped by the destructor; it stays null until
  // GetDirect3D succeeds.
  IDirect3D8* d3d = nullptr;
  D3DDEVICE_CREATION_PARAMETERS creation{};
  D3DDISPLAYMODE mode{};
  D3DCAPS8 caps{};

  ~DeviceLimits() {
    if (d3d) d3d->Release();
  }

  // Must succeed before CanMake, Choose or Shape is called, since they work from the fields filled
  // here. The first failing call ends the chain and its code is returned.
  HRESULT Read(IDirect3DDevice8* device) {
    HRESULT hr = device->GetDirect3D(&d3d);
    if (SUCCEEDED(hr)) hr = device->GetCreationParameters(&creation);
    if (SUCCEEDED(hr)) hr = device->GetDisplayMode(&mode);
    if (SUCCEEDED(hr)) hr = device->GetDeviceCaps(&caps);
    return hr;
  }

  // The answer depends on the usage and the current display format as well as on the texture
  // format, so a format that passes for a plain texture may fail as a render target.
  bool CanMake(D3DFORMAT format, DWORD usage) const {
    return SUCCEEDED(d3d->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, mode.Format, usage,
                                            D3DRTYPE_TEXTURE, format));
  }

  // The asked format when the device makes it, else the first of a list of near ones; with
  // `writable` only formats we can fill from a picture count.
  D3DFORMAT Choose(D3DFORMAT asked, DWORD usage, bool writable) const {
    if ((!writable || d3dx::IsWritableFormat(static_cast<PixelFormat>(asked))) && CanMake(asked, usage))
      return asked;
    // Order is preference. If a refused DXT5 is asked for, A8R8G8B8 is tried first, then the
    // 16-bit formats with alpha, and only then the formats that lose it.
    static const D3DFORMAT with_alpha[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_X8R8G8B8,
                                           D3DFMT_R5G6B5};
    static const D3DFORMAT opaque[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8,
                                       D3DFMT_A1R5G5B5};
    for (D3DFORMAT f : HasAlpha(asked) ? with_alpha : opaque)
      if (CanMake(f, usage)) return f;
    // Both callers turn this into D3DERR_NOTAVAILABLE.
    return D3DFMT_UNKNOWN;
  }

  // `own_width` and `own_height` are the sizes to fall back on: 256 for an empty texture, the
  // picture's size for a file. A compressed shape that comes out at 2 x 16 is planned again as 4 x
  // 16, with the level count worked out anew from the asked `levels`.
  d3dx::TextureShape Shape(UINT width, UINT height, UINT levels, UINT own_width, UINT own_height,
                           D3DFORMAT format) const {
    d3dx::TextureShape shape =
        d3dx::PlanTextureShape(width, height, levels, own_width, own_height, caps.MaxTextureWidth,
                               caps.MaxTextureHeight, (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0);
    // Compressed textures are made of 4 x 4 blocks, so the top level is at least one block.
    if (d3dx::IsCompressed(static_cast<PixelFormat>(format)) && (shape.width < 4 || shape.height < 4))
      shape = d3dx::PlanTextureShape(shape.width < 4 ? 4 : shape.width, shape.height < 4 ? 4 : shape.height,
                                     levels, 0, 0, 0, 0, false);
    // Comes last so that it overrides the level count of either plan.
    if (!(caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP)) shape.levels = 1;
    return shape;
  }
};

// The file is decoded straight into the locked levels, every level at once, so that no level is
// held whole anywhere else.
struct FileLevels {
  // Borrowed from the caller, neither copied nor freed, so the memory must stay valid until Fill
  // returns.
  const uint8_t* bytes;
  size_t size;
  d3dx::ImageInfo picture;
  DWORD filter;
  DWORD mip_filter;
  D3DCOLOR color_key;

  // Every level must be lockable, so a default-pool texture goes through a system-memory copy
  // instead.
  HRESULT Fill(IDirect3DTexture8* texture, const d3dx::TextureShape& shape, D3DFORMAT format) const {
    std::vector<d3dx::LevelTarget> levels;
    HRESULT hr = D3D_OK;
    // Stops at the first lock that fails. `levels` then holds just the locked ones, and an index
    // in it is also the level number.
    for (UINT i = 0; i < shape.levels && SUCCEEDED(hr); ++i) {
      D3DLOCKED_RECT locked;
      hr = texture->LockRect(i, &locked, nullptr, 0);
      if (SUCCEEDED(hr))
        levels.push_back({static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch)});
    }
    // A decoding failure becomes D3DXERR_INVALIDDATA, while a failed lock keeps the device's own
    // code.
    if (SUCCEEDED(hr) &&
        d3dx::FillTextureLevels(bytes, size, picture, shape, static_cast<PixelFormat>(format), filter,
                                mip_filter, color_key, levels.data()) != d3dx::DecodeResult::kOk)
      hr = D3DXERR_INVALIDDATA;
    // Runs on failure too, so no level stays locked when the caller uploads or releases the
    // texture.
    for (UINT i = 0; i < levels.size(); ++i) texture->UnlockRect(i);
    return hr;
  }
};

}  // namespace

HRESULT WINAPI D3DXCreateTexture(LPDIRECT3DDEVICE8 device, UINT width, UINT height, UINT mip_levels,
                                 DWORD usage, D3DFORMAT format, D3DPOOL pool, LPDIRECT3DTEXTURE8* texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Its destructor releases the IDirect3D8 reference on every return below.
  DeviceLimits limits;
  HRESULT hr = limits.Read(device);
  if (FAILED(hr)) return hr;
  // `writable` is false because no texels are written here, so formats that the picture code
  // cannot fill are allowed as well.
  D3DFORMAT chosen = limits.Choose(format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format, usage, false);
  if (chosen == D3DFMT_UNKNOWN) return D3DERR_NOTAVAILABLE;
  d3dx::TextureShape shape = limits.Shape(width, height, mip_levels, 256, 256, chosen);
  return device->CreateTexture(shape.width, shape.height, shape.levels, usage, chosen, pool, texture);
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE8 device, LPCVOID data, UINT data_size,
                                                   UINT width, UINT height, UINT mip_levels, DWORD usage,
                                                   D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                                   DWORD mip_filter, D3DCOLOR color_key, D3DXIMAGE_INFO* info,
                                                   PALETTEENTRY*, LPDIRECT3DTEXTURE8* texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!data || data_size == 0 || !d3dx::ValidFilter(filter) || !d3dx::ValidFilter(mip_filter))
    return D3DERR_INVALIDCALL;

  FileLevels file{static_cast<const uint8_t*>(data), data_size, {}, filter, mip_filter, color_key};
  // The header is read before the device is asked for anything, so an unreadable file fails
  // without creating a texture.
  if (d3dx::ReadImageInfo(file.bytes, file.size, &file.picture) != d3dx::DecodeResult::kOk)
    return D3DXERR_INVALIDDATA;
  const d3dx::ImageInfo& picture = file.picture;
  // Describes the file, not the texture: a 300 x 200 picture is reported as 300 x 200 even when
  // the texture is larger. It is filled in even if a later step fails.
  if (info) *info = {picture.width, picture.height, 1, 1, static_cast<D3DFORMAT>(picture.natural)};

  DeviceLimits limits;
  HRESULT hr = limits.Read(device);
  if (FAILED(hr)) return hr;
  D3DFORMAT chosen =
      limits.Choose(format == D3DFMT_UNKNOWN ? static_cast<D3DFORMAT>(picture.natural) : format, usage, true);
  if (chosen == D3DFMT_UNKNOWN) return D3DERR_NOTAVAILABLE;
  d3dx::TextureShape shape = limits.Shape(width, height, mip_levels, picture.width, picture.height, chosen);
  // Kept apart from `*texture`, which stays null until the levels are filled.
  IDirect3DTexture8* made = nullptr;
  hr = device->CreateTexture(shape.width, shape.height, shape.levels, usage, chosen, pool, &made);
  if (FAILED(hr)) return hr;
  // Default-pool textures cannot be locked: fill a system-memory copy and let the device upload it.
  if (pool == D3DPOOL_DEFAULT) {
    // UpdateTexture needs a system-memory source and a default-pool target of the same format, so
    // the copy repeats the shape and the chosen format. Its usage is 0 because the caller's usage
    // is meant for the final texture.
    IDirect3DTexture8* staging = nullptr;
    hr = device->CreateTexture(shape.width, shape.height, shape.levels, 0, chosen, D3DPOOL_SYSTEMMEM,
                               &staging);
    if (SUCCEEDED(hr)) hr = file.Fill(staging, shape, chosen);
    if (SUCCEEDED(hr)) hr = device->UpdateTexture(staging, made);
    // Needed on success and failure alike; the pointer is still null if the copy could not be
    // created.
    if (staging) staging->Release();
  } else {
    hr = file.Fill(made, shape, chosen);
  }
  // Reached from both pool paths. The half-made texture is dropped here, so the caller has nothing
  // to release.
  if (FAILED(hr)) {
    made->Release();
    return hr;
  }
  *texture = made;
  return D3D_OK;
}
