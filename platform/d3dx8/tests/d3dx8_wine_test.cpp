// Textures and vertex shaders made by our D3DX on a real Direct3D 8 device (under Wine).
#include "d3dx8.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "d3d_test_device.h"
#include "image_decode.h"
#include "image_fixtures.h"
#include "shader_asm.h"
#include "texture_levels.h"

namespace {

// The drawing tests derive their vertices and sample points from this side: a quarter of it is
// pixel 16, three quarters is pixel 48.
constexpr UINT kBackBufferSide = 64;

// The device is opened once and shared by the tests of the suite, since its members are static.
// Render states, the bound texture and the current shader therefore carry over from one test to
// the next, and a drawing test has to set the states it depends on itself.
class D3dx8Device : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_.Open(L"d3dx8", kBackBufferSide, kBackBufferSide, false);
    device_ = test_.device();
  }

  // The pointer is cleared after closing because it is borrowed from the test device and would
  // otherwise dangle.
  static void TearDownTestSuite() {
    test_.Close();
    device_ = nullptr;
  }

  // A fatal failure here keeps the test body from running, which is why the tests use the device
  // without checking it again.
  void SetUp() override { ASSERT_NE(device_, nullptr) << "no Direct3D 8 device"; }

  // Support depends on the adapter and on the display format in use, so it is asked at run time
  // rather than assumed.
  static bool CanMake(D3DFORMAT format, DWORD usage = 0) {
    return SUCCEEDED(test_.d3d()->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, test_.format(), usage,
                                                    D3DRTYPE_TEXTURE, format));
  }

  // One size serves for both width and height; 0 lets the picture decide, so 13 x 7 becomes 16 x
  // 8. The caller owns the returned texture and must release it. When a result pointer is given it
  // receives the HRESULT, on success as well as on failure.
  static IDirect3DTexture8* Load(const std::vector<uint8_t>& file, D3DFORMAT format, UINT size = 0,
                                 UINT levels = D3DX_DEFAULT, D3DCOLOR key = 0, D3DPOOL pool = D3DPOOL_MANAGED,
                                 HRESULT* result = nullptr) {
    IDirect3DTexture8* texture = nullptr;
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), static_cast<UINT>(file.size()),
                                                     size, size, levels, 0, format, pool, D3DX_DEFAULT,
                                                     D3DX_DEFAULT, key, nullptr, nullptr, &texture);
    if (result) *result = hr;
    return texture;
  }

  // The rows of one level as the device holds them, without the pitch padding.
  static std::vector<uint8_t> ReadLevel(IDirect3DTexture8* texture, UINT level, UINT row_bytes, UINT rows) {
    // A failed lock gives an empty vector, so a caller's comparison or size check fails instead of
    // reading bad memory.
    std::vector<uint8_t> out;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) return out;
    for (UINT r = 0; r < rows; ++r) {
      // The pitch can be larger than the used bytes of a row, so the row start is computed from it
      // and just row_bytes are copied. For DXT formats the pitch spans a row of 4 x 4 blocks, so
      // rows must then count block rows: a 16 x 8 DXT1 level has 2 rows of 32 bytes.
      const BYTE* row = static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(r) * locked.Pitch;
      out.insert(out.end(), row, row + row_bytes);
    }
    texture->UnlockRect(level);
    return out;
  }

  // The colour (0xRRGGBB) of one back-buffer pixel.
  static uint32_t BackBufferPixel(UINT x, UINT y) {
    const d3dtest::Rgb rgb = test_.Pixel(static_cast<int>(x), static_cast<int>(y));
    // A negative channel is taken as a failed read. The value returned has a non-zero top byte, so
    // it can't equal any 0xRRGGBB colour a test expects.
    if (rgb.r < 0) return 0xDEADBEEF;
    return static_cast<uint32_t>(rgb.r << 16 | rgb.g << 8 | rgb.b);
  }

  static d3dtest::TestDevice test_;
  // Borrowed from test_, so tests must not release it.
  static IDirect3DDevice8* device_;
};

d3dtest::TestDevice D3dx8Device::test_;
IDirect3DDevice8* D3dx8Device::device_ = nullptr;

struct FileCase {
  const char* name;
  std::vector<uint8_t> bytes;
};

