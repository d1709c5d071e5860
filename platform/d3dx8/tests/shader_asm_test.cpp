/*
 * Checks the vertex shader assembler by comparing whole token streams and by looking for line
 * numbers in its error text. The tests go through Assemble, or call AssembleVertexShader directly
 * where the exact length matters. A good shader gives the version token, the instruction tokens
 * and the end token, with no error text; a bad one gives an error text, and Assemble then returns
 * no tokens.
 */
#include "shader_asm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using d3dx::AssembleVertexShader;

// Drops the success flag, so callers recognise failure by an empty result and a filled errors
// string. The length is passed on explicitly, and text needs no terminator.
std::vector<uint32_t> Assemble(const std::string& text, std::string* errors) {
  std::vector<uint32_t> tokens;
  AssembleVertexShader(text.data(), text.size(), &tokens, errors);
  return tokens;
}

// Tokens of one instruction, without the version and end tokens.
struct Case {
  // One instruction without version line or line end; the test adds both.
  const char* line;
  std::vector<uint32_t> tokens;
};

TEST(ShaderAsm, InstructionTokens) {
  // In a register token the top hex digit names the register file and the low bits the number: c95
  // ends in 5F. Destinations carry a write mask in bits 16 to 19, x lowest. Sources carry two bits
  // per component from bit 16: .xyzw is E4, .wzyx is 1B, and a short swizzle repeats its last
  // letter, so .zw is FE. 01 in the top byte's low digit negates, and 0x2000 marks addressing
  // through a0.
  const Case cases[] = {
      {"mov r0, v0", {0x00000001, 0x800F0000, 0x90E40000}},
      {"mov oPos, c4", {0x00000001, 0xC00F0000, 0xA0E40004}},
      {"mov oD0, -r11.x", {0x00000001, 0xD00F0000, 0x81000000 | 0x0B}},
      {"mov oD1.w, v15.w", {0x00000001, 0xD0080001, 0x90FF000F}},
      {"mov oT7.xy, v7", {0x00000001, 0xE0030007, 0x90E40007}},
      {"mov oFog.x, r1.z", {0x00000001, 0xC0010001, 0x80AA0001}},
      {"mov oPts.x, c95.y", {0x00000001, 0xC0010002, 0xA055005F}},
      {"mov a0.x, r3.w", {0x00000001, 0xB0010000, 0x80FF0003}},
      {"mov r1, c[a0.x + 3]", {0x00000001, 0x800F0001, 0xA0E42003}},
      {"mov r1, c[ 5 + a0.x ].zw", {0x00000001, 0x800F0001, 0xA0FE2005}},
      {"mov r1, c[a0.x]", {0x00000001, 0x800F0001, 0xA0E42000}},
      {"mov r1, c[7]", {0x00000001, 0x800F0001, 0xA0E40007}},
      {"add r1.xz, r2.wzyx, -c1", {0x00000002, 0x80050001, 0x801B0002, 0xA1E40001}},
      {"sub r0, v0, c0", {0x00000003, 0x800F0000, 0x90E40000, 0xA0E40000}},
      {"mad r0, v0.xxyy, c0.x, r2", {0x00000004, 0x800F0000, 0x90500000, 0xA0000000, 0x80E40002}},
      {"mul r0.xyzw, r1.rgba, v2", {0x00000005, 0x800F0000, 0x80E40001, 0x90E40002}},
      {"rcp r0.w, r0.w", {0x00000006, 0x80080000, 0x80FF0000}},
      {"rsq r0.w, r0.x", {0x00000007, 0x80080000, 0x80000000}},
      {"dp3 r0.x, v1, c2", {0x00000008, 0x80010000, 0x90E40001, 0xA0E40002}},
      {"dp4 oPos.x, v0, c4", {0x00000009, 0xC0010000, 0x90E40000, 0xA0E40004}},
      {"min r0, r1, c0", {0x0000000A, 0x800F0000, 0x80E40001, 0xA0E40000}},
      {"max r0, r1, c0", {0x0000000B, 0x800F0000, 0x80E40001, 0xA0E40000}},
      {"slt r0, r1, r2", {0x0000000C, 0x800F0000, 0x80E40001, 0x80E40002}},
      {"sge r0, r1, r2", {0x0000000D, 0x800F0000, 0x80E40001, 0x80E40002}},
      {"exp r0, r1.x", {0x0000000E, 0x800F0000, 0x80000001}},
      {"log r0, r1.x", {0x0000000F, 0x800F0000, 0x80000001}},
      {"lit r0, r1", {0x00000010, 0x800F0000, 0x80E40001}},
      {"dst r0, r1, r2", {0x00000011, 0x800F0000, 0x80E40001, 0x80E40002}},
      {"frc r0, r1", {0x00000013, 0x800F0000, 0x80E40001}},
      {"m4x4 oPos, v0, c4", {0x00000014, 0xC00F0000, 0x90E40000, 0xA0E40004}},
      {"m4x3 r0.xyz, v0, c92", {0x00000015, 0x80070000, 0x90E40000, 0xA0E4005C}},
      {"m3x4 r0, v3, c8", {0x00000016, 0x800F0000, 0x90E40003, 0xA0E40008}},
      {"m3x3 r0.xyz, v3, c8", {0x00000017, 0x80070000, 0x90E40003, 0xA0E40008}},
      {"m3x2 r0.xy, v3, r8", {0x00000018, 0x80030000, 0x90E40003, 0x80E40008}},
      {"expp r0, r1.w", {0x0000004E, 0x800F0000, 0x80FF0001}},
      {"logp r0, r1.w", {0x0000004F, 0x800F0000, 0x80FF0001}},
      {"nop", {0x00000000}},
      {"MOV R0, V0   ; upper case and a comment", {0x00000001, 0x800F0000, 0x90E40000}},
      {"mul r0, c0, c0.x // the same constant twice", {0x00000005, 0x800F0000, 0xA0E40000, 0xA0000000}},
  };
  for (const Case& c : cases) {
    std::string errors;
    std::vector<uint32_t> tokens = Assemble(std::string("vs.1.1\n") + c.line + "\n", &errors);
    std::vector<uint32_t> want{d3dx::kVertexShaderVersion11};
    want.insert(want.end(), c.tokens.begin(), c.tokens.end());
    want.push_back(d3dx::kShaderEndToken);
    EXPECT_EQ(tokens, want) << c.line << "\n" << errors;
    // The tokens alone would not reveal a message given for a valid line.
    EXPECT_EQ(errors, "") << c.line;
  }
}

