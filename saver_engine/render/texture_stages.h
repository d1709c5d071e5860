// ModulateStageColour, ModulateStageAlpha: a texture stage set to texture x diffuse, the blend of
// every textured sprite and clump that carries its own colour.
#pragma once

#include "render_device.h"

inline void ModulateStageColour(RenderDevice& device, int stage) {
  device.SetTextureStageState(stage, StageState::ColorArg1, kTaTexture);
  device.SetTextureStageState(stage, StageState::ColorArg2, kTaDiffuse);
  device.SetTextureStageState(stage, StageState::ColorOp, kTopModulate);
}

inline void ModulateStageAlpha(RenderDevice& device, int stage) {
  device.SetTextureStageState(stage, StageState::AlphaArg1, kTaTexture);
  device.SetTextureStageState(stage, StageState::AlphaArg2, kTaDiffuse);
  device.SetTextureStageState(stage, StageState::AlphaOp, kTopModulate);
}