// The order matters: other tests take the JPEG as element 0 and the PNG as element 1. The BMP gets
// a picture of just two colours, which keeps its palette small whatever the size, as the 8-bit
// encoder throws above 256 colours.
std::vector<FileCase> Files(uint32_t w, uint32_t h) {
  using namespace fixtures;
  std::vector<uint32_t> rgba = TestPicture(w, h, true), rgb = TestPicture(w, h, false);
  std::vector<uint32_t> few(w * h);
  for (uint32_t i = 0; i < few.size(); ++i) few[i] = i % 3 ? 0xFF2040C0u : 0xFFE0C020u;
  return {{"jpeg", EncodeJpeg(w, h, rgb, 90)},
          {"png", EncodePng(w, h, rgba, PNG_COLOR_TYPE_RGBA)},
          {"tga", EncodeTga(w, h, rgba, 32, true, false)},
          {"bmp", EncodeBmp(w, h, few, 8, false)}};
}

// What the device holds is compared byte for byte with what BuildTextureLevels makes from the same
// decoded picture. The sides 13 and 7 round up to 16 and 8, and the full chain 16x8, 8x4, 4x2,
// 2x1, 1x1 has 5 levels.
TEST_F(D3dx8Device, LoadsEveryFileKindInEveryFormat) {
  const D3DFORMAT formats[] = {D3DFMT_UNKNOWN,  D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                               D3DFMT_A1R5G5B5, D3DFMT_DXT1,     D3DFMT_DXT2,     D3DFMT_DXT3,
                               D3DFMT_DXT4,     D3DFMT_DXT5};
  for (const FileCase& file : Files(13, 7)) {
    d3dx::Image picture;
    ASSERT_EQ(d3dx::DecodeImage(file.bytes.data(), file.bytes.size(), &picture), d3dx::DecodeResult::kOk);
    for (D3DFORMAT asked : formats) {
      // With D3DFMT_UNKNOWN the texture is expected in the picture's natural format. The casts
      // here and in the call below need PixelFormat to share its numeric values with D3DFORMAT.
      D3DFORMAT want = asked == D3DFMT_UNKNOWN ? static_cast<D3DFORMAT>(picture.natural) : asked;
      // A format the device can't make is skipped with a printed note, so the test passes on
      // adapters without, say, DXT2.
      if (!CanMake(want)) {
        std::printf("device cannot make format %lx; skipped\n", static_cast<unsigned long>(want));
        continue;
      }
      IDirect3DTexture8* texture = Load(file.bytes, asked);
      ASSERT_NE(texture, nullptr) << file.name << " " << asked;
      D3DSURFACE_DESC desc;
      texture->GetLevelDesc(0, &desc);
      EXPECT_EQ(desc.Width, 16u);
      EXPECT_EQ(desc.Height, 8u);
      EXPECT_EQ(desc.Format, want) << file.name;
      EXPECT_EQ(texture->GetLevelCount(), 5u);
      // The filter defaults here have to match the D3DX_DEFAULT pair that Load passes, or the two
      // sides would be resampled differently.
      std::vector<d3dx::LevelData> expected = d3dx::BuildTextureLevels(
          picture, {16, 8, 5}, static_cast<d3dx::PixelFormat>(want), d3dx::kDefault, d3dx::kDefault);
      for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        const d3dx::LevelData& e = expected[level];
        EXPECT_EQ(ReadLevel(texture, level, e.row_bytes, e.rows), e.bytes)
            << file.name << " format " << want << " level " << level;
      }
      texture->Release();
    }
  }
}

// With both sides already powers of two and a single level asked for, no resampling is needed, so
// the texels must equal the source exactly. On a little-endian machine a 0xAARRGGBB word has the
// same bytes in memory as an A8R8G8B8 texel.
TEST_F(D3dx8Device, PowerOfTwoPictureKeepsItsTexels) {
  std::vector<uint32_t> picture = fixtures::TestPicture(16, 8, true);
  for (const std::vector<uint8_t>& file : {fixtures::EncodePng(16, 8, picture, PNG_COLOR_TYPE_RGBA),
                                           fixtures::EncodeTga(16, 8, picture, 32, false, true)}) {
    IDirect3DTexture8* texture = Load(file, D3DFMT_A8R8G8B8, 0, 1);
    ASSERT_NE(texture, nullptr);
    std::vector<uint8_t> texels = ReadLevel(texture, 0, 16 * 4, 8);
    // The size is asserted first because a failed lock yields an empty vector, which memcmp would
    // read past.
    ASSERT_EQ(texels.size(), picture.size() * 4);
    EXPECT_EQ(std::memcmp(texels.data(), picture.data(), texels.size()), 0);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    texture->Release();
  }
}

