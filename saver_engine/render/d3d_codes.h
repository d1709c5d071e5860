// RenderState, StageState, TransformType, PrimitiveType, the value codes that go with them, formats,
// usages, pools, flexible vertex formats, vertex-shader declaration tokens, result codes, and the
// MaterialColours, LightRecord and ViewportRecord records: every Direct3D 8 code that
// the engine and the scene use, spelled once so that pure code needs no <d3d8.h>.
//
// The numbers are Direct3D 8's own; the Windows build checks each against <d3d8.h>
// (render_device_d3d8.cpp). State names are scoped enums so that a state cannot be passed where
// a value is meant; values are plain enumerators that convert to the uint32_t a state takes.
#pragma once

#include <cstdint>
#include <cstring>

enum class RenderState : uint32_t {
  ZEnable = 7,
  FillMode = 8,
  ShadeMode = 9,
  ZWriteEnable = 14,
  AlphaTestEnable = 15,
  SrcBlend = 19,
  DestBlend = 20,
  CullMode = 22,
  ZFunc = 23,
  AlphaRef = 24,
  AlphaFunc = 25,
  DitherEnable = 26,
  AlphaBlendEnable = 27,
  FogEnable = 28,
  SpecularEnable = 29,
  FogColor = 34,
  FogTableMode = 35,
  FogStart = 36,
  FogEnd = 37,
  FogDensity = 38,
  Lighting = 137,
  Ambient = 139,
  FogVertexMode = 140,
  ColorVertex = 141,
  NormalizeNormals = 143,
};

enum class StageState : uint32_t {
  ColorOp = 1,
  ColorArg1 = 2,
  ColorArg2 = 3,
  AlphaOp = 4,
  AlphaArg1 = 5,
  AlphaArg2 = 6,
  TexCoordIndex = 11,
  AddressU = 13,
  AddressV = 14,
  MagFilter = 16,
  MinFilter = 17,
  MipFilter = 18,
  TextureTransformFlags = 24,
};

enum class TransformType : uint32_t {
  View = 2,
  Projection = 3,
  Texture0 = 16,
  Texture1 = 17,
  World = 256,
};

enum class PrimitiveType : uint32_t {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};

// Values of SrcBlend and DestBlend.
enum BlendValue : uint32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
};

// Values of ColorOp and AlphaOp.
enum TextureOp : uint32_t {
  kTopDisable = 1,
  kTopSelectArg1 = 2,
  kTopSelectArg2 = 3,
  kTopModulate = 4,
  kTopAdd = 7,
  kTopAddSmooth = 11,
};

// Values of the colour and alpha arguments.
enum TextureArg : uint32_t {
  kTaDiffuse = 0,
  kTaCurrent = 1,
  kTaTexture = 2,
};

enum CullValue : uint32_t { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };

// Values of ZFunc and AlphaFunc.
enum CompareFunc : uint32_t {
  kCmpNever = 1,
  kCmpLess = 2,
  kCmpEqual = 3,
  kCmpLessEqual = 4,
  kCmpGreater = 5,
  kCmpNotEqual = 6,
  kCmpGreaterEqual = 7,
  kCmpAlways = 8,
};

enum TextureAddress : uint32_t { kAddressWrap = 1, kAddressMirror = 2, kAddressClamp = 3 };
enum TextureFilter : uint32_t { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2 };
enum ShadeValue : uint32_t { kShadeFlat = 1, kShadeGouraud = 2 };
enum FogMode : uint32_t { kFogNone = 0, kFogExp = 1, kFogExp2 = 2, kFogLinear = 3 };

// Values of TextureTransformFlags, and of TexCoordIndex beyond the plain set number.
enum TextureTransformValue : uint32_t { kTransformDisable = 0, kTransformCount2 = 2 };
enum TexCoordSource : uint32_t { kTexCoordCameraSpaceNormal = 0x10000 };

enum LightType : uint32_t { kLightPoint = 1, kLightSpot = 2, kLightDirectional = 3 };

enum ClearFlags : uint32_t { kClearTarget = 1, kClearZBuffer = 2, kClearStencil = 4 };

