// TextWords, AppendLine: the text forms of the scene's data files, read as whitespace-separated
// words and written one line at a time.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

// Whitespace-separated words; each read fails, and keeps failing, at the end of the text, at a word
// longer than kMaxWord characters, or at a number word that is not wholly a number.
class TextWords {
 public:
  static constexpr size_t kMaxWord = 255;

  explicit TextWords(std::string text) : text_(std::move(text)), p_(text_.c_str()) {}
  TextWords(const TextWords&) = delete;
  TextWords& operator=(const TextWords&) = delete;

  bool Word(std::string* out) {
    char word[kMaxWord + 1];
    if (!Next(word)) return false;
    *out = word;
    return true;
  }
  bool Int(long* out) {
    char word[kMaxWord + 1];
    if (!Next(word)) return false;
    char* end;
    *out = std::strtol(word, &end, 10);
    return Whole(end);
  }
  bool Float(float* out) {
    char word[kMaxWord + 1];
    if (!Next(word)) return false;
    char* end;
    *out = std::strtof(word, &end);
    return Whole(end);
  }
  // Any number; only 1 counts as set.
  bool Flag(uint8_t* out) {
    long v;
    if (!Int(&v)) return false;
    *out = v == 1;
    return true;
  }

 private:
  static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  bool Next(char (&word)[kMaxWord + 1]) {
    if (failed_) return false;
    while (Blank(*p_)) ++p_;
    size_t n = 0;
    while (*p_ && !Blank(*p_)) {
      if (n == kMaxWord) return Fail();
      word[n++] = *p_++;
    }
    word[n] = '\0';
    return n > 0 || Fail();
  }
  bool Whole(const char* end) { return *end == '\0' || Fail(); }
  bool Fail() {
    failed_ = true;
    return false;
  }

  const std::string text_;
  const char* p_;
  bool failed_ = false;
};

// Appends one formatted line and its newline; a line is cut at 511 characters.
inline void AppendLine(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline void AppendLine(std::string* out, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *out += line;
  *out += '\n';
}
