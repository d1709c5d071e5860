// Drawing: the opaque and blended passes with frustum culling, the axis lines and the normal lines.
#include <cstring>

#include "emd_model.h"

Plane FrustumPlanes[kFrustumPlaneCount];

bool EmdModel::MeshVisible(size_t index) const {
  if (!cullingOn) return true;
  D3DXVECTOR3 corners[kBoxCornerCount];
  if (worldBoxCulling) {
    const ModelMesh& mesh = meshes[index];
    const float box[6] = {mesh.boxMin.x, mesh.boxMax.x, mesh.boxMin.y,
                          mesh.boxMax.y, mesh.boxMin.z, mesh.boxMax.z};
    float moved[6];  // max x, min x, max y, min y, max z, min z
    TransformBox(moved, box, world);
    for (int c = 0; c < kBoxCornerCount; ++c)
      corners[c] = D3DXVECTOR3(moved[c & 1], moved[2 + (c >> 1 & 1)], moved[4 + (c >> 2 & 1)]);
  } else {
    if (!cullingCorners) return true;
    std::memcpy(corners, cullingCorners + index * kBoxCornerCount, sizeof corners);
  }
  return BoxInFrustum(corners, FrustumPlanes);
}

void EmdModel::RenderModel(ModelDrawDevice* device) {
  if (!device) return;
  const D3DXMATRIX saved = device->GetWorld();
  device->SetWorld(world);
  drawnTriangles = 0;
  int lastMaterial = -2;
  for (uint8_t pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      if (blendAll) device->SetRenderState(kRsAlphaBlendEnable, 1);
    } else {
      if (!blendAll) {
        device->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
        device->SetTextureStageState(0, kTssAlphaArg1, kTaTexture);
        device->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
      }
      device->SetRenderState(kRsAlphaBlendEnable, 1);
      device->SetRenderState(kRsAlphaTestEnable, 1);
      device->SetRenderState(kRsAlphaRef, static_cast<uint32_t>(alphaReference));
      device->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
      device->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    }
    for (size_t m = 0; m < meshes.size(); ++m) {
      const ModelMesh& mesh = meshes[m];
      if (mesh.vertices.empty() || !MeshVisible(m)) continue;
      TheBufferPool.BindPooledVertexBuffer(0, mesh.vertexBuffer);
      if (vertexShader) device->SetVertexShader(vertexShader);
      for (const ModelFaceGroup& group : mesh.groups) {
        if (group.faceCount <= 0 || group.blended != pass) continue;
        drawnTriangles += group.faceCount;
        if (bindMaterials && group.material != lastMaterial) {
          if (group.material < 0 || static_cast<size_t>(group.material) >= materials.size()) {
            device->SetNoTexture(0);
          } else {
            const ModelMaterial& material = materials[group.material];
            TheTextureManager.BindTexture(0, material.texture);
            device->SetTextureStageState(0, kTssAddressU,
                                         material.addressU == 0 ? kAddressMirror : kAddressWrap);
            device->SetTextureStageState(0, kTssAddressV,
                                         material.addressV == 0 ? kAddressMirror : kAddressWrap);
          }
          lastMaterial = group.material;
        }
        TheBufferPool.BindPooledIndexBuffer(group.indexBuffer);
        device->DrawIndexedTriangles(mesh.bufferVertexCount, group.faceCount);
      }
    }
    if (pass == 0) {
      if (blendAll) device->SetRenderState(kRsAlphaBlendEnable, 0);
    } else {
      device->SetRenderState(kRsAlphaTestEnable, 0);
      device->SetRenderState(kRsAlphaBlendEnable, 0);
      device->SetRenderState(kRsDestBlend, kBlendOne);
    }
  }
  device->SetTextureStageState(0, kTssAddressU, kAddressWrap);
  device->SetTextureStageState(0, kTssAddressV, kAddressWrap);
  device->SetWorld(saved);

  if (!showAxes) return;
  BuildAxisLines();
  device->SetRenderState(kRsLighting, 0);
  device->SetRenderState(kRsZEnable, 0);
  const bool fog = device->GetRenderState(kRsFogEnable) != 0;
  if (fog) device->SetRenderState(kRsFogEnable, 0);
  device->SetNoTexture(0);
  TheBufferPool.BindPooledVertexBuffer(0, axisLines);
  device->DrawLines(0, 3);
  static const int kHighlightFirst[4] = {-1, 6, 10, 8};
  if (highlightedAxis >= 1 && highlightedAxis <= 3) device->DrawLines(kHighlightFirst[highlightedAxis], 1);
  if (fog) device->SetRenderState(kRsFogEnable, 1);
  device->SetRenderState(kRsZEnable, 1);
}

void EmdModel::BuildAxisLines() {
  LitVertex* out = static_cast<LitVertex*>(TheBufferPool.LockPooledVertexBuffer(axisLines));
  if (!out) return;
  const D3DXVECTOR3 extent = boxMax - boxMin;
  const float length = radiusRatio * D3DXVec3Length(&extent) / 4;
  const D3DXVECTOR3 ends[6] = {{length, 0, 0}, {0, 0, 0},      {0, 0, length},
                               {0, 0, 0},      {0, length, 0}, {0, 0, 0}};
  const uint32_t colours[3] = {0xFF00FFFFu, 0xFFFFFF00u, 0xFFFFFFFFu};
  for (int i = 0; i < 6; ++i) {
    const D3DXVECTOR3 p = ends[i] + position;
    out[i] = LitVertex(p.x, p.y, p.z, 0, 0, 0, 0, 0, colours[i / 2]);
    out[6 + i] = LitVertex(p.x, p.y, p.z, 0, 0, 0, 0, 0, 0xFFFF00FFu);
  }
  TheBufferPool.UnlockPooledVertexBuffer(axisLines);
}

void EmdModel::DrawNormalLines(ModelDrawDevice* device) {
  if (!device || normalLineCount == 0) return;
  const D3DXMATRIX saved = device->GetWorld();
  device->SetWorld(world);
  device->SetRenderState(kRsLighting, 0);
  device->SetNoTexture(0);
  TheBufferPool.BindPooledVertexBuffer(0, normalLines);
  device->DrawLines(0, normalLineCount);
  device->SetRenderState(kRsZEnable, 1);
  device->SetRenderState(kRsLighting, 1);
  device->SetWorld(saved);
}
