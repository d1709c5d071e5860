// Drawing: the opaque and blended passes with frustum culling, the axis lines and the normal lines.
#include <cstring>

#include "emd_model.h"
#include "texture_manager.h"
#include "texture_stages.h"

// Draws the model in two passes over its meshes, first the groups with blended 0 and then those
// with blended 1, so that blended surfaces are laid over the opaque ones. MeshVisible decides per
// mesh whether its box touches the frustum. The model's world matrix is in force only during the
// passes, and the caller's matrix is put back before the axis lines, whose vertices already
// include the position. DrawNormalLines is a separate call that draws a ready-made line buffer
// under the model's matrix.
bool EmdModel::MeshVisible(size_t index, const Plane frustum[kFrustumPlaneCount]) const {
  if (!cullingOn) return true;
  D3DXVECTOR3 corners[kBoxCornerCount];
  if (worldBoxCulling) {
    const ModelMesh& mesh = meshes[index];
    const float box[6] = {mesh.boxMin.x, mesh.boxMax.x, mesh.boxMin.y,
                          mesh.boxMax.y, mesh.boxMin.z, mesh.boxMax.z};
    float moved[6];  // max x, min x, max y, min y, max z, min z
    TransformBox(moved, box, world);
    // Bit 0 of c picks x, bit 1 y and bit 2 z, with a set bit meaning the minimum. For c = 5 the
    // corner is moved[1], moved[2], moved[5]: min x, max y, min z.
    for (int c = 0; c < kBoxCornerCount; ++c)
      corners[c] = D3DXVECTOR3(moved[c & 1], moved[2 + (c >> 1 & 1)], moved[4 + (c >> 2 & 1)]);
  } else {
    // With no corners supplied there is nothing to test, so the mesh counts as visible.
    if (!cullingCorners) return true;
    // The corners lie in runs of kBoxCornerCount in mesh order, so the array must have a run for
    // empty meshes too.
    std::memcpy(corners, cullingCorners + index * kBoxCornerCount, sizeof corners);
  }
  return BoxInFrustum(corners, frustum);
}

void EmdModel::RenderModel(SceneContext& context) {
  RenderDevice& device = context.device;
  const D3DXMATRIX saved = device.GetTransform(TransformType::World);
  device.SetTransform(TransformType::World, world);
  drawnTriangles = 0;
  // Differs from -1, the value of a group without material, so the first group drawn sets its
  // texture even then. The value carries over between meshes and passes to avoid repeated binds.
  int lastMaterial = -2;
  for (uint8_t pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      if (blendAll) device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    } else {
      if (!blendAll) ModulateStageAlpha(device, 0);
      device.SetRenderState(RenderState::AlphaBlendEnable, 1);
      device.SetRenderState(RenderState::AlphaTestEnable, 1);
      device.SetRenderState(RenderState::AlphaRef, static_cast<uint32_t>(alphaReference));
      // Source alpha weights the new colour and its complement the old: alpha 0.25 keeps three
      // quarters of what is already there.
      device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
      device.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    }
    for (size_t m = 0; m < meshes.size(); ++m) {
      const ModelMesh& mesh = meshes[m];
      // Empty meshes are dropped before the visibility test, since ComputeModelBounds gives them
      // no box.
      if (mesh.vertices.empty() || !MeshVisible(m, context.frustum)) continue;
      context.buffers.BindPooledVertexBuffer(0, mesh.vertexBuffer);
      if (vertexShader) device.SetVertexShader(vertexShader);
      for (const ModelFaceGroup& group : mesh.groups) {
        // The pass number doubles as the flag value, so a group is drawn in one pass at most.
        if (group.faceCount <= 0 || group.blended != pass) continue;
        drawnTriangles += group.faceCount;
        if (bindMaterials && group.material != lastMaterial) {
          // A material index outside the list draws untextured and leaves the address modes as
          // they were.
          if (group.material < 0 || static_cast<size_t>(group.material) >= materials.size()) {
            device.SetTexture(0, nullptr);
          } else {
            const ModelMaterial& material = materials[group.material];
            context.textures.BindTexture(0, material.texture);
            device.SetTextureStageState(0, StageState::AddressU,
                                        material.addressU == 0 ? kAddressMirror : kAddressWrap);
            device.SetTextureStageState(0, StageState::AddressV,
                                        material.addressV == 0 ? kAddressMirror : kAddressWrap);
          }
          lastMaterial = group.material;
        }
        context.buffers.BindPooledIndexBuffer(group.indexBuffer);
        device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, mesh.bufferVertexCount, 0,
                                    group.faceCount);
      }
    }
    if (pass == 0) {
      if (blendAll) device.SetRenderState(RenderState::AlphaBlendEnable, 0);
    } else {
      device.SetRenderState(RenderState::AlphaTestEnable, 0);
      device.SetRenderState(RenderState::AlphaBlendEnable, 0);
      // Blending ends switched off with DestBlend at one, while SrcBlend and AlphaRef keep the
      // values of the blended pass.
      device.SetRenderState(RenderState::DestBlend, kBlendOne);
    }
  }
  device.SetTextureStageState(0, StageState::AddressU, kAddressWrap);
  device.SetTextureStageState(0, StageState::AddressV, kAddressWrap);
  device.SetTransform(TransformType::World, saved);

  if (!showAxes) return;
  BuildAxisLines(context);
  device.SetRenderState(RenderState::Lighting, 0);
  // Without the depth test the axes show through the model.
  device.SetRenderState(RenderState::ZEnable, 0);
  const bool fog = device.GetRenderState(RenderState::FogEnable) != 0;
  if (fog) device.SetRenderState(RenderState::FogEnable, 0);
  device.SetTexture(0, nullptr);
  context.buffers.BindPooledVertexBuffer(0, axisLines);
  device.DrawPrimitive(PrimitiveType::LineList, 0, 3);
  // Indexed by highlightedAxis, giving the first vertex in the second half of the axis buffer. The
  // pairs there run x, z, y, so axis 2 (y) starts at 10 and axis 3 (z) at 8.
  static const int kHighlightFirst[4] = {-1, 6, 10, 8};
  if (highlightedAxis >= 1 && highlightedAxis <= 3)
    device.DrawPrimitive(PrimitiveType::LineList, kHighlightFirst[highlightedAxis], 1);
  if (fog) device.SetRenderState(RenderState::FogEnable, 1);
  device.SetRenderState(RenderState::ZEnable, 1);
}

