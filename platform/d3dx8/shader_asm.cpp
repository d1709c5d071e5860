/*
 * Assembles Direct3D 8 vertex shader text into a token stream: a version token, then an opcode
 * token and one token per operand for each instruction, then an end token. AssembleVertexShader
 * cuts the text at newlines and feeds the lines in order to one Assembler, which takes the first
 * line with content as the version statement. Syntax errors collect in the caller's string while
 * later lines are still read, so one run can report several. Finish judges success by that string
 * being empty and otherwise clears the tokens.
 */
#include "shader_asm.h"

#include <cctype>
#include <cstring>

namespace d3dx {
namespace {

// Parameter token fields of the Direct3D 8 shader format.
constexpr uint32_t kParamBit = 0x80000000u;
// A parameter token has the register number in its low bits and the type from bit 28. The write
// mask and the swizzle both start at bit 16, because a token describes either a destination or a
// source.
constexpr int kRegTypeShift = 28;
constexpr int kMaskShift = 16;
constexpr int kSwizzleShift = 16;
constexpr uint32_t kNegate = 1u << 24;
constexpr uint32_t kRelative = 1u << 13;
constexpr uint32_t kIdentitySwizzle = 0xE4;  // x, y, z, w

enum RegType : uint32_t {
  kTemp = 0,
  kInput = 1,
  kConst = 2,
  kAddr = 3,
  kRastOut = 4,
  kAttrOut = 5,
  kTexCrdOut = 6
};

// sources leaves out the destination, which Instruction adds for everything but nop.
struct Opcode {
  const char* name;
  uint32_t code;
  int sources;
};

// Names must be lower case here, since the mnemonic is lowered before the comparison.
const Opcode kOpcodes[] = {
    {"nop", 0, 0},   {"mov", 1, 1},   {"add", 2, 2},   {"sub", 3, 2},   {"mad", 4, 3},   {"mul", 5, 2},
    {"rcp", 6, 1},   {"rsq", 7, 1},   {"dp3", 8, 2},   {"dp4", 9, 2},   {"min", 10, 2},  {"max", 11, 2},
    {"slt", 12, 2},  {"sge", 13, 2},  {"exp", 14, 1},  {"log", 15, 1},  {"lit", 16, 1},  {"dst", 17, 2},
    {"frc", 19, 1},  {"m4x4", 20, 2}, {"m4x3", 21, 2}, {"m3x4", 22, 2}, {"m3x3", 23, 2}, {"m3x2", 24, 2},
    {"expp", 78, 1}, {"logp", 79, 1},
};

bool IsMatrixOp(uint32_t code) {
  return code >= 20 && code <= 24;
}

struct Register {
  RegType type;
  uint32_t number;
  bool relative;
};

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for a negative char, which bytes above 0x7F can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  // Trimming '\r' lets text with CRLF line ends through, as lines are cut at '\n' alone.
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::string StripSpaces(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// A register index of at most three decimal digits.
bool ParseIndex(const std::string& s, uint32_t* out) {
  // Three digits keep the value at 999 or less, so the sum cannot overflow and the callers' limit
  // checks see the true number.
  if (s.empty() || s.size() > 3) return false;
  uint32_t v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  *out = v;
  return true;
}

// The limit is exclusive: with prefix "r" and limit 12, "r11" passes and "r12" fails. number may
// already have been overwritten when the result is false.
bool ParseNumbered(const std::string& s, const char* prefix, uint32_t limit, uint32_t* number) {
  size_t n = std::strlen(prefix);
  return s.compare(0, n, prefix) == 0 && ParseIndex(s.substr(n), number) && *number < limit;
}

// c[n], c[a0.x], c[a0.x + n] or c[n + a0.x], spaces already removed.
bool ParseConstantArray(const std::string& s, Register* reg) {
  // The shortest form is "c[0]", four characters. Subtracting 3 from the size drops "c[" and "]".
  if (s.size() < 4 || s.compare(0, 2, "c[") != 0 || s.back() != ']') return false;
  std::string inside = s.substr(2, s.size() - 3);
  const std::string addr = "a0.x";
  std::string offset = inside;
  reg->relative = false;
  if (inside == addr) {
    offset = "0";
    reg->relative = true;
  } else if (inside.compare(0, addr.size() + 1, addr + "+") == 0) {
    offset = inside.substr(addr.size() + 1);
    reg->relative = true;
  } else if (inside.size() > addr.size() + 1 &&
             inside.compare(inside.size() - addr.size() - 1, std::string::npos, "+" + addr) == 0) {
    offset = inside.substr(0, inside.size() - addr.size() - 1);
    reg->relative = true;
  }
  reg->type = kConst;
  // A form that matched no branch keeps its whole text as the offset, so c[5] parses as a plain
  // index and anything else fails here. c[a0.x+12] arrives as "12" with relative set.
  return ParseIndex(offset, &reg->number) && reg->number < 96;
}

bool ParseRegister(const std::string& name, Register* reg) {
  std::string s = Lower(StripSpaces(name));
  reg->relative = false;
  if (s.compare(0, 2, "c[") == 0) return ParseConstantArray(s, reg);
  struct Named {
    const char* text;
    RegType type;
    uint32_t number;
  };
  static const Named named[] = {
      {"opos", kRastOut, 0}, {"ofog", kRastOut, 1}, {"opts", kRastOut, 2}, {"a0", kAddr, 0}};
  for (const Named& n : named)
    if (s == n.text) {
      reg->type = n.type;
      reg->number = n.number;
      return true;
    }
  struct Family {
    const char* prefix;
    RegType type;
    uint32_t limit;
  };
  static const Family families[] = {
      {"od", kAttrOut, 2}, {"ot", kTexCrdOut, 8}, {"r", kTemp, 12}, {"v", kInput, 16}, {"c", kConst, 96}};
  // A number beyond its family's limit falls through to the other prefixes, none of which match,
  // and so ends as false.
  for (const Family& f : families)
    if (ParseNumbered(s, f.prefix, f.limit, &reg->number)) {
      reg->type = f.type;
      return true;
    }
  return false;
}

// Colour letters are aliases, so .rgb and .xyz mean the same. Both callers treat -1 as a bad
// suffix.
int ComponentIndex(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'x':
    case 'r':
      return 0;
    case 'y':
    case 'g':
      return 1;
    case 'z':
    case 'b':
      return 2;
    case 'w':
    case 'a':
      return 3;
    default:
      return -1;
  }
}

// Splits "reg.suffix" at the last '.' outside brackets, so c[a0.x + 2].y keeps its a0.x.
void SplitSuffix(const std::string& operand, std::string* reg, std::string* suffix) {
  size_t close = operand.rfind(']');
  size_t dot = operand.rfind('.');
  if (dot == std::string::npos || (close != std::string::npos && dot < close)) {
    *reg = operand;
    suffix->clear();
    return;
  }
  *reg = operand.substr(0, dot);
  *suffix = operand.substr(dot + 1);
}

// Borrows the caller's vector and string, which must outlive it and start empty: any text already
// in errors would make Finish report failure.
class Assembler {
 public:
  Assembler(std::vector<uint32_t>* tokens, std::string* errors) : tokens_(tokens), errors_(errors) {}

