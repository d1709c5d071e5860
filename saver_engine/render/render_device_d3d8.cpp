/*
 * Each RenderDevice call is carried out here by one call on the attached IDirect3DDevice8, on a
 * resource, or on D3DX. Codes and records cross by plain cast or byte copy with no translation
 * table, which holds only because the static_asserts at the top stop the build when a checked
 * value or layout differs. Create and Get calls that hand out objects return the HRESULT and leave
 * null behind on failure. State setters and draws drop their results, so a lost device shows up
 * through TestCooperativeLevel, Present and the other calls that return one.
 */
#include "render_device_d3d8.h"

#include <d3d8.h>
#include <windows.h>

#include "d3dx8.h"

// Every code the render layer spells must be Direct3D 8's own.
namespace {
// Widening both sides to 64 bits lets an enum, a macro and a signed result code be compared
// without mixed-type warnings or lost bits. Signedness still counts: a negative 32-bit value is
// sign-extended, so both sides must be signed or both unsigned to match.
template <typename Ours, typename Theirs>
constexpr bool Same(Ours ours, Theirs theirs) {
  return static_cast<uint64_t>(ours) == static_cast<uint64_t>(theirs);
}
}  // namespace

// SetRenderState and GetRenderState cast these enumerators straight to D3DRENDERSTATETYPE. A new
// enumerator needs its own line here, since nothing else ties its number to Direct3D's.
static_assert(
    Same(RenderState::ZEnable, D3DRS_ZENABLE) && Same(RenderState::FillMode, D3DRS_FILLMODE) &&
        Same(RenderState::ShadeMode, D3DRS_SHADEMODE) &&
        Same(RenderState::ZWriteEnable, D3DRS_ZWRITEENABLE) &&
        Same(RenderState::AlphaTestEnable, D3DRS_ALPHATESTENABLE) &&
        Same(RenderState::SrcBlend, D3DRS_SRCBLEND) && Same(RenderState::DestBlend, D3DRS_DESTBLEND) &&
        Same(RenderState::CullMode, D3DRS_CULLMODE) && Same(RenderState::ZFunc, D3DRS_ZFUNC) &&
        Same(RenderState::AlphaRef, D3DRS_ALPHAREF) && Same(RenderState::AlphaFunc, D3DRS_ALPHAFUNC) &&
        Same(RenderState::DitherEnable, D3DRS_DITHERENABLE) &&
        Same(RenderState::AlphaBlendEnable, D3DRS_ALPHABLENDENABLE) &&
        Same(RenderState::FogEnable, D3DRS_FOGENABLE) &&
        Same(RenderState::SpecularEnable, D3DRS_SPECULARENABLE) &&
        Same(RenderState::FogColor, D3DRS_FOGCOLOR) && Same(RenderState::FogTableMode, D3DRS_FOGTABLEMODE) &&
        Same(RenderState::FogStart, D3DRS_FOGSTART) && Same(RenderState::FogEnd, D3DRS_FOGEND) &&
        Same(RenderState::FogDensity, D3DRS_FOGDENSITY) && Same(RenderState::Lighting, D3DRS_LIGHTING) &&
        Same(RenderState::Ambient, D3DRS_AMBIENT) && Same(RenderState::FogVertexMode, D3DRS_FOGVERTEXMODE) &&
        Same(RenderState::ColorVertex, D3DRS_COLORVERTEX) &&
        Same(RenderState::NormalizeNormals, D3DRS_NORMALIZENORMALS),
    "render states");
