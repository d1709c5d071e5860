// ModulateStageColour, ModulateStageAlpha, ModulateStageOverCurrent, DiffuseStageAlpha,
// ReflectionStage, EndReflectionStage: the texture-stage set-ups that the engine's and the scene's
// drawing share, each named for what the stage then computes.
#pragma once

#include "render_device.h"

// Colour = texture x diffuse: every textured sprite, clump and model that carries its own colour.
inline void ModulateStageColour(RenderDevice& device, int stage) {
  device.SetTextureStageState(stage, StageState::ColorArg1, kTaTexture);
  device.SetTextureStageState(stage, StageState::ColorArg2, kTaDiffuse);
  device.SetTextureStageState(stage, StageState::ColorOp, kTopModulate);
}

// Alpha = texture x diffuse.
inline void ModulateStageAlpha(RenderDevice& device, int stage) {
  device.SetTextureStageState(stage, StageState::AlphaArg1, kTaTexture);
  device.SetTextureStageState(stage, StageState::AlphaArg2, kTaDiffuse);
  device.SetTextureStageState(stage, StageState::AlphaOp, kTopModulate);
}

// Colour = texture x what the stages before made: a second texture laid over the first.
inline void ModulateStageOverCurrent(RenderDevice& device, int stage) {
  device.SetTextureStageState(stage, StageState::ColorArg1, kTaTexture);
  device.SetTextureStageState(stage, StageState::ColorArg2, kTaCurrent);
  device.SetTextureStageState(stage, StageState::ColorOp, kTopModulate);
}

// Alpha = the vertex colour's: opaque geometry, and the terrain's layers weighted by vertex alpha.
inline void DiffuseStageAlpha(RenderDevice& device, int stage) {
  device.SetTextureStageState(stage, StageState::AlphaArg2, kTaDiffuse);
  device.SetTextureStageState(stage, StageState::AlphaOp, kTopSelectArg2);
}

// The stage adds a sphere map, smoothly, to what the stages before made, looked up by the
// camera-space normal (u = 0.5 nx + 0.5, v = -0.5 ny + 0.5), with specular highlights on: polished
// metal. The caller binds the map to the stage.
inline void ReflectionStage(RenderDevice& device, int stage) {
  const D3DXMATRIX normalToMap(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1);
  device.SetTextureStageState(stage, StageState::ColorOp, kTopAddSmooth);
  device.SetRenderState(RenderState::SpecularEnable, 1);
  device.SetTransform(static_cast<TransformType>(static_cast<uint32_t>(TransformType::Texture0) + stage),
                      normalToMap);
  device.SetTextureStageState(stage, StageState::TextureTransformFlags, kTransformCount2);
  device.SetTextureStageState(stage, StageState::TexCoordIndex, kTexCoordCameraSpaceNormal);
}

// After the reflection: the stage modulates again, from coordinate set 0 untransformed, with no
// texture bound; specular highlights off.
inline void EndReflectionStage(RenderDevice& device, int stage) {
  device.SetRenderState(RenderState::SpecularEnable, 0);
  device.SetTexture(stage, nullptr);
  device.SetTextureStageState(stage, StageState::ColorOp, kTopModulate);
  device.SetTextureStageState(stage, StageState::TexCoordIndex, 0);
  device.SetTextureStageState(stage, StageState::TextureTransformFlags, kTransformDisable);
}
