// The Direct3D 8 forms of drawing and the texture load from the media archive.
#include <d3d8.h>
#include <windows.h>

#include "d3dx8.h"
#include "emd_model.h"
#include "media_data.h"

// Connects the model's drawing code to a Direct3D 8 device. RenderModel and DrawNormalLines wrap
// the caller's device in a short-lived adapter and pass it to their overloads that take a
// ModelDrawDevice. The adapter casts state codes straight to the Direct3D enums, so the assertions
// here stop the build if a number differs. Texture loading fills a local archive and hands it to
// LoadModelTexturesFrom.
static_assert(kRsZEnable == D3DRS_ZENABLE && kRsAlphaTestEnable == D3DRS_ALPHATESTENABLE &&
                  kRsSrcBlend == D3DRS_SRCBLEND && kRsDestBlend == D3DRS_DESTBLEND &&
                  kRsAlphaRef == D3DRS_ALPHAREF && kRsAlphaBlendEnable == D3DRS_ALPHABLENDENABLE &&
                  kRsFogEnable == D3DRS_FOGENABLE && kRsLighting == D3DRS_LIGHTING,
              "render state codes");
static_assert(kTssAlphaOp == D3DTSS_ALPHAOP && kTssAlphaArg1 == D3DTSS_ALPHAARG1 &&
                  kTssAlphaArg2 == D3DTSS_ALPHAARG2 && kTssAddressU == D3DTSS_ADDRESSU &&
                  kTssAddressV == D3DTSS_ADDRESSV,
              "texture stage state codes");
static_assert(kBlendOne == D3DBLEND_ONE && kBlendSrcAlpha == D3DBLEND_SRCALPHA &&
                  kBlendInvSrcAlpha == D3DBLEND_INVSRCALPHA && kTopModulate == D3DTOP_MODULATE &&
                  kTaDiffuse == D3DTA_DIFFUSE && kTaTexture == D3DTA_TEXTURE &&
                  kAddressWrap == D3DTADDRESS_WRAP && kAddressMirror == D3DTADDRESS_MIRROR,
              "state values");
// Only the total size is compared, so a reordering of equally sized fields would still compile.
static_assert(sizeof(MaterialColours) == sizeof(D3DMATERIAL8), "MaterialColours must match D3DMATERIAL8");

namespace {

const int kMainMediaResource = 453;

class D3d8ModelDevice : public ModelDrawDevice {
 public:
  // The pointer is borrowed without AddRef, so the adapter must not outlive the caller's device.
  explicit D3d8ModelDevice(IDirect3DDevice8* device) : device_(device) {}
  D3DXMATRIX GetWorld() override {
    D3DXMATRIX world;
    // A failed query yields the identity, so a caller that restores the result later never sets an
    // uninitialised matrix.
    if (FAILED(d3dx::GetTransform(device_, D3DTS_WORLD, &world))) D3DXMatrixIdentity(&world);
    return world;
  }
  void SetWorld(const D3DXMATRIX& world) override { d3dx::SetTransform(device_, D3DTS_WORLD, world); }
  uint32_t GetRenderState(uint32_t state) override {
    // Stays 0 if the query fails, so the state then reads as off.
    DWORD value = 0;
    device_->GetRenderState(static_cast<D3DRENDERSTATETYPE>(state), &value);
    return value;
  }
  void SetRenderState(uint32_t state, uint32_t value) override {
    device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
  }
  void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override {
    device_->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type), value);
  }
  void SetNoTexture(uint32_t stage) override { device_->SetTexture(stage, nullptr); }
  void SetVertexShader(uint32_t shader) override { device_->SetVertexShader(shader); }
  void DrawIndexedTriangles(int vertexCount, int triangleCount) override {
    // The draw starts at index 0 and reads three indices per triangle: 12 triangles use indices 0
    // to 35.
    device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertexCount), 0,
                                  static_cast<UINT>(triangleCount));
  }
  void DrawLines(int firstVertex, int lineCount) override {
    // Each line takes two vertices, so firstVertex 6 with one line reads vertices 6 and 7.
    device_->DrawPrimitive(D3DPT_LINELIST, static_cast<UINT>(firstVertex), static_cast<UINT>(lineCount));
  }

 private:
  IDirect3DDevice8* device_;
};

}  // namespace

void EmdModel::LoadModelTextures() {
  MemoryArchive archive;
  LoadMediaData(&archive, kMainMediaResource);
  LoadModelTexturesFrom(&archive);
}

void EmdModel::RenderModel(IDirect3DDevice8* device) {
  if (!device) return;
  D3d8ModelDevice drawDevice(device);
  // The adapter's address selects the ModelDrawDevice overload, so this is not a recursive call.
  RenderModel(&drawDevice);
}

void EmdModel::DrawNormalLines(IDirect3DDevice8* device) {
  if (!device) return;
  D3d8ModelDevice drawDevice(device);
  DrawNormalLines(&drawDevice);
}