static_assert(Same(StageState::ColorOp, D3DTSS_COLOROP) &&
                  static_cast<uint32_t>(StageState::ColorArg1) == D3DTSS_COLORARG1 &&
                  static_cast<uint32_t>(StageState::ColorArg2) == D3DTSS_COLORARG2 &&
                  Same(StageState::AlphaOp, D3DTSS_ALPHAOP) &&
                  static_cast<uint32_t>(StageState::AlphaArg1) == D3DTSS_ALPHAARG1 &&
                  static_cast<uint32_t>(StageState::AlphaArg2) == D3DTSS_ALPHAARG2 &&
                  Same(StageState::TexCoordIndex, D3DTSS_TEXCOORDINDEX) &&
                  Same(StageState::AddressU, D3DTSS_ADDRESSU) &&
                  Same(StageState::AddressV, D3DTSS_ADDRESSV) &&
                  Same(StageState::MagFilter, D3DTSS_MAGFILTER) &&
                  Same(StageState::MinFilter, D3DTSS_MINFILTER) &&
                  Same(StageState::MipFilter, D3DTSS_MIPFILTER) &&
                  Same(StageState::TextureTransformFlags, D3DTSS_TEXTURETRANSFORMFLAGS),
              "texture stage states");
// World is compared with D3DTS_WORLDMATRIX(0), which is 256, because Direct3D 8 numbers its world
// matrices apart from the view and projection.
static_assert(Same(TransformType::View, D3DTS_VIEW) && Same(TransformType::Projection, D3DTS_PROJECTION) &&
                  static_cast<uint32_t>(TransformType::Texture0) == D3DTS_TEXTURE0 &&
                  static_cast<uint32_t>(TransformType::Texture1) == D3DTS_TEXTURE1 &&
                  Same(TransformType::World, D3DTS_WORLDMATRIX(0)),
              "transforms");
static_assert(Same(PrimitiveType::PointList, D3DPT_POINTLIST) &&
                  Same(PrimitiveType::LineList, D3DPT_LINELIST) &&
                  Same(PrimitiveType::LineStrip, D3DPT_LINESTRIP) &&
                  Same(PrimitiveType::TriangleList, D3DPT_TRIANGLELIST) &&
                  Same(PrimitiveType::TriangleStrip, D3DPT_TRIANGLESTRIP) &&
                  Same(PrimitiveType::TriangleFan, D3DPT_TRIANGLEFAN),
              "primitive types");
static_assert(Same(kBlendZero, D3DBLEND_ZERO) && Same(kBlendOne, D3DBLEND_ONE) &&
                  Same(kBlendSrcColor, D3DBLEND_SRCCOLOR) && Same(kBlendInvSrcColor, D3DBLEND_INVSRCCOLOR) &&
                  Same(kBlendSrcAlpha, D3DBLEND_SRCALPHA) && Same(kBlendInvSrcAlpha, D3DBLEND_INVSRCALPHA),
              "blend values");
static_assert(Same(kTopDisable, D3DTOP_DISABLE) && Same(kTopSelectArg1, D3DTOP_SELECTARG1) &&
                  Same(kTopSelectArg2, D3DTOP_SELECTARG2) && Same(kTopModulate, D3DTOP_MODULATE) &&
                  Same(kTopAdd, D3DTOP_ADD) && Same(kTopAddSmooth, D3DTOP_ADDSMOOTH) &&
                  Same(kTaDiffuse, D3DTA_DIFFUSE) && Same(kTaCurrent, D3DTA_CURRENT) &&
                  Same(kTaTexture, D3DTA_TEXTURE),
              "texture operations and arguments");
// These values travel as the plain uint32_t argument of SetRenderState, where the type system
// can't catch a wrong one, so this check is what ties them to Direct3D's.
static_assert(Same(kCullNone, D3DCULL_NONE) && Same(kCullClockwise, D3DCULL_CW) &&
                  Same(kCullCounterClockwise, D3DCULL_CCW) && Same(kCmpNever, D3DCMP_NEVER) &&
                  Same(kCmpLess, D3DCMP_LESS) && Same(kCmpEqual, D3DCMP_EQUAL) &&
                  Same(kCmpLessEqual, D3DCMP_LESSEQUAL) && Same(kCmpGreater, D3DCMP_GREATER) &&
                  Same(kCmpNotEqual, D3DCMP_NOTEQUAL) && Same(kCmpGreaterEqual, D3DCMP_GREATEREQUAL) &&
                  Same(kCmpAlways, D3DCMP_ALWAYS),
              "culling and comparisons");
