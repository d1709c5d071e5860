// d3dx8.h: ID3DXBuffer, D3DXIMAGE_INFO, the D3DX_* constants and D3DXERR_INVALIDDATA,
// D3DXCreateTexture, D3DXCreateTextureFromFileInMemoryEx and D3DXAssembleShader, and d3dx::ToD3D
// and d3dx::FromD3D between the math records and the device's own; brings in d3dx8math.h. Windows
// only (it needs <d3d8.h>); pure code includes d3dx8math.h alone.
#pragma once

#include <d3d8.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "d3dx8math.h"

// The math records hold the same floats in the same places as the device's records, so a copy
// of the bytes converts one into the other.
static_assert(sizeof(D3DXVECTOR3) == sizeof(D3DVECTOR) &&
                  offsetof(D3DXVECTOR3, x) == offsetof(D3DVECTOR, x) &&
                  offsetof(D3DXVECTOR3, y) == offsetof(D3DVECTOR, y) &&
                  offsetof(D3DXVECTOR3, z) == offsetof(D3DVECTOR, z),
              "D3DXVECTOR3 must have D3DVECTOR's layout");
static_assert(sizeof(D3DXMATRIX) == sizeof(D3DMATRIX) &&
                  offsetof(D3DXMATRIX, _11) == offsetof(D3DMATRIX, _11) &&
                  offsetof(D3DXMATRIX, _12) == offsetof(D3DMATRIX, _12) &&
                  offsetof(D3DXMATRIX, _21) == offsetof(D3DMATRIX, _21) &&
                  offsetof(D3DXMATRIX, _34) == offsetof(D3DMATRIX, _34) &&
                  offsetof(D3DXMATRIX, _41) == offsetof(D3DMATRIX, _41) &&
                  offsetof(D3DXMATRIX, _44) == offsetof(D3DMATRIX, _44) &&
                  offsetof(D3DXMATRIX, m) == offsetof(D3DMATRIX, m),
              "D3DXMATRIX must have D3DMATRIX's layout");
static_assert(std::is_trivially_copyable<D3DXVECTOR3>::value && std::is_trivially_copyable<D3DXMATRIX>::value,
              "the math records must copy as bytes");

namespace d3dx {

inline D3DMATRIX ToD3D(const D3DXMATRIX& m) {
  D3DMATRIX out;
  std::memcpy(&out, &m, sizeof out);
  return out;
}

inline D3DXMATRIX FromD3D(const D3DMATRIX& m) {
  D3DXMATRIX out;
  std::memcpy(&out, &m, sizeof out);
  return out;
}

}  // namespace d3dx

#define D3DX_DEFAULT ((UINT)-1)

#define D3DX_FILTER_NONE 1
#define D3DX_FILTER_POINT 2
#define D3DX_FILTER_LINEAR 3
#define D3DX_FILTER_TRIANGLE 4
#define D3DX_FILTER_BOX 5
#define D3DX_FILTER_MIRROR_U (1 << 16)
#define D3DX_FILTER_MIRROR_V (2 << 16)
#define D3DX_FILTER_MIRROR_W (4 << 16)
#define D3DX_FILTER_MIRROR (7 << 16)
#define D3DX_FILTER_DITHER (8 << 16)

// Returned for image files or shader texts that cannot be read.
#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
};

// A block of bytes handed out by D3DX calls; the receiver calls Release when done with it.
struct ID3DXBuffer : public IUnknown {
  virtual LPVOID STDMETHODCALLTYPE GetBufferPointer() = 0;
  virtual DWORD STDMETHODCALLTYPE GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

// Width, height or levels of 0 or D3DX_DEFAULT: 256, 256 and the full chain; D3DFMT_UNKNOWN:
// A8R8G8B8. Sizes are rounded up to powers of two and cut to the device's maximum, and a format the
// device cannot make is replaced by the nearest one it can (alpha kept where possible).
HRESULT WINAPI D3DXCreateTexture(LPDIRECT3DDEVICE8 device, UINT width, UINT height, UINT mip_levels,
                                 DWORD usage, D3DFORMAT format, D3DPOOL pool, LPDIRECT3DTEXTURE8* texture);

// A texture from a JPEG, PNG, BMP or TGA file in memory. Width and height of 0 or D3DX_DEFAULT take
// the picture's size; D3DFMT_UNKNOWN takes the file's own format (A8R8G8B8 with alpha, else
// X8R8G8B8). The picture is scaled with `filter`, the levels below are made with `mip_filter`
// (D3DX_DEFAULT: triangle and box), and texels equal to a nonzero `color_key` become transparent
// black. `info` (may be null) receives the file's size and format; `palette` is not used (no
// palette formats are made). D3DXERR_INVALIDDATA for a file that cannot be read.
HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE8 device, LPCVOID data, UINT data_size,
                                                   UINT width, UINT height, UINT mip_levels, DWORD usage,
                                                   D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                                   DWORD mip_filter, D3DCOLOR color_key, D3DXIMAGE_INFO* info,
                                                   PALETTEENTRY* palette, LPDIRECT3DTEXTURE8* texture);

// Assembles vertex shader 1.1 text (`length` bytes, no NUL needed) into the tokens that
// IDirect3DDevice8::CreateVertexShader takes. `constants` (may be null) receives null: the
// vertex shader 1.1 text defines no constants. On a fault: D3DXERR_INVALIDDATA, no code, and
// `errors` (may be null) receives the NUL-terminated lines "line N: what".
HRESULT WINAPI D3DXAssembleShader(LPCVOID source, UINT length, DWORD flags, LPD3DXBUFFER* constants,
                                  LPD3DXBUFFER* compiled, LPD3DXBUFFER* errors);