// The key includes alpha 0xFF, which matches because a 24-bit BMP decodes as opaque. Texels 0 and
// 9 (row 2, column 1) must lose colour and alpha alike, while texel 1 stays as it was.
TEST_F(D3dx8Device, ColorKeyMakesTexelsTransparentBlack) {
  std::vector<uint32_t> picture(16, 0xFF00FF00u);
  picture[0] = picture[9] = 0xFFFF00FFu;
  IDirect3DTexture8* texture =
      Load(fixtures::EncodeBmp(4, 4, picture, 24, true), D3DFMT_A8R8G8B8, 0, 1, 0xFFFF00FFu);
  ASSERT_NE(texture, nullptr);
  std::vector<uint8_t> texels = ReadLevel(texture, 0, 16, 4);
  ASSERT_EQ(texels.size(), 64u);
  const uint32_t* p = reinterpret_cast<const uint32_t*>(texels.data());
  EXPECT_EQ(p[0], 0u);
  EXPECT_EQ(p[9], 0u);
  EXPECT_EQ(p[1], 0xFF00FF00u);
  texture->Release();
}

// The first case stretches 13 x 7 to 128 x 128 and stops at two levels. The second raises 2 x 1 to
// one 4 x 4 block, whose full chain 4, 2, 1 gives three levels. Both results are square, so one
// wanted side is enough.
TEST_F(D3dx8Device, TextureShapeFollowsTheArguments) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    D3DFORMAT format;
    UINT size, levels;
    UINT want_side, want_levels;
  };
  const Case cases[] = {
      {"given size and level count", Files(13, 7)[0].bytes, D3DFMT_X8R8G8B8, 128, 2, 128, 2},
      // Compressed textures are made of 4 x 4 blocks, so the top level is at least one block.
      {"compressed 2 x 1", fixtures::EncodeTga(2, 1, {0xFF804020u, 0xFF804020u}, 24, false, true),
       D3DFMT_DXT5, 0, D3DX_DEFAULT, 4, 3},
  };
  for (const Case& c : cases) {
    IDirect3DTexture8* texture = Load(c.file, c.format, c.size, c.levels);
    ASSERT_NE(texture, nullptr) << c.name;
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, c.want_side) << c.name;
    EXPECT_EQ(desc.Height, c.want_side) << c.name;
    EXPECT_EQ(texture->GetLevelCount(), c.want_levels) << c.name;
    texture->Release();
  }
}

TEST_F(D3dx8Device, BadFilesAndArgumentsFailCleanly) {
  std::vector<uint8_t> file = Files(13, 7)[1].bytes;
  // The first half of a valid PNG: its signature is intact, but the image data breaks off.
  std::vector<uint8_t> cut(file.begin(), file.begin() + file.size() / 2);
  HRESULT hr = S_OK;
  EXPECT_EQ(Load(cut, D3DFMT_UNKNOWN, 0, D3DX_DEFAULT, 0, D3DPOOL_MANAGED, &hr), nullptr);
  EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
  std::vector<uint8_t> junk(100, 0x42);
  EXPECT_EQ(Load(junk, D3DFMT_UNKNOWN, 0, D3DX_DEFAULT, 0, D3DPOOL_MANAGED, &hr), nullptr);
  EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
  // The pointer starts as a non-null dummy so that the last check proves the failing call cleared
  // it. It must never be dereferenced or released.
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
  // The PNG is good here; the 9 in the filter position is what the call has to refuse, with
  // D3DERR_INVALIDCALL rather than the bad-data code.
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), static_cast<UINT>(file.size()), 0, 0, 1,
                                                0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, 9, D3DX_DEFAULT, 0,
                                                nullptr, nullptr, &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(texture, nullptr);
}