static_assert(Same(kAddressWrap, D3DTADDRESS_WRAP) && Same(kAddressMirror, D3DTADDRESS_MIRROR) &&
                  Same(kAddressClamp, D3DTADDRESS_CLAMP) && Same(kFilterNone, D3DTEXF_NONE) &&
                  Same(kFilterPoint, D3DTEXF_POINT) && Same(kFilterLinear, D3DTEXF_LINEAR) &&
                  Same(kShadeFlat, D3DSHADE_FLAT) && Same(kShadeGouraud, D3DSHADE_GOURAUD) &&
                  Same(kFogNone, D3DFOG_NONE) && Same(kFogExp, D3DFOG_EXP) && Same(kFogExp2, D3DFOG_EXP2) &&
                  Same(kFogLinear, D3DFOG_LINEAR),
              "addressing, filters, shading and fog");
static_assert(Same(kTransformDisable, D3DTTFF_DISABLE) && Same(kTransformCount2, D3DTTFF_COUNT2) &&
                  Same(kTexCoordCameraSpaceNormal, D3DTSS_TCI_CAMERASPACENORMAL) &&
                  Same(kLightPoint, D3DLIGHT_POINT) && Same(kLightSpot, D3DLIGHT_SPOT) &&
                  Same(kLightDirectional, D3DLIGHT_DIRECTIONAL) && Same(kClearTarget, D3DCLEAR_TARGET) &&
                  Same(kClearZBuffer, D3DCLEAR_ZBUFFER) && Same(kClearStencil, D3DCLEAR_STENCIL),
              "texture coordinates, lights and clears");
static_assert(Same(kFormatUnknown, D3DFMT_UNKNOWN) && Same(kFormatR8G8B8, D3DFMT_R8G8B8) &&
                  Same(kFormatA8R8G8B8, D3DFMT_A8R8G8B8) && Same(kFormatX8R8G8B8, D3DFMT_X8R8G8B8) &&
                  Same(kFormatR5G6B5, D3DFMT_R5G6B5) && Same(kFormatX1R5G5B5, D3DFMT_X1R5G5B5) &&
                  Same(kFormatA1R5G5B5, D3DFMT_A1R5G5B5) && Same(kFormatA4R4G4B4, D3DFMT_A4R4G4B4) &&
                  Same(kFormatD32, D3DFMT_D32) && Same(kFormatD24S8, D3DFMT_D24S8) &&
                  Same(kFormatD24X8, D3DFMT_D24X8) && Same(kFormatD16, D3DFMT_D16) &&
                  Same(kFormatIndex16, D3DFMT_INDEX16) && Same(kFormatDxt1, D3DFMT_DXT1) &&
                  Same(kFormatDxt2, D3DFMT_DXT2) && Same(kFormatDxt3, D3DFMT_DXT3) &&
                  Same(kFormatDxt4, D3DFMT_DXT4) && Same(kFormatDxt5, D3DFMT_DXT5),
              "formats");
static_assert(Same(kUsageRenderTarget, D3DUSAGE_RENDERTARGET) &&
                  Same(kUsageDepthStencil, D3DUSAGE_DEPTHSTENCIL) &&
                  Same(kUsageWriteOnly, D3DUSAGE_WRITEONLY) && Same(kPoolDefault, D3DPOOL_DEFAULT) &&
                  Same(kPoolManaged, D3DPOOL_MANAGED) && Same(kPoolSystemMemory, D3DPOOL_SYSTEMMEM),
              "usages and pools");
static_assert(Same(kFvfXyz, D3DFVF_XYZ) && Same(kFvfXyzRhw, D3DFVF_XYZRHW) &&
                  Same(kFvfNormal, D3DFVF_NORMAL) && Same(kFvfDiffuse, D3DFVF_DIFFUSE) &&
                  Same(kFvfTex1, D3DFVF_TEX1) && Same(kFvfTex2, D3DFVF_TEX2),
              "vertex format bits");
