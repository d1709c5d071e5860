// shader_asm.h: AssembleVertexShader, the vertex shader 1.1 assembler behind D3DXAssembleShader.
//
// Call: AssembleVertexShader(text, length, &tokens, &errors). The text need not end in a NUL; only
// `length` bytes are read. On success the result is true and `tokens` holds the stream that
// IDirect3DDevice8::CreateVertexShader takes: the version token, one instruction token followed by
// its destination and source parameter tokens per instruction, and the end token. On failure the
// result is false, `tokens` is empty and `errors` holds one line "line N: what" per fault found
// (assembly goes on to the end, so one call reports every faulty line).
//
// Accepted text: a first statement "vs.1.1" (or "vs.1.0"); comments from ';' or "//" to the end of
// the line; one instruction per line: a mnemonic, then comma-separated operands. Registers r0-r11,
// v0-v15, c0-c95, c[n], c[a0.x + n], a0 (as the destination of mov), and the outputs oPos, oFog,
// oPts, oD0, oD1, oT0-oT7; destination write masks (.x .xy .xyzw ...) and source swizzles of one
// to four components (a short one repeats its last component), both in xyzw or rgba letters; a
// leading '-' negates a source. Mnemonics and register names are matched without regard to case.
// Like the hardware of this shader model, an instruction may read one constant register and one
// input register at most (the same register twice is fine).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

constexpr uint32_t kVertexShaderVersion11 = 0xFFFE0101;
constexpr uint32_t kShaderEndToken = 0x0000FFFF;

bool AssembleVertexShader(const char* text, size_t length, std::vector<uint32_t>* tokens,
                          std::string* errors);

}  // namespace d3dx