constexpr uint32_t MakeFourCc(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

enum SurfaceFormat : uint32_t {
  kFormatUnknown = 0,  // for an image file: keep the image's own format
  kFormatR8G8B8 = 20,
  kFormatA8R8G8B8 = 21,
  kFormatX8R8G8B8 = 22,
  kFormatR5G6B5 = 23,
  kFormatX1R5G5B5 = 24,
  kFormatA1R5G5B5 = 25,
  kFormatA4R4G4B4 = 26,
  kFormatD32 = 71,
  kFormatD24S8 = 75,
  kFormatD24X8 = 77,
  kFormatD16 = 80,
  kFormatIndex16 = 101,
  kFormatDxt1 = MakeFourCc('D', 'X', 'T', '1'),
  kFormatDxt2 = MakeFourCc('D', 'X', 'T', '2'),
  kFormatDxt3 = MakeFourCc('D', 'X', 'T', '3'),
  kFormatDxt4 = MakeFourCc('D', 'X', 'T', '4'),
  kFormatDxt5 = MakeFourCc('D', 'X', 'T', '5'),
};

enum ResourceUsage : uint32_t { kUsageRenderTarget = 1, kUsageDepthStencil = 2, kUsageWriteOnly = 8 };
enum MemoryPool : uint32_t { kPoolDefault = 0, kPoolManaged = 1, kPoolSystemMemory = 2 };

// Flexible vertex format bits; a vertex-shader handle that is one of these codes selects the
// fixed-function pipeline.
enum FvfBits : uint32_t {
  kFvfXyz = 0x002,
  kFvfXyzRhw = 0x004,
  kFvfNormal = 0x010,
  kFvfDiffuse = 0x040,
  kFvfTex1 = 0x100,
  kFvfTex2 = 0x200,
};

// Vertex-shader declaration tokens: a stream, then one register per input, then the end.
enum VertexDataType : uint32_t { kVsdtFloat2 = 1, kVsdtFloat3 = 2, kVsdtFloat4 = 3, kVsdtColor = 4 };
constexpr uint32_t VsdStream(uint32_t stream) {
  return 0x20000000u | stream;
}
constexpr uint32_t VsdRegister(uint32_t reg, VertexDataType type) {
  return 0x40000000u | static_cast<uint32_t>(type) << 16 | reg;
}
constexpr uint32_t kVsdEnd = 0xFFFFFFFFu;

// Results: 0, or a negative HRESULT.
constexpr int32_t kD3dOk = 0;
constexpr int32_t kErrDeviceLost = static_cast<int32_t>(0x88760868u);
constexpr int32_t kErrDeviceNotReset = static_cast<int32_t>(0x88760869u);
constexpr int32_t kErrInvalidCall = static_cast<int32_t>(0x8876086Cu);
constexpr int32_t kErrOutOfVideoMemory = static_cast<int32_t>(0x8876017Cu);
constexpr int32_t kErrOutOfMemory = static_cast<int32_t>(0x8007000Eu);  // E_OUTOFMEMORY
constexpr int32_t kErrInvalidArg = static_cast<int32_t>(0x80070057u);   // E_INVALIDARG
constexpr int32_t kErrFail = static_cast<int32_t>(0x80004005u);         // E_FAIL

// D3DMATERIAL8: diffuse, ambient, specular and emissive as r, g, b, a, then the power.
struct MaterialColours {
  float diffuse[4] = {0, 0, 0, 1};
  float ambient[4] = {0, 0, 0, 1};
  float specular[4] = {0, 0, 0, 1};
  float emissive[4] = {0, 0, 0, 0};
  float power = 50.0f;
};

// D3DLIGHT8; colours as r, g, b, a.
struct LightRecord {
  uint32_t type = kLightDirectional;
  float diffuse[4] = {0, 0, 0, 0};
  float specular[4] = {0, 0, 0, 0};
  float ambient[4] = {0, 0, 0, 0};
  float position[3] = {0, 0, 0};
  float direction[3] = {0, 0, 1};
  float range = 0, falloff = 0;
  float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
  float theta = 0, phi = 0;
};

// D3DVIEWPORT8.
struct ViewportRecord {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 1;
};

// A float render state (fog start and end, fog density) takes the float's bit pattern.
inline uint32_t FloatBits(float value) {
  uint32_t bits;
  static_assert(sizeof bits == sizeof value, "float render states are 32 bits");
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