// The token builders are functions, so they are checked on samples. Stream 1 and registers 7, 3
// and 5 are not zero, so a number shifted into the wrong bits would show; stream 0 would hide it.
static_assert(Same(VsdStream(1), D3DVSD_STREAM(1)) &&
                  Same(VsdRegister(7, kVsdtFloat2), D3DVSD_REG(7, D3DVSDT_FLOAT2)) &&
                  Same(VsdRegister(0, kVsdtFloat3), D3DVSD_REG(0, D3DVSDT_FLOAT3)) &&
                  Same(VsdRegister(3, kVsdtFloat4), D3DVSD_REG(3, D3DVSDT_FLOAT4)) &&
                  Same(VsdRegister(5, kVsdtColor), D3DVSD_REG(5, D3DVSDT_D3DCOLOR)) &&
                  Same(kVsdEnd, D3DVSD_END()),
              "vertex shader declaration tokens");
// Failure codes are negative as signed 32-bit numbers: 0x88760868 (device lost) widens to
// 0xFFFFFFFF88760868 on both sides. An unsigned constant would widen to 0x0000000088760868 and
// fail the check.
static_assert(Same(kErrDeviceLost, D3DERR_DEVICELOST) && Same(kErrDeviceNotReset, D3DERR_DEVICENOTRESET) &&
                  Same(kErrInvalidCall, D3DERR_INVALIDCALL) &&
                  Same(kErrOutOfVideoMemory, D3DERR_OUTOFVIDEOMEMORY) &&
                  Same(kErrOutOfMemory, E_OUTOFMEMORY) && Same(kErrInvalidArg, E_INVALIDARG) &&
                  Same(kErrFail, E_FAIL),
              "results");
// The material, light and viewport calls copy these records byte for byte. Equal size alone would
// miss a field out of place, so the light also pins two offsets: direction at 4 + 3*16 + 12 = 64
// and phi at 100 of 104 bytes. The material and viewport are checked by size only, so their field
// order has to be kept in step by hand.
static_assert(Same(sizeof(MaterialColours), sizeof(D3DMATERIAL8)) &&
                  Same(sizeof(LightRecord), sizeof(D3DLIGHT8)) &&
                  Same(offsetof(LightRecord, direction), offsetof(D3DLIGHT8, Direction)) &&
                  Same(offsetof(LightRecord, phi), offsetof(D3DLIGHT8, Phi)) &&
                  Same(sizeof(ViewportRecord), sizeof(D3DVIEWPORT8)),
              "records");

int D3d8RenderDevice::MaxTextureWidth() {
  D3DCAPS8 caps = {};
  // The result is not looked at; caps starts zeroed, so a call that fails without filling it
  // reports a width of 0.
  device_->GetDeviceCaps(&caps);
  return static_cast<int>(caps.MaxTextureWidth);
}

bool D3d8RenderDevice::CanMakeTexture(uint32_t displayFormat, uint32_t format) {
  // The question goes to the Direct3D object, not the device, and concerns adapter 0 with a
  // hardware device. Usage 0 means a plain texture, so a yes says nothing about using the format
  // as a render target. Without a Direct3D object the answer is no.
  return d3d_ && SUCCEEDED(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, static_cast<D3DFORMAT>(displayFormat),
                                                   0, D3DRTYPE_TEXTURE, static_cast<D3DFORMAT>(format)));
}

ViewportRecord D3d8RenderDevice::GetViewport() {
  D3DVIEWPORT8 viewport = {};
  device_->GetViewport(&viewport);
  ViewportRecord out;
  // The copy runs over sizeof out, which the record check makes equal to sizeof(D3DVIEWPORT8).
  memcpy(static_cast<void*>(&out), &viewport, sizeof out);
  return out;
}

int32_t D3d8RenderDevice::TestCooperativeLevel() {
  return device_->TestCooperativeLevel();
}

