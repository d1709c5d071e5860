/*
 * Turns one archive text into a vertex shader handle: read, assemble, create. A failed step ends
 * in 0, so a caller tests one value.
 */
#include "shader_media.h"

#include <string>
#include <vector>

#include "media_archive.h"
#include "shader_asm.h"

uint32_t CreateShaderFromMedia(RenderDevice& device, const MediaArchive& media, const char* name,
                               const uint32_t* declaration) {
  const MediaFile text = media.Read(name);
  if (!text) return 0;
  std::vector<uint32_t> tokens;
  std::string errors;
  const bool assembled =
      d3dx::AssembleVertexShader(reinterpret_cast<const char*>(text.data()), text.size(), &tokens, &errors);
  uint32_t handle = 0;
  // A refused creation must not leave a half-made handle behind.
  if (assembled && device.CreateVertexShader(declaration, tokens.data(), &handle) != kD3dOk) handle = 0;
  return handle;
}