TEST_F(D3dx8Device, CreateTextureDefaultsAndRenderTargets) {
  IDirect3DTexture8* texture = nullptr;
  // Zero for width, height and levels asks for defaults: 256 x 256 in A8R8G8B8 with the full chain
  // from 256 down to 1, which is 9 levels.
  ASSERT_EQ(D3DXCreateTexture(device_, 0, 0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 256u);
  EXPECT_EQ(desc.Height, 256u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(texture->GetLevelCount(), 9u);
  texture->Release();

  // Sides are rounded up separately, 300 to 512 and 100 to 128. Direct3D 8 accepts render targets
  // in the default pool only, and the display format is used as the target format.
  ASSERT_EQ(D3DXCreateTexture(device_, 300, 100, 1, D3DUSAGE_RENDERTARGET, test_.format(), D3DPOOL_DEFAULT,
                              &texture),
            D3D_OK);
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 512u);
  EXPECT_EQ(desc.Height, 128u);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  texture->Release();
}

// The field order and the absence of padding must match D3DFVF_XYZRHW | D3DFVF_TEX1, because the
// draw call hands these 24 bytes to the device as they are.
struct ScreenVertex {
  float x, y, z, rhw;
  float u, v;
};

// An ordinary default-pool texture can't be locked, so its contents are checked by drawing it and
// reading the back buffer.
TEST_F(D3dx8Device, DefaultPoolTextureIsUploadedAndDraws) {
  std::vector<uint32_t> picture(16, 0xFF20C040u);
  IDirect3DTexture8* texture =
      Load(fixtures::EncodeTga(4, 4, picture, 24, false, true), D3DFMT_X8R8G8B8, 0, 1, 0, D3DPOOL_DEFAULT);
  ASSERT_NE(texture, nullptr);
  const float s = static_cast<float>(kBackBufferSide);
  // Positions are already in pixels, so no transform applies. The order bottom left, top left,
  // bottom right, top right makes the first triangle clockwise on screen, which default culling
  // keeps.
  ScreenVertex quad[4] = {
      {0, s, 0.5f, 1, 0, 1}, {0, 0, 0.5f, 1, 0, 0}, {s, s, 0.5f, 1, 1, 1}, {s, 0, 0.5f, 1, 1, 0}};
  // The blue background differs from the texture colour, so a draw that does nothing can't pass.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  device_->BeginScene();
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_ZENABLE, FALSE);
  device_->SetTexture(0, texture);
  // Selecting the texture argument alone passes the texel through without lighting or vertex
  // colour, which makes an exact comparison possible.
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
  device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
  device_->EndScene();
  // A bound texture is referenced by the device, so it is unbound before the test gives up its own
  // reference.
  device_->SetTexture(0, nullptr);
  texture->Release();
  EXPECT_EQ(BackBufferPixel(kBackBufferSide / 2, kBackBufferSide / 2), 0x20C040u);
}

TEST_F(D3dx8Device, AssembledShaderDrawsWithItsConstants) {
  // Only `length` bytes are assembled; the text runs on past them without a NUL.
  const std::string source =
      "vs.1.1            ; clip-space position through a matrix, flat colour\n"
      "m4x4 oPos, v0, c0\n"
      "mov a0.x, c5.x\n"
      "mov r0, c[a0.x + 4]   // c5.x is 0, so this reads c4\n"
      "mov oD0, r0\n"
      "garbage past the given length";
  // The length stops just before the last word, which would be reported as a faulty statement if
  // it were read.
  const UINT length = static_cast<UINT>(source.find("garbage"));
  ID3DXBuffer *code = nullptr, *errors = nullptr, *constants = nullptr;
  ASSERT_EQ(D3DXAssembleShader(source.data(), length, 0, &constants, &code, &errors), D3D_OK);
  EXPECT_EQ(errors, nullptr);
  EXPECT_EQ(constants, nullptr);
  ASSERT_NE(code, nullptr);
  const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
  EXPECT_EQ(tokens[0], static_cast<DWORD>(D3DVS_VERSION(1, 1)));
  // The buffer size is in bytes, so it is divided by 4 to reach the last token.
  EXPECT_EQ(tokens[code->GetBufferSize() / 4 - 1], static_cast<DWORD>(D3DVS_END()));

  // Stream 0 feeds three floats to v0. Direct3D fills the missing w with 1, and the matrix needs
  // that for its translation part.
  const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
  DWORD shader = 0;
  ASSERT_EQ(device_->CreateVertexShader(declaration, tokens, &shader, 0), D3D_OK);
  // The tokens point into this buffer, so it can be released only after the shader has been
  // created.
  code->Release();

  // c0..c3 hold the transposed matrix rows; x is halved, so the strip covers the left half only.
  const float matrix[16] = {0.5f, 0, 0, -0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float red[4] = {1, 0, 0, 1};
  const float index[4] = {0, 0, 0, 0};
  // The first matrix row gives x' = 0.5 * x - 0.5, so x = -1 stays at -1 and x = 1 moves to 0, the
  // middle of the screen.
  const float strip[4][3] = {{-1, -1, 0.5f}, {-1, 1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}};
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  device_->BeginScene();
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_ZENABLE, FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetTexture(0, nullptr);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // The diffuse colour is what the shader writes to oD0, so the pixel shows the constant read
  // through a0.
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device_->SetVertexShaderConstant(0, matrix, 4);
  device_->SetVertexShaderConstant(4, red, 1);
  device_->SetVertexShaderConstant(5, index, 1);
  device_->SetVertexShader(shader);
  device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(strip[0]));
  device_->EndScene();
  // A fixed-function format is made current first, so the deleted handle doesn't stay selected on
  // the shared device.
  device_->SetVertexShader(D3DFVF_XYZ);
  device_->DeleteVertexShader(shader);
  // Pixel 16 lies in the left half and must be red; pixel 48 lies outside the strip and must still
  // show the blue background.
  EXPECT_EQ(BackBufferPixel(kBackBufferSide / 4, kBackBufferSide / 2), 0xFF0000u);
  EXPECT_EQ(BackBufferPixel(kBackBufferSide * 3 / 4, kBackBufferSide / 2), 0x0000FFu);
}