int32_t D3d8RenderDevice::CreateTextureFromImage(const void* bytes, size_t byteCount, int side,
                                                 uint32_t format, IDirect3DTexture8** out) {
  *out = nullptr;
  // D3DX takes a 32-bit byte count. Without this test a size of 0x100000010 would be cut to 16 and
  // only the first 16 bytes would be read as the image. *out is already null on this early return.
  if (byteCount > 0xFFFFFFFFu) return D3DERR_INVALIDCALL;
  // A side of 256 asks for 256 x 256; 0, and any negative side too, is passed on as 0, which
  // stands for the image's own size.
  const UINT size = side > 0 ? static_cast<UINT>(side) : 0;
  // The first D3DX_DEFAULT is the level count and asks for the full mip chain; the later two
  // choose the filters. The 0 after them turns colour keying off, and the two nulls decline the
  // image info and the palette.
  const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
      device_, bytes, static_cast<UINT>(byteCount), size, size, D3DX_DEFAULT, 0,
      static_cast<D3DFORMAT>(format), D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, out);
  // Nulling again after the call keeps the promise of a null *out even if the callee wrote
  // something before it failed. The other creators do the same.
  if (FAILED(result)) *out = nullptr;
  return result;
}

int32_t D3d8RenderDevice::CreateTexture(int width, int height, uint32_t usage, uint32_t format, uint32_t pool,
                                        IDirect3DTexture8** out) {
  *out = nullptr;
  // The 1 is the level count, so there is no mip chain and level 0 is the only surface
  // GetSurfaceLevel can reach.
  const HRESULT result =
      D3DXCreateTexture(device_, static_cast<UINT>(width), static_cast<UINT>(height), 1, usage,
                        static_cast<D3DFORMAT>(format), static_cast<D3DPOOL>(pool), out);
  if (FAILED(result)) *out = nullptr;
  return result;
}

int32_t D3d8RenderDevice::CreateDepthSurface(int width, int height, uint32_t format,
                                             IDirect3DSurface8** out) {
  *out = nullptr;
  // There is no pool argument because Direct3D 8 puts depth surfaces in the default pool, so the
  // caller must release this one before a Reset.
  const HRESULT result =
      device_->CreateDepthStencilSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                         static_cast<D3DFORMAT>(format), D3DMULTISAMPLE_NONE, out);
  if (FAILED(result)) *out = nullptr;
  return result;
}

int32_t D3d8RenderDevice::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, uint32_t pool,
                                             IDirect3DVertexBuffer8** out) {
  *out = nullptr;
  const HRESULT result = device_->CreateVertexBuffer(bytes, usage, fvf, static_cast<D3DPOOL>(pool), out);
  if (FAILED(result)) *out = nullptr;
  return result;
}

int32_t D3d8RenderDevice::CreateIndexBuffer(uint32_t bytes, uint32_t usage, uint32_t pool,
                                            IDirect3DIndexBuffer8** out) {
  *out = nullptr;
  // With the format fixed at 16 bits, bytes must be twice the index count: 36 indices need 72
  // bytes.
  const HRESULT result =
      device_->CreateIndexBuffer(bytes, usage, D3DFMT_INDEX16, static_cast<D3DPOOL>(pool), out);
  if (FAILED(result)) *out = nullptr;
  return result;
}

void* D3d8RenderDevice::Lock(IDirect3DVertexBuffer8* buffer) {
  BYTE* data = nullptr;
  // Offset 0 with size 0 locks the whole buffer. Flags 0 ask for neither discard nor no-overwrite,
  // so locking a buffer the device is still drawing from may wait. After a null result there is
  // nothing to unlock.
  return SUCCEEDED(buffer->Lock(0, 0, &data, 0)) ? data : nullptr;
}

void D3d8RenderDevice::Unlock(IDirect3DVertexBuffer8* buffer) {
  // Each successful Lock needs its Unlock before the buffer is drawn from.
  buffer->Unlock();
}

void* D3d8RenderDevice::Lock(IDirect3DIndexBuffer8* buffer) {
  BYTE* data = nullptr;
  return SUCCEEDED(buffer->Lock(0, 0, &data, 0)) ? data : nullptr;
}

void D3d8RenderDevice::Unlock(IDirect3DIndexBuffer8* buffer) {
  buffer->Unlock();
}

int32_t D3d8RenderDevice::CreateVertexShader(const uint32_t* declaration, const uint32_t* function,
                                             uint32_t* handle) {
  // DWORD is unsigned long, a different type from uint32_t though both have 32 bits on Windows,
  // hence the local handle and the pointer casts.
  DWORD made = 0;
  const HRESULT result = device_->CreateVertexShader(reinterpret_cast<const DWORD*>(declaration),
                                                     reinterpret_cast<const DWORD*>(function), &made, 0);
  *handle = SUCCEEDED(result) ? made : 0;
  return result;
}