void EmdModel::BuildAxisLines(SceneContext& context) {
  LitVertex* out = static_cast<LitVertex*>(context.buffers.LockPooledVertexBuffer(axisLines));
  if (!out) return;
  const D3DXVECTOR3 extent = boxMax - boxMin;
  // A quarter of the scaled box diagonal: a diagonal of 8 with ratio 2 gives axes 4 long.
  const float length = radiusRatio * D3DXVec3Length(&extent) / 4;
  const D3DXVECTOR3 ends[6] = {{length, 0, 0}, {0, 0, 0},      {0, 0, length},
                               {0, 0, 0},      {0, length, 0}, {0, 0, 0}};
  const uint32_t colours[3] = {0xFF00FFFFu, 0xFFFFFF00u, 0xFFFFFFFFu};
  for (int i = 0; i < 6; ++i) {
    const D3DXVECTOR3 p = ends[i] + position;
    // Vertices 0 to 5 are three lines with one colour per pair; 6 to 11 repeat them in the
    // highlight colour, so the buffer must hold 12 vertices.
    out[i] = LitVertex(p.x, p.y, p.z, 0, 0, 0, 0, 0, colours[i / 2]);
    out[6 + i] = LitVertex(p.x, p.y, p.z, 0, 0, 0, 0, 0, 0xFFFF00FFu);
  }
  context.buffers.UnlockPooledVertexBuffer(axisLines);
}

void EmdModel::DrawNormalLines(SceneContext& context) {
  if (normalLineCount == 0) return;
  RenderDevice& device = context.device;
  const D3DXMATRIX saved = device.GetTransform(TransformType::World);
  device.SetTransform(TransformType::World, world);
  device.SetRenderState(RenderState::Lighting, 0);
  device.SetTexture(0, nullptr);
  context.buffers.BindPooledVertexBuffer(0, normalLines);
  device.DrawPrimitive(PrimitiveType::LineList, 0, normalLineCount);
  // Depth and lighting are switched on whatever they were before, so a caller that wants them off
  // must set them again.
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::Lighting, 1);
  device.SetTransform(TransformType::World, saved);
}
