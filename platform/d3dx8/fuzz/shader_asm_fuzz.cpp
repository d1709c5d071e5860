// Fuzzes the vertex shader assembler; a success must be a well-formed token stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shader_asm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint32_t> tokens;
  std::string errors;
  bool ok = d3dx::AssembleVertexShader(reinterpret_cast<const char*>(data), size, &tokens, &errors);
  if (ok != errors.empty()) __builtin_trap();
  if (ok && (tokens.size() < 2 || tokens.front() >> 16 != 0xFFFE || tokens.back() != d3dx::kShaderEndToken))
    __builtin_trap();
  if (!ok && !tokens.empty()) __builtin_trap();
  return 0;
}
