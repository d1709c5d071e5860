// Loading, the triangle lists and drawing.
#include "terrain.h"

#include <cstdlib>
#include <cstring>

#include "media_archive.h"
#include "texture_stages.h"
#include "whole_file.h"

namespace {

constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The dim grey the placed objects are lit with too.
constexpr uint32_t kTerrainAmbient = 0xFF191919u;
constexpr int kTriangleBytes = 3 * static_cast<int>(sizeof(LitVertex));

// Appends triangles to a locked list while it has room.
struct ListWriter {
  LitVertex* out = nullptr;
  int room = 0;
  int32_t* count = nullptr;
  // A list that could not be locked or is full drops the triangle without a sign. The count rises
  // only with a copy, so it is also the number DrawTerrain may draw.
  void Append(const LitVertex (&triangle)[3]) {
    if (!out || *count >= room) return;
    std::memcpy(out + 3 * *count, triangle, sizeof triangle);
    ++*count;
  }
};

}  // namespace

void TerrainPassStates(RenderDevice& device) {
  device.SetRenderState(RenderState::Ambient, kTerrainAmbient);
  device.SetRenderState(RenderState::FogEnable, 0);
  DiffuseStageAlpha(device, 0);
  device.SetRenderState(RenderState::AlphaTestEnable, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
  device.SetRenderState(RenderState::Lighting, 1);
  device.SetRenderState(RenderState::ZEnable, 1);
}

Terrain::Terrain() {
  CopyTextureName(textures[0].name, kBlackTextureName);
}

Terrain::~Terrain() {
  markerModel.DestroyModel();
}

int32_t Terrain::LoadLand(RenderDevice& device, const char* fileName, uint8_t* image, uint32_t imageSize) {
  paintTexture = 1;
  tiling = kDefaultTerrainTiling;
  std::vector<uint8_t> storage;
  const uint8_t* data = image;
  size_t size = imageSize;
  if (!image) {
    if (!ReadWholeFile(fileName, &storage)) return kErrFail;
    data = storage.data();
    size = storage.size();
  }
  LandFile land;
  const int32_t result = ReadLand(data, size, &land);
  // ReadLand works straight on image, so the free waits until it returns; it runs on both
  // outcomes, and does nothing when the bytes came from the file.
  std::free(image);
  if (result != kLandFileOk) return kErrFail;

  ReleaseTerrainBuffers();
  for (TerrainTexture& entry : textures) entry = TerrainTexture();
  CopyTextureName(textures[0].name, kBlackTextureName);
  for (size_t k = 0; k < land.names.size(); ++k) CopyTextureName(textures[k + 1].name, land.names[k].c_str());
  TakeGrid(std::move(land));
  // The editor's selection table is made by its first selection, not for the running saver.
  selection = std::vector<SelectedVertex>();
  // Old entries hold columns and rows of the former grid and could index outside the new vertices.
  selectionCount = 0;
  // The grid must be in place by now, as the buffers' sizes come from it, and the buffers must
  // exist before the lists are written.
  CreateBuffers(device);
  BuildTerrainMesh();
  return 0;
}

// A list whose buffer cannot be made stays empty and does not stop the load: BuildTerrainMesh
// gives it no memory to write to and DrawTerrain passes over it.
void Terrain::CreateBuffers(RenderDevice& device) {
  device_ = &device;
  const uint32_t opaqueBytes = static_cast<uint32_t>(OpaqueRoom()) * kTriangleBytes;
  // Stays within 32 bits through kMaxTerrainCells: at four triangles of 108 bytes, 9942053 cells
  // need 4294966896 bytes.
  const uint32_t blendBytes = static_cast<uint32_t>(BlendRoom()) * kTriangleBytes;
  for (int i = 0; i < textureCount; ++i) {
    TerrainBatch& batch = batches[i];
    // Created straight on the device, not through the pool: the lists are the terrain's alone.
    if (device.CreateVertexBuffer(opaqueBytes, kUsageWriteOnly, kFvfLitVertex, kPoolManaged,
                                  batch.opaque.Put(device)) < 0)
      batch.opaque.Release();
    if (device.CreateVertexBuffer(blendBytes, kUsageWriteOnly, kFvfLitVertex, kPoolManaged,
                                  batch.blend.Put(device)) < 0)
      batch.blend.Release();
  }
}

// A fresh batch drops the buffers and zeroes both counts, so DrawTerrain draws no ground until the
// lists are built again. Grid, names and textures stay, which lets RecreateTerrainBuffers work
// without the file.
void Terrain::ReleaseTerrainBuffers() {
  for (TerrainBatch& batch : batches) batch = TerrainBatch();
  markerModel.InvalidateModel();
}

void Terrain::DeleteTerrainBuffers() {
  ReleaseTerrainBuffers();
  markerModel.DeleteModelObjects();
}

void Terrain::RecreateTerrainBuffers(RenderDevice& device) {
  ReleaseTerrainBuffers();
  CreateBuffers(device);
  BuildTerrainMesh();
  markerModel.RestoreModel();
}

// One walk over the grid may name a different texture with each triangle, so the lists of every
// texture in use are locked first, filled side by side and unlocked at the end.
void Terrain::BuildTerrainMesh() {
  ListWriter opaque[kMaxTerrainTextures], blend[kMaxTerrainTextures];
  for (int i = 0; i < kMaxTerrainTextures; ++i) {
    TerrainBatch& batch = batches[i];
    // Cleared ahead of the skip, so entries past textureCount, or ones without a device, keep no
    // old count.
    batch.opaqueCount = batch.blendCount = 0;
    if (i >= textureCount || !device_) continue;
    opaque[i] = ListWriter{batch.opaque ? static_cast<LitVertex*>(device_->Lock(batch.opaque.get())) : nullptr,
                           OpaqueRoom(), &batch.opaqueCount};
    blend[i] = ListWriter{batch.blend ? static_cast<LitVertex*>(device_->Lock(batch.blend.get())) : nullptr,
                          BlendRoom(), &batch.blendCount};
  }
  ForEachTerrainTriangle([&](int texture, TerrainList list, const LitVertex(&triangle)[3]) {
    if (texture < 0 || texture >= textureCount) return;
    (list == TerrainList::kOpaque ? opaque : blend)[texture].Append(triangle);
  });
  for (int i = 0; i < textureCount && device_; ++i) {
    if (opaque[i].out) device_->Unlock(batches[i].opaque.get());
    if (blend[i].out) device_->Unlock(batches[i].blend.get());
  }
}

void Terrain::LoadTerrainTextures(SceneContext& context, const MediaArchive& media) {
  for (int i = 0; i < textureCount; ++i)
    context.textures.LoadTextureFromArchive(media, kTerrainTextureFolder, textures[i].name,
                                            &textures[i].texture);
}

void Terrain::Render(SceneContext& context) {
  TerrainPassStates(context.device);
  DrawTerrain(context);
}

void Terrain::DrawTerrain(SceneContext& context) {
  RenderDevice& device = context.device;
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::Lighting, 1);
  device.LightEnable(0, true);
  device.SetRenderState(RenderState::ZWriteEnable, 1);
  device.SetVertexShader(kFvfLitVertex);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  // The blend triangles add to the colour already in the frame, so every opaque base has to be
  // down before the first of them; finishing texture by texture would let a later base overwrite
  // an earlier layer.
  for (int pass = 0; pass < 2; ++pass) {
    // The blend layers lie exactly on the opaque base: the default less-or-equal depth test passes.
    if (pass == 1) device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    for (int i = 0; i < textureCount; ++i) {
      const TerrainBatch& batch = batches[i];
      const int count = pass == 0 ? batch.opaqueCount : batch.blendCount;
      IDirect3DVertexBuffer8* buffer = pass == 0 ? batch.opaque.get() : batch.blend.get();
      if (count <= 0 || !buffer) continue;
      device.SetStreamSource(0, buffer, sizeof(LitVertex));
      // With the black entry alone its picture is not bound and the stage gets no texture.
      if (textureCount == 1)
        device.SetTexture(0, nullptr);
      else
        context.textures.BindTexture(0, textures[i].texture);
      device.DrawPrimitive(PrimitiveType::TriangleList, 0, count);
    }
  }
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
  if (markerFlag) DrawMarkers(context);
}