  void Line(int number, const std::string& raw) {
    line_ = number;
    std::string text = Trim(StripComment(raw));
    if (text.empty()) return;
    if (!have_version_) {
      Version(text);
      return;
    }
    size_t space = text.find_first_of(" \t");
    std::string mnemonic = Lower(text.substr(0, space));
    std::string rest = space == std::string::npos ? std::string() : text.substr(space);
    Instruction(mnemonic, rest);
  }

  bool Finish() {
    // Reached by text that is empty or holds only comments, which would otherwise succeed without
    // a version token.
    if (!have_version_ && errors_->empty()) Fail("no \"vs.1.1\" version statement");
    if (!errors_->empty()) {
      tokens_->clear();
      return false;
    }
    tokens_->push_back(kShaderEndToken);
    return true;
  }

 private:
  static std::string StripComment(const std::string& raw) {
    size_t semi = raw.find(';');
    size_t slashes = raw.find("//");
    // A marker that is not found gives npos, the largest size_t, so the smaller position is the
    // earlier marker, and with neither present the whole line is kept.
    return raw.substr(0, semi < slashes ? semi : slashes);
  }

  void Fail(const std::string& what) { *errors_ += "line " + std::to_string(line_) + ": " + what + "\n"; }

  void Version(const std::string& text) {
    // Set even when the statement is wrong, so that a bad version is reported once and the
    // following lines are still checked as instructions.
    have_version_ = true;
    std::string v = Lower(StripSpaces(text));
    if (v == "vs.1.1" || v == "vs_1_1") {
      tokens_->push_back(kVertexShaderVersion11);
    } else if (v == "vs.1.0" || v == "vs_1_0") {
      tokens_->push_back(0xFFFE0100);
    } else {
      Fail("expected the version statement \"vs.1.1\", found \"" + text + "\"");
    }
  }