TEST(ShaderAsm, ReadsOnlyTheGivenLengthAndAcceptsCommentsAndBlankLines) {
  const char text[] = "; header comment\r\n\r\n  vs.1.1 // version\r\n\tmov oPos, v0\r\nmov oD0, c1GARBAGE";
  // Takes off the terminating NUL and the 7 letters of GARBAGE, so the text ends right after c1
  // with no line end. Reading further would turn the operand into c1GARBAGE.
  size_t length = sizeof(text) - 1 - 7;
  std::vector<uint32_t> tokens;
  std::string errors;
  ASSERT_TRUE(AssembleVertexShader(text, length, &tokens, &errors)) << errors;
  // The version and end tokens are written as numbers here, which also pins the values of the two
  // named constants used above.
  EXPECT_EQ(tokens, (std::vector<uint32_t>{0xFFFE0101, 0x00000001, 0xC00F0000, 0x90E40000, 0x00000001,
                                           0xD00F0000, 0xA0E40001, 0x0000FFFF}));
}

TEST(ShaderAsm, ReportsEveryFaultyLineByNumber) {
  const std::string text =
      "vs.1.1\n"
      "mov r0, v0\n"
      "fly r0, v0\n"
      "add r0, c1, c2\n"
      "mov r12, v0\n"
      "mov v0, r0\n"
      "mov r0.yx, r1\n"
      "mov r0, r1.xyzwx\n"
      "m4x4 r0, v0, c93\n"
      "add r0, v0\n"
      "mov r0, oPos\n"
      "add a0.x, r0, r1\n"
      "mul r0, v0, v1\n"
      "mov r0, c[a0.y + 1]\n";
  std::string errors;
  std::vector<uint32_t> tokens = Assemble(text, &errors);
  EXPECT_TRUE(tokens.empty());
  for (int line = 3; line <= 14; ++line)
    EXPECT_NE(errors.find("line " + std::to_string(line) + ":"), std::string::npos) << "line " << line << "\n"
                                                                                    << errors;
  EXPECT_EQ(errors.find("line 2:"), std::string::npos);
  EXPECT_NE(errors.find("unknown instruction \"fly\""), std::string::npos);
}

TEST(ShaderAsm, RefusesAMissingOrWrongVersion) {
  const char* texts[] = {"", "; only a comment\n", "ps.1.1\nmov r0, v0\n", "mov r0, v0\n"};
  for (const char* text : texts) {
    std::string errors;
    EXPECT_TRUE(Assemble(text, &errors).empty()) << text;
    EXPECT_NE(errors, "") << text;
  }
}

TEST(ShaderAsm, RefusesANulByteInsideTheText) {
  // The array goes straight to the assembler with its length, because a string built from a plain
  // pointer would stop at the inner NUL.
  const char text[] = "vs.1.1\nmov r0,\0 v0\n";
  std::vector<uint32_t> tokens;
  std::string errors;
  EXPECT_FALSE(AssembleVertexShader(text, sizeof(text) - 1, &tokens, &errors));
  EXPECT_NE(errors.find("line 2:"), std::string::npos);
}

}  // namespace