// The colours act as a per-vertex mark: white everywhere, then magenta at the selected places.
// Walking the vertices instead of the selection draws one marker for a vertex that is selected
// twice.
void Terrain::DrawMarkers(SceneContext& context) {
  RenderDevice& device = context.device;
  for (TerrainVertex& v : vertices) v.editorColour = kWhite;
  for (int s = 0; s < selectionCount; ++s) {
    const SelectedVertex& sel = selection[s];
    // Row by row storage: with nX 5, row 2 and column 3 give index 13.
    vertices[static_cast<size_t>(sel.row) * nX + sel.column].editorColour = kMagenta;
  }
  device.LightEnable(0, false);
  for (const TerrainVertex& v : vertices) {
    device.SetRenderState(RenderState::Ambient, v.editorColour);
    if (v.editorColour != kMagenta) continue;
    markerModel.SetModelPosition(v.x, v.y, v.z);
    markerModel.showAxes = 1;
    markerModel.RenderModel(context);
    markerModel.showAxes = 0;
  }
  device.LightEnable(0, true);
}

int32_t Terrain::SaveLand(const char* fileName) const {
  LandFile land;
  // Starts at 1 because the file leaves out the black entry; writing it would shift the names
  // against the vertices' indices, which go out unchanged.
  for (int k = 1; k < textureCount; ++k) land.names.emplace_back(textures[k].name);
  land.sizeX = sizeX;
  land.sizeZ = sizeZ;
  land.nX = nX;
  land.nZ = nZ;
  land.vertices = vertices;
  const std::vector<uint8_t> bytes = WriteLand(land);
  return WriteWholeFile(fileName, bytes.data(), bytes.size()) ? 0 : kErrFail;
}