  void Instruction(const std::string& mnemonic, const std::string& rest) {
    const Opcode* op = nullptr;
    for (const Opcode& o : kOpcodes)
      if (mnemonic == o.name) op = &o;
    if (!op) {
      Fail("unknown instruction \"" + mnemonic + "\"");
      return;
    }
    std::vector<std::string> operands;
    std::string trimmed = Trim(rest);
    if (!trimmed.empty()) {
      size_t start = 0;
      for (;;) {
        size_t comma = trimmed.find(',', start);
        // Empty pieces count as operands: "mov r0," yields two, and the second is then refused as
        // a bad register. At the last piece comma is npos, and substr stops at the end of the
        // text.
        operands.push_back(Trim(trimmed.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    size_t wanted = op->sources + (op->code == 0 ? 0 : 1);
    if (operands.size() != wanted) {
      Fail(mnemonic + " takes " + std::to_string(wanted) + " operands, found " +
           std::to_string(operands.size()));
      return;
    }
    // Tokens collect here and join the stream only after every operand has passed, so a failed
    // instruction leaves nothing half written.
    std::vector<uint32_t> out{op->code};
    if (wanted > 0 && !Destination(*op, operands[0], &out)) return;
    Register seen_const{kConst, 0, false}, seen_input{kInput, 0, false};
    bool have_const = false, have_input = false;
    for (size_t i = 1; i < operands.size(); ++i) {
      Register reg;
      if (!Source(*op, i, operands[i], &reg, &out)) return;
      if (reg.type == kConst) {
        // Repeating a register is allowed: "mul r0, c1, c1" passes and "mul r0, c1, c2" fails. c1
        // and c[a0.x + 1] share a number but differ in relative, so they count as two.
        if (have_const && (reg.number != seen_const.number || reg.relative != seen_const.relative)) {
          Fail("an instruction may read only one constant register");
          return;
        }
        have_const = true;
        seen_const = reg;
      } else if (reg.type == kInput) {
        if (have_input && reg.number != seen_input.number) {
          Fail("an instruction may read only one input register");
          return;
        }
        have_input = true;
        seen_input = reg;
      }
    }
    tokens_->insert(tokens_->end(), out.begin(), out.end());
  }

  bool Destination(const Opcode& op, const std::string& operand, std::vector<uint32_t>* out) {
    std::string name, suffix;
    SplitSuffix(operand, &name, &suffix);
    Register reg;
    if (!ParseRegister(name, &reg)) {
      Fail("bad destination register \"" + operand + "\"");
      return false;
    }
    // The address register can be written only by mov, opcode 1. Inputs and constants are never
    // writable.
    bool writable = reg.type == kTemp || reg.type == kRastOut || reg.type == kAttrOut ||
                    reg.type == kTexCrdOut || (reg.type == kAddr && op.code == 1);
    if (!writable || reg.relative) {
      Fail("register \"" + name + "\" cannot be written by " + std::string(op.name));
      return false;
    }
    uint32_t mask = 0xF;
    if (!suffix.empty()) {
      mask = 0;
      int last = -1;
      for (char c : suffix) {
        int i = ComponentIndex(c);
        // Components must strictly rise, which rules out repeats and disorder such as ".xzy". An
        // unknown letter gives -1, which is never above last, so it fails the same test before the
        // shift.
        if (i <= last || suffix.size() > 4) {
          Fail("bad write mask \"." + suffix + "\"");
          return false;
        }
        mask |= 1u << i;
        last = i;
      }
    }
    // For r1.xy the mask is 3 and the token is 0x80030001.
    out->push_back(kParamBit | (static_cast<uint32_t>(reg.type) << kRegTypeShift) | (mask << kMaskShift) |
                   reg.number);
    return true;
  }

  bool Source(const Opcode& op, size_t index, const std::string& operand, Register* reg,
              std::vector<uint32_t>* out) {
    std::string text = operand;
    bool negate = !text.empty() && text[0] == '-';
    if (negate) text = Trim(text.substr(1));
    std::string name, suffix;
    SplitSuffix(text, &name, &suffix);
    if (!ParseRegister(name, reg)) {
      Fail("bad source register \"" + operand + "\"");
      return false;
    }
    // Output registers cannot be read back, and a0 is reachable only as an index inside c[...].
    if (reg->type != kTemp && reg->type != kInput && reg->type != kConst) {
      Fail("register \"" + name + "\" cannot be read");
      return false;
    }
    uint32_t swizzle = kIdentitySwizzle;
    if (!suffix.empty()) {
      if (suffix.size() > 4) {
        Fail("bad swizzle \"." + suffix + "\"");
        return false;
      }
      swizzle = 0;
      int component = 0;
      // A short swizzle repeats its last component: ".xy" becomes x, y, y, y, which packs to 0x54
      // at two bits each, lowest first.
      for (size_t i = 0; i < 4; ++i) {
        if (i < suffix.size()) component = ComponentIndex(suffix[i]);
        if (component < 0) {
          Fail("bad swizzle \"." + suffix + "\"");
          return false;
        }
        swizzle |= static_cast<uint32_t>(component) << (2 * i);
      }
    }
    // The matrix forms read the given register and the ones after it.
    if (IsMatrixOp(op.code) && index == 2) {
      uint32_t rows = (op.code == 20 || op.code == 22) ? 4 : (op.code == 24 ? 2 : 3);
      // The last row must still lie within the register family. m4x4 reads four constants, so c92
      // is the highest start (92 + 4 = 96) and c93 is refused.
      uint32_t limit = reg->type == kTemp ? 12 : reg->type == kInput ? 16 : 96;
      if (negate || swizzle != kIdentitySwizzle || reg->number + rows > limit) {
        Fail("bad matrix operand \"" + operand + "\"");
        return false;
      }
    }
    // For -c5 without a swizzle this gives 0xA1E40005.
    out->push_back(kParamBit | (static_cast<uint32_t>(reg->type) << kRegTypeShift) | (negate ? kNegate : 0) |
                   (swizzle << kSwizzleShift) | (reg->relative ? kRelative : 0) | reg->number);
    return true;
  }

  std::vector<uint32_t>* tokens_;
  std::string* errors_;
  int line_ = 0;
  bool have_version_ = false;
};

}  // namespace

bool AssembleVertexShader(const char* text, size_t length, std::vector<uint32_t>* tokens,
                          std::string* errors) {
  tokens->clear();
  errors->clear();
  Assembler assembler(tokens, errors);
  int line = 1;
  size_t start = 0;
  // Running to i == length flushes a last line that has no newline. After a closing newline that
  // extra line is empty and Line ignores it.
  for (size_t i = 0; i <= length; ++i) {
    // Unlike a syntax error, this ends the run at once, so the tokens are cleared here because
    // Finish is not reached.
    if (i < length && text[i] == '\0') {
      *errors += "line " + std::to_string(line) + ": NUL byte in the text\n";
      tokens->clear();
      return false;
    }
    if (i == length || text[i] == '\n') {
      assembler.Line(line, std::string(text + start, i - start));
      ++line;
      start = i + 1;
    }
  }
  return assembler.Finish();
}

}  // namespace d3dx