void D3d8RenderDevice::DeleteVertexShader(uint32_t handle) {
  // A shader is a handle without a reference count, so it goes by this one call, which has to come
  // while the device still exists.
  device_->DeleteVertexShader(handle);
}

int32_t D3d8RenderDevice::GetSurfaceLevel(IDirect3DTexture8* texture, int level, IDirect3DSurface8** out) {
  *out = nullptr;
  // Direct3D adds a reference to the surface it hands out. One left unreleased on a default-pool
  // texture makes a later Reset fail.
  const HRESULT result = texture->GetSurfaceLevel(static_cast<UINT>(level), out);
  if (FAILED(result)) *out = nullptr;
  return result;
}

void D3d8RenderDevice::Release(IDirect3DTexture8* texture) {
  // Drops one reference through the pointer itself, so the pointer must not be null; the object
  // goes when its last reference does. The other three overloads work alike.
  texture->Release();
}
void D3d8RenderDevice::Release(IDirect3DSurface8* surface) {
  surface->Release();
}
void D3d8RenderDevice::Release(IDirect3DVertexBuffer8* buffer) {
  buffer->Release();
}
void D3d8RenderDevice::Release(IDirect3DIndexBuffer8* buffer) {
  buffer->Release();
}

void D3d8RenderDevice::SetRenderState(RenderState state, uint32_t value) {
  // States that are floats in Direct3D, such as FogStart, FogEnd and FogDensity, must arrive as
  // their bit pattern: 1.0f is passed as 0x3F800000, not as 1.
  device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
}

uint32_t D3d8RenderDevice::GetRenderState(RenderState state) {
  DWORD value = 0;
  // A failed query yields 0, which ScopedRenderStates would later write back as if it were the
  // saved value. A device created as a pure device does not answer such queries, so the scopes
  // depend on one that isn't.
  device_->GetRenderState(static_cast<D3DRENDERSTATETYPE>(state), &value);
  return value;
}

void D3d8RenderDevice::SetTextureStageState(int stage, StageState state, uint32_t value) {
  device_->SetTextureStageState(static_cast<DWORD>(stage), static_cast<D3DTEXTURESTAGESTATETYPE>(state),
                                value);
}

uint32_t D3d8RenderDevice::GetTextureStageState(int stage, StageState state) {
  DWORD value = 0;
  device_->GetTextureStageState(static_cast<DWORD>(stage), static_cast<D3DTEXTURESTAGESTATETYPE>(state),
                                &value);
  return value;
}

void D3d8RenderDevice::SetTransform(TransformType type, const D3DXMATRIX& matrix) {
  // Direct3D copies the matrix during the call, so a local conversion is enough.
  const D3DMATRIX m = d3dx::ToD3D(matrix);
  device_->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(type), &m);
}

D3DXMATRIX D3d8RenderDevice::GetTransform(TransformType type) {
  D3DMATRIX m;
  // m is uninitialised and is read only after success. A failed query gives the identity, which
  // leaves whatever it is multiplied with unchanged.
  if (FAILED(device_->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(type), &m)))
    return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return d3dx::FromD3D(m);
}

void D3d8RenderDevice::SetMaterial(const MaterialColours& material) {
  D3DMATERIAL8 m;
  memcpy(&m, &material, sizeof m);
  device_->SetMaterial(&m);
}

void D3d8RenderDevice::SetLight(int index, const LightRecord& light) {
  D3DLIGHT8 l;
  memcpy(&l, &light, sizeof l);
  device_->SetLight(static_cast<DWORD>(index), &l);
}

LightRecord D3d8RenderDevice::GetLight(int index) {
  D3DLIGHT8 l = {};
  LightRecord out;
  // Direct3D fails for an index that was never set; the caller then gets a LightRecord as its own
  // construction leaves it.
  if (SUCCEEDED(device_->GetLight(static_cast<DWORD>(index), &l)))
    memcpy(static_cast<void*>(&out), &l, sizeof out);
  return out;
}

