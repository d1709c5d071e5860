#include "shader_media.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "memory_archive.h"
#include "shader_asm.h"

uint32_t CreateShaderFromMedia(RenderDevice& device, MemoryArchive* media, const char* name,
                               const uint32_t* declaration) {
  uint8_t* text = nullptr;
  uint32_t size = 0;
  if (!media || !RarExtract(&text, &size, name, media, kSceneArchivePassword)) return 0;
  std::vector<uint32_t> tokens;
  std::string errors;
  const bool assembled =
      d3dx::AssembleVertexShader(reinterpret_cast<const char*>(text), size, &tokens, &errors);
  std::free(text);
  uint32_t handle = 0;
  if (assembled && device.CreateVertexShader(declaration, tokens.data(), &handle) != kD3dOk) handle = 0;
  return handle;
}