TEST_F(D3dx8Device, AssemblyFaultsComeBackWithTheirLineNumbers) {
  const char text[] = "vs.1.1\nmov oPos, v0\nmov oD0, q7\n";
  ID3DXBuffer *code = reinterpret_cast<ID3DXBuffer*>(1), *errors = nullptr;
  EXPECT_EQ(D3DXAssembleShader(text, sizeof(text) - 1, 0, nullptr, &code, &errors), D3DXERR_INVALIDDATA);
  EXPECT_EQ(code, nullptr);
  ASSERT_NE(errors, nullptr);
  // Building the string relies on a NUL at the end of the buffer; the next check requires that NUL
  // to be counted in the buffer size.
  std::string message(static_cast<const char*>(errors->GetBufferPointer()));
  EXPECT_EQ(message.size() + 1, errors->GetBufferSize());
  EXPECT_NE(message.find("line 3:"), std::string::npos) << message;
  errors->Release();
}

// The assembler's output is compared with values built from the Direct3D header macros, so an
// encoding that is merely consistent with itself wouldn't pass. The one instruction covers an
// output register, a negated input, relative addressing and a reversed swizzle.
TEST_F(D3dx8Device, TokensAgreeWithThePlatformDefinitions) {
  const char text[] = "vs.1.1\nadd oPos.xyzw, -v3, c[a0.x + 7].wzyx\n";
  std::vector<uint32_t> tokens;
  std::string errors;
  ASSERT_TRUE(d3dx::AssembleVertexShader(text, sizeof(text) - 1, &tokens, &errors)) << errors;
  const DWORD want[] = {D3DVS_VERSION(1, 1),
                        D3DSIO_ADD,
                        0x80000000u | D3DSPR_RASTOUT | D3DSP_WRITEMASK_ALL | D3DSRO_POSITION,
                        0x80000000u | D3DSPR_INPUT | D3DSPSM_NEG | D3DVS_NOSWIZZLE | 3,
                        0x80000000u | D3DSPR_CONST | D3DVS_ADDRMODE_RELATIVE | D3DVS_X_W | D3DVS_Y_Z |
                            D3DVS_Z_Y | D3DVS_W_X | 7,
                        D3DVS_END()};
  // The counts must agree before the loop indexes the fixed array.
  ASSERT_EQ(tokens.size(), sizeof(want) / sizeof(want[0]));
  for (size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i], want[i]) << i;
}

TEST_F(D3dx8Device, TransformsReachTheDeviceElementForElement) {
  D3DXMATRIX sent;
  // The sixteen values differ, so a transposed copy shows: _12 must be 2, where a transposed
  // matrix would have 5.
  for (int i = 0; i < 16; ++i) sent.m[i / 4][i % 4] = 1.0f + i;
  const D3DMATRIX converted = d3dx::ToD3D(sent);
  EXPECT_EQ(converted._12, 2.0f);
  EXPECT_EQ(converted._43, 15.0f);
  EXPECT_EQ(converted.m[3][3], 16.0f);

  ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &converted), D3D_OK);
  D3DMATRIX held;
  ASSERT_EQ(device_->GetTransform(D3DTS_WORLD, &held), D3D_OK);
  EXPECT_EQ(std::memcmp(&held, &converted, sizeof held), 0);
  EXPECT_TRUE(d3dx::FromD3D(held) == sent);
}

}  // namespace