void D3d8RenderDevice::LightEnable(int index, bool on) {
  device_->LightEnable(static_cast<DWORD>(index), on);
}

void D3d8RenderDevice::SetTexture(int stage, IDirect3DTexture8* texture) {
  // The device keeps a reference to a bound texture, so releasing it elsewhere does not free it
  // until the stage is given another texture or null.
  device_->SetTexture(static_cast<DWORD>(stage), texture);
}

void D3d8RenderDevice::SetVertexShader(uint32_t handle) {
  device_->SetVertexShader(handle);
}

void D3d8RenderDevice::SetVertexShaderConstant(int reg, const void* data, int count) {
  // Each register is 16 bytes, so a count of 4 reads 64 bytes, one matrix. The data goes over as
  // it lies, with no transposing.
  device_->SetVertexShaderConstant(static_cast<DWORD>(reg), data, static_cast<DWORD>(count));
}

void D3d8RenderDevice::SetStreamSource(int stream, IDirect3DVertexBuffer8* buffer, int stride) {
  device_->SetStreamSource(static_cast<UINT>(stream), buffer, static_cast<UINT>(stride));
}

void D3d8RenderDevice::SetIndices(IDirect3DIndexBuffer8* buffer, int baseVertex) {
  // In Direct3D 8 the base vertex belongs to this call and not to the draw: with baseVertex 100,
  // index 3 reads vertex 103. Moving to another base means calling SetIndices again.
  device_->SetIndices(buffer, static_cast<UINT>(baseVertex));
}

void D3d8RenderDevice::DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) {
  // The count is of primitives, not vertices: two triangles read 6 vertices as a list but 4 as a
  // strip.
  device_->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(type), static_cast<UINT>(startVertex),
                         static_cast<UINT>(primitiveCount));
}

void D3d8RenderDevice::DrawIndexedPrimitive(PrimitiveType type, int minIndex, int vertexCount, int startIndex,
                                            int primitiveCount) {
  // minIndex and vertexCount give the span of vertices the indices touch, before the base vertex
  // is added: indices from 10 to 29 mean minIndex 10 and vertexCount 20. startIndex counts
  // indices, not bytes.
  device_->DrawIndexedPrimitive(static_cast<D3DPRIMITIVETYPE>(type), static_cast<UINT>(minIndex),
                                static_cast<UINT>(vertexCount), static_cast<UINT>(startIndex),
                                static_cast<UINT>(primitiveCount));
}

int32_t D3d8RenderDevice::GetRenderTarget(IDirect3DSurface8** out) {
  *out = nullptr;
  const HRESULT result = device_->GetRenderTarget(out);
  if (FAILED(result)) *out = nullptr;
  return result;
}

int32_t D3d8RenderDevice::GetDepthStencilSurface(IDirect3DSurface8** out) {
  *out = nullptr;
  // With no depth surface bound the call fails and *out stays null, which can be handed back to
  // SetRenderTarget as it is.
  const HRESULT result = device_->GetDepthStencilSurface(out);
  if (FAILED(result)) *out = nullptr;
  return result;
}

int32_t D3d8RenderDevice::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
  // Both surfaces change in one call. A null target keeps the current colour target, while a null
  // depth unbinds the depth surface. Direct3D also resets the viewport to the whole new target.
  return device_->SetRenderTarget(target, depth);
}

void D3d8RenderDevice::Clear(uint32_t flags, uint32_t colour, float z) {
  // No rectangles means the whole viewport. The last 0 is the stencil value, used only when flags
  // include kClearStencil.
  device_->Clear(0, nullptr, flags, colour, z, 0);
}

int32_t D3d8RenderDevice::BeginScene() {
  return device_->BeginScene();
}
int32_t D3d8RenderDevice::EndScene() {
  return device_->EndScene();
}
int32_t D3d8RenderDevice::Present() {
  // Four nulls show the whole back buffer in the device's own window. It belongs after EndScene,
  // and its result is where a frame learns that the device was lost.
  return device_->Present(nullptr, nullptr, nullptr, nullptr);
}
