// CreateShaderFromMedia: a vertex shader made from the assembly text of the scene's media archive.
#pragma once

#include <cstdint>

#include "render_device.h"

struct MediaArchive;

// Extracts `name` (a "shaders\" text), assembles it with our D3DX and creates the shader with the
// declaration. The handle, or 0 when the archive lacks the file, the text does not assemble or
// the device refuses the shader.
uint32_t CreateShaderFromMedia(RenderDevice& device, const MediaArchive& media, const char* name,
                               const uint32_t* declaration);
